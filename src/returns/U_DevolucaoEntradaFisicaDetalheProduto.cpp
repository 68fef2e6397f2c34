/*
 * Receives the boxes of one bulletin item into a returns lot, by reading labels, by weighing or by
 * typing. The checked radio button is the single source of the mode: changing it lays out the
 * fields, opens or closes the devices and restarts the weighing. Opening the screen reads the
 * item's rows, prepares the rules object and the terminal's devices, chooses the mode and then
 * restores the operator's last choices. The rules object supplies the SQL and the lookups, while
 * the scale reports back through callbacks. Totals, banner, progress and store room follow the
 * rows in the grid.
 */
#include "returns/U_DevolucaoEntradaFisicaDetalheProduto.h"


#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QRegularExpressionValidator>
#include <QSettings>
#include <QTimer>

#include "core/Dialogs.h"
#include "core/Error.h"
#include "core/EventGuard.h"
#include "core/Formatters.h"
#include "devices/U_RFID.h"
#include "framework/C_PesquisaGlobal5.h"
#include "labels/U_EstadoEtiquetas.h"
#include "labels/U_EtiquetaSaida.h"
#include "labels/U_ImpressaoEtiquetas.h"
#include "returns/U_SelecionarBalanca.h"
#include "session/U_Datamodule_Library.h"

using namespace doca;

namespace {

// A weight on the scale's strip, as the chosen language writes numbers.
QString formataPeso(double v) {
    // Fixes three decimals before the language's separators are applied, so 12.5 has the digits 12
    // and 500 in whatever form the language shows them.
    return ShownNumber(FormatFloat("###0.000", v));
}

}  // namespace

// The output may be of another kind that keeps no copy of the label. The cast then gives null and
// the result is empty.
QByteArray TF_DevolucaoEntradaFisicaDetalheProduto::UltimaEtiquetaImpressa() const {
    auto* s = dynamic_cast<KeepLastLabelOutput*>(saidaEtiqueta.get());
    return s ? s->last() : QByteArray();
}

TF_DevolucaoEntradaFisicaDetalheProduto::TF_DevolucaoEntradaFisicaDetalheProduto(
    const TContextoDevolucao& contexto, QWidget* parent)
    : TF_DetailGrid5(parent), contexto_(contexto) {
    setObjectName(QStringLiteral("F_DevolucaoEntradaFisicaDetalheProduto"));
    setWindowFlag(Qt::Dialog);
    setupUi(ClientArea);
    resize(1280, 720);
    // The tool bar shows its buttons through their actions.
    for (QAction* a : ToolBar1->actions())
        if (ToolBar1->widgetForAction(a) == B_Novo || ToolBar1->widgetForAction(a) == B_Grava)
            a->setVisible(false);
    // RetranslateUi takes this pointer as the sign that the controls exist, so setupUi has to come
    // before it.
    SpeedButton2 =
        AddSpeedButton("SpeedButton2", tr("Balança"), tr("Balança"), Glyph(QStyle::SP_DriveHDIcon));
    SpeedButton3 = AddSpeedButton("SpeedButton3", tr("Scanner"), tr("Scanner"),
                                  Glyph(QStyle::SP_ComputerIcon));
    btnCarregarGRF = AddSpeedButton("btnCarregarGRF", tr("&Carregar GRF"), tr("Carregar GRF"),
                                    Glyph(QStyle::SP_DialogOpenButton));
    btnVisualizar = AddSpeedButton("btnVisualizar", tr("Visualizar"),
                                   tr("Visualizar a última etiqueta impressa"),
                                   Glyph(QStyle::SP_FileDialogInfoView));
    AddMenuItem(PopupMenu1, "Balanca1", tr("Balança"), {}, SpeedButton2);
    AddMenuItem(PopupMenu1, "Scanner1", tr("Scanner"), {}, SpeedButton3);
    ConfirmaPeso2 = AddMenuItem(PopupMenu1, "ConfirmaPeso2", tr("Confirma Peso"), Qt::Key_F5);
    // The menu item is hidden only when the menu is about to show, so the shortcut can fire while
    // the scale panel is hidden. The handler therefore tests the panel and the button itself.
    connect(ConfirmaPeso2, &QAction::triggered, this, guard([this] {
                if (B_Pesagem->isEnabled() && Panel1->isVisible()) B_Pesagem->click();
            }));
    connect(PopupMenu1, &QMenu::aboutToShow, this,
            [this] { ConfirmaPeso2->setVisible(Panel1->isVisible()); });
    for (QToolButton* b : {SpeedProduto, SpeedButton1, btnAlmoxarifado, b_Psqidioma})
        b->setIcon(Glyph(QStyle::SP_FileDialogContentsView));
    b_exclui->setIcon(Glyph(QStyle::SP_TrashIcon));
    // The net's place keeps its width whatever it shows.
    Label24->setMinimumWidth(
        QFontMetrics(QFont(font().family(), 28, QFont::Bold)).horizontalAdvance("-0000,000") + 8);
    Label24->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The first call also sets the colours, because no colour is stored on the label yet.
    mostraEstadoPeso(EstadoPeso::SemBalanca, 0, 0);
    painel_ = std::make_unique<TPainelLeitura>(pnlBanner, lblBanner, lblBannerDetalhe);
    // Room for two lines of a refusal and one of detail, always: a new text
    // never moves the grid below it.
    pnlBanner->setFixedHeight(QFontMetrics(QFont(font().family(), 22, QFont::Bold)).height() * 2 +
                              QFontMetrics(QFont(font().family(), 13)).height() + 24);
    painel_->setSomErro(ArquivoSom(QStringLiteral("Erro.wav"), QStringLiteral("Sons/Erro")));
    connect(btnDesfazer, &QPushButton::clicked, this, guard([this] { Desfazer(); }));
    {
        auto* desfazer = new QAction(this);
        desfazer->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
        desfazer->setShortcutContext(Qt::WindowShortcut);
        addAction(desfazer);
        connect(desfazer, &QAction::triggered, this, guard([this] { Desfazer(); }));
    }
    // The product's description is cut rather than pushing the form wider.
    DESC_PRODUTO->setSizePolicy(QSizePolicy::Ignored, DESC_PRODUTO->sizePolicy().verticalPolicy());
    DESC_PRODUTO->setMinimumWidth(0);
    CODIGO_PRODUTO->setMinimumWidth(0);
    // Room for seven digits plus a margin, measured in the label's own font.
    CODIGO_PRODUTO->setFixedWidth(CODIGO_PRODUTO->fontMetrics().horizontalAdvance("0000000") + 10);

    // ModoAtual translates these ids: 0 is "L", 1 is "B" and 2 is "M". A change here has to be
    // made there too.
    modos.addButton(rbEtiqueta, 0);
    modos.addButton(rbBalanca, 1);
    modos.addButton(rbManual, 2);
    // One switch emits this signal twice, for the button turned off and for the one turned on.
    // Acting on the second alone lays out the mode once.
    connect(&modos, &QButtonGroup::idToggled, this, guard([this](int, bool marcado) {
        if (marcado) cxRadioGroup1PropertiesChange();
    }));
    // A click signal comes from the operator and not from setChecked. The refusal rules in
    // cxRadioGroup1Click can therefore change the mode back without calling themselves.
    connect(&modos, &QButtonGroup::idClicked, this, guard([this](int) { cxRadioGroup1Click(); }));
    // Connected after the layout step, so the choice is saved once the new mode is in place. When
    // a click is refused, the change back comes through here again and the mode finally saved is
    // the permitted one.
    connect(&modos, &QButtonGroup::idToggled, this, [this](int, bool marcado) {
        if (marcado) salvaEscolhas();
    });
    for (QCheckBox* c : {cbImprimeEtq, cbPaletizar})
        connect(c, &QCheckBox::toggled, this, [this] { salvaEscolhas(); });
    for (QComboBox* c : {cbPortaImpressora, cmbPortaEtqPallet})
        connect(c, &QComboBox::currentTextChanged, this, [this] { salvaEscolhas(); });
    connect(edtIdioma, &QLineEdit::editingFinished, this, [this] { salvaEscolhas(); });

    // Both lists are filled without a terminal port at first, since the terminal is not known yet.
    // cbPaletizarClick fills the pallet list again with that port.
    cbPortaImpressora->addItems(PortasImpressoraPallet(QString()));
    cmbPortaEtqPallet->addItems(PortasImpressoraPallet(QString()));
    auto portaPallet = [this] {
        F_FramePaletizar1->DefinePortaImpressora(cmbPortaEtqPallet->currentText());
    };
    connect(cmbPortaEtqPallet, &QComboBox::currentTextChanged, this, portaPallet);
    // The filter hands the port to the pallet frame again when this box loses the focus.
    cmbPortaEtqPallet->installEventFilter(this);
    // After the frame's own step: the grid shows the pallets of the focused item.
    for (QPushButton* b :
         {F_FramePaletizar1->btnEncerrarPallet, F_FramePaletizar1->btnEtiquetaPallet})
        connect(b, &QPushButton::clicked, this, guard([this] { AtualizaPalletsDoItem(); }));
    // A weighing needs its slaughter date: the field says so before F5 does.
    connect(edtDataAbate, &QLineEdit::textChanged, this, [this] { marcaObrigatorios(); });
    // F7's addressing reads pallet labels on this terminal's reader: the port
    // is handed over while it is open instead of both asking for it.
    F_FramePaletizar1->EmprestaLeitor = [this](bool emprestar) {
        // Lending matters just for a serial reader ("S"), whose port can be held by one user at a
        // time.
        if (!ComPortLeitor || parametroPeriferico.TipoLeitor != "S") return;
        if (emprestar) {
            // Whether the port was open is remembered, so that giving it back reopens just what
            // was closed here. The exchange below clears the flag, and a second return does
            // nothing.
            leitorEmprestado_ = ComPortLeitor->isOpen();
            if (leitorEmprestado_) FechaPortaDispositivo(ComPortLeitor);
        } else if (std::exchange(leitorEmprestado_, false)) {
            guarded([this] { SetarConfiguracaoLeitor(); });
        }
    };
    // Weights take three decimals; the box and piece counts take none.
    for (TNumEdit* n : {NumEdit1, NumEdit2, NumEdit4}) n->SetDecimals(3);
    for (TNumEdit* n : {NumEdit3, NumEdit5}) n->SetDecimals(0);
    // Digits alone are accepted, and an empty text passes, which means no language chosen.
    edtIdioma->setValidator(
        new QRegularExpressionValidator(QRegularExpression("[0-9]*"), edtIdioma));

    using Tela = TF_DevolucaoEntradaFisicaDetalheProduto;
    const std::pair<QAbstractButton*, void (Tela::*)()> cliques[] = {
        {cbImprimeEtq, &Tela::cbImprimeEtqClick},
        {cbGancheira, &Tela::cbGancheiraClick},
        {cbPaletizar, &Tela::cbPaletizarClick},
        {SpeedButton2, &Tela::SpeedButton2Click},
        {SpeedButton3, &Tela::SpeedButton3Click},
        {btnCarregarGRF, &Tela::btnCarregarGRFClick},
        {btnVisualizar, &Tela::btnVisualizarClick},
        {b_exclui, &Tela::B_ExcluiClick},
        {SpeedButton1, &Tela::SpeedButton1Click},
        {SpeedProduto, &Tela::SpeedProdutoClick},
        {btnAlmoxarifado, &Tela::btnAlmoxarifadoClick},
        {b_Psqidioma, &Tela::b_PsqidiomaClick}};
    // The structured binding is copied into c because a lambda could not capture one directly
    // before C++20. The copy also outlives this loop.
    for (auto [botao, clique] : cliques)
        connect(botao, &QAbstractButton::clicked, this,
                guard([this, c = clique] { (this->*c)(); }));
    // Leaving a field runs its check; the last field of a manual item records it.
    const std::pair<QLineEdit*, void (Tela::*)()> saidas[] = {
        {Edit3, &Tela::Edit3Exit},
        {edtIdioma, &Tela::edtIdiomaExit},
        {edtAlmoxarifado, &Tela::edtAlmoxarifadoExit},
        {EdtProduto, &Tela::edtProdutoExit},
        {Edit1, &Tela::Edit1Exit},
        {Edit2, &Tela::Edit2Exit},
        {cxDateEdit1, &Tela::Edit2Exit},
        {NumEdit5, &Tela::NumEdit5Exit},
        {edtDataAbate, &Tela::NumEdit5Exit},
        {edtDataValidade, &Tela::NumEdit5Exit}};
    for (auto [campo, saida] : saidas)
        connect(campo, &QLineEdit::editingFinished, this,
                guard([this, s = saida] { (this->*s)(); }));
    connect(NumEdit1, &TNumEdit::OnExit, this, guard([this] { NumEdit1Exit(); }));
    // The button is passed as the sender. The scale passes itself when it asks for the
    // confirmation, which lets B_PesagemClick tell the two apart.
    connect(B_Pesagem, &QPushButton::clicked, this, guard([this] { B_PesagemClick(B_Pesagem); }));
    installLookupKey(Edit3, SpeedButton1);
    installLookupKey(EdtProduto, SpeedButton1);
    installLookupKey(edtAlmoxarifado, btnAlmoxarifado);
    installLookupKey(edtIdioma, b_Psqidioma);
    // The filter sees the focus enter this field, which starts a weighing in scale mode.
    Edit3->installEventFilter(this);

    criaDatasets();
    cxGrid1->setDataSet(&Q_ItemLoteDevolucao);
    cxGrid1->setReadOnly(true);
    cxGrid1->setFooterVisible(true);
    cxGrid1->view()->setObjectName("cxGrid1DBTableView1");
    cxGrid1->view()->setSelectionBehavior(QAbstractItemView::SelectRows);
    cxGrid1->view()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cxGrid1->model()->OnGridModeHeaderClick = guard([](const TGridColumn&) {
        Dialogs::messageDlg(tr("Atenção! Filtros Dinâmicos Desabilitados, clique com o botão "
                               "direito do mouse para ativá-lo!"),
                            MsgDlgType::Information, MsgDlgButtons::Ok);
    });
    // The description takes the width the display leaves over.
    cxGrid1->view()->viewport()->installEventFilter(this);
    connect(cxGrid1->model(), &QAbstractItemModel::modelReset, this,
            [this] { ajustaColunaDescricao(); });
    // Moving between rows refreshes the pallets for the row's product. The destination totals are
    // read again only if the lot or the mode differs from the last reading.
    connect(cxGrid1->model(), &TDataSetModel::currentRowChanged, this, guard([this](int) {
                AbreDestinoLote(false);
                AtualizaPalletsDoItem();
            }));
    // The grid's own menu: removal and dynamic filters.
    {
        auto* menu = new QMenu(cxGrid1);
        auto* exclui = menu->addAction(tr("&Exclui"));
        exclui->setObjectName("Exclui2");
        // The context below limits Ctrl+Delete to the grid and its children, so pressing it in a
        // text field does not remove an item.
        exclui->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Delete));
        exclui->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        cxGrid1->addAction(exclui);
        auto* filtros = menu->addAction(tr("A&tivar Filtros"));
        filtros->setObjectName("AtivarFiltros1");
        connect(exclui, &QAction::triggered, this, guard([this] { B_ExcluiClick(); }));
        connect(filtros, &QAction::triggered, this, guard([this] { AtivarFiltros1Click(); }));
        cxGrid1->view()->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(cxGrid1->view(), &QWidget::customContextMenuRequested, this,
                [this, menu](const QPoint& pos) {
                    // A scroll area gives the position relative to its viewport, so the viewport
                    // has to do the conversion to screen coordinates.
                    menu->popup(cxGrid1->view()->viewport()->mapToGlobal(pos));
                });
        connect(cxGrid1->view(), &QAbstractItemView::doubleClicked, this,
                guard([this](const QModelIndex& i) { escolheDestinoItem(i); }));
        // Below the banner and progress: the last label's state and the list
        // of labels not printed; a failure also turns the banner amber.
        estadoEtiquetas_ = TEstadoEtiquetas::Instala(this, nullptr, cxGrid1->view(), menu,
                                                     [this] { return lote("ID_LOTE_DEVOLUCAO"); });
        layoutDireita->insertWidget(layoutDireita->indexOf(lblProgresso) + 1, estadoEtiquetas_);
        // An item that never had a label sent gets one made anew.
        estadoEtiquetas_->setImprimeItem([this](qlonglong id) { ImprimeEtiquetaItem(id); });
        connect(estadoEtiquetas_, &TEstadoEtiquetas::estadoEtiqueta, this,
                [this](qlonglong, const QString& estado, const QString& motivo) {
                    if (estado == QLatin1String("falhou"))
                        painel_->aviso(tr("Etiqueta não impressa: %1").arg(motivo), true);
                });
    }

    criaDispositivos();
    criaDispositivosLeitura();
    // Starting the timer again before 150 ms have passed restarts the wait. A quick run of boxes
    // therefore leads to one refresh after the last of them.
    destinosLote_.setSingleShot(true);
    destinosLote_.setInterval(150);
    // When the reading is done: other terminals' new items, then the lot's
    // weights by destination.
    connect(&destinosLote_, &QTimer::timeout, this, guard([this] {
                mostraNovosItens();
                AbreDestinoLote(true);
            }));
    // This kind of output keeps the last label, which UltimaEtiquetaImpressa hands out.
    saidaEtiqueta = std::make_shared<KeepLastLabelOutput>();
    SomOk = ArquivoSomOk();
    // After the connection was opened again, what the lot holds is read
    // anew: a box whose save was cut off may have been recorded after all.
    if (contexto_.Base)
        reconexao_ = contexto_.Base->AddReconnectListener([alvo = QPointer(this)] {
            // The guarded pointer becomes null when the screen is destroyed. It is tested now and
            // again in the delayed call, as the screen may close in between. The zero delay moves
            // the reading out of the reconnection and into the event loop.
            if (!alvo) return;
            QTimer::singleShot(0, alvo, [alvo] {
                if (alvo && alvo->Q_ItemLoteDevolucao.Active())
                    guarded([&] { alvo->mostraNovosItens(); });
            });
        });
    // Comes last because it uses the banner, the weight labels and the columns, which have to
    // exist by then.
    RetranslateUi();
}

// The listener is removed before anything else is torn down. Closing the devices here as well
// covers a screen destroyed without passing through FormClose.
TF_DevolucaoEntradaFisicaDetalheProduto::~TF_DevolucaoEntradaFisicaDetalheProduto() {
    if (contexto_.Base && reconexao_ >= 0) contexto_.Base->RemoveReconnectListener(reconexao_);
    fechaDispositivos();
}

// Has the form of the function that the lot header calls to open receiving. exec() returns when
// the screen closes, and the local object is then destroyed, so its ports are released before the
// header goes on.
void TF_DevolucaoEntradaFisicaDetalheProduto::Abre(TF_DetailGrid5* owner,
                                                   const TContextoDevolucao& contexto) {
    TF_DevolucaoEntradaFisicaDetalheProduto tela(contexto, owner);
    tela.exec();
}

void TF_DevolucaoEntradaFisicaDetalheProduto::RetranslateUi() {
    TF_DetailGrid5::RetranslateUi();
    if (!SpeedButton2) return;  // the base's call, before the controls exist
    // A language chosen keeps its description across the new texts.
    const QString idioma = lblDescIdioma->text();
    retranslateUi(ClientArea);
    if (!edtIdioma->text().trimmed().isEmpty()) lblDescIdioma->setText(idioma);
    // The terminal's name is known from FormShow on, so the title built in the constructor is the
    // plain one and FormShow asks for the texts again.
    setWindowTitle(
        nomeTerminal.isEmpty()
            ? ClientArea->windowTitle()
            : tr("%1 - Estação de Trabalho: %2").arg(ClientArea->windowTitle(), nomeTerminal));
    // These buttons are added by code and not by the .ui, so retranslateUi does not reach them and
    // their texts are repeated here.
    SpeedButton2->setText(tr("Balança"));
    SpeedButton3->setText(tr("Scanner"));
    btnCarregarGRF->setText(tr("&Carregar GRF"));
    btnCarregarGRF->setToolTip(tr("Carregar GRF"));
    btnVisualizar->setText(tr("Visualizar"));
    btnVisualizar->setToolTip(tr("Visualizar a última etiqueta impressa"));
    ConfirmaPeso2->setText(tr("Confirma Peso"));
    TGridColumn peso(tr("Peso"), "PESO", 66, ",0.000");
    peso.Footer = FooterKind::Sum;
    peso.FooterFormat = "0.000";
    TGridColumn qtde(tr("Qtde"), "QUANTIDADE", 46);
    qtde.Footer = FooterKind::Sum;
    // Named from the item's code when shown, so that rows already read
    // follow a new language.
    TGridColumn forma(tr("Forma Entrada"), "DESC_FORMA_ENTRADA", 110);
    forma.Texto = [](TQuery& itens, int linha) {
        return TRecepcaoItem::DescreveFormaEntrada(itens.ValueAt(linha, "FORMA_ENTRADA").toString());
    };
    TGridColumn destino(tr("Destino"), "DESC_DESTINO", 200);
    destino.ReadOnly = false;
    cxGrid1->model()->setColumns({
        TGridColumn(tr("Código"), "ID_ITEM_LOTE_DEVOLUCAO", 60),
        TGridColumn(tr("Produto"), "CODIGO_PRODUTO", 60),
        TGridColumn(tr("Descrição"), "DESC_PRODUTO", 150),
        peso,
        qtde,
        TGridColumn(tr("No. Caixa"), "NUMERO_CAIXA",
                    cxGrid1->fontMetrics().horizontalAdvance(QStringLiteral("00000000000000")) + 12),
        TGridColumn(tr("SIF"), "CODIGO_SIF", 44),
        TGridColumn(tr("Produção"), "DESCRICAO_DATA_PRODUCAO", 79, "dd/mm/yyyy"),
        forma,
        destino,
    });
    const QString modo = ModoAtual();
    GroupBox2->setTitle(modo == "B" ? tr("Pesagens") : modo == "M" ? tr("Itens") : tr("Etiquetas"));
    // Setting the .ui texts may overwrite what the banner, the weight strip and the item labels
    // were showing, so each is rebuilt from the state kept in memory.
    if (painel_ && painel_->estado() == TPainelLeitura::Estado::Aguardando) mostraAguardando();
    // What the banner and the weight say, in the new language.
    if (painel_ && painel_->estado() == TPainelLeitura::Estado::Gravado && ultimoMostrado_)
        ultimoMostrado_();
    if (lblEstadoPeso) mostraEstadoPeso(estadoPeso_, pesoMostrado_.first, pesoMostrado_.second);
    if (Label23) Label23->setText(formataPeso(NumEdit1->Value()));
    if (PESO && !itemBoletim("PESO").isNull())
        PESO->setText(ShownNumber(FormatValue(itemBoletim("PESO"), ",0.000")));
    atualizaProgresso();
    // New texts of another length: every nested layout measures again.
    for (QLayout* l : ClientArea->findChildren<QLayout*>()) l->invalidate();
}

// ---------------------------------------------------------------- datasets

void TF_DevolucaoEntradaFisicaDetalheProduto::criaDatasets() {
    Q_ItemLoteDevolucao.setObjectName("Q_ItemLoteDevolucao");
    // Its rows change in memory only: the rules write the items.
    Q_ItemLoteDevolucao.CachedUpdates = true;
    // The SQL property takes a list of lines, so the text from the rules is split at its line
    // breaks.
    Q_ItemLoteDevolucao.SQL = TRecepcaoItem::SqlItens().split(QLatin1Char('\n'));
    // Runs on each opening, so the formats are set again on the fields just read. FindField gives
    // null for a missing column, which is then passed over.
    Q_ItemLoteDevolucao.AfterOpen = [this](TQuery& q) {
        if (TField* f = q.FindField("PESO")) f->DisplayFormat = ",0.000";
        // Box numbers shown as printed, leading zeros included.
        if (TField* f = q.FindField("NUMERO_CAIXA")) f->DisplayFormat = recepcao_.FormatoCaixa();
    };

    Q_LoteDevolucaoDestino.setObjectName("Q_LoteDevolucaoDestino");
    Q_LoteDevolucaoDestino.CachedUpdates = true;
    Q_LoteDevolucaoDestino.SQL = TRecepcaoItem::SqlPesoPorDestino().split(QLatin1Char('\n'));
    // The store room may be changed only while the lot's rows fix none. The rule is checked again
    // whenever the destination totals are opened, posted or deleted.
    auto regra = [this](TQuery&) { habilitaAlmoxarifado(); };
    Q_LoteDevolucaoDestino.AfterOpen = [this](TQuery& q) {
        if (TField* f = q.FindField("PESO")) f->DisplayFormat = ",0.000";
        habilitaAlmoxarifado();
    };
    Q_LoteDevolucaoDestino.AfterPost = regra;
    Q_LoteDevolucaoDestino.AfterDelete = regra;

    Q_Destino.setObjectName("Q_Destino");
}

// Gives a null value when the context offers no company, so callers need not test the function
// themselves.
QVariant TF_DevolucaoEntradaFisicaDetalheProduto::empresa() const {
    return contexto_.Empresa ? contexto_.Empresa() : QVariant();
}

// A missing item, a closed query or an unknown column gives null. Flags read with toInt() then
// count as 0 and weights as 0, so a mistyped column name switches a rule off without an error.
QVariant TF_DevolucaoEntradaFisicaDetalheProduto::itemBoletim(const QString& campo) const {
    if (!contexto_.ItemBoletim || !contexto_.ItemBoletim->Active() ||
        contexto_.ItemBoletim->IsEmpty())
        return {};
    TField* f = contexto_.ItemBoletim->FindField(campo);
    return f ? f->Value() : QVariant();
}

// Works like itemBoletim, on the lot's current row.
QVariant TF_DevolucaoEntradaFisicaDetalheProduto::lote(const QString& campo) const {
    if (!contexto_.Lote || !contexto_.Lote->Active() || contexto_.Lote->IsEmpty()) return {};
    TField* f = contexto_.Lote->FindField(campo);
    return f ? f->Value() : QVariant();
}

// ---------------------------------------------------------------- showing

void TF_DevolucaoEntradaFisicaDetalheProduto::FormShow() {
    // What opening sets up is not the operator's choice: nothing is saved
    // until the last choices were restored.
    restaurando_ = true;
    // The flag is cleared by a destructor, so saving works again even if an exception leaves this
    // method early.
    struct Fim {
        bool& b;
        ~Fim() { b = false; }
    } fim{restaurando_};
    TF_DetailGrid5::FormShow();
    cxGrid1->model()->setGridMode(true);

    // The name is read before the texts, as the title shows it, and before the rules and devices
    // are prepared with it.
    nomeTerminal = RetornaEstacao();
    RetranslateUi();

    terminal_utiliza_rfid = false;
    produto_utiliza_rfid = false;

    // A lot with a closing date is shown without any entry: the panels, the removal button and the
    // menu actions are disabled, and no first field is given to the base.
    const bool aberto = lote("DATA_ENCERRAMENTO").isNull();
    for (QWidget* w : QWidgetList{pnlDados, pnlTopoCodBar, Panel1, b_exclui}) w->setEnabled(aberto);
    for (QAction* a : {Novo1, Grava1, Adiciona1, Modifica1, Exclui1}) a->setEnabled(aberto);
    if (!aberto) FirstTabField = nullptr;

    const QVariant emp = empresa();
    const QVariant idItem = itemBoletim("ID_BOLETIM_OCORRENCIA_DEV_ITEM");
    Q_ItemLoteDevolucao.Close();
    Q_ItemLoteDevolucao.ParamByName("ID_LOTE_DEVOLUCAO").setValue(lote("ID_LOTE_DEVOLUCAO"));
    Q_ItemLoteDevolucao.ParamByName("ID_BOLETIM_OCORRENCIA_DEV_ITEM")
        .setValue(idItem.isNull() ? QVariant(0) : idItem);
    TRecepcaoItem::DescreveFormasEntrada(Q_ItemLoteDevolucao);
    Q_ItemLoteDevolucao.Open();

    // The rules are prepared before the devices, which take the scale's parameters from them, and
    // before the mode, which asks them for the tare.
    recepcao_.Prepara(nomeTerminal);
    preparaDispositivos();
    // What the last showing remembered is dropped. With modoAnterior_ empty, the first mode change
    // does not try to open the reader again.
    UltimaTag.clear();
    modoAnterior_.clear();
    ultimoItemMostrado_ = 0;
    itensGravados_.clear();
    produto_utiliza_rfid = itemBoletim("FORMA_MOVIMENTACAO").toString() == "R";

    Edit2->clear();
    Edit3->clear();
    Edit1->clear();
    cxDateEdit1->setDate({});
    // The totals among these are worked out from the opened rows when the mode is chosen just
    // below.
    for (TNumEdit* n : {NumEdit4, NumEdit5, NumEdit2, NumEdit3}) n->SetValue(0);
    caixaDigitada_ = {};

    // A scale that cannot be opened is reported; the screen still sets up.
    guarded(
        [this] { SelecionaModo(itemBoletim("PRODUTO_SEM_COD_BARRA").toInt() == 1 ? "B" : "L"); });

    Q_Destino.Close();
    // The SQL comes from the prepared rules, so it is set on each showing and not once in
    // criaDatasets.
    Q_Destino.SQL = recepcao_.SqlDestinos();
    Q_Destino.ParamByName("EMP1").setValue(emp);
    Q_Destino.Open();
    DBLookupComboBox1->ListSource = &Q_Destino;
    DBLookupComboBox1->KeyField = QStringLiteral("Código");
    DBLookupComboBox1->ListField = QStringLiteral("Descrição");
    DBLookupComboBox1->reloadList();
    Q_Destino.First();
    // The first destination is offered as the default; with no destinations the box holds null.
    DBLookupComboBox1->setKeyValue(Q_Destino.IsEmpty() ? QVariant()
                                                       : Q_Destino.FieldByName("Código").Value());

    mostraItemBoletim();
    chkPallet->setVisible(ModoAtual() == "L");
    pnlPallet->setVisible(cbPaletizar->isChecked());
    campoLeitor_->Permite(recepcao_.PermissaoCodigoBarrasManual());
    AbreDestinoLote();
    // Restored after the mode and the item are in place, because the choices depend on which
    // controls those enable. A closed lot keeps the defaults.
    if (aberto) restauraEscolhas();
    // Undo refers to a box recorded during this showing, so it starts disabled.
    ultimoGravado_ = 0;
    btnDesfazer->setEnabled(false);
    // The banner, the progress and the required mark read the mode and the totals, so they are set
    // after the restored choices.
    mostraAguardando();
    atualizaProgresso();
    marcaObrigatorios();
}

void TF_DevolucaoEntradaFisicaDetalheProduto::marcaObrigatorios() {
    // The slaughter date is missing only in scale mode, when the field is in use and holds no
    // valid date. The red border and the hint appear then and go as soon as a valid date is typed.
    const bool falta = ModoAtual() == "B" && edtDataAbate->isVisible() &&
                       edtDataAbate->isEnabled() && !edtDataAbate->Date().isValid();
    edtDataAbate->setProperty("obrigatorio", falta);
    edtDataAbate->setStyleSheet(falta ? QStringLiteral("border: 2px solid %1")
                                            .arg(TPainelLeitura::kVermelho.name())
                                      : QString());
    edtDataAbate->setToolTip(falta ? tr("É necessário informar a Data de Abate") : QString());
}

// The terminal's scale, reader and RFID antenna, as its parameters say.
void TF_DevolucaoEntradaFisicaDetalheProduto::preparaDispositivos() {
    const TParametroBalanca& balanca = recepcao_.Balanca();
    // The terminal's model is defined first. Parameters of type "G" then replace it with the
    // generic set-up, and the settings are applied last, so they act on the final choice.
    balanca_->DefineModelo(balanca.possui, balanca.modelo, balanca.espera, balanca.caracterEstavel);
    parametroPeriferico = CarregaParametrizacaoPeriferico(empresa().toInt(), nomeTerminal);
    if (parametroPeriferico.TipoRotinaBalanca == "G") balanca_->ConfiguraBalancaGenerica();
    // Guarded, so a reader that cannot be opened does not stop the scale from being set up.
    guarded([this] { SetarConfiguracaoLeitor(); });
    balanca_->SetarConfiguracaoBalanca();
    if (ssClient) {
        int modeloRFID = 0;
        terminal_utiliza_rfid = ConfiguraLeitorRFID(nomeTerminal, ssClient, "0", modeloRFID,
                                                    readerRFID, empresa().toDouble());
    }
}

// The bulletin item: its product, store room, dates asked for, reason and header values.
void TF_DevolucaoEntradaFisicaDetalheProduto::mostraItemBoletim() {
    EdtProduto->setText(itemBoletim("CODIGO_PRODUTO").toString());
    // The product field appears when the rules name a bone-in meat product. Within that, it can be
    // edited only for an item whose product is received by composition.
    const bool ossoVisivel = !recepcao_.ProdutoCarneComOsso().isNull();
    EdtProduto->setVisible(ossoVisivel);
    SpeedProduto->setVisible(ossoVisivel);
    lblProduto->setVisible(true);
    if (ossoVisivel) {
        const bool composicao = itemBoletim("ROMANEIO_COMPOSICAO").toInt() == 1;
        CorCampo(EdtProduto, composicao);
        SpeedProduto->setEnabled(composicao);
    }

    // Without a store room for returns nothing is filled in, and the operator types one.
    if (const auto almoxarifado = recepcao_.AlmoxarifadoDevolucao()) {
        edtAlmoxarifado->setText(almoxarifado->first);
        lblAlmoxarifado->setText(almoxarifado->second);
    }

    for (QWidget* w : QWidgetList{lblDataAbate, txtDataAbate, edtDataAbate})
        w->setVisible(recepcao_.UsaDataAbate());
    for (QWidget* w : QWidgetList{lblDataValidade, txtDataValidade, edtDataValidade})
        w->setVisible(recepcao_.UsaDataValidade());
    // When the reason has to be confirmed, the field stays empty and open, so the operator must
    // enter it. Otherwise the bulletin's reason is filled in, its description is read by the exit
    // check and the field is locked.
    if (itemBoletim("CONFIRMAR_MOTIVO").toInt() == 1) {
        CorCampo(Edit3, true);
        SpeedButton1->setEnabled(true);
    } else {
        Edit3->setText(itemBoletim("CODIGO_MOTIVO_DEVOLUCAO_VENDA").toString());
        Edit3Exit();
        CorCampo(Edit3, false);
        SpeedButton1->setEnabled(false);
    }
    // The header's item values as loaded.
    CODIGO_PRODUTO->setText(itemBoletim("CODIGO_PRODUTO").toString());
    DESC_PRODUTO->setText(itemBoletim("DESC_PRODUTO").toString());
    DESC_PRODUTO->setToolTip(DESC_PRODUTO->text());
    CODIGO_SIF->setText(itemBoletim("CODIGO_SIF").toString());
    DESCRICAO_MOTIVO->setText(itemBoletim("DESCRICAO_MOTIVO").toString());
    PESO->setText(ShownNumber(FormatValue(itemBoletim("PESO"), ",0.000")));
    QUANTIDADE->setText(itemBoletim("QUANTIDADE").toString());
    NUMERO_CAIXA->setText(itemBoletim("NUMERO_CAIXA").toString());
    DATA_PRODUCAO->setText(FormatValue(itemBoletim("DATA_PRODUCAO"), "dd/mm/yyyy"));
}

// With no button checked the id is -1, which falls to the default and counts as label reading.
QString TF_DevolucaoEntradaFisicaDetalheProduto::ModoAtual() const {
    switch (modos.checkedId()) {
        case 1:
            return "B";
        case 2:
            return "M";
        default:
            return "L";
    }
}

// Checking a button that is already checked emits no signal, so the change is then run by hand.
// Either way the mode is laid out again, which FormShow relies on when a second item starts in the
// same mode.
void TF_DevolucaoEntradaFisicaDetalheProduto::SelecionaModo(const QString& valor) {
    QAbstractButton* b = valor == "B" ? rbBalanca : valor == "M" ? rbManual : rbEtiqueta;
    if (b->isChecked())
        cxRadioGroup1PropertiesChange();
    else
        b->setChecked(true);  // runs the mode change
}

// ---------------------------------------------------------------- modes

void TF_DevolucaoEntradaFisicaDetalheProduto::cxRadioGroup1PropertiesChange() {
    // Lays out the whole screen for the checked mode. It can run repeatedly for the same mode, so
    // each control is set in both directions and not just switched on.
    const QString modo = ModoAtual();
    const bool prix = parametroPeriferico.protocoloBalancaPrix == 1;
    // Automatic weighing needs a scale that sends weights by itself; one that is asked for them
    // cannot offer it. The box is unchecked below on leaving scale mode, so it does not come back
    // on unnoticed.
    cbPesoAutomatico->setEnabled(modo == "B" && !prix);
    pnlTopoCodBar->setVisible(modo == "L" && parametroPeriferico.TipoLeitor == "L");
    Panel1->setVisible(modo == "B");
    GroupBox2->setTitle(modo == "B" ? tr("Pesagens") : modo == "M" ? tr("Itens") : tr("Etiquetas"));
    if (modo != "B") cbPesoAutomatico->setChecked(false);
    if (modo == "L") {
        // A label stands for one box, so hooks do not apply: the count goes back to 1 and both
        // controls are disabled.
        cbGancheira->setChecked(false);
        cbGancheira->setEnabled(false);
        SpinGancheira->setValue(1);
        SpinGancheira->setEnabled(false);
    } else {
        cbGancheira->setEnabled(true);
        SpinGancheira->setEnabled(cbGancheira->isChecked());
    }
    CorCampo(Edit2, true);
    const bool manual = modo == "M";
    NumEdit4->setVisible(manual);
    CorCampo(NumEdit4, manual);
    // The piece count is asked for in manual mode, and in scale mode when the item's flag is 1. In
    // the second case it starts at 1, so a single piece needs no typing.
    const bool pecas =
        manual || (modo == "B" && itemBoletim("INFORMAR_QUANTIDADE_PECAS").toInt() == 1);
    NumEdit5->setVisible(pecas);
    Label8->setVisible(pecas);
    CorCampo(NumEdit5, pecas);
    if (modo == "B" && pecas) NumEdit5->SetValue(1);
    // These two show the running totals and are hidden in manual mode. They keep their values
    // there, and the progress line still reads them.
    NumEdit2->setVisible(!manual);
    NumEdit3->setVisible(!manual);
    CorCampo(NumEdit2, manual);
    CorCampo(NumEdit3, manual);
    // Without a version function, version 1 is assumed. The field set below can be typed in label
    // mode, except under version 2.
    const int versao = contexto_.VERSAO_CONTROLE_ESTOQUE ? contexto_.VERSAO_CONTROLE_ESTOQUE() : 1;
    if (manual) Edit1->clear();
    CorCampo(Edit1, modo == "L" && versao != 2);
    CorCampo(cxDateEdit1, false);
    lblAguardandoPesagem->setVisible(false);
    if (modo == "L") {
        chkPallet->setVisible(true);
        cmbPortaEtqPallet->setVisible(false);
        lblPorta->setVisible(false);
        cmbPortaEtqPallet->setCurrentIndex(0);
        // Back to labels: the reader that leaving them closed opens again.
        if (!modoAnterior_.isEmpty() && modoAnterior_ != "L" &&
            parametroPeriferico.TipoLeitor == "S" && ComPortLeitor && !ComPortLeitor->isOpen())
            guarded([this] { SetarConfiguracaoLeitor(); });
    } else {
        chkPallet->setVisible(false);
        // Outside label mode the reader's port is closed; coming back to labels opens it again.
        if (ComPortLeitor) FechaPortaDispositivo(ComPortLeitor);
        if (modo == "B") {
            // With "P" the tare starts from the product's own, worked out for the number of hooks.
            // With any other setting it starts at 0.
            NumEdit1->SetValue(recepcao_.TaraRecepcao() == "P"
                                   ? buscaValorTaraProduto(itemBoletim("CODIGO_PRODUTO").toString())
                                   : 0);
            Label23->setText(formataPeso(NumEdit1->Value()));
            balanca_->peso_minimo = 0;
            if (prix) {
                // This scale is asked for its weight by the confirmation itself, so the button is
                // enabled from the start and does not wait for a stable weight.
                lblAguardandoPesagem->setVisible(true);
                B_Pesagem->setEnabled(true);
            }
        }
    }
    chkPallet->setChecked(false);
    if (PodeFocar(Edit2)) Edit2->setFocus();
    AtualizaImprimirEtiqueta();
    {
        // The totals of the rows shown (new rows are added to the grid
        // without reading the lot's totals again).
        double peso = 0, qtde = 0;
        // Adding the rows in memory saves a query. Two rows of 10.5 and 9.5 kg with quantity 1
        // each give 20.000 kg and 2 boxes. With the dataset closed both totals are 0.
        if (Q_ItemLoteDevolucao.Active())
            for (int i = 0; i < Q_ItemLoteDevolucao.RecordCount(); ++i) {
                peso += Q_ItemLoteDevolucao.ValueAt(i, "PESO").toDouble();
                qtde += Q_ItemLoteDevolucao.ValueAt(i, "QUANTIDADE").toDouble();
            }
        NumEdit2->SetValue(peso);
        NumEdit3->SetValue(qtde);
    }
    atualizaProgresso();
    marcaObrigatorios();
    if (painel_->estado() == TPainelLeitura::Estado::Aguardando) mostraAguardando();
    AbreDestinoLote();
    // Stored after the reader test above, which needs to know the mode being left.
    modoAnterior_ = modo;
    // Guarded because a missing printer aborts that handler, and the weighing below still has to
    // start.
    guarded([this] { cbPaletizarClick(); });
    // Last, so that a scale that cannot be opened leaves the mode laid out.
    if (modo == "B") IniciarPesagem();
}

// Refuses modes that the product or the stock version does not allow. A product with barcodes
// cannot be typed by hand under version 2; a product without them can only be weighed. The mode is
// laid out before this runs, so a refusal lays it out again with the permitted one.
void TF_DevolucaoEntradaFisicaDetalheProduto::cxRadioGroup1Click() {
    const QString modo = ModoAtual();
    if (itemBoletim("PRODUTO_SEM_COD_BARRA").toInt() != 1) {
        const int versao =
            contexto_.VERSAO_CONTROLE_ESTOQUE ? contexto_.VERSAO_CONTROLE_ESTOQUE() : 1;
        if (versao == 2 && modo == "M") {
            Dialogs::messageDlg(
                tr("Operação não permitida para a Versão 2 de Controle de Estoque!"),
                MsgDlgType::Error, MsgDlgButtons::Ok);
            SelecionaModo("L");
            cxRadioGroup1->setFocus();
        }
    } else if (modo == "L" || modo == "M") {
        Dialogs::messageDlg(
            tr("O Produto %1 está configurado como Movimentação Produto Autmático Sem código de "
               "Barras, será possível utilizar somente a opção Balança!")
                .arg(itemBoletim("CODIGO_PRODUTO").toString()),
            MsgDlgType::Error, MsgDlgButtons::Ok);
        SelecionaModo("B");
        cxRadioGroup1->setFocus();
    }
    // The mode is read again here, as a refusal above may have changed it.
    cbImprimeEtq->setEnabled(ModoAtual() != "L");
}

void TF_DevolucaoEntradaFisicaDetalheProduto::AtualizaImprimirEtiqueta() {
    cbImprimeEtq->setEnabled(ModoAtual() != "L");
    cbImprimeEtqClick();
}

// Language and printer port matter just when a label is printed. restauraEscolhas reads the
// enabled state set here, so it calls this before restoring the language.
void TF_DevolucaoEntradaFisicaDetalheProduto::cbImprimeEtqClick() {
    const bool imprime = cbImprimeEtq->isChecked();
    CorCampo(edtIdioma, imprime);
    b_Psqidioma->setEnabled(imprime);
    lblDescIdioma->setEnabled(imprime);
    cbPortaImpressora->setEnabled(imprime);
}

void TF_DevolucaoEntradaFisicaDetalheProduto::cbGancheiraClick() {
    SpinGancheira->setEnabled(cbGancheira->isChecked());
}

void TF_DevolucaoEntradaFisicaDetalheProduto::cbPaletizarClick() {
    const QString porta = recepcao_.Balanca().portaImpressora;
    // Pallet labels need the terminal's printer port. Without it the box is unchecked and the
    // handler aborts; code that calls this as one of several steps wraps it in guarded so the
    // others still run.
    if (cbPaletizar->isChecked() && porta.trimmed().isEmpty()) {
        Dialogs::messageDlg(
            tr("Atenção! É para realizar Paletização é necessário configurar a Impressora nos "
               "Parametros de Produto/Estação de Trabalho/Impressoras. Por favor, verifique!"),
            MsgDlgType::Error, MsgDlgButtons::Ok);
        cbPaletizar->setChecked(false);
        abortEvent();
    }
    const bool paletiza = cbPaletizar->isChecked();
    pnlPallet->setVisible(paletiza);
    cmbPortaEtqPallet->setVisible(paletiza);
    lblPorta->setVisible(paletiza);
    if (!paletiza) return;
    // The pallet port box offers the terminal's own port too, so closing by
    // hand and closing at capacity print on the same printer.
    {
        // Clearing and refilling the box would emit text changes, which pass a passing port to the
        // frame and save it as a choice. The signals are blocked, and the final port is handed
        // over explicitly at the end.
        const QSignalBlocker bloqueio(cmbPortaEtqPallet);
        cmbPortaEtqPallet->clear();
        cmbPortaEtqPallet->addItems(PortasImpressoraPallet(porta));
        cmbPortaEtqPallet->setCurrentIndex(cmbPortaEtqPallet->findText(porta));
    }
    F_FramePaletizar1->PrepararFrame(empresa().toDouble(), produtoPallet(), 0, 1,
                                     lote("ID_LOTE_DEVOLUCAO").toDouble(), "R");
    F_FramePaletizar1->DefinePortaImpressora(porta);
}

// A product code typed on the screen takes precedence. With the field empty, the product the
// bulletin item was read with is used.
double TF_DevolucaoEntradaFisicaDetalheProduto::produtoPallet() {
    const QString codigo = EdtProduto->text().trimmed();
    if (codigo.isEmpty()) return itemBoletim("SEQUENCIAL_PRODUTO_ORIGINAL").toDouble();
    return recepcao_.SequencialProduto(codigo);
}

// The hook count passed on is at least 1. With the box checked and 3 in the spin field it is 3;
// with the box unchecked it is 1, whatever the field shows.
double TF_DevolucaoEntradaFisicaDetalheProduto::buscaValorTaraProduto(
    const QString& codigoProduto) {
    return recepcao_
        .TaraProduto(codigoProduto,
                     cbGancheira->isChecked() ? std::max(1, SpinGancheira->value()) : 1)
        .resultado;
}

// Nothing is read while the pallet panel is hidden. With no row in the grid, the product on the
// screen stands in for the row's.
void TF_DevolucaoEntradaFisicaDetalheProduto::AtualizaPalletsDoItem() {
    if (!pnlPallet->isVisible()) return;
    const double produto = Q_ItemLoteDevolucao.Active() && !Q_ItemLoteDevolucao.IsEmpty()
                               ? Q_ItemLoteDevolucao.FieldByName("SEQUENCIAL_PRODUTO").AsFloat()
                               : produtoPallet();
    F_FramePaletizar1->AtualizaGridPallet(produto, 0, 1, lote("ID_LOTE_DEVOLUCAO").toDouble());
}

// ---------------------------------------------------------------- fields

void TF_DevolucaoEntradaFisicaDetalheProduto::Edit3Exit() {
    // An empty reason is accepted here without a warning, so the operator can pass through the
    // field.
    if (Edit3->text().trimmed().isEmpty()) {
        Label2->setText("-");
        return;
    }
    const QVariant descricao = recepcao_.DescricaoMotivo(Edit3->text().trimmed());
    if (!descricao.isNull()) {
        Label2->setText(descricao.toString());
        return;
    }
    Dialogs::messageDlg(tr("Motivo de Devolução não cadastrado no Sistema!"), MsgDlgType::Warning,
                        MsgDlgButtons::Ok);
    // An unknown code is cleared, so it cannot be recorded by mistake, and the focus returns to
    // the field.
    Edit3->clear();
    if (PodeFocar(Edit3)) Edit3->setFocus();
}

void TF_DevolucaoEntradaFisicaDetalheProduto::edtIdiomaExit() {
    if (edtIdioma->text().trimmed().isEmpty()) {
        lblDescIdioma->setText(tr("< Nenhum >"));
        return;
    }
    const QVariant descricao = recepcao_.DescricaoIdioma(edtIdioma->text().trimmed());
    if (!descricao.isNull()) {
        lblDescIdioma->setText(descricao.toString());
        return;
    }
    // Unlike the reason and the store room, an unknown language keeps its typed code; just the
    // description is emptied.
    lblDescIdioma->setText(QString());
    Dialogs::messageDlg(tr("Idioma informado não encontrado!"), MsgDlgType::Warning,
                        MsgDlgButtons::Ok);
}

void TF_DevolucaoEntradaFisicaDetalheProduto::edtAlmoxarifadoExit() {
    if (edtAlmoxarifado->text().trimmed().isEmpty()) {
        lblAlmoxarifado->clear();
        return;
    }
    const QVariant nome = recepcao_.NomeAlmoxarifado(edtAlmoxarifado->text().trimmed());
    // An unknown or inactive store room is cleared along with its name, and the abort stops
    // whatever step was following this check.
    if (nome.isNull()) {
        Dialogs::messageDlg(tr("Atenção! Almoxarifado não cadastrado ou inativo no sistema! "),
                            MsgDlgType::Error, MsgDlgButtons::Ok);
        lblAlmoxarifado->clear();
        edtAlmoxarifado->clear();
        abortEvent();
    }
    lblAlmoxarifado->setText(nome.toString());
}

// Boxes already received fix the store room: the current row's code is shown and the field is
// locked. When no row remains, or the row has none, the operator may choose again.
void TF_DevolucaoEntradaFisicaDetalheProduto::habilitaAlmoxarifado() {
    if (Q_ItemLoteDevolucao.Active() && !Q_ItemLoteDevolucao.IsEmpty() &&
        !Q_ItemLoteDevolucao.FieldByName("CODIGO_ALMOXARIFADO").IsNull()) {
        const QString codigo = Q_ItemLoteDevolucao.FieldByName("CODIGO_ALMOXARIFADO").AsString();
        // Its name is read again only when the store room changes.
        if (codigo != edtAlmoxarifado->text() || lblAlmoxarifado->text().isEmpty()) {
            edtAlmoxarifado->setText(codigo);
            edtAlmoxarifadoExit();
        }
        CorCampo(edtAlmoxarifado, false);
        btnAlmoxarifado->setEnabled(false);
    } else {
        CorCampo(edtAlmoxarifado, true);
        btnAlmoxarifado->setEnabled(true);
    }
}

void TF_DevolucaoEntradaFisicaDetalheProduto::AbreDestinoLote(bool sempre) {
    if (!Q_ItemLoteDevolucao.Active()) return;
    // With no item received yet, the id comes from the lot itself.
    const QVariant idLote = Q_ItemLoteDevolucao.IsEmpty()
                                ? lote("ID_LOTE_DEVOLUCAO")
                                : Q_ItemLoteDevolucao.FieldByName("ID_LOTE_DEVOLUCAO").Value();
    // The totals are the lot's, not the row's: moving between rows keeps them.
    if (!sempre && Q_LoteDevolucaoDestino.Active() &&
        Q_LoteDevolucaoDestino.ParamByName("id_lote_devolucao").Value() == idLote &&
        Q_LoteDevolucaoDestino.ParamByName("forma_entrada").Value() == QVariant(ModoAtual()))
        return;
    // Lot and mode are both parameters, so a change of either needs a new reading. A caller that
    // has just changed the items passes true, because the parameters would look the same although
    // the weights differ.
    Q_LoteDevolucaoDestino.Close();
    Q_LoteDevolucaoDestino.ParamByName("id_lote_devolucao").setValue(idLote);
    Q_LoteDevolucaoDestino.ParamByName("forma_entrada").setValue(ModoAtual());
    Q_LoteDevolucaoDestino.Open();
}

void TF_DevolucaoEntradaFisicaDetalheProduto::edtProdutoExit() {
    const QString codigo = EdtProduto->text().trimmed();
    if (codigo.isEmpty() || !contexto_.ItemBoletim || contexto_.ItemBoletim->IsEmpty()) return;
    TField& campo = contexto_.ItemBoletim->FieldByName("CODIGO_PRODUTO");
    if (codigo == campo.OldValue().toString()) return;
    TRecepcaoItem::TProdutoOsso produto;
    try {
        produto = recepcao_.ProdutoOsso(codigo);
    } catch (const TFalhaLeitura& f) {
        falhaLeitura(f);
    }
    TQuery& item = *contexto_.ItemBoletim;
    // The item goes into edit in memory; its query caches updates, so nothing is written to the
    // database here.
    if (item.State() == DataSetState::Browse) item.Edit();
    item.FieldByName("DESC_PRODUTO").setValue(produto.descricao);
    item.FieldByName("CODIGO_PRODUTO").setValue(codigo.toLongLong());
    item.FieldByName("SEQUENCIAL_PRODUTO").setValue(produto.sequencial);
    // RFID use follows the product, so it is decided again when another product is typed.
    produto_utiliza_rfid = produto.movimentacao == "R";
    // For an item received by composition, the typed product must be one of its parts. The failure
    // names the field, so the refusal can point to it.
    if (itemBoletim("ROMANEIO_COMPOSICAO").toInt() == 1 &&
        !recepcao_.ParteDaComposicao(produto.sequencial))
        falhaLeitura(TFalhaLeitura(tr("O Produto escolhido não é um Produto de Composição!"), false,
                                   TFalhaLeitura::Tipo::Advertencia)
                         .noCampo("EdtProduto", true));
}

void TF_DevolucaoEntradaFisicaDetalheProduto::NumEdit1Exit() {
    Label23->setText(formataPeso(NumEdit1->Value()));
}

// ---------------------------------------------------------------- keys

bool TF_DevolucaoEntradaFisicaDetalheProduto::FormKeyPress(QKeyEvent* e) {
    // While the pallet panel shows, F5 is left to the pallet buttons further down. Otherwise it
    // confirms the weight, and it is consumed even when nothing can be confirmed.
    if (e->key() == Qt::Key_F5 && !pnlPallet->isVisible()) {
        if (B_Pesagem->isEnabled() && Panel1->isVisible()) B_Pesagem->click();
        return true;
    }
    // Where typing barcodes is not permitted, copying from the reader's field empties the
    // clipboard, so the code cannot be pasted back as if it had been read.
    if (e->modifiers() == Qt::ControlModifier && !campoLeitor_->Permitido() &&
        edtCodBar->hasFocus() && e->key() == Qt::Key_C) {
        QApplication::clipboard()->clear();
        return true;
    }
    if (pnlPallet->isVisible() && e->modifiers() == Qt::NoModifier) {
        // The pallet frame's buttons, while the pallet panel shows.
        if (QAbstractButton* b = botaoPallet(e->key())) {
            // A disabled button still consumes its key, so the key does not set off something else
            // in the base.
            if (b->isEnabled()) b->click();
            return true;
        }
    }
    return TF_DetailGrid5::FormKeyPress(e);
}

// ---------------------------------------------------------------- closing

bool TF_DevolucaoEntradaFisicaDetalheProduto::FormClose() {
    // The base may refuse to close, for instance on an answer from the operator. The devices stay
    // open in that case, since the screen goes on being used.
    if (!TF_DetailGrid5::FormClose()) return false;
    fechaDispositivos();
    return true;
}

void TF_DevolucaoEntradaFisicaDetalheProduto::fechaDispositivos() {
    if (balanca_) balanca_->FechaDispositivos();
    if (ComPortLeitor) FechaPortaDispositivo(ComPortLeitor);
    // The antenna is switched off through this socket, so that comes before the connection is
    // dropped.
    if (ssClient && terminal_utiliza_rfid) AtivaSocketRFID(ssClient, false);
    if (ssClient) ssClient->abort();
}

// ---------------------------------------------------------------- choices

namespace {
// One file for the dock's choices, a group per terminal: terminals that share
// a login keep their own printer ports and modes.
std::unique_ptr<QSettings> escolhasTerminal(const QString& terminal) {
    auto s = std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                         QStringLiteral("doca"), QStringLiteral("recepcao"));
    // The group stays open on the returned object, so callers use plain key names. A terminal
    // without a name uses "_", as a group needs one.
    s->beginGroup(terminal.isEmpty() ? QStringLiteral("_") : terminal);
    return s;
}
}  // namespace

// Skipped while the screen is being set up and while it is hidden, so that defaults do not replace
// the operator's stored choices. The values reach the file when the settings object is destroyed
// at the end.
void TF_DevolucaoEntradaFisicaDetalheProduto::salvaEscolhas() {
    if (restaurando_ || !isVisible()) return;
    const auto ajustes = escolhasTerminal(nomeTerminal);
    QSettings& s = *ajustes;
    s.setValue("modo", ModoAtual());
    s.setValue("imprimir", cbImprimeEtq->isChecked());
    s.setValue("paletizar", cbPaletizar->isChecked());
    s.setValue("portaImpressora", cbPortaImpressora->currentText());
    s.setValue("portaPallet", cmbPortaEtqPallet->currentText());
    s.setValue("idioma", edtIdioma->text().trimmed());
}

// The order matters: the mode decides whether printing can be chosen, and printing decides whether
// the language field is open. restaurando_ is still set here, so the partial states are not saved.
void TF_DevolucaoEntradaFisicaDetalheProduto::restauraEscolhas() {
    const auto ajustes = escolhasTerminal(nomeTerminal);
    QSettings& s = *ajustes;
    // On a terminal's first use there is nothing stored and the defaults stay.
    if (s.childKeys().isEmpty()) return;
    auto porta = [&](QComboBox* c, const char* chave) {
        // A stored port that is no longer in the list is passed over and the current one remains.
        const int i = c->findText(s.value(chave).toString());
        if (i >= 0) c->setCurrentIndex(i);
    };
    porta(cbPortaImpressora, "portaImpressora");
    porta(cmbPortaEtqPallet, "portaPallet");
    // A product without a barcode is weighed whatever was chosen last.
    const QString modo = s.value("modo").toString();
    // The text from the file is used only if it is one of the three modes. An unchanged mode is
    // not laid out again, and a scale that fails to open does not stop the choices below.
    if ((modo == "L" || modo == "B" || modo == "M") && modo != ModoAtual() &&
        itemBoletim("PRODUTO_SEM_COD_BARRA").toInt() != 1)
        guarded([&] { SelecionaModo(modo); });
    if (cbImprimeEtq->isEnabled() && s.contains("imprimir")) {
        cbImprimeEtq->setChecked(s.value("imprimir").toBool());
        // setChecked does not emit a click, so the click handler is called by hand to enable the
        // language and port fields.
        guarded([this] { cbImprimeEtqClick(); });
    }
    // The language field opens only with "Imprimir Etiqueta": after it.
    const QString idioma = s.value("idioma").toString();
    if (!idioma.isEmpty() && edtIdioma->isEnabled()) {
        edtIdioma->setText(idioma);
        guarded([this] { edtIdiomaExit(); });
    }
    // The handler called below may uncheck the box again if the terminal has no printer for
    // pallets.
    if (s.value("paletizar").toBool() && !cbPaletizar->isChecked() && cbPaletizar->isEnabled()) {
        cbPaletizar->setChecked(true);
        guarded([this] { cbPaletizarClick(); });
    }
}

// ---------------------------------------------------------------- banner and progress

void TF_DevolucaoEntradaFisicaDetalheProduto::mostraAguardando() {
    const QString modo = ModoAtual();
    painel_->aguardando(modo == "B"   ? tr("Coloque a caixa na balança")
                        : modo == "M" ? tr("Informe a caixa")
                                      : tr("Leia a etiqueta da caixa"));
}

// Gives the number format of the chosen language; without the data module, language number 1 is
// used.
QLocale TF_DevolucaoEntradaFisicaDetalheProduto::localeIdioma() const {
    return TsiLangDispatcher::LanguageLocale(
        DataModule_Library ? DataModule_Library->siLangDispatcher_Main.ActiveLanguage() : 1);
}

// Compares what was received with what the bulletin item expects. With 11 boxes and 190.5 kg
// against 10 boxes and 200 kg, the line shows both pairs and adds "acima do esperado", because one
// excess is enough.
void TF_DevolucaoEntradaFisicaDetalheProduto::atualizaProgresso() {
    if (!painel_) return;
    const double esperadoKg = itemBoletim("PESO").toDouble();
    const double esperadas = itemBoletim("QUANTIDADE").toDouble();
    const double kg = NumEdit2->Value(), caixas = NumEdit3->Value();
    const QLocale l = localeIdioma();
    QString texto = tr("%1 de %2 caixas  ·  %3 de %4 kg")
                        .arg(l.toString(caixas, 'f', 0), l.toString(esperadas, 'f', 0),
                             l.toString(kg, 'f', 3), l.toString(esperadoKg, 'f', 3));
    // An expected value of 0 sets no limit, so an item without a weight or a quantity is not
    // marked as exceeded on that side.
    const bool acima = (esperadas > 0 && caixas > esperadas) || (esperadoKg > 0 && kg > esperadoKg);
    if (acima) texto += QStringLiteral("  ·  ") + tr("acima do esperado");
    lblProgresso->setText(texto);
    if (lblProgresso->property("acima").toBool() != acima || lblProgresso->styleSheet().isEmpty())
        lblProgresso->setStyleSheet(
            QStringLiteral("font-size: 13pt; font-weight: bold; color: %1")
                .arg(acima ? TPainelLeitura::kVermelho.name() : QStringLiteral("palette(text)")));
    lblProgresso->setProperty("acima", acima);
}

// ---------------------------------------------------------------- sound

QString TF_DevolucaoEntradaFisicaDetalheProduto::ArquivoSomOk() {
    return ArquivoSom(QStringLiteral("Ok.wav"), QStringLiteral("Sons/Ok"));
}

// ---------------------------------------------------------------- scale

void TF_DevolucaoEntradaFisicaDetalheProduto::criaDispositivos() {
    // The scale's capture works through these callbacks and does not touch the controls itself.
    // They are called later, so each reads the screen's state at that moment.
    TTelaPesagem t;
    t.modoBalanca = [this] { return ModoAtual() == "B"; };
    t.visivel = [this] { return isVisible(); };
    t.automatico = [this] { return cbPesoAutomatico->isChecked(); };
    t.registrando = [this] { return v_registrando_peso; };
    t.tara = [this] { return NumEdit1->Value(); };
    t.mostraPeso = [this](double bruto, double liquido) {
        Label22->setText(formataPeso(bruto));
        Label24->setText(formataPeso(liquido));
    };
    // The net weight goes into the same field that is typed in manual mode, so recording finds it
    // in one place.
    t.ofereceLiquido = [this](double liquido) { NumEdit4->SetValue(liquido); };
    t.habilitaConfirmacao = [this](bool sim) {
        B_Pesagem->setEnabled(sim);
        // Back to F5 after a weighing, unless the operator went elsewhere meanwhile.
        if (sim && std::exchange(focoNaConfirmacao_, false) &&
            QApplication::focusWidget() == cxGrid1->view() && PodeFocar(B_Pesagem))
            B_Pesagem->setFocus();
    };
    t.confirmacaoHabilitada = [this] { return B_Pesagem->isEnabled(); };
    t.confirma = [this](bool pedido) {
        // A confirmation the scale was asked for arrives with the scale as its sender; any other
        // looks like a press of the button.
        B_PesagemClick(pedido ? static_cast<QObject*>(balanca_) : B_Pesagem);
    };
    t.desconectada = [this] {
        mostraEstadoPeso(EstadoPeso::SemBalanca, 0, 0);
        // Once the scale is gone its last weight is cleared, so it cannot be taken for the next
        // box.
        NumEdit4->SetValue(0);
    };
    t.estadoPeso = [this](EstadoPeso e, double bruto, double liquido) {
        mostraEstadoPeso(e, bruto, liquido);
    };
    balanca_ = new TCapturaBalanca(parametroPeriferico, std::move(t), this);
    // The port and the socket belong to this screen and are destroyed with it. They are created
    // closed here; FormShow sets them up with the terminal's parameters.
    ComPortLeitor = new QSerialPort(this);
    ComPortLeitor->setObjectName("ComPortLeitor");
    ssClient = new QTcpSocket(this);
    ssClient->setObjectName("ssClient");
}

// Each state of the scale in its own colour and words, in a layout that does
// not move: a weight that may be recorded is the only green one.
void TF_DevolucaoEntradaFisicaDetalheProduto::mostraEstadoPeso(EstadoPeso e, double bruto,
                                                              double liquido) {
    // State and weights are kept so that RetranslateUi can show them again in another language.
    estadoPeso_ = e;
    pesoMostrado_ = {bruto, liquido};
    QString cor, texto;
    // Marks the states in which there is no usable number: overload, an old reading and no scale.
    // They show a dash. Zero and negative keep their figures, so a gross of 1.2 kg with a tare of
    // 1.5 kg shows -0.300 in red.
    bool semPeso = false;
    switch (e) {
        case EstadoPeso::Estavel:
            cor = QStringLiteral("#00ff00");
            texto = tr("Peso estável");
            break;
        case EstadoPeso::EmMovimento:
            cor = QStringLiteral("#ffb000");
            texto = tr("Peso em movimento");
            break;
        case EstadoPeso::Negativo:
            cor = QStringLiteral("#ff5050");
            texto = tr("Peso líquido negativo");
            break;
        case EstadoPeso::Zero:
            cor = QStringLiteral("#ff5050");
            texto = tr("Balança sem peso");
            break;
        case EstadoPeso::Sobrecarga:
            cor = QStringLiteral("#ff5050");
            texto = tr("Balança em sobrecarga");
            semPeso = true;
            break;
        case EstadoPeso::Velho:
            cor = QStringLiteral("#9a9a9a");
            texto = tr("Sem leitura recente da balança");
            semPeso = true;
            break;
        case EstadoPeso::SemBalanca:
            cor = QStringLiteral("#9a9a9a");
            texto = tr("Balança não conectada");
            semPeso = true;
            break;
    }
    const QString traco = QStringLiteral("—");
    Label22->setText(semPeso ? traco : formataPeso(bruto));
    Label24->setText(semPeso ? traco : formataPeso(liquido));
    // Style sheets re-polish their widgets: only when the colour changes.
    if (cor != lblEstadoPeso->property("cor").toString()) {
        for (QLabel* l : {Label22, Label24})
            l->setStyleSheet(QStringLiteral("color: %1; font-size: %2pt; font-weight: bold")
                                 .arg(cor, l == Label24 ? QStringLiteral("28") : QStringLiteral("14")));
        // The tare is typed, not weighed: white, grey with the weight when there is none.
        Label23->setStyleSheet(QStringLiteral("color: %1; font-size: 14pt; font-weight: bold")
                                   .arg(semPeso ? cor : QStringLiteral("#ffffff")));
        lblEstadoPeso->setStyleSheet(
            QStringLiteral("color: %1; font-size: 12pt; font-weight: bold").arg(cor));
        lblEstadoPeso->setProperty("cor", cor);
    }
    lblEstadoPeso->setText(texto);
    // A request-driven scale is asked by F5 itself; any other confirms only a stable net.
    if (parametroPeriferico.protocoloBalancaPrix != 1 && e != EstadoPeso::Estavel)
        B_Pesagem->setEnabled(false);
}

void TF_DevolucaoEntradaFisicaDetalheProduto::IniciarPesagem() {
    balanca_->IniciarPesagem();
}

void TF_DevolucaoEntradaFisicaDetalheProduto::SpeedButton2Click() {
    // The list is loaded on first use. An open scale port is closed before that, as the list
    // covers the terminal's ports.
    if (!balanca_->ListaCarregada()) {
        if (PortaBalanca() && PortaBalanca()->isOpen()) FechaPortaDispositivo(PortaBalanca());
        balanca_->CarregaListaBalancas(empresa().toInt(), nomeTerminal, recepcao_.PortasBalanca());
    }
    auto tela = std::make_unique<TF_SelecionarBalanca>(this);
    tela->setarParametros(empresa().toInt(), nomeTerminal,
                          parametroPeriferico.id_parametro_balanca_item.toLongLong());
    tela->exec();
    // Leaving without a choice keeps the current scale and its parameters, although a port closed
    // above is not opened here.
    if (!tela->bbalancaSelecionada) return;
    // The whole set of parameters is replaced, including the protocol that decides how the weight
    // is confirmed.
    parametroPeriferico = tela->pparametroPeriferico;
    if (parametroPeriferico.balancaComunicacao == "S") {
        if (auto* porta =
                qobject_cast<QSerialPort*>(RetornaBalancaLista(tela->iindiceBalancaSeleciona))) {
            // The chosen port becomes the scale's and is closed if open, so the set-up below
            // starts from a closed port.
            balanca_->LigaBalancaSerial(porta);
            if (porta->isOpen()) FechaPortaDispositivo(porta);
        }
    }
    balanca_->ConfiguraBalancaGenerica();
    balanca_->SetarConfiguracaoBalanca();
    // Weighing starts again with the new scale in scale mode; in the other modes it waits for the
    // mode change.
    if (ModoAtual() == "B") IniciarPesagem();
}

// ---------------------------------------------------------------- searches

void TF_DevolucaoEntradaFisicaDetalheProduto::pesquisa(QLineEdit* edit, const QString& sql,
                                                       int resultado, int campo, int operador,
                                                       const std::function<void()>& exit) {
    // Writes the chosen value into the edit. setText does not emit editingFinished, so the field's
    // check is called by hand. A cancelled search leaves both the text and its description as they
    // were.
    if (!F_PesquisaGlobal5) return;
    const QVariant valor =
        F_PesquisaGlobal5->Open(sql.trimmed(), resultado, campo, operador, pgWordSearch);
    if (valor.isNull()) return;
    edit->setText(valor.toString());
    exit();
}

void TF_DevolucaoEntradaFisicaDetalheProduto::SpeedButton1Click() {
    pesquisa(Edit3, TRecepcaoItem::kSqlPesquisaMotivo, 1, 2, 3, [this] { Edit3Exit(); });
}

void TF_DevolucaoEntradaFisicaDetalheProduto::SpeedProdutoClick() {
    pesquisa(EdtProduto, recepcao_.SqlPesquisaProduto(), 1, 2, 3, [this] { edtProdutoExit(); });
}

void TF_DevolucaoEntradaFisicaDetalheProduto::btnAlmoxarifadoClick() {
    if (!btnAlmoxarifado->isEnabled()) return;
    pesquisa(edtAlmoxarifado, recepcao_.SqlPesquisaAlmoxarifado(), 3, 1, 1,
             [this] { edtAlmoxarifadoExit(); });
}

void TF_DevolucaoEntradaFisicaDetalheProduto::b_PsqidiomaClick() {
    if (!b_Psqidioma->isEnabled() || !b_Psqidioma->isVisible()) return;
    pesquisa(edtIdioma, TRecepcaoItem::kSqlPesquisaIdioma, 2, 1, 1, [this] { edtIdiomaExit(); });
}

void TF_DevolucaoEntradaFisicaDetalheProduto::ajustaColunaDescricao() {
    QTableView* v = cxGrid1->view();
    const int coluna = cxGrid1->model()->columnOf(QStringLiteral("DESC_PRODUTO"));
    if (coluna < 0) return;
    int outras = 0;
    for (int c = 0; c < cxGrid1->model()->columnCount(); ++c)
        if (c != coluna && !v->isColumnHidden(c)) outras += v->columnWidth(c);
    // The description takes what the other visible columns leave, between 150 and 360. A viewport
    // of 900 with 600 in use gives 300; with 800 in use the 100 left over becomes 150 and the grid
    // scrolls.
    const int largura = std::clamp(v->viewport()->width() - outras, 150, 360);
    // Set only on a real difference, which avoids needless layout work on repeated resize events.
    if (v->columnWidth(coluna) != largura) v->setColumnWidth(coluna, largura);
}

bool TF_DevolucaoEntradaFisicaDetalheProduto::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::Resize && cxGrid1 && watched == cxGrid1->view()->viewport())
        ajustaColunaDescricao();
    // Entering the reason edit arms a weighing.
    if (watched == cmbPortaEtqPallet && e->type() == QEvent::FocusOut)
        F_FramePaletizar1->DefinePortaImpressora(cmbPortaEtqPallet->currentText());
    // Guarded, because an exception must not pass from an event filter into Qt.
    if (watched == Edit3 && e->type() == QEvent::FocusIn && ModoAtual() == "B")
        guarded([this] { IniciarPesagem(); });
    // The events are observed and not consumed here, so focus and resizing go on as usual unless
    // the base decides otherwise.
    return TF_DetailGrid5::eventFilter(watched, e);
}
