// A box label from CriarEtq to the printer through the printing routines
// (the worker's default output): the bytes each kind of port receives, and
// printers that cannot print.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "devices/Rotinas.h"
#include "labels/PrintLock.h"
#include "labels/U_EtiquetaEtapas.h"
#include "labels/U_GeraEtiquetaProducao.h"
#include "labels/U_ImpressaoEtiquetas.h"
#include "support/DbTest.h"
#include "test_etiqueta_support.h"

namespace {

using doca::test::PrinterServer;
using doca::test::WaitUntil;

// The cancellations asked for, nothing else.
struct Cancelamentos : doca::ILabelSteps {
    QStringList motivos;
    void CancelaEtiqueta(doca::pq::Connection&, TEtiqueta&, const QString& motivo) override {
        motivos << motivo;
    }
};

QByteArray ler(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

class SaidaEtiqueta : public doca::test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        qputenv("ClientName", "TESTE01");
        doca::devices::clearPortOverrides();
        doca::setTemposLimiteImpressora({2000, 2000, 1000});
        steps = std::make_shared<Cancelamentos>();
        // A box label whose product name holds a command character.
        sql(R"SQL(
            INSERT INTO tavro_ven.layout_exp (id_layout_exp, descricao, sql, ativo, novo_layout, layout_etiqueta)
            VALUES (7, 'Caixa', :sql, 1, 1, '^XA^FO20,20^FD<<PRODUTO>>^FS^BCN,80^FD<<CAIXA>>^FS^XZ')
        )SQL",
            {{"sql", "select 'LOMBO ^SUINO' as \"PRODUTO\", :NUMERO_CAIXA as \"CAIXA\""}});
        // The same box through the record engine: two lines.
        sql(R"SQL(
            INSERT INTO tavro_ven.layout_exp (id_layout_exp, descricao, sql, ativo, novo_layout)
            VALUES (20, 'Registros', 'select ''^XA^FD'' || :NUMERO_CAIXA || ''^FS'' as "A", ''^XZ'' as "B"', 1, 0)
        )SQL");
        sql(R"SQL(
            INSERT INTO tavro_ven.layout_exp_registro (id_layout_exp_registro, id_layout_exp, ordem, fixo)
            VALUES (201, 20, 1, 0), (202, 20, 2, 0)
        )SQL");
        sql(R"SQL(
            INSERT INTO tavro_ven.layout_exp_campo (id_layout_exp_registro, ordem, tipo, conteudo, elimina_espaco_vazio)
            VALUES (201, 1, 'V', 'A', 1), (202, 1, 'V', 'B', 1)
        )SQL");
    }
    void TearDown() override {
        doca::devices::clearPortOverrides();
        doca::setTemposLimiteImpressora({});
        DbTest::TearDown();
    }

    TEtiqueta caixa(double layout, const QString& porta) {
        TEtiqueta e;
        e.imprimeTesteira = true;
        e.qtdEtiquetas = 1;
        e.numeroCaixa = QStringLiteral("880006");
        e.idLayoutImpressao = layout;
        e.portaImpressora = porta;
        return e;
    }
    // CriarEtq with the default output; whether the label printed.
    bool imprime(const TEtiqueta& e) {
        auto impressa = std::make_shared<bool>(false);
        doca::PrintLock().lock();  // the end signal is connected before the worker can end
        QPointer<TGeraEtiquetaTesteira> w = TGeraEtiquetaTesteira::CriarEtq(e, false, {}, steps);
        QObject::connect(w, &TGeraEtiquetaTesteira::Terminado, dm.get(),
                         [impressa](bool, bool p) { *impressa = p; });
        doca::PrintLock().unlock();
        EXPECT_TRUE(WaitUntil([&] { return w.isNull(); }));
        return *impressa;
    }

    std::shared_ptr<Cancelamentos> steps;
    QTemporaryDir tmp;
};

// "^" in the product name prints as text (field hex), never as a command.
const QByteArray kCaixa = "^XA^FO20,20^FH^FDLOMBO _5ESUINO^FS^BCN,80^FD880006^FS^XZ\r\n";

TEST_F(SaidaEtiqueta, BoxLabelBytesThroughEachPortKind) {
    PrinterServer printer({}, true);
    ASSERT_TRUE(printer.ok());
    ASSERT_FALSE(printer.pty().isEmpty());

    EXPECT_TRUE(imprime(caixa(7, printer.port())));
    ASSERT_TRUE(WaitUntil([&] { return printer.jobs().size() == 1; }, 5000));
    const QByteArray box = printer.jobs().at(0);
    EXPECT_EQ(box, kCaixa) << "socket://";

    // The serial name LPT1 mapped onto the emulator's pseudo-terminal.
    doca::devices::setPortOverride("LPT1", printer.pty());
    EXPECT_TRUE(imprime(caixa(7, "LPT1")));
    ASSERT_TRUE(WaitUntil([&] { return printer.jobs().size() == 2; }, 5000));
    EXPECT_EQ(printer.jobs().at(1), box) << "pseudo-terminal";

    const QString arquivo = tmp.filePath("lpt.prn");
    EXPECT_TRUE(imprime(caixa(7, arquivo)));
    EXPECT_EQ(ler(arquivo), box) << "file";

    // The record engine's print file goes to a port as one line.
    EXPECT_TRUE(imprime(caixa(20, printer.port())));
    ASSERT_TRUE(WaitUntil([&] { return printer.jobs().size() == 3; }, 5000));
    EXPECT_EQ(printer.jobs().at(2), QByteArray("^XA^FD880006^FS^XZ\r\n"));
    EXPECT_TRUE(dialogs->seen().empty()) << dialogs->lastText().toStdString();
    EXPECT_TRUE(steps->motivos.isEmpty());
}

// Through the private CUPS server's raw queue, whose device is an emulator.
TEST_F(SaidaEtiqueta, BoxLabelThroughThePrintQueue) {
    const QString fila = qEnvironmentVariable("DOCA_TEST_PRINTER_JOBS");
    if (fila.isEmpty()) GTEST_SKIP() << "no private CUPS server (scripts/test starts one)";
    const auto novo = [&](qsizetype antes) {
        QByteArray out = "<no job>";
        WaitUntil(
            [&] {
                const QStringList j = QDir(fila).entryList({"job-*.prn"}, QDir::Files, QDir::Name);
                if (j.size() <= antes) return false;
                QThread::msleep(50);
                out = ler(fila + "/" + j.back());
                return true;
            },
            10000);
        return out;
    };
    const qsizetype antes = QDir(fila).entryList({"job-*.prn"}, QDir::Files).size();
    // GENERIC: a raw job of the label text on the queue that holds the word.
    EXPECT_TRUE(imprime(caixa(7, "generic")));
    EXPECT_EQ(novo(antes), kCaixa.left(kCaixa.size() - 2));
    // The record engine through the queue keeps the file's lines.
    TEtiqueta e = caixa(20, "LPT1");
    e.usaSpoolImpressora = true;
    EXPECT_TRUE(imprime(e));
    EXPECT_EQ(novo(antes + 1), QByteArray("^XA^FD880006^FS\r\n^XZ\r\n"));
    EXPECT_TRUE(dialogs->seen().empty()) << dialogs->lastText().toStdString();
}

// A printer that cannot print: one clear message on the screen, the label
// not printed, and for a print file the box cancelled once.
TEST_F(SaidaEtiqueta, PrinterThatCannotPrintIsReportedAndTheLabelIsNotPrinted) {
    const struct {
        const char* nome;
        QStringList args;
        const char* arquivo;  // the print-file message; "" for the open message
        const char* motivo;   // what the printer said, on a line of its own
    } casos[] = {
        {"paper out", {"--state", "paper-out"}, "", "\rImpressora sem papel."},
        {"never answers", {"--silent"}, "", "\rA impressora não respondeu ao pedido de estado."},
        {"drops the connection",
         {"--drop-after", "8"},
         "Problemas ao enviar dados para a impressora !",
         ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        PrinterServer printer(c.args);
        ASSERT_TRUE(printer.ok());
        dialogs->clear();
        steps->motivos.clear();
        EXPECT_FALSE(imprime(caixa(7, printer.port())));
        // The template engine says why only when the port could not open.
        const QString motivo = *c.arquivo ? QString() : QString::fromUtf8(c.motivo);
        EXPECT_EQ(dialogs->texts(), QStringList{"Problemas ao abrir conexão com a porta " +
                                                printer.port() + " da impressora !" + motivo});
        EXPECT_TRUE(steps->motivos.isEmpty());  // the template engine never cancels

        dialogs->clear();
        EXPECT_FALSE(imprime(caixa(20, printer.port())));
        const QString esperada = *c.arquivo ? QString::fromUtf8(c.arquivo)
                                            : "Problemas ao abrir a porta " + printer.port() +
                                                  " da impressora !" + QString::fromUtf8(c.motivo);
        EXPECT_EQ(dialogs->texts(), QStringList{esperada});
        EXPECT_EQ(steps->motivos, QStringList{"04-Falha na impressão"});
        if (!*c.arquivo) {
            EXPECT_TRUE(printer.jobs().isEmpty());
        }
    }
}

}  // namespace
