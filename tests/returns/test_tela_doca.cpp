// The receiving screen as an operator at the dock sees it: it fits the
// display in every mode, the last reading is told in a banner, the last
// reading can be undone, the terminal's choices come back, and the focus
// returns to where the next reading goes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QSettings>
#include <QTest>
#include <functional>

#include "TelaProdutoFixture.h"
#include "core/EventGuard.h"
#include "returns/U_DevolucaoEntradaFisicaDetalheProduto.h"
#include "session/U_Datamodule_Library.h"

using namespace doca;

namespace {

class TelaDoca : public test::TelaProduto {
protected:
    TF_DevolucaoEntradaFisicaDetalheProduto* abre() {
        abreTela({});
        tela->Edit2->setText("1234");
        tela->edtDataAbate->setDate(QDate::currentDate().addDays(-2));
        return tela.get();
    }
    // n items of the bulletin item in lot 3, as if read before.
    void itensAnteriores(int n) {
        sql("insert into tavro_ven.item_lote_devolucao (id_item_lote_devolucao, "
            "id_lote_devolucao, id_boletim_ocorrencia_dev_item, sequencial_produto, peso, "
            "quantidade, numero_caixa, codigo_sif, forma_entrada, data_producao) "
            "select nextval('tavro_ven.sq_item_lote_devolucao') + 100, 3, 50061, "
            "sequencial_produto, 19.6 + g / 10.0, 1, 20000001000 + g, 1234, 'L', "
            "data_producao from tavro_ven.item_lote_devolucao, generate_series(1, " +
            std::to_string(n) + ") g where id_item_lote_devolucao = 3");
    }
    // Lays the window out at a display's size, as a window manager would.
    void naTela(QSize tamanho) {
        tela->resize(tamanho.boundedTo(QSize(16777215, 16777215)));
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
    }
    int linhasVisiveis() {
        QTableView* v = tela->cxGrid1->view();
        return v->viewport()->height() / v->verticalHeader()->defaultSectionSize();
    }
};

// Every mode, with and without palletizing, fits a 1280x720 display below its
// title bar; at 1366x768 the grid shows at least 12 items and whole box numbers.
TEST_F(TelaDoca, FitsTheDisplayInEveryMode) {
    qputenv("ClientName", "DOCA02");
    itensAnteriores(30);
    auto* t = abre();
    const QSize util(1280, 720 - 40);
    for (const char* modo : {"L", "B", "M"})
        for (bool paletizar : {false, true}) {
            guarded([&] { t->SelecionaModo(modo); });
            t->cbPaletizar->setChecked(paletizar);
            guarded([&] { t->cbPaletizarClick(); });
            naTela(util);
            const QSize minimo = t->minimumSizeHint();
            EXPECT_LE(minimo.width(), util.width()) << modo << paletizar;
            EXPECT_LE(minimo.height(), util.height()) << modo << paletizar;
            EXPECT_EQ(t->size(), util) << modo << paletizar;
        }
    guarded([&] { t->SelecionaModo("L"); });
    t->cbPaletizar->setChecked(false);
    guarded([&] { t->cbPaletizarClick(); });
    naTela(QSize(1366, 768 - 40));
    EXPECT_GE(linhasVisiveis(), 12);
    // The whole box number fits its column.
    const int coluna = t->cxGrid1->model()->columnOf("NUMERO_CAIXA");
    ASSERT_GE(coluna, 0);
    const QString numero = t->cxGrid1->model()->data(t->cxGrid1->model()->index(0, coluna)).toString();
    EXPECT_EQ(numero, "20000001030");
    EXPECT_GT(t->cxGrid1->view()->columnWidth(coluna),
              t->cxGrid1->view()->fontMetrics().horizontalAdvance(numero));
}

// A good reading turns the banner green with its box and weight; a refused one
// turns it red with the reason and what was read, and sounds the error.
TEST_F(TelaDoca, BannerTellsEachReading) {
    auto* t = abre();
    EXPECT_EQ(t->Painel().estado(), TPainelLeitura::Estado::Aguardando);
    le(etiqueta(caixa(1)));
    EXPECT_EQ(t->Painel().estado(), TPainelLeitura::Estado::Gravado);
    EXPECT_EQ(t->Painel().cor(), TPainelLeitura::kVerde);
    EXPECT_TRUE(t->Painel().titulo().contains("10000001001")) << t->Painel().titulo().toStdString();
    EXPECT_TRUE(t->Painel().titulo().contains("19,600 kg")) << t->Painel().titulo().toStdString();
    EXPECT_TRUE(t->Painel().detalhe().contains("1001 - ")) << t->Painel().detalhe().toStdString();
    EXPECT_EQ(t->Painel().sonsErro(), 0);

    le(etiqueta(caixa(1)));  // read again
    EXPECT_EQ(t->Painel().estado(), TPainelLeitura::Estado::Recusado);
    EXPECT_EQ(t->Painel().cor(), TPainelLeitura::kVermelho);
    EXPECT_EQ(t->Painel().titulo(), "Esta caixa já foi lida. Não será possível recepcioná-la!");
    EXPECT_EQ(t->Painel().detalhe(), "Lido: " + etiqueta(caixa(1)));
    EXPECT_EQ(t->Painel().sonsErro(), 1);
    // The Part's message was raised as well.
    EXPECT_EQ(dialogs->lastText(), "Esta caixa já foi lida. Não será possível recepcioná-la!");
    // The next good reading shows green again.
    le(etiqueta(caixa(2)));
    EXPECT_EQ(t->Painel().estado(), TPainelLeitura::Estado::Gravado);
    EXPECT_TRUE(t->Painel().titulo().contains("10000001002"));
    // On the narrowest display, in the longest language, the line stays whole.
    dm->siLangDispatcher_Main.SetActiveLanguage(2);
    naTela(QSize(1280, 680));
    const QFontMetrics m(t->lblBanner->font());
    EXPECT_LE(m.horizontalAdvance(t->lblBanner->text()), t->lblBanner->contentsRect().width())
        << t->lblBanner->text().toStdString();
    // A refusal is told in the language chosen.
    dm->siLangDispatcher_Main.SetActiveLanguage(3);
    le(etiqueta(caixa(2)));
    EXPECT_EQ(t->Painel().detalhe(), "Read: " + etiqueta(caixa(2)));
    // Rows read in Portuguese tell how they came in, in English now.
    const int forma = t->cxGrid1->model()->columnOf("DESC_FORMA_ENTRADA");
    ASSERT_GE(forma, 0);
    const auto* grade = t->cxGrid1->model();
    for (int r : {0, 1})  // the two boxes recorded above
        EXPECT_EQ(grade->data(grade->index(r, forma)).toString(), "Label") << "row " << r;
    dm->siLangDispatcher_Main.SetActiveLanguage(1);
    EXPECT_EQ(grade->data(grade->index(0, forma)).toString(), "Etiqueta");
}

// Progress against the bulletin item: 10 boxes, 200 kg expected.
TEST_F(TelaDoca, ProgressFlagsOverReceipt) {
    auto* t = abre();
    le(etiqueta(caixa(1)));
    const QString depois = t->lblProgresso->text();
    EXPECT_TRUE(depois.contains(" de 10 caixas")) << depois.toStdString();
    EXPECT_TRUE(depois.contains(" de 200,000 kg")) << depois.toStdString();
    EXPECT_FALSE(t->lblProgresso->property("acima").toBool());
    itensAnteriores(12);
    tela.reset();
    t = abre();
    EXPECT_TRUE(t->lblProgresso->property("acima").toBool());
    EXPECT_TRUE(t->lblProgresso->text().contains("acima do esperado"));
}

// Undo takes back this terminal's last item through the removal rules, asking
// once with the box named; it is then off until the next item.
TEST_F(TelaDoca, UndoRemovesTheLastItemRecordedHere) {
    auto* t = abre();
    EXPECT_FALSE(t->btnDesfazer->isEnabled());
    le(etiqueta(caixa(1)));
    le(etiqueta(caixa(2)));
    ASSERT_EQ(itens("numero_caixa::text"), "10000001001,10000001002");
    dialogs->clear();
    // The grid's focus on another row must not change what is undone.
    t->ItensLote().Last();
    t->btnDesfazer->click();
    ASSERT_EQ(dialogs->seen().size(), 1u) << dialogs->texts().join("|").toStdString();
    EXPECT_TRUE(dialogs->lastText().startsWith("Desfazer a última leitura?\nCaixa 10000001002"))
        << dialogs->lastText().toStdString();
    EXPECT_EQ(itens("numero_caixa::text"), "10000001001");
    EXPECT_EQ(t->ItensLote().RecordCount(), 2);  // the demo's item and box 1
    EXPECT_FALSE(t->btnDesfazer->isEnabled());
    EXPECT_TRUE(t->Painel().titulo().contains("10000001002"));
    // Answered no: nothing removed.
    le(etiqueta(caixa(3)));
    dialogs->answer(ModalResult::No);
    QTest::keyClick(t, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(itens("numero_caixa::text"), "10000001001,10000001003");
    EXPECT_TRUE(t->btnDesfazer->isEnabled());
}

// Removal from the grid names the box under the Part's question.
TEST_F(TelaDoca, RemovalNamesTheBox) {
    auto* t = abre();
    le(etiqueta(caixa(4)));
    t->ItensLote().First();
    dialogs->clear();
    guarded([&] { t->B_ExcluiClick(); });
    ASSERT_FALSE(dialogs->seen().empty());
    EXPECT_TRUE(dialogs->seen().front().text.startsWith("Deseja excluir registro?\nCaixa 10000001004"))
        << dialogs->seen().front().text.toStdString();
}

// The choices of a terminal come back when the screen opens there again, and
// only there.
TEST_F(TelaDoca, ChoicesComeBackPerTerminal) {
    qputenv("ClientName", "DOCA02");
    auto* t = abre();
    guarded([&] { t->SelecionaModo("M"); });
    t->close();
    tela.reset();
    t = abre();
    EXPECT_EQ(t->ModoAtual(), "M");
    t->close();
    tela.reset();
    qputenv("ClientName", "TESTE");
    t = abre();
    EXPECT_EQ(t->ModoAtual(), "L");
}

// After each recording the focus is where the next one goes: a weighing takes
// it off the tare, a typed item puts it on the item's first field.
TEST_F(TelaDoca, FocusReturnsWhereTheNextReadingGoes) {
    auto* t = abre();
    t->show();
    t->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(t));
    guarded([&] { t->SelecionaModo("B"); });
    t->NumEdit1->setFocus();  // the operator had typed a tare
    t->NumEdit4->SetValue(12.5);
    guarded([&] { t->B_PesagemClick(t->B_Pesagem); });
    ASSERT_EQ(itens("peso || forma_entrada"), "12.500B");
    QWidget* foco = QApplication::focusWidget();
    // F5 is off until the next stable weight: meanwhile on the grid, where a
    // keystroke changes nothing.
    EXPECT_TRUE(foco == t->Edit1 || foco == t->B_Pesagem || foco == t->cxGrid1->view())
        << (foco ? foco->objectName().toStdString() : "none");

    guarded([&] { t->SelecionaModo("M"); });
    t->NumEdit4->setFocus();
    t->NumEdit4->SetValue(7.5);
    t->NumEdit5->SetValue(2);
    t->edtDataValidade->setDate(QDate::currentDate().addDays(30));
    guarded([&] { t->AdicionaItem(); });
    ASSERT_EQ(itens("peso || forma_entrada"), "12.500B,7.500M");
    EXPECT_EQ(QApplication::focusWidget(), t->Edit2);
}

// Pictures of the screen for people to look at. On a real X display (scripts/
// screenshots runs it under Xvfb at each size) the whole display is taken, the
// window filling it; offscreen, the window alone at three sizes.
TEST_F(TelaDoca, Fotos) {
    const QString pasta = qEnvironmentVariable("DOCA_SCREENSHOTS");
    if (pasta.isEmpty()) GTEST_SKIP() << "DOCA_SCREENSHOTS not set";
    qputenv("ClientName", "DOCA02");
    itensAnteriores(30);
    auto* t = abre();
    QScreen* monitor = QGuiApplication::primaryScreen();
    const bool display = QGuiApplication::platformName() == "xcb";
    const QList<QSize> tamanhos =
        display ? QList<QSize>{monitor->size()}
                : QList<QSize>{QSize(1280, 720), QSize(1366, 768), QSize(1920, 1080)};
    const char* nomes[] = {"", "pt", "es", "en"};
    auto foto = [&](const QString& nome, QSize tam, int idioma) {
        const QString arquivo = QString("%1/%2-%3x%4-%5.png")
                                    .arg(pasta, nome)
                                    .arg(tam.width())
                                    .arg(tam.height())
                                    .arg(nomes[idioma]);
        if (!display) {
            t->grab().save(arquivo);
            return;
        }
        t->setGeometry(monitor->availableGeometry());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(t));
        // Two turns of the loop and a moment for the server to draw.
        for (int i = 0; i < 3; ++i) QApplication::processEvents();
        QTest::qWait(150);
        monitor->grabWindow(0).save(arquivo);
    };
    // `emCadaIdioma`: what is done again in each language before its picture,
    // so that a message is shown as it is raised in that language.
    auto fotos = [&](const QString& nome, const std::function<void()>& emCadaIdioma = {}) {
        for (QSize tam : tamanhos) {
            naTela(tam - QSize(0, 40));
            for (int idioma : {1, 2, 3}) {
                dm->siLangDispatcher_Main.SetActiveLanguage(idioma);
                if (emCadaIdioma) emCadaIdioma();
                naTela(tam - QSize(0, 40));
                foto(nome, tam, idioma);
            }
            dm->siLangDispatcher_Main.SetActiveLanguage(1);
        }
    };
    le(etiqueta(caixa(1)));
    fotos("etiqueta");
    fotos("recusa", [&] { le(etiqueta(caixa(1))); });
    t->cbPaletizar->setChecked(true);
    guarded([&] { t->cbPaletizarClick(); });
    le(etiqueta(caixa(2)));
    fotos("paletizar");
    t->cbPaletizar->setChecked(false);
    guarded([&] { t->cbPaletizarClick(); });
    guarded([&] { t->SelecionaModo("B"); });
    fotos("balanca-sem-balanca");
    const std::pair<EstadoPeso, const char*> estados[] = {
        {EstadoPeso::Estavel, "balanca-estavel"},
        {EstadoPeso::EmMovimento, "balanca-movimento"},
        {EstadoPeso::Negativo, "balanca-negativo"}};
    // A terminal without a scale, so that nothing but the state set is shown.
    t->close();
    tela.reset();
    qputenv("ClientName", "TESTE");
    t = abre();
    guarded([&] { t->SelecionaModo("B"); });
    for (auto [estado, nome] : estados) {
        t->mostraEstadoPeso(estado, estado == EstadoPeso::Negativo ? 0 : 20.45,
                            estado == EstadoPeso::Negativo ? -0.85 : 19.6);
        fotos(nome);
    }
}

}  // namespace

namespace {

// The weight's states cannot be confused, F5 confirms only a stable weight,
// and the weight's place does not move from one state to another.
TEST_F(TelaDoca, WeightStatesAreDistinctAndFixed) {
    auto* t = abre();
    guarded([&] { t->SelecionaModo("B"); });
    naTela(QSize(1366, 728));
    struct Caso {
        EstadoPeso estado;
        double bruto, liquido;
        const char* liquidoMostrado;
        const char* texto;
    };
    const Caso casos[] = {
        {EstadoPeso::Estavel, 20.45, 19.6, "19,600", "Peso estável"},
        {EstadoPeso::EmMovimento, 12.3, 11.45, "11,450", "Peso em movimento"},
        {EstadoPeso::Negativo, 0, -0.85, "-0,850", "Peso líquido negativo"},
        {EstadoPeso::Zero, 0.85, 0, "0,000", "Balança sem peso"},
        {EstadoPeso::Sobrecarga, 0, 0, "—", "Balança em sobrecarga"},
        {EstadoPeso::Velho, 20.45, 19.6, "—", "Sem leitura recente da balança"},
        {EstadoPeso::SemBalanca, 0, 0, "—", "Balança não conectada"},
    };
    QRect lugar;
    QStringList cores;
    for (const Caso& c : casos) {
        t->B_Pesagem->setEnabled(true);
        t->mostraEstadoPeso(c.estado, c.bruto, c.liquido);
        QApplication::processEvents();
        EXPECT_EQ(t->Label24->text(), c.liquidoMostrado) << c.texto;
        EXPECT_EQ(t->lblEstadoPeso->text(), c.texto);
        EXPECT_EQ(t->B_Pesagem->isEnabled(), c.estado == EstadoPeso::Estavel) << c.texto;
        if (lugar.isNull()) lugar = t->Label24->geometry();
        EXPECT_EQ(t->Label24->geometry(), lugar) << c.texto;
        cores << t->Label24->styleSheet().section(';', 0, 0);
    }
    // Green is the stable weight's alone.
    EXPECT_EQ(cores.filter("#00ff00").size(), 1) << cores.join("|").toStdString();
    // The slaughter date a weighing needs is marked before F5 is pressed.
    ASSERT_TRUE(t->edtDataAbate->isVisible());
    EXPECT_FALSE(t->edtDataAbate->property("obrigatorio").toBool());
    t->edtDataAbate->setDate({});
    EXPECT_TRUE(t->edtDataAbate->property("obrigatorio").toBool());
    t->edtDataAbate->setDate(QDate::currentDate());
    EXPECT_FALSE(t->edtDataAbate->property("obrigatorio").toBool());
}

}  // namespace
