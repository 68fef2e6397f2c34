// Pallet addressing on a clone of the demo database: "Entrada" of 100
// pallets read one by one, each confirmed as it is read: the whole run,
// against the former way (the whole list stored again at every reading) in
// the same run. Palletizing is timed on the receiving screen itself, by
// bench_leitura (--only paletizar).
//   scripts/db load; eval "$(scripts/db env)"; build/bench/pallets/bench_pallets
//   [--pallets N] [--keep]
#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "common/BenchUtil.h"
#include "core/Dialogs.h"
#include "pallets/U_EnderecamentoPallet.h"
#include "session/U_Datamodule_Library.h"
#include "session/pq.h"

using namespace doca;
using namespace doca::bench;

namespace {

struct Options {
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
        if (!a.number("--pallets", o.pallets, 1) && !a.flag("--keep", o.keep))
            return a.usage("[--pallets N] [--keep]");
    quietOffscreenNotes();
    QApplication app(argc, argv);
    try {
        Bench b(o);
        b.prepare();
        b.enderecamento();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_pallets: %s\n", e.what());
        return 1;
    }
    return 0;
}
