// The receiving dock's hot path on the product receiving screen, four
// figures:
//  - hot path: from the last byte of a box label written on the reader's
//    pseudo-terminal to the window repainted with the item at the top of
//    the grid, for a lot already holding 0, 1,000 and 10,000 items;
//  - round trips: statements sent by this process for one known box, one
//    outside box and one weighing;
//  - pallet: a pallet label of 200 boxes read to the end;
//  - terminals: four processes, each with its own connection, screen and
//    reader, recording boxes of one bulletin as fast as they can, the same
//    boxes read by all of them in between their own.
// This process plays the reader: it opens a pty master, points COM2 of
// DOCA01 at the slave and writes the labels itself, so both ends are
// timestamped on the same monotonic clock.
//   scripts/db load; eval "$(scripts/db env)"
//   build/bench/leitura/bench_leitura [--count N] [--sizes 0,1000,10000]
//       [--pallet N] [--terminals N] [--seconds S] [--boxes N]
//       [--only hot|trips|pallet|paletizar|race] [--keep]
#include <unistd.h>

#include <QApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTableView>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <functional>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "common/BenchUtil.h"
#include "core/Dialogs.h"
#include "core/EventGuard.h"
#include "devices/Rotinas.h"
#include "returns/U_DevolucaoEntradaFisicaDetalheProduto.h"
#include "session/PreparedStatements.h"
#include "session/U_Datamodule_Library.h"
#include "session/pq.h"

using namespace doca;
using namespace doca::bench;

namespace {

// Fresh box numbers, far from the demo's and from generated ones.
constexpr long long kCaixasLeitura = 40000000000LL;  // hot path and round trips
constexpr long long kCaixasFora = 41000000000LL;     // outside boxes
constexpr long long kCaixasPallet = 42000000000LL;   // the pallet's boxes
constexpr long long kCaixasCorrida = 43000000000LL;  // four terminals
constexpr long long kCaixasPaletizar = 44000000000LL;  // palletizing
constexpr long long kCaixaReplay = 45000000000LL;      // the replay's own box, never kept
constexpr int kPallet = 990001;

// Paint events reach a widget, and a window's repaint request, through
// notify: when the request returns, the window's pixels are painted and
// flushed to the display.
struct App : QApplication {
    using QApplication::QApplication;
    std::function<void(QObject*, QEvent::Type)> aposPintura;
    // With --paints: ms and count of each widget's paints, and of the
    // window's repaints that hold them.
    using Tempos = std::map<QString, std::pair<double, int>>;
    std::unique_ptr<Tempos> pinturas;
    Tempos janela;
    // With --timeline: the events the loop delivered (not those sent from
    // inside them), with when each began and ended.
    struct Evento {
        QString oque;
        Clock::time_point inicio, fim;
    };
    std::vector<Evento>* linha = nullptr;
    int profundidade = 0;
    bool notify(QObject* o, QEvent* e) override {
        const QEvent::Type tipo = e->type();
        const auto t0 = Clock::now();
        ++profundidade;
        const bool r = QApplication::notify(o, e);
        --profundidade;
        if (linha && profundidade == 0)
            linha->push_back({QString("%1 to %2 %3")
                                  .arg(int(tipo))
                                  .arg(o->metaObject()->className(), o->objectName()),
                              t0, Clock::now()});
        if (pinturas && (tipo == QEvent::Paint || tipo == QEvent::UpdateRequest)) {
            // A viewport or a scroll bar is named by its view.
            QString nome = o->objectName();
            if ((nome.isEmpty() || nome == "qt_scrollarea_viewport") && o->parent())
                nome += "(" + o->parent()->objectName() + ")";
            if (auto* b = qobject_cast<QScrollBar*>(o))
                nome = QString("scroll bar %1 of %2")
                           .arg(b->orientation() == Qt::Vertical ? "V" : "H",
                                b->parent() && b->parent()->parent()
                                    ? b->parent()->parent()->objectName()
                                    : QString());
            if (auto* h = qobject_cast<QHeaderView*>(o->parent()))
                nome += h->orientation() == Qt::Vertical ? " rows" : " columns";
            auto& v = (tipo == QEvent::Paint ? *pinturas : janela)[QString(o->metaObject()->className()) + " " + nome];
            v.first += std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
            ++v.second;
        }
        if ((tipo == QEvent::Paint || tipo == QEvent::UpdateRequest) && aposPintura)
            aposPintura(o, tipo);
        return r;
    }
};

// The machine is shared: the load says how far the figures can be trusted.
std::string carga() {
    QFile f("/proc/loadavg");
    if (!f.open(QIODevice::ReadOnly)) return "?";
    return f.readAll().split(' ').value(0).toStdString();
}

// A label of the demo's 40-position layout: box (11), EAN-13, net weight
// 18.500, decimals, production date, pieces.
QString etiqueta(long long caixa) {
    return QString::number(caixa) + "7891234500014" + "0018500" + "3" + "261101" + "01";
}

const char* const kSqlItem = R"SQL(
SELECT b.*, p.codigo_produto, p.descricao desc_produto, m.descricao descricao_motivo,
       p.codigo_produto || ' - ' || p.descricao desc_produto_msg,
       p.romaneio_composicao, b.sequencial_produto sequencial_produto_original,
       CASE WHEN p.movimentacao_producao = 'A' AND p.forma_movimentacao = 'S'
            THEN 1 ELSE 0 END PRODUTO_SEM_COD_BARRA,
       p.forma_movimentacao, m.confirmar_motivo,
       CASE WHEN p.apuracao_quantidade_expedida = 1 AND p.tipo_classificacao = 'CCO'
            THEN 1 ELSE 0 END informar_quantidade_pecas
  FROM tavro_ven.boletim_ocorrencia_dev_item b
  JOIN tavro_ven.produto p ON p.sequencial_produto = b.sequencial_produto
  JOIN tavro_ven.motivo_devolucao_venda m
    ON m.codigo_motivo_devolucao_venda = b.codigo_motivo_devolucao_venda
 WHERE b.id_boletim_ocorrencia_dev_item = 50061
)SQL";

// Lot 3 and its order; without the order a box shipped in any order counts
// (the outside boxes).
const char* const kSqlLote = R"SQL(
SELECT l.*, b.sequencial_pedido, COALESCE(cp.refaturamento, 0) refaturamento
  FROM tavro_ven.lote_devolucao l
  JOIN tavro_ven.boletim_ocorrencia_dev b ON b.id_boletim_ocorrencia_dev = l.id_boletim_ocorrencia_dev
  LEFT JOIN tavro_ven.pedido pd ON pd.sequencial_pedido = b.sequencial_pedido
  LEFT JOIN tavro_ven.categoria_pedido cp ON cp.sequencial_categoria_pedido = pd.sequencial_categoria_pedido
 WHERE l.id_lote_devolucao = 3
)SQL";
const char* const kSqlLoteSemPedido =
    "SELECT l.*, NULL::bigint AS sequencial_pedido, 0 AS refaturamento FROM "
    "tavro_ven.lote_devolucao l WHERE id_lote_devolucao = 3";

// Shipped boxes first .. first+n-1 of an order line (product 1001, SIF
// 1234), optionally on a shipping pallet: what a label read finds.
void criaCaixas(pq::Connection& c, long long first, long long n, int linha, int pallet = 0) {
    const std::string sql =
        "WITH ipl AS (INSERT INTO tavro_ven.item_pedido_lote (id_item_pedido_lote, "
        "sequencial_item_pedido, numero_caixa, peso, quantidade) "
        "SELECT nextval('tavro_ven.sq_item_pedido_lote'), " +
        std::to_string(linha) + ", " + std::to_string(first) +
        " + g, 19.500 + (g % 10) / 10.0, 1 FROM generate_series(0, " + std::to_string(n - 1) +
        ") g RETURNING id_item_pedido_lote, numero_caixa, peso) "
        "INSERT INTO tavro_pcp.lote_entrada (id_lote_entrada, numero_caixa, sequencial_produto, "
        "id_item_pedido_lote, codigo_sif, data_producao, data_validade, peso, quantidade, "
        "tara_embalagem, tara_caixa, tara_total, cancelado, expedido, id_pallet_expedicao, "
        "codigo_empresa) "
        "SELECT nextval('tavro_pcp.sq_lote_entrada'), numero_caixa, 3001, id_item_pedido_lote, "
        "1234, LOCALTIMESTAMP(0)::date - 20, LOCALTIMESTAMP(0)::date + 70, peso, 1, 0.050, "
        "0.800, 0.850, 0, 1, " +
        (pallet ? std::to_string(pallet) : std::string("NULL")) + ", 1 FROM ipl";
    c.exec(sql);
    // Plans as the plant's statistics would give them.
    c.exec("ANALYZE tavro_ven.item_pedido_lote");
    c.exec("ANALYZE tavro_pcp.lote_entrada");
}

std::vector<QString> g_dialogos;

// Terminal DOCA01 on lot 3, bulletin item 50061, with its serial reader
// on a pty of this process.
class Terminal {
public:
    struct Leitura {
        enum Tipo { Gravado, Dialogo, Nada } tipo = Nada;
        double latencia = 0;  // ms, last byte written to the window repainted with the row
        double inicioPintura = 0;  // ms, last byte written to the grid's paint starting
        QString dialogo;
        quint64 idas = 0;  // statements sent until the reading was done
        Clock::time_point pintada{};
    };

    explicit Terminal(bool comPedido = true) {
        // Each screen starts from the terminal's defaults, not the last one's mode.
        QSettings(QSettings::IniFormat, QSettings::UserScope, "doca", "recepcao").clear();
        devices::setPortOverride("COM1", QString::fromStdString(balanca_.path));
        devices::setPortOverride("COM2", QString::fromStdString(leitor_.path));
        lote_.SQL = LinhasSQL(comPedido ? kSqlLote : kSqlLoteSemPedido);
        lote_.Open();
        item_.SQL = LinhasSQL(kSqlItem);
        item_.Open();
        TContextoDevolucao c;
        c.Lote = &lote_;
        c.ItemBoletim = &item_;
        c.Empresa = [] { return QVariant(1); };
        c.VERSAO_CONTROLE_ESTOQUE = [] { return 1; };
        c.Base = FindDatabase(kDataBase);
        tela = std::make_unique<TF_DevolucaoEntradaFisicaDetalheProduto>(c, nullptr);
        tela->show();
        QApplication::processEvents();
        if (!tela->PortaLeitor() || !tela->PortaLeitor()->isOpen())
            throw std::runtime_error("the screen did not open the reader on COM2");
        tela->Edit2->setText("1234");
        tela->edtDataAbate->setDate(QDate::currentDate().addDays(-2));
        // What the screen says on its own while it opens (DOCA01's RFID
        // antenna is not running here) is not the answer to a reading.
        const size_t d0 = g_dialogos.size();
        runEventsFor(300);
        for (size_t i = d0; i < g_dialogos.size(); ++i)
            std::fprintf(stderr, "at opening: %s\n",
                         qPrintable(QString(g_dialogos[i]).replace('\n', ' ')));
        QObject::connect(tela->cxGrid1->model(), &QAbstractItemModel::rowsInserted, tela.get(),
                         [this](const QModelIndex&, int first, int) {
                             if (first != 0) return;
                             ++inseridas_;
                             inserida_ = Clock::now();
                         });
        // The reading is done for the operator when the grid's rows are
        // painted with the new one: the first paint of the viewport after
        // the row went in, up to the end of the window's repaint that holds it.
        pintura_.terminal = this;
        tela->cxGrid1->view()->viewport()->installEventFilter(&pintura_);
        if (auto* app = dynamic_cast<App*>(QCoreApplication::instance()))
            app->aposPintura = [this](QObject* o, QEvent::Type tipo) {
                if (tipo == QEvent::Paint && o == tela->cxGrid1->view()->viewport() &&
                    pintando_) {
                    pintando_ = false;
                    aguardaJanela_ = true;
                } else if (tipo == QEvent::UpdateRequest && o == tela->window() &&
                           aguardaJanela_) {
                    // The window's whole repaint is done and handed to the display.
                    aguardaJanela_ = false;
                    pintada_ = Clock::now();
                    ++pintadas_;
                }
            };
    }
    ~Terminal() {
        if (auto* app = dynamic_cast<App*>(QCoreApplication::instance())) app->aposPintura = {};
        tela->close();
        tela.reset();
        QApplication::processEvents();
    }

    // Writes a label and runs events until the screen has inserted the
    // item or said something.
    // With `ritmoMs`, events then run until that long after the label was
    // written (the next label's turn), and the statements sent meanwhile
    // count too (the lot's totals follow each box by 150 ms).
    Leitura le(const QString& texto, int timeoutMs = 10000, int ritmoMs = 0) {
        Leitura l;
        const size_t d0 = g_dialogos.size();
        const int p0 = pintadas_;
        const quint64 q0 = pq::Connection::roundTrips();
        const auto escrito = escreve(texto);
        waitFor([&] { return pintadas_ > p0 || g_dialogos.size() > d0; }, timeoutMs);
        if (ritmoMs > 0) {
            const auto fim = escrito + std::chrono::milliseconds(ritmoMs);
            while (Clock::now() < fim)
                runEventsFor(int(std::max<double>(1, ms(fim - Clock::now()))));
        }
        l.idas = pq::Connection::roundTrips() - q0;
        if (g_dialogos.size() > d0) {
            l.tipo = Leitura::Dialogo;
            l.dialogo = g_dialogos.back();
        } else if (pintadas_ > p0) {
            l.tipo = Leitura::Gravado;
            l.latencia = ms(pintada_ - escrito);
            l.inicioPintura = ms(inicioPintura_ - escrito);
            l.pintada = pintada_;
        }
        return l;
    }
    int inseridas() const { return inseridas_; }
    // The moment the label's last byte is on the terminal.
    Clock::time_point escreve(const QString& texto) {
        leitor_.write(texto.toStdString() + "\r\n");
        return Clock::now();
    }

    std::unique_ptr<TF_DevolucaoEntradaFisicaDetalheProduto> tela;

private:
    struct Pintura : QObject {
        Terminal* terminal = nullptr;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Paint && terminal->inseridas_ > terminal->pintadasAte_) {
                terminal->pintadasAte_ = terminal->inseridas_;
                terminal->inicioPintura_ = Clock::now();
                terminal->pintando_ = true;
            }
            return false;
        }
    };
    Pty balanca_, leitor_;
    TQuery lote_, item_;
    int inseridas_ = 0;
    Clock::time_point inserida_{};
    Pintura pintura_;
    int pintadas_ = 0, pintadasAte_ = 0;
    bool pintando_ = false, aguardaJanela_ = false;
    Clock::time_point inicioPintura_{}, pintada_{};
};

// Where the window's repaints went during the hot path, widget by widget.
void mostraPinturas(const App& app) {
    std::vector<std::pair<QString, std::pair<double, int>>> v(app.pinturas->begin(),
                                                               app.pinturas->end());
    std::sort(v.begin(), v.end(),
              [](const auto& a, const auto& b) { return a.second.first > b.second.first; });
    std::printf("\n-- paints during the hot path (load %s)\n", carga().c_str());
    for (const auto& [nome, t] : app.janela)
        std::printf("window %-58s %8.3f ms in %5d, %.3f ms each\n", qPrintable(nome), t.first,
                    t.second, t.first / std::max(1, t.second));
    for (size_t i = 0; i < v.size() && i < 20; ++i)
        std::printf("  %-62s %8.3f ms in %5d, %.3f ms each\n", qPrintable(v[i].first),
                    v[i].second.first, v[i].second.second,
                    v[i].second.first / std::max(1, v[i].second.second));
}

struct Options {
    int count = 300;
    int dockCount = 20;  // readings 2 s apart, as at the dock
    std::vector<int> sizes{0, 1000, 10000};
    int pallet = 200;
    int terminals = 4;
    int seconds = 60;
    long long boxes = 3000;  // shipped boxes of the order for the race
    int palletizing = 100;  // boxes each way
    bool hot = true, trips = true, palletOn = true, palletizingOn = true, race = true,
         keep = false, paints = false, timeline = false;
    // A terminal of the race, started by the main process.
    int worker = -1;
    std::string db;
    long long startAt = 0;  // system clock, ms since the epoch
    long long pool = 0;     // boxes per kind and terminal
};

// The statements of one reading, replayed with bare libpq on the screen's
// own socket, each prepared once beforehand (untimed): what the server and
// the wire cost, without the screen. The box number is swapped for a box of
// the replay's own and the transaction rolled back, so the replay leaves
// nothing behind and can run again on the same box.
class Replay {
public:
    void start(PGconn* c) {
        conn_ = c;
        gravados_.clear();
        quando_.clear();
        pq::detail::setRecorder([this](PGconn* c, pq::detail::Recorded&& r) {
            if (c != conn_) return;
            gravados_.push_back(std::move(r));
            quando_.push_back(Clock::now());
        });
    }
    void stop() { pq::detail::setRecorder({}); }
    // ms for the statements recorded since start(), or -1 when one failed;
    // `antes` gets the ms of those sent before `pintada` (the reading's own,
    // without what follows it on a timer).
    double run(const std::string& caixa, const std::string& caixaReplay,
               Clock::time_point pintada = Clock::time_point::max(), double* antes = nullptr) {
        stop();
        for (const auto& st : gravados_) {
            if (st.script) continue;
            const std::string chave = st.text + '\0' + std::to_string(st.types.size());
            if (nomes_.count(chave)) continue;
            const std::string nome = "replay_" + std::to_string(nomes_.size() + 1);
            PGresult* r = PQprepare(conn_, nome.c_str(), st.text.c_str(), int(st.types.size()),
                                    st.types.data());
            const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
            PQclear(r);
            if (!ok) return -1;
            nomes_[chave] = nome;
        }
        bool ok = true;
        const auto t0 = Clock::now();
        size_t k = 0;
        if (antes) *antes = -1;
        statementsAntes_ = 0;
        for (const auto& st : gravados_) {
            const auto ti = Clock::now();
            if (quando_[k] <= pintada) {
                ++statementsAntes_;
            } else if (antes && *antes < 0) {
                *antes = ms(ti - t0);
            }
            PGresult* r = nullptr;
            if (st.script) {
                r = PQexec(conn_, st.text == "COMMIT" ? "ROLLBACK" : st.text.c_str());
            } else {
                std::vector<std::string> textos;
                std::vector<const char*> valores;
                std::vector<int> tamanhos;
                textos.reserve(st.values.size());
                for (const auto& v : st.values) {
                    if (!v) {
                        textos.emplace_back();
                        valores.push_back(nullptr);
                        tamanhos.push_back(0);
                        continue;
                    }
                    textos.push_back(*v == caixa ? caixaReplay : *v);
                    valores.push_back(textos.back().c_str());
                    tamanhos.push_back(int(textos.back().size()));
                }
                const std::string chave = st.text + '\0' + std::to_string(st.types.size());
                r = PQexecPrepared(conn_, nomes_[chave].c_str(), int(valores.size()),
                                   valores.data(), tamanhos.data(), st.formats.data(), 0);
            }
            const auto status = PQresultStatus(r);
            if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
                if (ok) std::fprintf(stderr, "replay: %s", PQresultErrorMessage(r));
                ok = false;
            }
            PQclear(r);
            if (porComando_.size() <= k) porComando_.resize(k + 1);
            porComando_[k].first = st.script ? st.text : st.text.substr(0, 60);
            porComando_[k].second.push_back(ms(Clock::now() - ti));
            ++k;
        }
        const double t = ms(Clock::now() - t0);
        if (antes && *antes < 0) *antes = t;
        if (PQtransactionStatus(conn_) != PQTRANS_IDLE) PQclear(PQexec(conn_, "ROLLBACK"));
        statements_ = gravados_.size();
        return ok ? t : -1;
    }
    size_t statements() const { return statements_; }
    size_t statementsAntes() const { return statementsAntes_; }
    // The median of each statement of the replays since the last call, in
    // the order they were sent: where a reading's server time goes.
    void mostraPorComando() {
        for (auto& [texto, tempos] : porComando_) {
            std::string uma = texto;
            for (char& c : uma)
                if (c == '\n') c = ' ';
            std::printf("    %.3f ms  %s\n", percentile(tempos, 50), uma.c_str());
        }
        porComando_.clear();
    }

private:
    PGconn* conn_ = nullptr;
    std::vector<pq::detail::Recorded> gravados_;
    std::vector<Clock::time_point> quando_;
    std::map<std::string, std::string> nomes_;
    size_t statements_ = 0, statementsAntes_ = 0;
    std::vector<std::pair<std::string, std::vector<double>>> porComando_;
};

class Bench {
public:
    explicit Bench(const Options& o) : o_(o) {}
    void prepare() {
        db_.create("bench_leitura", o_.keep);
        std::printf("database %s cloned\n", db_.name().c_str());
        sessao_ = std::make_unique<Session>(db_.name());
        qputenv("ClientName", "DOCA01");
    }

    void hot() {
        int naLote = 0;
        long long proxima = kCaixasLeitura;
        const int aquecimento = 5;
        criaCaixas(conn(), kCaixaReplay, 1, 70061);
        criaCaixas(conn(), proxima,
                   (long long)(o_.count + o_.dockCount + 2 * aquecimento) *
                           (long long)o_.sizes.size() +
                       100,
                   70061);
        for (int tamanho : o_.sizes) {
            if (tamanho > naLote) {
                // Items of the bulletin item, as earlier readings left them.
                conn().exec(
                    "INSERT INTO tavro_ven.item_lote_devolucao (id_item_lote_devolucao, "
                    "id_lote_devolucao, id_boletim_ocorrencia_dev_item, sequencial_produto, peso, "
                    "quantidade, numero_caixa, codigo_sif, data_producao, forma_entrada) "
                    "SELECT nextval('tavro_ven.sq_item_lote_devolucao'), 3, 50061, 3001, "
                    "10 + (g % 2000) / 100.0, 1, 30000000000 + g, 1234, "
                    "localtimestamp(0)::date - 15 - g % 30, 'L' FROM generate_series(CAST(:A AS "
                    "int), CAST(:B AS int)) g",
                    {{"A", naLote + 1}, {"B", tamanho}});
                // The items' box records too (a trigger writes them), as the
                // server's own analyse would after so many rows.
                conn().exec("ANALYZE tavro_ven.item_lote_devolucao");
                conn().exec("ANALYZE tavro_pcp.lote_entrada");
                naLote = tamanho;
            }
            const int antes = conn()
                                  .exec(
                                      "SELECT count(*) FROM tavro_ven.item_lote_devolucao "
                                      "WHERE id_lote_devolucao = 3")
                                  .value(0, 0)
                                  .toInt();
            Terminal t;
            // At the dock's pace first (a label every 2 s, so that what
            // follows a box runs too), then at full speed.
            struct Ritmo {
                const char* nome;
                int leituras, espacoMs;
            };
            const Ritmo ritmos[] = {{"doca", o_.dockCount, 2000}, {"rapido", o_.count, 10}};
            int lidas = 0;
            for (const Ritmo& r : ritmos) {
                if (r.leituras <= 0) continue;
                std::printf("\n-- hot path to the paint, lot holding %d items, %d readings %d ms "
                            "apart (load %s)\n",
                            antes + lidas, r.leituras, r.espacoMs, carga().c_str());
                std::vector<double> lat, inicio;
                std::vector<double> idas;
                std::vector<double> replays, replaysTudo;
                std::map<QString, int> outros;
                for (int i = 0; i < r.leituras + aquecimento; ++i) {
                    const long long caixa = proxima++;
                    replay_.start(conn().raw());
                    auto* app = static_cast<App*>(QCoreApplication::instance());
                    std::vector<App::Evento> linha;
                    const bool mostra = o_.timeline && i == aquecimento + r.leituras / 2;
                    if (mostra) app->linha = &linha;
                    const auto antesDaLeitura = Clock::now();
                    const Terminal::Leitura l = t.le(etiqueta(caixa), 10000, r.espacoMs);
                    app->linha = nullptr;
                    if (mostra) {
                        std::printf("timeline of reading %d, ms from writing the label:\n", i);
                        for (const auto& e : linha)
                            if (e.fim - e.inicio > std::chrono::microseconds(20) ||
                                e.inicio < l.pintada)
                                std::printf("  %8.3f .. %8.3f  %s\n", ms(e.inicio - antesDaLeitura),
                                            ms(e.fim - antesDaLeitura), qPrintable(e.oque));
                        std::printf("  painted at %.3f\n", ms(l.pintada - antesDaLeitura));
                    }
                    double antes = -1;
                    const double rp =
                        replay_.run(std::to_string(caixa), std::to_string(kCaixaReplay),
                                    l.tipo == Terminal::Leitura::Gravado
                                        ? l.pintada
                                        : Clock::time_point::max(),
                                    &antes);
                    ++lidas;
                    if (i < aquecimento) continue;
                    if (l.tipo == Terminal::Leitura::Gravado) {
                        lat.push_back(l.latencia);
                        inicio.push_back(l.inicioPintura);
                        idas.push_back(double(l.idas));
                        if (rp >= 0) {
                            replays.push_back(antes);
                            replaysTudo.push_back(rp);
                        }
                    } else {
                        ++outros[l.tipo == Terminal::Leitura::Dialogo ? l.dialogo
                                                                      : "(no answer)"];
                    }
                }
                for (const auto& [texto, n] : outros)
                    std::printf("  not recorded %d: %s\n", n, qPrintable(texto));
                std::printf(
                    "recorded %zu; latency ms: min %.3f  median %.3f  p90 %.3f  p99 %.3f  max "
                    "%.3f; statements per box median %.0f (load %s)\n",
                    lat.size(), percentile(lat, 0), percentile(lat, 50), percentile(lat, 90),
                    percentile(lat, 99), percentile(lat, 100), percentile(idas, 50),
                    carga().c_str());
                const std::string nome =
                    "leitura.caminho." + std::string(r.nome) + "." + std::to_string(tamanho);
                result(nome + ".mediana", percentile(lat, 50), "ms");
                result(nome + ".p99", percentile(lat, 99), "ms");
                // Where the paint starts: what is left of the paint itself.
                std::printf("the paint starts at median %.3f ms\n", percentile(inicio, 50));
                result(nome + ".inicio_da_pintura", percentile(inicio, 50), "ms");
                result(nome + ".perdidas", double(r.leituras - int(lat.size())), "readings");
                result(nome + ".idas", percentile(idas, 50), "statements");
                // The same statements with bare libpq, prepared, on the same
                // socket, right after each reading.
                std::printf("replayed with bare libpq, prepared: median %.3f ms for the %zu "
                            "statements sent before the paint, %.3f ms with the %zu sent after "
                            "it (%zu replays); hot path / replay %.2f\n",
                            percentile(replays, 50), replay_.statementsAntes(),
                            percentile(replaysTudo, 50),
                            replay_.statements() - replay_.statementsAntes(), replays.size(),
                            percentile(lat, 50) / std::max(1e-6, percentile(replays, 50)));
                replay_.mostraPorComando();
                result(nome + ".replay_libpq", percentile(replays, 50), "ms");
                result(nome + ".replay_libpq_com_adiadas", percentile(replaysTudo, 50), "ms");
                result(nome + ".sobre_replay", percentile(lat, 50) / std::max(1e-6, percentile(replays, 50)), "x");
            }
            naLote = antes + lidas;
        }
    }

    // Statements sent by this process per recorded box, for each way a box
    // comes in. Each is measured a few times; the count should not vary.
    void trips() {
        std::printf("\n-- round trips per recorded box\n");
        const int vezes = 5;
        const long long conhecidas = kCaixasLeitura + 900000;
        criaCaixas(conn(), conhecidas, vezes, 70061);
        criaCaixas(conn(), kCaixasFora, vezes, 70011);
        auto mostra = [](const char* nome, const std::vector<double>& v, int falhas) {
            std::printf("%s: statements median %.0f, min %.0f, max %.0f (%d not recorded)\n", nome,
                        percentile(v, 50), percentile(v, 0), percentile(v, 100), falhas);
            result(std::string("leitura.idas.") + nome, percentile(v, 50), "statements");
        };
        // Reads `vezes` labels from `primeira` on and shows the statements per box.
        auto le = [&](Terminal& t, const char* nome, long long primeira) {
            std::vector<double> v;
            int falhas = 0;
            for (int i = 0; i < vezes; ++i) {
                const auto l = t.le(etiqueta(primeira + i));
                if (l.tipo == Terminal::Leitura::Gravado)
                    v.push_back(double(l.idas));
                else
                    ++falhas, std::printf("  %s\n", qPrintable(l.dialogo));
                runEventsFor(10);
            }
            mostra(nome, v, falhas);
        };
        {
            Terminal t;
            le(t, "conhecida", conhecidas);
            // Nothing is sent while the screen waits for the next label.
            const quint64 q0 = pq::Connection::roundTrips();
            runEventsFor(500);
            std::printf("statements sent by an idle screen in 500 ms: %llu\n",
                        (unsigned long long)(pq::Connection::roundTrips() - q0));
            // A weighing, recorded through the reading it builds.
            std::vector<double> w;
            t.tela->SelecionaModo("B");
            QApplication::processEvents();
            int falhas = 0;
            for (int i = 0; i < vezes; ++i) {
                const size_t d0 = g_dialogos.size();
                const int r0 = t.inseridas();
                t.tela->NumEdit4->SetValue(12.5 + i);
                const quint64 q = pq::Connection::roundTrips();
                guarded([&] { t.tela->B_PesagemClick(t.tela->B_Pesagem); });
                const quint64 n = pq::Connection::roundTrips() - q;
                if (t.inseridas() > r0 && g_dialogos.size() == d0)
                    w.push_back(double(n));
                else
                    ++falhas,
                        std::printf("  %s\n", g_dialogos.size() > d0 ? qPrintable(g_dialogos.back())
                                                                     : "(no item)");
                runEventsFor(10);
            }
            mostra("pesagem", w, falhas);
        }
        {
            Terminal t(false);
            le(t, "fora", kCaixasFora);
        }
    }

    void pallet() {
        std::printf("\n-- a pallet label of %d boxes (load %s)\n", o_.pallet, carga().c_str());
        conn().exec(
            "INSERT INTO tavro_pcp.pallet (id_pallet, codigo_empresa, situacao, origem) "
            "VALUES (" +
            std::to_string(kPallet) + ", 1, 'C', 'E')");
        criaCaixas(conn(), kCaixasPallet, o_.pallet, 70061, kPallet);
        Terminal t;
        t.tela->chkPallet->setChecked(true);
        QApplication::processEvents();
        const size_t d0 = g_dialogos.size();
        const int r0 = t.inseridas();
        // The reading is one slot call: done when the splitter's signal
        // reaches this slot, connected after the screen's.
        QObject::connect(&t.tela->SeparadorLeitor(), &PacketSplitter::Packet, t.tela.get(),
                         [&](const QString&) { fim_ = Clock::now(); });
        fim_ = {};
        char rotulo[32];
        std::snprintf(rotulo, sizeof rotulo, "P%014d", kPallet);
        const quint64 q0 = pq::Connection::roundTrips();
        const auto t0 = t.escreve(QString::fromLatin1(rotulo));
        waitFor([&] { return fim_ != Clock::time_point{}; }, 60000);
        const double total = ms(fim_ - t0);
        const int gravadas = t.inseridas() - r0;
        const long long noBanco =
            conn()
                .exec(
                    "SELECT count(*) FROM tavro_ven.item_lote_devolucao WHERE numero_caixa "
                    "BETWEEN :A AND :B",
                    {{"A", kCaixasPallet}, {"B", kCaixasPallet + o_.pallet - 1}})
                .value(0, 0)
                .toLongLong();
        std::printf(
            "read to the end in %.1f ms: %d rows shown, %lld items in the lot, %.1f "
            "statements per box\n",
            total, gravadas, noBanco,
            double(pq::Connection::roundTrips() - q0) / std::max(1, o_.pallet));
        for (size_t i = d0; i < g_dialogos.size(); ++i)
            std::printf("  dialog: %s\n", qPrintable(g_dialogos[i]));
        result("leitura.pallet." + std::to_string(o_.pallet), total, "ms");
        result("leitura.pallet.gravadas", double(noBanco), "items");
    }

    // Palletizing on the screen: boxes read with "Paletizar" ticked (four
    // boxes a pallet, each full pallet closed and its label sent to a port
    // that is a file), to the paint, against the same boxes without it, in
    // one run.
    void paletizar() {
        const int n = o_.palletizing;
        std::printf("\n-- palletizing, %d boxes each way (load %s)\n", n, carga().c_str());
        criaCaixas(conn(), kCaixasPaletizar, 2LL * n + 20, 70061);
        conn().exec("UPDATE tavro_pcp.pallet SET id_lote_devolucao = NULL WHERE id_lote_devolucao = 3");
        // DOCA01's pallet labels go to a file.
        QTemporaryDir pasta;
        const QString arquivo = pasta.filePath("pallet.prn");
        conn().exec("UPDATE tavro_pcp.parametro_balanca SET porta_impressora_1 = :P "
                    "WHERE estacao = 'DOCA01'",
                    {{"P", arquivo}});
        Terminal t;
        long long proxima = kCaixasPaletizar;
        auto corre = [&](bool paletiza) {
            t.tela->cbPaletizar->setChecked(paletiza);
            guarded([&] { t.tela->cbPaletizarClick(); });
            if (paletiza && t.tela->cmbPortaEtqPallet->currentText() != arquivo)
                throw std::runtime_error("the pallet label port is not the terminal's file");
            QApplication::processEvents();
            std::vector<double> lat;
            int outros = 0;
            for (int i = 0; i < n + 4; ++i) {
                const Terminal::Leitura l = t.le(etiqueta(proxima++), 10000, 10);
                if (i < 4) continue;
                if (l.tipo == Terminal::Leitura::Gravado)
                    lat.push_back(l.latencia);
                else
                    ++outros, std::printf("  %s\n", qPrintable(l.dialogo));
            }
            return std::make_pair(lat, outros);
        };
        const auto [sem, falhasSem] = corre(false);
        const auto [com, falhasCom] = corre(true);
        const long long pallets =
            conn()
                .exec("SELECT count(*) FROM tavro_pcp.pallet WHERE id_lote_devolucao = 3 "
                      "AND situacao = 'C'")
                .value(0, 0)
                .toLongLong();
        std::printf("to the paint, median %.3f ms without palletizing, %.3f ms with it "
                    "(p90 %.3f / %.3f); %lld pallets closed; %d / %d not recorded (load %s)\n",
                    percentile(sem, 50), percentile(com, 50), percentile(sem, 90),
                    percentile(com, 90), pallets, falhasSem, falhasCom, carga().c_str());
        result("leitura.paletizar.sem.mediana", percentile(sem, 50), "ms");
        result("leitura.paletizar.com.mediana", percentile(com, 50), "ms");
        result("leitura.paletizar.acrescimo", percentile(com, 50) - percentile(sem, 50), "ms");
        result("leitura.paletizar.pallets_fechados", double(pallets), "pallets");
    }

    // Four terminals as four processes of this program, started on one
    // clock tick. Reading k of terminal w is, for even k, shared box k/2
    // (every terminal reads it), for odd k, its own box k/2.
    void race(const char* self) {
        // An order of a few thousand boxes, as a truck carries: every
        // reading's checks look at the order's boxes, so a larger pool
        // would measure the order's size, not the terminals.
        // Enough boxes that no terminal runs out: a reading takes a few ms,
        // so 150 a second is more than a terminal reads.
        const long long pool =
            std::max({50LL, o_.boxes / (1 + o_.terminals), 150LL * o_.seconds});
        std::printf("\n-- %d terminals for %d s (load %s)\n", o_.terminals, o_.seconds,
                    carga().c_str());
        criaCaixas(conn(), kCaixasCorrida, pool * (1 + o_.terminals), 70061);
        const long long inicio = std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::system_clock::now().time_since_epoch())
                                     .count() +
                                 8000;  // time for all to open their screens
        std::vector<std::unique_ptr<QProcess>> ps;
        for (int w = 0; w < o_.terminals; ++w) {
            auto p = std::make_unique<QProcess>();
            p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            p->start(self,
                     {"--worker", QString::number(w), "--db", QString::fromStdString(db_.name()),
                      "--start", QString::number(inicio), "--seconds", QString::number(o_.seconds),
                      "--pool", QString::number(pool)});
            ps.push_back(std::move(p));
        }
        std::map<long long, std::set<int>> tentadas;  // box -> terminals that read it
        std::map<long long, int> mostradas;           // box -> terminals that recorded it
        std::map<QString, int> mensagens;
        long long leituras = 0;
        double duracao = 0;  // ms, the longest terminal's run
        int esgotados = 0;
        std::vector<long long> porTerminal(size_t(o_.terminals), 0);
        for (int w = 0; w < o_.terminals; ++w) {
            QProcess& p = *ps[size_t(w)];
            p.waitForFinished(-1);
            const QList<QByteArray> linhas = p.readAllStandardOutput().split('\n');
            for (const QByteArray& l : linhas) {
                if (l.size() < 3) continue;
                const QList<QByteArray> partes = l.split(' ');
                const long long caixa = partes.value(1).toLongLong();
                switch (l[0]) {
                    case 'R':
                        ++leituras;
                        tentadas[caixa].insert(w);
                        ++mostradas[caixa];
                        ++porTerminal[size_t(w)];
                        break;
                    case 'D':
                        ++leituras;
                        tentadas[caixa].insert(w);
                        ++mensagens[QString::fromUtf8(l.mid(l.indexOf(' ', 2) + 1))];
                        break;
                    case 'N':
                        ++leituras;
                        tentadas[caixa].insert(w);
                        ++mensagens["(no answer)"];
                        break;
                    case 'T':
                        duracao = std::max(duracao, double(caixa));
                        esgotados += partes.value(2) == "esgotado";
                        break;
                    default:
                        std::printf("terminal %d: %s\n", w, l.constData());
                }
            }
            if (p.exitCode() != 0) std::printf("terminal %d ended with %d\n", w, p.exitCode());
        }
        pq::Result r = conn().exec(
            "SELECT numero_caixa, count(*) FROM tavro_ven.item_lote_devolucao WHERE numero_caixa "
            "BETWEEN :A AND :B GROUP BY numero_caixa",
            {{"A", kCaixasCorrida}, {"B", kCaixasCorrida + pool * (1 + o_.terminals) - 1}});
        std::map<long long, int> noBanco;
        long long gravados = 0, dobrados = 0;
        for (int i = 0; i < r.rows(); ++i) {
            const int n = r.value(i, 1).toInt();
            noBanco[r.value(i, 0).toLongLong()] = n;
            gravados += n;
            dobrados += n - 1;
        }
        long long perdidos = 0, compartilhadas = 0, telaDupla = 0;
        for (const auto& [caixa, quem] : tentadas) {
            if (!noBanco.count(caixa)) ++perdidos;
            if (quem.size() > 1) ++compartilhadas;
            if (mostradas[caixa] > 1) ++telaDupla;
        }
        for (const auto& [texto, n] : mensagens)
            std::printf("  not recorded %d: %s\n", n, qPrintable(texto));
        std::printf(
            "readings %lld, boxes read %zu (%lld by more than one terminal), items recorded "
            "%lld, doubled %lld, lost %lld, shown as recorded by two terminals %lld, in %.1f s, "
            "%.1f items/s (%d terminals ran out of boxes)\n",
            leituras, tentadas.size(), compartilhadas, gravados, dobrados, perdidos, telaDupla,
            duracao / 1000, double(gravados) * 1000 / std::max(1.0, duracao), esgotados);
        for (int w = 0; w < o_.terminals; ++w) {
            std::printf("terminal %d: %lld recorded as shown on its screen\n", w,
                        porTerminal[size_t(w)]);
            result("leitura.terminais." + std::to_string(w) + ".gravados",
                   double(porTerminal[size_t(w)]), "items");
        }
        std::printf("(load %s)\n", carga().c_str());
        result("leitura.terminais.gravados", double(gravados), "items");
        result("leitura.terminais.dobrados", double(dobrados), "items");
        result("leitura.terminais.perdidos", double(perdidos), "items");
        result("leitura.terminais.vazao", double(gravados) * 1000 / std::max(1.0, duracao),
               "items/s");
    }

    pq::Connection& conn() { return sessao_->conn; }

private:
    Options o_;
    ClonedDatabase db_;
    std::unique_ptr<Session> sessao_;
    Replay replay_;
    Clock::time_point fim_{};
};

// One terminal of the race: prints a line per reading, "R box" recorded,
// "D box text" refused with a message, "N box" no answer.
int worker(const Options& o) {
    qputenv("ClientName", "DOCA01");
    Session s(o.db);
    Terminal t;
    auto agora = [] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::system_clock::now().time_since_epoch())
            .count();
    };
    while (agora() < o.startAt) runEventsFor(1);
    const long long fim = o.startAt + o.seconds * 1000LL;
    long long k = 0;
    for (; agora() < fim && k / 2 < o.pool; ++k) {
        const long long caixa =
            k % 2 == 0 ? kCaixasCorrida + k / 2 : kCaixasCorrida + o.pool * (1 + o.worker) + k / 2;
        const Terminal::Leitura l = t.le(etiqueta(caixa));
        if (l.tipo == Terminal::Leitura::Gravado)
            std::printf("R %lld\n", caixa);
        else if (l.tipo == Terminal::Leitura::Dialogo)
            std::printf("D %lld %s\n", caixa, qPrintable(QString(l.dialogo).replace('\r', ' ')));
        else
            std::printf("N %lld\n", caixa);
    }
    std::printf("T %lld%s\n", agora() - o.startAt, k / 2 < o.pool ? "" : " esgotado");
    std::fflush(stdout);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    offscreenByDefault();
    Options o;
    bool only = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto next = [&] { return i + 1 < argc ? std::string(argv[++i]) : std::string(); };
        if (a == "--count")
            o.count = std::max(1, std::stoi(next()));
        else if (a == "--dock-count")
            o.dockCount = std::max(0, std::stoi(next()));
        else if (a == "--palletizing")
            o.palletizing = std::max(1, std::stoi(next()));
        else if (a == "--sizes") {
            o.sizes.clear();
            for (const QString& s : QString::fromStdString(next()).split(','))
                o.sizes.push_back(std::max(0, s.toInt()));
            std::sort(o.sizes.begin(), o.sizes.end());
        } else if (a == "--pallet")
            o.pallet = std::max(1, std::stoi(next()));
        else if (a == "--terminals")
            o.terminals = std::max(1, std::stoi(next()));
        else if (a == "--seconds")
            o.seconds = std::max(1, std::stoi(next()));
        else if (a == "--boxes")
            o.boxes = std::max(50LL, std::stoll(next()));
        else if (a == "--only") {
            const std::string w = next();
            if (!only) o.hot = o.trips = o.palletOn = o.palletizingOn = o.race = false;
            only = true;
            o.hot |= w == "hot";
            o.trips |= w == "trips";
            o.palletOn |= w == "pallet";
            o.palletizingOn |= w == "paletizar";
            o.race |= w == "race";
        } else if (a == "--keep")
            o.keep = true;
        else if (a == "--paints")
            o.paints = true;
        else if (a == "--timeline")
            o.timeline = true;
        else if (a == "--worker")
            o.worker = std::stoi(next());
        else if (a == "--db")
            o.db = next();
        else if (a == "--start")
            o.startAt = std::stoll(next());
        else if (a == "--pool")
            o.pool = std::stoll(next());
        else {
            std::fprintf(
                stderr,
                "usage: %s [--count N] [--dock-count N] [--palletizing N] [--sizes 0,1000,10000] [--pallet N] "
                "[--terminals N] [--seconds S] [--boxes N] [--only hot|trips|pallet|paletizar|race]... "
                "[--keep] [--paints] [--timeline]\n",
                argv[0]);
            return 2;
        }
    }
    quietOffscreenNotes();
    App app(argc, argv);
    // The screen's remembered choices stay out of the measurement: none to start.
    QTemporaryDir ajustes;
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, ajustes.path());
    // Dialogs are answered and kept, never shown.
    Dialogs::setResponder([](const DialogRecord& r) {
        g_dialogos.push_back(r.text);
        return acceptAll(r);
    });
    try {
        if (o.worker >= 0) return worker(o);
        Bench b(o);
        b.prepare();
        if (o.paints) app.pinturas = std::make_unique<App::Tempos>();
        if (o.hot) b.hot();
        if (o.paints) mostraPinturas(app);
        if (o.trips) b.trips();
        if (o.palletOn) b.pallet();
        if (o.palletizingOn) b.paletizar();
        if (o.race) b.race(argv[0]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_leitura: %s\n", e.what());
        return 1;
    }
    return 0;
}
