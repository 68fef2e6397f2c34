// Scale capture and scale selection: the model readings by table, the one
// numbering of a terminal's scale ports, the single default scale, and a
// network scale (the emulator on a loopback port) seen live on the screen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <algorithm>
#include <thread>

#include "../devices/Emulators.h"
#include "TelaProdutoFixture.h"
#include "returns/U_DevolucaoEntradaFisicaDetalheProduto.h"
#include "returns/U_PesagemBalanca.h"
#include "returns/U_SelecionarBalanca.h"
#include "support/ModalDriver.h"

using namespace doca;

namespace {

TEST(LeituraModelo, ModelsCutStabilityAndWeight) {
    const QChar stx(2), etx(3);
    struct Caso {
        const char* nome;
        TModeloBalanca m;
        QString s;
        bool aceita;
        QString estab;
        double peso;
    };
    const QString toledo = QString(stx) + "xSy001234z" + etx;  // end at 12
    const std::vector<Caso> casos = {
        {"toledo", {"TOLEDO", 2, 3, 0, 0, 0, 3}, toledo, true, "S", 1.234},
        {"digitron",
         {"DIGITRON", 2, 3, 2, 3, 6, 3},
         QString(stx) + "S01.234" + etx,
         true,
         "S",
         1.234},
        {"lider", {"LIDER", 2, 3, 0, 0, 0, 0}, QString(stx) + "1.234E" + etx, true, "E", 1.234},
        {"sem fim", {"TOLEDO", 2, 3, 0, 0, 0, 3}, QString(stx) + "xS001234", false, "", 0},
        {"outro modelo", {"OUTRA", 2, 3, 0, 0, 0, 3}, toledo, true, "", 0},
    };
    for (const Caso& c : casos) {
        const TLeituraModelo r = LeModelo(c.m, c.s);
        EXPECT_EQ(r.Aceita, c.aceita) << c.nome;
        EXPECT_EQ(r.CaracterEstab, c.estab) << c.nome;
        EXPECT_NEAR(r.Peso, c.peso, 1e-9) << c.nome;
    }
    EXPECT_EQ(RetornaValor("[", "]", "x]1[2][34]5["), "34");
    EXPECT_EQ(RetornaValor("[", "]", "nada"), "");
    EXPECT_TRUE(TestaReal("1,5"));
    EXPECT_FALSE(TestaReal("1a"));
}

// The bulletin item with its product code alone: none of the product's
// receiving settings reach the screen.
std::string itemSoCodigo(int produtoSemCodBarra) {
    return "SELECT b.*, p.codigo_produto, " + std::to_string(produtoSemCodBarra) +
           " AS PRODUTO_SEM_COD_BARRA, 0 AS confirmar_motivo "
           "FROM tavro_ven.boletim_ocorrencia_dev_item b JOIN tavro_ven.produto p USING "
           "(sequencial_produto) WHERE id_boletim_ocorrencia_dev_item = :ITEM";
}

class Balancas : public test::TelaProduto {
protected:
    void SetUp() override {
        TelaProduto::SetUp();
        qputenv("ClientName", "DOCA01");
        // The scales alone: no serial reader nor antenna to report missing.
        sql("update tavro_pcp.parametro_balanca set tipo_leitor = 'L', utiliza_rfid = 0 "
            "where estacao = 'DOCA01'");
        // DOCA01's two own scales only: the demo's scales of each model are
        // left out of the port numbering these tests follow.
        sql("delete from tavro_pcp.parametro_balanca_item where id_parametro_balanca_item "
            "between 5 and 12");
    }
    // DOCA01 gets a third scale on the serial port of the first.
    void portaCompartilhada() {
        sql("insert into tavro_pcp.parametro_balanca_item (id_parametro_balanca_item, "
            "id_parametro_balanca, id_balanca, descricao_balanca, padrao, comunicacao, porta) "
            "values (4, 1, 1, 'Segunda balança da COM1', 0, 'S', 'COM1')");
    }
    TF_DevolucaoEntradaFisicaDetalheProduto* abre(int produtoSemCodBarra = 0) {
        return abreTela({.sqlLote = test::kSqlLote, .sqlItem = itemSoCodigo(produtoSemCodBarra)});
    }
};

TEST_F(Balancas, SharedPortKeepsOneNumberingForListAndSelection) {
    portaCompartilhada();
    // Ports in their text order: "127.0.0.1:5001" is 0, both scales of COM1 are 1.
    TF_SelecionarBalanca s;
    s.setarParametros(1, "DOCA01", 2);
    EXPECT_EQ(s.cmbBalanca->KeyValue().toLongLong(), 2);  // the current scale preselected
    std::map<qlonglong, int> indice;
    for (s.qryBalanca.First(); !s.qryBalanca.Eof(); s.qryBalanca.Next())
        indice[s.qryBalanca.FieldByName("ID_PARAMETRO_BALANCA_ITEM").AsInteger()] =
            int(s.qryBalanca.FieldByName("INDICE").AsInteger());
    EXPECT_EQ(indice, (std::map<qlonglong, int>{{1, 1}, {2, 0}, {4, 1}}));

    pq::Result portas =
        conn.exec(kSqlPortasBalanca, {{"CODIGO_EMPRESA", 1}, {"NOME_ESTACAO", "DOCA01"}});
    ASSERT_EQ(portas.rows(), 2);
    EXPECT_EQ(portas.text(0, 1), "127.0.0.1:5001");
    EXPECT_EQ(portas.text(1, 1), "COM1");

    // An unknown key leaves the default first.
    s.setarParametros(1, "DOCA01", 99);
    EXPECT_EQ(s.cmbBalanca->KeyValue().toLongLong(), 1);
}

TEST_F(Balancas, ChoosingAScaleLeavesExactlyOneDefault) {
    portaCompartilhada();
    TF_SelecionarBalanca s;
    s.setarParametros(1, "DOCA01", 1);
    s.cmbBalanca->setKeyValue(2);
    s.spSelecionar->click();
    EXPECT_TRUE(s.bbalancaSelecionada);
    EXPECT_EQ(s.iindiceBalancaSeleciona, 0);
    EXPECT_EQ(s.pparametroPeriferico.balancaComunicacao, "I");
    EXPECT_EQ(
        scalar("select string_agg(id_parametro_balanca_item::text, ',') from "
               "tavro_pcp.parametro_balanca_item where padrao = 1 and id_parametro_balanca = 1"),
        "2");
    // DOCA02's default is untouched.
    EXPECT_EQ(scalar("select padrao from tavro_pcp.parametro_balanca_item where "
                     "id_parametro_balanca_item = 3"),
              "1");

    // Cancelling changes nothing.
    TF_SelecionarBalanca c;
    c.setarParametros(1, "DOCA01", 2);
    c.spCancelar->click();
    EXPECT_FALSE(c.bbalancaSelecionada);
}

TEST_F(Balancas, TwoTerminalsChoosingAtOnceLeaveOneDefault) {
    pq::Connection outra = pq::Connection::open(db->conninfo());
    outra.exec("BEGIN");
    outra.exec(
        "UPDATE tavro_pcp.parametro_balanca SET sleep = sleep WHERE id_parametro_balanca = 1");
    // The other terminal holds the row; this choice waits for it.
    std::thread t([&] {
        pq::Connection minha = pq::Connection::open(db->conninfo());
        TornaBalancaPadrao(minha, 2);
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    outra.exec(
        "UPDATE tavro_pcp.parametro_balanca_item SET padrao = CASE WHEN "
        "id_parametro_balanca_item = 1 THEN 1 ELSE 0 END WHERE id_parametro_balanca = 1");
    outra.exec("COMMIT");
    t.join();
    EXPECT_EQ(scalar("select count(*) from tavro_pcp.parametro_balanca_item where padrao = 1 "
                     "and id_parametro_balanca = 1"),
              "1");
}

TEST_F(Balancas, NetworkScaleShowsLiveWeightAndLosesItWhenDisconnected) {
    test::Emulator scale("doca-scale", {"--tcp", "0", "--weights", "12.340", "--interval", "50"});
    ASSERT_TRUE(scale.ok());
    // DOCA01 weighs on its network scale, read the generic way.
    sql("update tavro_pcp.parametro_balanca_item set padrao = (id_parametro_balanca_item = "
        "2)::int, "
        "ip_porta = " +
        std::to_string(scale.port()) + " where id_parametro_balanca = 1");
    item.reset();
    auto* t = abre();
    t->SelecionaModo("B");
    EXPECT_EQ(t->Periferico().balancaComunicacao, "I");
    EXPECT_TRUE(test::waitFor([&] { return t->Label22->text() == "12,340"; }, 8000))
        << t->Label22->text().toStdString();

    // Readings wait while an item is being recorded.
    t->RegistrandoPeso() = true;
    test::waitFor([] { return false; }, 150);
    t->Label22->setText("x");
    test::waitFor([] { return false; }, 300);
    EXPECT_EQ(t->Label22->text(), "x");
    t->RegistrandoPeso() = false;

    const quint16 porta = scale.port();
    scale.process().terminate();
    scale.process().waitForFinished(3000);
    EXPECT_TRUE(test::waitFor([&] { return !t->BalancaConectada(); }, 5000));
    // No scale: no weight, in grey, and the state said beside it.
    EXPECT_EQ(t->Label24->text(), "—");
    EXPECT_EQ(t->Label22->text(), "—");
    EXPECT_EQ(t->lblEstadoPeso->text(), "Balança não conectada");
    EXPECT_FALSE(t->B_Pesagem->isEnabled());

    // The scale comes back on its port: the screen reconnects by itself and
    // shows what it reads from then on.
    test::Emulator volta(
        "doca-scale", {"--tcp", QString::number(porta), "--weights", "3.000", "--interval", "50"});
    ASSERT_TRUE(volta.ok());
    EXPECT_TRUE(test::waitFor([&] { return t->Label22->text() == "3,000"; }, 8000))
        << t->Label22->text().toStdString();
    EXPECT_TRUE(t->BalancaConectada());

    t->close();
    EXPECT_EQ(t->SocketBalanca()->state(), QAbstractSocket::UnconnectedState);
}

}  // namespace

namespace {

TEST_F(Balancas, SerialScaleConfirmsEachStableLoadOnceAndClosesWithTheScreen) {
    test::Emulator scale("doca-scale",
                         {"--weights", "5.000,7.250,3.100", "--moving", "2", "--stable", "8",
                          "--empty", "3", "--interval", "30", "--count", "39"});
    ASSERT_TRUE(scale.ok());
    devices::setPortOverride("COM1", scale.path());
    auto* t = abre();
    t->Edit2->setText("1234");
    t->edtDataAbate->setDate(QDate::currentDate().addDays(-1));
    t->cbPesoAutomatico->setChecked(true);
    t->SelecionaModo("B");
    ASSERT_TRUE(t->PortaBalanca() && t->PortaBalanca()->isOpen());
    // Three weighings of eight stable readings each. The first load is not
    // armed (the scale was not seen empty before it); the others are
    // recorded once each, less the product's tare (0.850).
    EXPECT_TRUE(
        test::waitFor([&] { return scale.process().state() == QProcess::NotRunning; }, 10000));
    test::waitFor([] { return false; }, 300);
    EXPECT_EQ(dialogs->texts(), QStringList());
    EXPECT_EQ(scalar("select string_agg(peso::text || forma_entrada, ',' order by "
                     "id_item_lote_devolucao) from tavro_ven.item_lote_devolucao "
                     "where id_lote_devolucao = 3 and forma_entrada = 'B'"),
              "6.400B,2.250B");
    t->close();
    EXPECT_FALSE(t->PortaBalanca()->isOpen());
    devices::clearPortOverrides();
}

}  // namespace

namespace {

TEST_F(Balancas, RequestDrivenScaleAnswersEachConfirmation) {
    test::Emulator scale("doca-scale", {"--request", "5", "--weights", "4.500", "--moving", "0"});
    ASSERT_TRUE(scale.ok());
    devices::setPortOverride("COM1", scale.path());
    sql("update tavro_pcp.parametro_balanca_item set protocolo_captura_peso = 1 "
        "where id_parametro_balanca_item = 1");
    auto* t = abre();
    t->Edit2->setText("1234");
    t->edtDataAbate->setDate(QDate::currentDate().addDays(-1));
    t->SelecionaModo("B");
    EXPECT_FALSE(t->cbPesoAutomatico->isEnabled());
    EXPECT_TRUE(t->lblAguardandoPesagem->isVisible());
    EXPECT_TRUE(t->B_Pesagem->isEnabled());
    // Nothing arrives unasked.
    test::waitFor([] { return false; }, 300);
    EXPECT_EQ(t->Label22->text(), "—");
    t->B_Pesagem->click();
    // The scale's answer is the weighing recorded, less the product's tare.
    EXPECT_TRUE(test::waitFor([&] {
        return scalar(
                   "select count(*) from tavro_ven.item_lote_devolucao where "
                   "id_lote_devolucao = 3 and forma_entrada = 'B' and peso = 3.65") == "1";
    }));
    EXPECT_EQ(t->Label22->text(), "4,500");
    EXPECT_TRUE(test::waitFor([&] { return t->lblAguardandoPesagem->isVisible(); }, 5000));
    EXPECT_EQ(dialogs->texts(), QStringList());
    devices::clearPortOverrides();
}

}  // namespace

namespace {

TEST_F(Balancas, SelectionSwitchesTheScreensScaleByTheSharedNumbering) {
    portaCompartilhada();
    auto* t = abre();
    ASSERT_EQ(t->Periferico().id_parametro_balanca_item.toLongLong(), 1);

    // Cancelling keeps the scale and its parameters.
    test::whenModal([](QWidget* w) { static_cast<TF_SelecionarBalanca*>(w)->spCancelar->click(); });
    t->SpeedButton2->click();
    EXPECT_EQ(t->Periferico().id_parametro_balanca_item.toLongLong(), 1);
    EXPECT_EQ(t->Periferico().balancaComunicacao, "S");
    // One device per port, in the numbering the selection uses.
    ASSERT_TRUE(t->ListaDeBalancas());
    ASSERT_EQ(t->ListaDeBalancas()->size(), 2u);
    EXPECT_TRUE(qobject_cast<QTcpSocket*>(t->RetornaBalancaLista(0)));
    EXPECT_TRUE(qobject_cast<QSerialPort*>(t->RetornaBalancaLista(1)));

    // The second scale of COM1 gets the list's COM1 port.
    test::whenModal([](QWidget* w) {
        auto* s = static_cast<TF_SelecionarBalanca*>(w);
        s->cmbBalanca->setKeyValue(4);
        s->spSelecionar->click();
    });
    t->SpeedButton2->click();
    EXPECT_EQ(t->Periferico().id_parametro_balanca_item.toLongLong(), 4);
    EXPECT_EQ(t->PortaBalanca(), t->RetornaBalancaLista(1));
    EXPECT_EQ(
        scalar("select string_agg(id_parametro_balanca_item::text, ',') from "
               "tavro_pcp.parametro_balanca_item where padrao = 1 and id_parametro_balanca = 1"),
        "4");
}

}  // namespace

namespace {

TEST_F(Balancas, ConfiguredWaitKeepsTheScreenRunningAndReadingsInTurn) {
    // A scale that only answers requests: the port is open and quiet.
    test::Emulator scale("doca-scale", {"--request", "5"});
    ASSERT_TRUE(scale.ok());
    devices::setPortOverride("COM1", scale.path());
    auto* t = abre();
    t->SelecionaModo("B");
    t->Periferico().TempoEspera = 200;
    const QChar stx(2), etx(3);
    bool outroEvento = false;
    QTimer::singleShot(0, [&] { outroEvento = true; });
    t->ComDataPacketBalancaPacket(QString(stx) + "S005000" + etx);
    t->ComDataPacketBalancaPacket(QString(stx) + "S007000" + etx);
    EXPECT_EQ(t->Label22->text(), "—");  // nothing is read inside the packet's event
    QStringList vistos;
    test::waitFor([&] {
        if (vistos.isEmpty() || vistos.back() != t->Label22->text()) vistos << t->Label22->text();
        return t->Label22->text() == "7,000";
    });
    EXPECT_TRUE(outroEvento);
    EXPECT_EQ(vistos, (QStringList{"—", "5,000", "7,000"}));
    devices::clearPortOverrides();
}

}  // namespace

namespace {

TEST_F(Balancas, ScaleThatCannotBeOpenedStillLeavesTheScreenSetUp) {
    qputenv("ClientName", "DOCA02");
    sql("update tavro_pcp.parametro_balanca_item set ip_porta = 1 where id_parametro_balanca_item "
        "= 3");
    sql("update tavro_ven.produto set movimentacao_producao = 'A', forma_movimentacao = 'S' "
        "where sequencial_produto = 3001");
    abre(1);
    EXPECT_TRUE(
        dialogs->texts().contains("Não foi possível abrir a porta de comunicação: 127.0.0.1:1"))
        << dialogs->texts().join(" | ").toStdString();
    EXPECT_EQ(tela->ModoAtual(), "B");
    EXPECT_TRUE(tela->Destinos().Active());
    EXPECT_TRUE(tela->Recepcao().Preparada());
    EXPECT_EQ(tela->Label24->text(), "—");
    EXPECT_EQ(tela->lblEstadoPeso->text(), "Balança não conectada");
    EXPECT_FALSE(tela->B_Pesagem->isEnabled());
}

}  // namespace

namespace {

// The capture alone, with a screen of lambdas that writes down what it is
// told: the states of each reading and what is offered for recording.
struct TelaGravada {
    std::vector<EstadoPeso> estados;
    std::vector<double> oferecidos;
    bool habilitada = false;
    int confirmacoes = 0;
    double tara = 0;
    bool automatico = false;
    TTelaPesagem tela() {
        TTelaPesagem t;
        t.modoBalanca = [] { return true; };
        t.visivel = [] { return true; };
        t.automatico = [this] { return automatico; };
        t.registrando = [] { return false; };
        t.tara = [this] { return tara; };
        t.mostraPeso = [](double, double) {};
        t.ofereceLiquido = [this](double n) { oferecidos.push_back(n); };
        t.habilitaConfirmacao = [this](bool s) { habilitada = s; };
        t.confirmacaoHabilitada = [this] { return habilitada; };
        t.confirma = [this](bool) { ++confirmacoes; };
        t.desconectada = [] {};
        t.estadoPeso = [this](EstadoPeso e, double, double) { estados.push_back(e); };
        return t;
    }
};

TEST(EstadosPeso, OnlyAStablePositiveFreshNetIsOffered) {
    TParametrizacaoPeriferico p;
    p.TipoRotinaBalanca = "G";
    p.PosicoesInicioEstab = 2;
    p.CaracterEstab = "S";
    p.PosicoesInicioPeso = 3;
    p.TamanhoString = 6;
    p.NumeroDecimais = 3;
    p.UtilizaEstabilizacaoBalanca = 1;
    p.IntervaloPeso = 150;
    TelaGravada g;
    TCapturaBalanca c(p, g.tela());
    c.DefineModelo(true, {}, 0, "S");
    c.ConfiguraBalancaGenerica();
    c.NovaPesagem = true;
    const QChar stx(2), etx(3);
    auto le = [&](const char* quadro, double tara = 0) {
        g.tara = tara;
        const size_t antes = g.estados.size();
        c.ComDataPacketBalancaPacket(QString(stx) + quadro + etx);
        return test::waitFor([&] { return g.estados.size() > antes; }, 2000) ? g.estados.back()
                                                                             : EstadoPeso::Velho;
    };
    EXPECT_EQ(le("M004000"), EstadoPeso::EmMovimento);
    EXPECT_FALSE(g.habilitada);
    EXPECT_EQ(le("S000500", 0.8), EstadoPeso::Negativo);
    EXPECT_FALSE(g.habilitada);
    EXPECT_EQ(le("S000800", 0.8), EstadoPeso::Zero);
    EXPECT_FALSE(g.habilitada);
    EXPECT_TRUE(g.oferecidos.empty());
    EXPECT_EQ(le("S005000", 0.8), EstadoPeso::Estavel);
    EXPECT_TRUE(g.habilitada);
    ASSERT_EQ(g.oferecidos.size(), 1u);
    EXPECT_NEAR(g.oferecidos[0], 4.2, 1e-9);
    // No reading within the interval: the weight is old and no longer offered.
    EXPECT_TRUE(test::waitFor([&] { return g.estados.back() == EstadoPeso::Velho; }, 2000));
    EXPECT_FALSE(g.habilitada);
    EXPECT_EQ(g.confirmacoes, 0);
}

}  // namespace

namespace {

// A scale read by its model, on the emulator's pseudo-terminal: live
// states, a silent scale grows old, a lost one shows no weight at once.
TEST(EstadosPeso, PresetScaleOffersOnlyStableWeightsAndLosesThemWhenSilentOrGone) {
    test::TempDirGuard tmp;
    TParametrizacaoPeriferico p;
    p.Parametrizado = true;
    p.balancaComunicacao = "S";
    p.PortaComunicacao = "COM7";
    p.BitsSegundos = 9600;
    p.BitsDados = 8;
    p.BitsParada = 1;
    for (const char* modelo : {"TOLEDO_PRIX", "TOLEDO_P03"}) {
        SCOPED_TRACE(modelo);
        auto emulador = std::make_unique<test::Emulator>(
            "doca-scale",
            QStringList{"--model", QString(modelo).toLower().replace('_', '-'), "--weights",
                        "6.000", "--moving", "2", "--stable", "1000", "--interval", "40"});
        ASSERT_TRUE(emulador->ok());
        devices::setPortOverride("COM7", emulador->path());
        TelaGravada g;
        g.tara = 1.0;
        TCapturaBalanca c(p, g.tela());
        c.DefinePreset(*PresetPadrao(modelo));
        c.SetarConfiguracaoBalanca();
        c.AtivaBalanca(true);
        c.NovaPesagem = true;
        ASSERT_TRUE(c.PortaBalanca()->isOpen());
        ASSERT_TRUE(test::waitFor([&] { return !g.oferecidos.empty(); }, 5000));
        EXPECT_NEAR(g.oferecidos.back(), 5.0, 1e-9);
        EXPECT_TRUE(g.habilitada);
        // Every state told before the first offer was a moving one.
        const auto primeiro = std::find(g.estados.begin(), g.estados.end(), EstadoPeso::Estavel);
        EXPECT_TRUE(std::all_of(g.estados.begin(), primeiro,
                                [](EstadoPeso e) { return e == EstadoPeso::EmMovimento; }));
        EXPECT_NE(primeiro, g.estados.begin());
        // The scale goes away. One that is asked fails the request and is
        // lost at once; one that only talks falls silent, and its last
        // weight is old after the model's interval.
        const EstadoPeso perdida =
            PresetPadrao(modelo)->porPedido() ? EstadoPeso::SemBalanca : EstadoPeso::Velho;
        emulador.reset();
        EXPECT_TRUE(test::waitFor([&] { return g.estados.back() == perdida; }, 3000))
            << int(g.estados.back());
        EXPECT_FALSE(g.habilitada);
        devices::clearPortOverrides();
    }
}

// A network scale read by its model: asked over the socket, its moving
// and stable frames told apart, lost as soon as the socket drops.
TEST(EstadosPeso, NetworkPresetScaleIsAskedOverItsSocket) {
    auto scale = std::make_unique<test::Emulator>(
        "doca-scale", QStringList{"--tcp", "0", "--model", "mt-sics", "--weights", "3.000",
                                  "--moving", "3", "--stable", "1000"});
    ASSERT_TRUE(scale->ok());
    TParametrizacaoPeriferico p;
    p.Parametrizado = true;
    p.balancaComunicacao = "I";
    p.balancaIP = "127.0.0.1";
    p.balancaIpPorta = qint16(scale->port());
    TelaGravada g;
    TCapturaBalanca c(p, g.tela());
    c.DefinePreset(*PresetPadrao("MT_SICS"));
    c.SetarConfiguracaoBalanca();
    c.AtivaBalanca(true);
    c.NovaPesagem = true;
    ASSERT_TRUE(test::waitFor([&] { return !g.oferecidos.empty(); }, 5000));
    EXPECT_NEAR(g.oferecidos.back(), 3.0, 1e-9);
    EXPECT_EQ(g.estados.front(), EstadoPeso::EmMovimento);
    scale.reset();
    EXPECT_TRUE(test::waitFor([&] { return g.estados.back() == EstadoPeso::SemBalanca; }, 3000))
        << int(g.estados.back());
    EXPECT_FALSE(g.habilitada);
}

TEST_F(Balancas, ScaleNamedByItsModelIsAskedAndRecordsEachStableLoadOnce) {
    test::Emulator scale("doca-scale", {"--model", "filizola", "--weights", "5.000,7.250",
                                        "--moving", "2", "--stable", "6", "--empty", "3"});
    ASSERT_TRUE(scale.ok());
    devices::setPortOverride("COM1", scale.path());
    sql("insert into tavro_doca.balanca_modelo values (1, 'FILIZOLA')");
    auto* t = abre();
    t->Edit2->setText("1234");
    t->edtDataAbate->setDate(QDate::currentDate().addDays(-1));
    t->cbPesoAutomatico->setChecked(true);
    t->SelecionaModo("B");
    ASSERT_TRUE(t->PortaBalanca() && t->PortaBalanca()->isOpen());
    // The capture asks with ENQ. As with any scale under automatic
    // weighing, the first load is not armed (the scale was not seen empty
    // before it); 7.250 and then 5.000 again are recorded once each, less
    // the product's tare (0.850).
    EXPECT_TRUE(test::waitFor(
        [&] {
            return scalar(
                       "select count(*) from tavro_ven.item_lote_devolucao where "
                       "id_lote_devolucao = 3 and forma_entrada = 'B'") == "2";
        },
        15000));
    EXPECT_EQ(dialogs->texts(), QStringList());
    const QString pesos = scalar(
        "select string_agg(peso::text, ',' order by id_item_lote_devolucao) from "
        "tavro_ven.item_lote_devolucao where id_lote_devolucao = 3 and forma_entrada = 'B'");
    EXPECT_EQ(pesos, "6.400,4.150");
    t->close();
    devices::clearPortOverrides();
}

}  // namespace

namespace {

TEST_F(Balancas, SelectionShowsTheScalesModelDetectsItAndKeepsTheChoice) {
    test::Emulator scale(
        "doca-scale", {"--tcp", "0", "--model", "alfa", "--state", "stable", "--weights", "2.5"});
    ASSERT_TRUE(scale.ok());
    sql("update tavro_pcp.parametro_balanca_item set ip_porta = " + std::to_string(scale.port()) +
        " where id_parametro_balanca_item = 2");
    sql("insert into tavro_doca.balanca_modelo values (1, 'TOLEDO_PRIX')");
    TF_SelecionarBalanca s;
    s.setarParametros(1, "DOCA01", 1);
    EXPECT_EQ(s.cmbModelo->currentData().toString(), "TOLEDO_PRIX");
    EXPECT_EQ(s.cmbModelo->currentText(), "Toledo Prix (ENQ)");
    // The network scale has no model: the terminal's own parameters.
    s.cmbBalanca->setKeyValue(2);
    EXPECT_EQ(s.cmbModelo->currentData().toString(), "");
    s.btnDetectar->click();
    EXPECT_EQ(s.cmbModelo->currentData().toString(), "ALFA");
    EXPECT_EQ(s.lblDeteccao->text(), "Modelo detectado: Alfa Instrumentos");
    s.spSelecionar->click();
    EXPECT_TRUE(s.bbalancaSelecionada);
    EXPECT_EQ(scalar("select codigo_modelo from tavro_doca.balanca_modelo where "
                     "id_parametro_balanca_item = 2"),
              "ALFA");

    // Back to the terminal's parameters for the first scale.
    TF_SelecionarBalanca t;
    t.setarParametros(1, "DOCA01", 1);
    t.cmbModelo->setCurrentIndex(0);
    t.spSelecionar->click();
    EXPECT_EQ(scalar("select count(*) from tavro_doca.balanca_modelo where "
                     "id_parametro_balanca_item = 1"),
              "0");
}

}  // namespace

namespace {

TEST_F(Balancas, DetectionBorrowsTheScaleTheReceivingScreenHolds) {
    test::Emulator scale("doca-scale", {"--model", "toledo-8217", "--state", "stable"});
    ASSERT_TRUE(scale.ok());
    devices::setPortOverride("COM1", scale.path());
    auto* t = abre();
    t->SelecionaModo("B");
    ASSERT_TRUE(t->PortaBalanca() && t->PortaBalanca()->isOpen());
    TF_SelecionarBalanca s(t);
    s.setarParametros(1, "DOCA01", 1);
    s.btnDetectar->click();
    EXPECT_EQ(s.cmbModelo->currentData().toString(), "TOLEDO_8217")
        << s.lblDeteccao->text().toStdString();
    // The screen's port is its own again.
    EXPECT_TRUE(t->PortaBalanca()->isOpen());
    devices::clearPortOverrides();
}

TEST_F(Balancas, DetectionBorrowsTheNetworkScaleAndTheScreenReconnects) {
    // The emulator serves one client at a time, as many network scales do.
    test::Emulator scale("doca-scale", {"--tcp", "0", "--model", "urano", "--state", "stable"});
    ASSERT_TRUE(scale.ok());
    sql("update tavro_pcp.parametro_balanca_item set padrao = (id_parametro_balanca_item = "
        "2)::int, "
        "ip_porta = " +
        std::to_string(scale.port()) + " where id_parametro_balanca = 1");
    auto* t = abre();
    t->SelecionaModo("B");
    ASSERT_TRUE(test::waitFor([&] { return t->BalancaConectada(); }, 5000));
    TF_SelecionarBalanca s(t);
    s.setarParametros(1, "DOCA01", 2);
    s.btnDetectar->click();
    EXPECT_EQ(s.cmbModelo->currentData().toString(), "URANO")
        << s.lblDeteccao->text().toStdString();
    EXPECT_TRUE(test::waitFor([&] { return t->BalancaConectada(); }, 8000));
}

}  // namespace
