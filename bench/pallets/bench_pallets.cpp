// Palletizing and pallet addressing on a clone of the demo database:
//   - a pallet of 200 boxes filled box by box: what each box costs the
//     receiving with palletizing on (finding the pallet in the box's
//     transaction, refreshing the grid after its commit) against the same
//     box without it, and closing the full pallet until its label bytes
//     reach a loopback printer;
//   - "Entrada" of 100 pallets read one by one, each confirmed as it is read:
//     the whole run, against the former way (the whole list stored again at
//     every reading) in the same run.
//   scripts/db load; eval "$(scripts/db env)"; build/bench/pallets/bench_pallets [--caixas N]
//   [--pallets N] [--keep]
#include <QApplication>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "common/BenchUtil.h"
#include "core/Dialogs.h"
#include "labels/U_GeraEtiquetaProducao.h"
#include "pallets/U_EnderecamentoPallet.h"
#include "pallets/U_FramePaletizar.h"
#include "session/U_Datamodule_Library.h"
#include "session/pq.h"

using namespace doca;
using namespace doca::bench;

namespace {

// A network label printer on loopback: answers the host status request as
// a ready printer (the label layer asks before a job) and counts the bytes
// of finished jobs.
class Impressora {
public:
    Impressora() {
        server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* s = server_.nextPendingConnection()) {
                auto recebido = std::make_shared<QByteArray>();
                QObject::connect(s, &QTcpSocket::readyRead, [s, recebido] {
                    *recebido += s->readAll();
                    if (*recebido == "~HS")
                        s->write(
                            "\x02"
                            "030,0,0,1245,000,0,0,0,000,0,0,0\x03\r\n"
                            "\x02"
                            "000,0,0,0,0,2,4,0,00000000,1,000\x03\r\n"
                            "\x02"
                            "1234,0\x03\r\n");
                });
                QObject::connect(s, &QTcpSocket::disconnected, [this, s, recebido] {
                    *recebido += s->readAll();
                    if (*recebido != "~HS") {
                        bytes_ += *recebido;
                        ++jobs_;
                    }
                    s->deleteLater();
                });
            }
        });
    }
    QString porta() const {
        return QStringLiteral("socket://127.0.0.1:%1").arg(server_.serverPort());
    }
    int jobs() const { return jobs_; }

private:
    QTcpServer server_;
    QByteArray bytes_;
    int jobs_ = 0;
};

// Runs events until feito() holds, 20 s at most; the label's worker deletes
// itself later, so deferred deletions run too.
template <class F>
bool espera(F&& feito) {
    return waitFor(feito, 20000, Deferred::Delete);
}

struct Options {
    int caixas = 200;
    int pallets = 100;
    bool keep = false;
};

class Bench {
public:
    explicit Bench(const Options& o) : o_(o) {}

    void prepare() {
        db_.create("bench_pallets", o_.keep);
        sessao_ = std::make_unique<Session>(db_.name());
        Dialogs::setResponder([](const DialogRecord& r) {
            std::fprintf(stderr, "dialog: %s\n", qPrintable(r.text));
            return acceptAll(r);
        });
        qputenv("ClientName", "DOCA02");  // a terminal of the demo plant
        conn().exec("DELETE FROM tavro_pcp.pallet WHERE id_lote_devolucao = 3");
        conn().exec("CREATE SEQUENCE bench_caixa START 5000000");
    }

    // One box as the receiving records it: its row, in its own transaction.
    void gravaCaixa(TF_FramePaletizar* frame) {
        pq::Transaction t(conn());
        QVariant pallet;
        if (frame) pallet = qlonglong(frame->RetornaPallet(3001, 10, 0, 3));
        conn().exec(
            "INSERT INTO tavro_pcp.lote_entrada (id_lote_entrada, id_pallet, sequencial_produto) "
            "VALUES (nextval('bench_caixa'), :P, 3001)",
            {{"P", pallet}});
        t.commit();
        if (frame) {
            frame->AtualizaGridPallet(3001, 0, 1, 3);
            (void)frame->PalletCompleto();
        }
    }

    void paletizacao() {
        conn().exec(
            "UPDATE tavro_ven.produto SET quantidade_caixa_pallet = :C "
            "WHERE sequencial_produto = 3001",
            {{"C", o_.caixas}});
        TF_FramePaletizar frame(nullptr);
        frame.PrepararFrame(1, 3001, 0, 1, 3, "R");
        std::vector<double> sem, com;
        for (int i = 0; i < o_.caixas; ++i) {
            QElapsedTimer t;
            t.start();
            gravaCaixa(nullptr);
            sem.push_back(ms(t));
            t.restart();
            gravaCaixa(&frame);
            com.push_back(ms(t));
        }
        if (!frame.PalletCompleto()) throw std::runtime_error("the pallet did not fill");
        const double medSem = median(sem), medCom = median(com);
        std::printf("box: median %.3f ms without palletizing, %.3f ms with it; p95 %.3f / %.3f\n",
                    medSem, medCom, percentile(sem, 95), percentile(com, 95));
        result("pallet_box_added_median", medCom - medSem, "ms");
        result("pallet_box_added_p95", percentile(com, 95) - percentile(sem, 95), "ms");

        // The host's close at capacity: state, label, grid.
        Impressora impressora;
        const double pallet = frame.Pallets().FieldByName("ID_PALLET").AsFloat();
        QElapsedTimer t;
        t.start();
        conn().exec("UPDATE tavro_pcp.pallet SET situacao = 'C' WHERE id_pallet = :P",
                    {{"P", qlonglong(pallet)}});
        frame.ImprimeEtiquetaPallet(pallet, 1, impressora.porta());
        frame.AtualizaGridPallet(3001, 0, 1, 3);
        const double fechado = ms(t);
        if (!espera([&] { return impressora.jobs() == 1; }))
            throw std::runtime_error("the label did not reach the printer");
        result("pallet_close_ms", fechado, "ms");
        result("pallet_close_label_at_printer_ms", ms(t), "ms");
        espera([&] { return frame.UltimaEtiqueta().isNull(); });
    }

    // 100 pallets read one by one at "Entrada", each confirmed as it is
    // read: the whole run timed, this way and, in the same run as the
    // baseline, the former way that stored the whole list again each time.
    void enderecamento() {
        conn().exec(
            "INSERT INTO tavro_mat.endereco_almoxarifado (id_endereco_almoxarifado, "
            "codigo_almoxarifado, id_camara, descricao, busca, tipo_endereco, alocado, "
            "numero_posicoes, ativo, permite_misturar_produtos, situacao) "
            "VALUES (19, 10, 1, 'C01-LIVRE BENCH', 110, 'L', 0, NULL, 1, 1, 'L')");
        std::printf("load %s\n", load().c_str());
        const double agora = corre(700000, 13, false);
        const double antes = corre(800000, 19, true);
        std::printf("%d pallets read: %.1f ms, against %.1f ms storing the whole list each time "
                    "(load %s)\n",
                    o_.pallets, agora, antes, load().c_str());
        const std::string n = std::to_string(o_.pallets);
        result("enderecamento_read_" + n + "_pallets_total_ms", agora, "ms");
        result("enderecamento_read_" + n + "_pallets_whole_list_ms", antes, "ms");
        result("enderecamento_whole_list_over_this", antes / std::max(agora, 1e-3), "x");
    }

    // Reads pallets base+1.. at the address; the time of the whole run.
    double corre(int base, int endereco, bool listaInteira) {
        conn().exec(
            "INSERT INTO tavro_pcp.pallet (id_pallet, codigo_empresa, sequencial_produto, "
            "situacao, origem, tipo) SELECT :B + g, 1, 3001, 'C', 'E', 'N' "
            "FROM generate_series(1, :N) g",
            {{"B", base}, {"N", o_.pallets}});
        TF_EnderecamentoPallet tela(nullptr);
        tela.ConfirmaListaInteira = listaInteira;
        tela.show();
        QApplication::processEvents();
        tela.ComDataPacketLeitorPacket("C1");
        tela.ComDataPacketLeitorPacket(QStringLiteral("E%1").arg(endereco));
        QElapsedTimer total;
        total.start();
        for (int i = 1; i <= o_.pallets; ++i)
            tela.ComDataPacketLeitorPacket(QStringLiteral("P%1").arg(base + i));
        QApplication::processEvents();  // and the list painted
        const double todos = ms(total);
        const int guardados = conn()
                                  .exec("SELECT count(*) FROM tavro_pcp.pallet WHERE "
                                        "id_endereco_almoxarifado = :E AND id_pallet > :B "
                                        "AND id_pallet <= :B + :N",
                                        {{"E", endereco}, {"B", base}, {"N", o_.pallets}})
                                  .value(0, 0)
                                  .toInt();
        if (guardados != o_.pallets)
            throw std::runtime_error("only " + std::to_string(guardados) + " pallets stored");
        tela.close();
        return todos;
    }

private:
    pq::Connection& conn() { return sessao_->conn; }

    Options o_;
    ClonedDatabase db_;
    std::unique_ptr<Session> sessao_;
};

}  // namespace

int main(int argc, char** argv) {
    offscreenByDefault();
    Options o;
    for (Args a(argc, argv); a.next();)
        if (!a.number("--caixas", o.caixas, 1) && !a.number("--pallets", o.pallets, 1) &&
            !a.flag("--keep", o.keep))
            return a.usage("[--caixas N] [--pallets N] [--keep]");
    quietOffscreenNotes();
    QApplication app(argc, argv);
    try {
        Bench b(o);
        b.prepare();
        b.paletizacao();
        b.enderecamento();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_pallets: %s\n", e.what());
        return 1;
    }
    return 0;
}
