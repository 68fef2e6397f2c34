// Label data leaving for a printer: the bytes the printer emulator
// (tools/printer) receives through each kind of port, and how failures are
// reported.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <memory>

#include "devices/Rotinas.h"
#include "labels/U_ImpressaoEtiquetaInternaGRF.h"
#include "labels/U_ImpressaoEtiquetas.h"
#include "session/U_TAVRO.h"
#include "support/DbTest.h"
#include "support/ModalDriver.h"
#include "support/QtPrinters.h"
#include "support/Responder.h"

namespace {

QByteArray lerArquivo(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
void gravaArquivo(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// The job files in a folder, oldest first.
QStringList jobs(const QString& dir) {
    QStringList out;
    for (const QString& n : QDir(dir).entryList({"job-*.prn"}, QDir::Files, QDir::Name))
        out << dir + "/" + n;
    return out;
}

// Waits up to ms for the folder to hold more than `before` jobs; the newest.
QByteArray novoJob(const QString& dir, qsizetype before, int ms = 8000) {
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        const QStringList j = jobs(dir);
        if (j.size() > before) {
            QThread::msleep(50);  // the emulator writes the file before announcing it
            return lerArquivo(j.back());
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(20);
    }
    return "<no job>";
}

// The printer emulator as a child process, with a job folder of its own.
class Impressora {
public:
    explicit Impressora(const QStringList& args = {}) {
        proc_.setProgram(QCoreApplication::applicationDirPath() + "/../tools/printer/doca-printer");
        proc_.setArguments(QStringList(args) << "--tcp"
                                             << "0"
                                             << "--jobs" << dir_.path() << "--timeout"
                                             << "120");
        proc_.start();
        if (!proc_.waitForStarted(5000)) return;
        while (pty_.isEmpty() || port_ == 0) {
            if (!proc_.canReadLine() && !proc_.waitForReadyRead(3000)) break;
            const QString line = QString::fromLatin1(proc_.readLine()).trimmed();
            if (line.startsWith("TCP ")) port_ = line.section(':', -1).toUShort();
            if (line.startsWith("PTY ")) pty_ = line.mid(4);
            if (args.contains("--no-pty") && port_) break;
        }
    }
    ~Impressora() {
        proc_.terminate();  // our own child only
        if (!proc_.waitForFinished(3000)) proc_.kill();
        proc_.waitForFinished(3000);
    }
    bool ok() const { return port_ != 0; }
    QString socket() const { return QStringLiteral("socket://127.0.0.1:%1").arg(port_); }
    const QString& pty() const { return pty_; }
    QString pasta() const { return dir_.path(); }
    QByteArray proximoJob(qsizetype antes = 0) { return novoJob(dir_.path(), antes); }

private:
    QTemporaryDir dir_;
    QProcess proc_;
    QString pty_;
    quint16 port_ = 0;
};

// A worker's messages, recorded instead of shown.
struct Mensagens : TMensagensImpressao {
    struct M {
        QString texto;
        int fonte;
        bool som;
    };
    std::vector<M> vistas;
    void MostraMensagemSincronizada() override {
        vistas.push_back({mensagemSincronizada, tamanhoFonteMsg, disparaSomErro});
    }
    QStringList textos() const {
        QStringList t;
        for (const M& m : vistas) t << m.texto;
        return t;
    }
};

// The private CUPS server that scripts/test starts, with its raw queue on
// an emulator; its jobs land in DOCA_TEST_PRINTER_JOBS.
QString pastaFilaTeste() {
    return qEnvironmentVariable("DOCA_TEST_PRINTER_JOBS");
}
#define REQUIRE_CUPS()                                                                         \
    if (pastaFilaTeste().isEmpty())                                                            \
    GTEST_SKIP() << "no private CUPS server (scripts/test starts one when cupsd, lpadmin and " \
                    "the socket backend are installed)"

const QByteArray kZpl = "^XA^FO50,50^A0N,40,40^FDLombo Suíno 12,340 kg^FS^XZ";

class Despacho : public ::testing::Test {
protected:
    void SetUp() override {
        doca::devices::clearPortOverrides();
        doca::setTemposLimiteImpressora({2000, 2000, 1000});
    }
    void TearDown() override {
        doca::devices::clearPortOverrides();
        doca::setTemposLimiteImpressora({});
    }
    QTemporaryDir tmp;
};

}  // namespace

// A label text reaches the printer byte for byte (UTF-8, one DOS line end)
// through a pseudo-terminal, a file and a network printer.
TEST_F(Despacho, LabelTextReachesThePrinterThroughEachPortKind) {
    Impressora imp;
    ASSERT_TRUE(imp.ok());
    const QString texto = QString::fromUtf8(kZpl);
    const QByteArray esperado = kZpl + "\r\n";

    doca::devices::setPortOverride("LPT1", imp.pty());
    EnviaImpressora(texto, "LPT1");
    EXPECT_EQ(imp.proximoJob(0), esperado) << "pseudo-terminal";

    const QString arquivo = tmp.filePath("saida.prn");
    gravaArquivo(arquivo, "old contents that must go");
    EnviaImpressora(texto, arquivo);
    EXPECT_EQ(lerArquivo(arquivo), esperado) << "file, recreated";

    EnviaImpressora(texto, imp.socket());
    EXPECT_EQ(imp.proximoJob(1), esperado) << "socket://";
}

TEST_F(Despacho, BlankLabelSendsNothing) {
    const QString arquivo = tmp.filePath("nada.prn");
    EXPECT_NO_THROW(EnviaImpressora("  \r\n ", arquivo));
    EXPECT_FALSE(QFile::exists(arquivo));
}

// Lower-case tsprn is no printer name: it is a file in the current folder.
TEST_F(Despacho, LowerCaseTsprnIsADeviceName) {
    const QString antes = QDir::currentPath();
    QDir::setCurrent(tmp.path());
    EnviaImpressora("^XA^XZ", "tsprn");
    QDir::setCurrent(antes);
    EXPECT_EQ(lerArquivo(tmp.filePath("tsprn")), QByteArray("^XA^XZ\r\n"));
}

// A print file of three lines goes to a port as one line with one line end;
// the 8-bit bytes are not re-encoded.
TEST_F(Despacho, PrintFileToPortJoinsItsLines) {
    Impressora imp;
    ASSERT_TRUE(imp.ok());
    doca::devices::setPortOverride("LPT1", imp.pty());
    const QString arquivo = tmp.filePath("etiqueta.prn");
    gravaArquivo(arquivo, "^XA\r\n^FDP\xe1tio^FS\n^XZ\r\n");
    Mensagens m;
    EXPECT_FALSE(EnviaArquivoPorta(m, arquivo, "LPT1"));
    EXPECT_EQ(imp.proximoJob(0), QByteArray("^XA^FDP\xe1tio^FS^XZ\r\n"));
    EXPECT_TRUE(m.vistas.empty());
}

TEST_F(Despacho, PrintFileEdgeCases) {
    Mensagens m;
    const QString saida = tmp.filePath("saida.prn");
    // A missing file fails at once and says nothing.
    EXPECT_TRUE(EnviaArquivoPorta(m, tmp.filePath("nao-existe.prn"), saida));
    EXPECT_TRUE(m.vistas.empty());
    EXPECT_FALSE(QFile::exists(saida));
    // An empty file sends nothing and is no error.
    const QString vazio = tmp.filePath("vazio.prn");
    gravaArquivo(vazio, "");
    EXPECT_FALSE(EnviaArquivoPorta(m, vazio, saida));
    EXPECT_TRUE(m.vistas.empty());
    EXPECT_FALSE(QFile::exists(saida));
}

// Printers that do not take a job: each is reported with font 20 and the
// error sound, and the label counts as not printed.
TEST_F(Despacho, PrinterFailuresAreReportedAndTheLabelFails) {
    const QString arquivo = tmp.filePath("etiqueta.prn");
    // Larger than the socket buffers, so a printer that never reads blocks.
    QByteArray grande = "^XA";
    grande += QByteArray(16 * 1024 * 1024, 'A');
    grande += "^XZ";
    struct Caso {
        const char* nome;
        QStringList args;
        QByteArray arquivo;
        QString mensagem;  // empty: the port's own "cannot open" message
        QString motivo;    // what the printer said, under that message
        bool ausente = false;
    };
    // A network printer that is not ready, or does not answer its status
    // request, fails before any data goes, and the operator reads why.
    const std::vector<Caso> casos = {
        {"drops the connection mid-job",
         {"--drop-after", "10"},
         kZpl,
         "Problemas ao enviar dados para a impressora !",
         {}},
        {"paper out", {"--state", "paper-out"}, kZpl, {}, "Impressora sem papel."},
        {"head open", {"--state", "head-open"}, kZpl, {}, "Cabeça de impressão aberta."},
        {"paused", {"--state", "paused"}, kZpl, {}, "Impressora em pausa."},
        {"never answers",
         {"--silent"},
         kZpl,
         {},
         "A impressora não respondeu ao pedido de estado."},
        {"never reads", {"--stall"}, grande, {}, "A impressora não respondeu ao pedido de estado."},
        {"not there", {}, kZpl, {}, "A impressora não aceitou a conexão.", true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Impressora imp(QStringList(c.args) << "--no-pty");
        ASSERT_TRUE(imp.ok());
        QString porta = imp.socket();
        if (c.ausente) porta = "socket://127.0.0.1:1";  // nobody listens there
        gravaArquivo(arquivo, c.arquivo);
        Mensagens m;
        EXPECT_TRUE(EnviaArquivoPorta(m, arquivo, porta));
        const QString linha2 = c.motivo.isEmpty() ? QString() : "\r" + c.motivo;
        const QString esperada = c.mensagem.isEmpty() ? "Problemas ao abrir a porta " + porta +
                                                            " da impressora !" + linha2
                                                      : c.mensagem;
        ASSERT_EQ(m.textos(), QStringList{esperada});
        EXPECT_EQ(m.vistas[0].fonte, 20);
        EXPECT_TRUE(m.vistas[0].som);
        // The label routine raises the connection message instead.
        try {
            EnviaImpressora(QString::fromLatin1(c.arquivo), porta);
            ADD_FAILURE() << "no error raised";
        } catch (const doca::Error& e) {
            EXPECT_EQ(e.message(), "Problemas ao abrir conexão com a porta " + porta +
                                       " da impressora !" + linha2);
        }
        // Not even the status request counts as a job.
        if (c.mensagem.isEmpty()) {
            EXPECT_TRUE(jobs(imp.pasta()).isEmpty());
        }
    }
}

// A worker's message is shown on the user-interface thread, which the
// worker waits for.
TEST_F(Despacho, WorkerMessagesAreShownOnTheUiThread) {
    doca::test::Responder respostas;
    const QString saida = "socket://127.0.0.1:1";
    const QString arquivo = tmp.filePath("etiqueta.prn");
    gravaArquivo(arquivo, kZpl);
    bool falhou = false;
    std::unique_ptr<QThread> worker(QThread::create([&] {
        TMensagensImpressao m;
        falhou = EnviaArquivoPorta(m, arquivo, saida);
    }));
    worker->start();
    QElapsedTimer t;
    t.start();
    while (!worker->isFinished() && t.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_TRUE(worker->wait(1000));
    EXPECT_TRUE(falhou);
    EXPECT_EQ(respostas.texts(),
              QStringList{"Problemas ao abrir a porta " + saida +
                          " da impressora !\rA impressora não aceitou a conexão."});
}

TEST_F(Despacho, PortFileKeepsThePortAfterItsTag) {
    EXPECT_EQ(doca::PortaDaLinha("[PORTA] COM2"), "COM2");
    EXPECT_EQ(doca::PortaDaLinha("[PORTA]   socket://10.0.0.7:9100  "), "socket://10.0.0.7:9100");

    const QByteArray antes = qgetenv("DOCA_CONFIG_DIR");
    qputenv("DOCA_CONFIG_DIR", tmp.path().toLocal8Bit());
    bool existe = true;
    EXPECT_EQ(doca::LePortaImpressao(&existe), "");
    EXPECT_FALSE(existe);
    ASSERT_TRUE(doca::GravaPortaImpressao("LPT2"));
    EXPECT_EQ(lerArquivo(tmp.filePath("PORT.INI")), QByteArray("[PORTA] LPT2"));
    EXPECT_EQ(doca::LePortaImpressao(&existe), "LPT2");
    EXPECT_TRUE(existe);
    qputenv("DOCA_CONFIG_DIR", antes);
}

// The emulator answers the host status request with the state it was given
// (paper out and pause in the first string, head open in the second), or
// not at all when silent.
TEST_F(Despacho, EmulatorAnswersHostStatusWithItsState) {
    struct Caso {
        QStringList args;
        QByteArray primeira, segunda;  // the flags' fields, empty: no answer
    };
    const std::vector<Caso> casos = {
        {{"--state", "ready"}, "0,0", "0"},
        {{"--state", "paper-out"}, "1,0", "0"},
        {{"--state", "paused"}, "0,1", "0"},
        {{"--state", "head-open"}, "0,0", "1"},
        {{"--silent"}, {}, {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        Impressora imp(QStringList(c.args) << "--no-pty");
        ASSERT_TRUE(imp.ok());
        QTcpSocket s;
        s.connectToHost("127.0.0.1", imp.socket().section(':', -1).toUShort());
        ASSERT_TRUE(s.waitForConnected(2000));
        s.write("~HS");
        QByteArray resposta;
        while (resposta.count('\n') < 3 && s.waitForReadyRead(c.primeira.isEmpty() ? 300 : 2000))
            resposta += s.readAll();
        if (c.primeira.isEmpty()) {
            EXPECT_TRUE(resposta.isEmpty());
            continue;
        }
        const QList<QByteArray> linhas = resposta.split('\n');
        ASSERT_GE(linhas.size(), 3);
        EXPECT_TRUE(linhas[0].startsWith('\x02') && linhas[0].endsWith("\x03\r"));
        EXPECT_EQ(linhas[0].split(',').mid(1, 2).join(','), c.primeira);
        EXPECT_EQ(linhas[1].split(',').at(2), c.segunda);
    }
}

// ---------------------------------------------------------------------------
// Through the print queue.

TEST_F(Despacho, GenericPortIsARawJobOnTheGenericQueue) {
    REQUIRE_CUPS();
    const QString dir = pastaFilaTeste();
    // Any letter case names the generic queue; the job carries no line end.
    const qsizetype antes = jobs(dir).size();
    EnviaImpressora(QString::fromUtf8(kZpl), "generic");
    EXPECT_EQ(novoJob(dir, antes), kZpl);
    // TSPRN is plain text on the default queue (here the same raw queue).
    EnviaImpressora("Texto simples", "TSPRN");
    EXPECT_EQ(novoJob(dir, antes + 1), QByteArray("Texto simples"));
}

// The queue takes the print file as it is, its three lines kept.
TEST_F(Despacho, PrintFileThroughTheQueueKeepsItsLines) {
    REQUIRE_CUPS();
    const QString dir = pastaFilaTeste();
    const QString arquivo = tmp.filePath("etiqueta.prn");
    const QByteArray tres = "^XA\r\n^FDP\xe1tio^FS\r\n^XZ\r\n";
    gravaArquivo(arquivo, tres);
    Mensagens m;
    const qsizetype antes = jobs(dir).size();
    EXPECT_EQ(EnviaArquivoSpool(m, arquivo, ""), 0);
    EXPECT_EQ(novoJob(dir, antes), tres);
    EXPECT_TRUE(m.vistas.empty());
}

// A queue that is not there: the "no default printer" message, font 9,
// the sound, and an error code.
TEST_F(Despacho, PrintFileToAMissingQueueIsReported) {
    const QString arquivo = tmp.filePath("etiqueta.prn");
    gravaArquivo(arquivo, kZpl);
    Mensagens m;
    EXPECT_NE(EnviaArquivoSpool(m, arquivo, "Fila_Que_Nao_Existe"), 0);
    ASSERT_EQ(m.vistas.size(), 1u);
    EXPECT_EQ(m.vistas[0].texto,
              "Impressora Padrão não localizada !\rCaso não exista impressora Padrão Instale uma "
              "ou use impressão diretamente para porta da Impressora selecionando por exemplo a "
              "porta \"LPT1\"!");
    EXPECT_EQ(m.vistas[0].fonte, 9);
    EXPECT_TRUE(m.vistas[0].som);
}

// ---------------------------------------------------------------------------
// The GRF packages: which are ticked for the layouts in use, and the sending
// of their files with its log.

namespace {

class PacotesGrf : public doca::test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        qputenv("DOCA_CONFIG_DIR", cfg.path().toLocal8Bit());
        doca::setTemposLimiteImpressora({2000, 2000});
        // Our own packages only, not the demo's.
        sql("delete from tavro_pcp.arquivos_grf");
        sql("delete from tavro_pcp.pacote_grf");
        sql(R"(insert into tavro_pcp.pacote_grf (id_pacote_grf, descricao) values
                 (11, 'Logos'), (12, 'Selos'), (13, 'Fontes'))");
        sql(R"(insert into tavro_pcp.arquivos_grf values
                 (101, 11, 'LOGO.GRF', '~DGR:LOGO.GRF,4,1,FFFF'),
                 (102, 13, 'FONTE.GRF', :ARQUIVO),
                 (103, 12, 'SIF.GRF', '~DGR:SIF.GRF,4,1,0F0F'))",
            {{"ARQUIVO", "~DGR:FONTE.GRF," + QString(4000, 'A')}});
        sql(R"(insert into tavro_ven.layout_exp (id_layout_exp, descricao) values
                 (901, 'Caixa'), (902, 'Pallet'))");
        // Both layouts need the logos: the package must be ticked once.
        sql(R"(insert into tavro_ven.layout_exp_grf values (901, 11), (902, 11), (902, 13))");
        InsereClausulaIn(99, QVariant(901.0));
        InsereClausulaIn(99, QVariant(902.0));
    }
    void TearDown() override {
        qunsetenv("DOCA_CONFIG_DIR");
        doca::setTemposLimiteImpressora({});
        DbTest::TearDown();
    }
    static QList<int> marcados(doca::TQuery* q, const char* chave) {
        QList<int> out;
        for (int r = 0; r < q->RecordCount(); ++r)
            if (q->ValueAt(r, "SELECIONADO").toInt() == 1) out << q->ValueAt(r, chave).toInt();
        return out;
    }
    // Confirms the package screen and presses "Enviar" on the sending
    // screen; what the sending screen showed.
    QStringList envia(TF_ImpressaoEtiquetaInternaGRF& f, QStringList* status = nullptr) {
        QStringList memo;
        doca::test::whenModal([&](QWidget* w) {
            auto* e = qobject_cast<TF_ImpressaoEtiquetaInternaGRF_Enviar*>(w);
            ASSERT_TRUE(e);
            e->btnConfirmarClick();
            memo = e->Memo1->toPlainText().split('\n');
            if (status)
                for (int r = 0; r < e->Q_GrfItem->RecordCount(); ++r)
                    *status << e->Q_GrfItem->ValueAt(r, "STATUS").toString().trimmed();
            e->close();
        });
        f.btnConfirmarClick();
        return memo;
    }
    QTemporaryDir cfg;
};

}  // namespace

TEST_F(PacotesGrf, LayoutsInUseTickTheirPackagesAndTheButtonsChangeTheTicks) {
    TF_ImpressaoEtiquetaInternaGRF f;
    f.RunShowHandler();
    EXPECT_TRUE(f.btnConfirmar->isEnabled());
    EXPECT_EQ(f.Q_Layout->RecordCount(), 2);
    EXPECT_EQ(marcados(f.Q_Grf, "ID_PACOTE_GRF"), (QList<int>{11, 13}));
    f.b_InverterSelecaoClick();
    EXPECT_EQ(marcados(f.Q_Grf, "ID_PACOTE_GRF"), (QList<int>{12}));
    f.b_SelecionarTodosClick();
    EXPECT_EQ(marcados(f.Q_Grf, "ID_PACOTE_GRF"), (QList<int>{11, 12, 13}));
    f.b_DesmarcarTodosClick();
    EXPECT_TRUE(marcados(f.Q_Grf, "ID_PACOTE_GRF").isEmpty());
    // Nothing ticked, nothing to send.
    ASSERT_TRUE(doca::GravaPortaImpressao(cfg.filePath("x.prn")));
    f.btnConfirmarClick();
    EXPECT_EQ(dialogs->lastText(), "É Necessário selecionar ao menos um pacote com arquivo!");
    // Leaving empties the layouts in use; the ticks were never written.
    f.B_Sair->click();
    EXPECT_EQ(scalar("select count(*) from tavro.clausula_in where chave = 99"), "0");
}

TEST_F(PacotesGrf, WithoutAPortNothingIsSent) {
    TF_ImpressaoEtiquetaInternaGRF f;
    f.RunShowHandler();
    f.btnConfirmarClick();
    EXPECT_EQ(dialogs->texts(), QStringList{"A porta de impressão não foi selecionada!"});
}

// Each file reaches the printer as stored, without a line end, and is
// logged; a file the printer drops fails alone and is not logged.
TEST_F(PacotesGrf, SendingLogsEachFileAndGoesOnAfterAFailure) {
    Impressora imp({"--no-pty", "--drop-after", "1000"});
    ASSERT_TRUE(imp.ok());
    ASSERT_TRUE(doca::GravaPortaImpressao(imp.socket()));
    TF_ImpressaoEtiquetaInternaGRF f;
    f.RunShowHandler();
    f.b_SelecionarTodosClick();
    QStringList status;
    const QStringList memo = envia(f, &status);
    EXPECT_EQ(memo, (QStringList{"SUCESSO: Arquivo LOGO.GRF OK!", "SUCESSO: Arquivo SIF.GRF OK!",
                                 "FALHA: Problemas ao enviar dados para a impressora !. Arquivo "
                                 "FONTE.GRF"}));
    EXPECT_EQ(status, (QStringList{"Enviado com sucesso!", "Enviado com sucesso!", "Falhou"}));
    EXPECT_EQ(dialogs->lastText(),
              "Procedimento de Envio concluído com falhas, verifique e tente novamente!");
    const QStringList j = jobs(imp.pasta());
    ASSERT_GE(j.size(), 2);
    EXPECT_EQ(lerArquivo(j[0]), QByteArray("~DGR:LOGO.GRF,4,1,FFFF"));
    EXPECT_EQ(lerArquivo(j[1]), QByteArray("~DGR:SIF.GRF,4,1,0F0F"));

    auto log = sql(R"(select id_arquivos_grf, descricao_pacote, nome_arquivo, usuario_impressao,
                             estacao_trabalho, porta_impressao, data_impressao is not null
                        from tavro_pcp.arquivos_grf_impressao order by id_arquivos_grf_impressao)");
    ASSERT_EQ(log.rows(), 2);
    EXPECT_EQ(log.text(0, 0), "101");
    EXPECT_EQ(log.text(0, 1), "Logos");
    EXPECT_EQ(log.text(1, 2), "SIF.GRF");
    EXPECT_EQ(log.text(0, 3), scalar("select trim(current_user)"));
    EXPECT_EQ(log.text(0, 4), RetornaEstacao());
    EXPECT_EQ(log.text(0, 5), imp.socket());
    EXPECT_EQ(log.text(0, 6), "t");
}

// The generic printer takes no graphics: every chosen file fails; and a port
// that cannot be opened fails every file as access denied.
TEST_F(PacotesGrf, RefusedAndUnreachablePortsFailEveryFile) {
    struct Caso {
        QString porta;
        QString falha;
        int dialogosDePorta;
    };
    const std::vector<Caso> casos = {
        {"GENERIC", "FALHA: Porta inválida! (GENERIC). Arquivo ", 2},
        {"/nao/existe/lp0", "FALHA: Acesso Negado. Arquivo ", 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.porta.toStdString());
        dialogs->clear();
        ASSERT_TRUE(doca::GravaPortaImpressao(c.porta));
        TF_ImpressaoEtiquetaInternaGRF f;
        f.RunShowHandler();  // packages 11 and 13: LOGO.GRF and FONTE.GRF
        const QStringList memo = envia(f);
        EXPECT_EQ(memo, (QStringList{c.falha + "LOGO.GRF", c.falha + "FONTE.GRF"}));
        EXPECT_EQ(dialogs->texts().count("Porta inválida! (GENERIC)"), c.dialogosDePorta);
        EXPECT_EQ(dialogs->lastText(),
                  "Procedimento de Envio concluído com falhas, verifique e tente novamente!");
    }
    EXPECT_EQ(scalar("select count(*) from tavro_pcp.arquivos_grf_impressao"), "0");
}
