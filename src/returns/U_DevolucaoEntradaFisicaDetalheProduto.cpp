#include "returns/U_DevolucaoEntradaFisicaDetalheProduto.h"

#include <dlfcn.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMutex>
#include <QRegularExpressionValidator>
#include <QSettings>
#include <QSoundEffect>
#include <QUrl>

#include "core/Dialogs.h"
#include "core/Error.h"
#include "core/EventGuard.h"
#include "devices/U_RFID.h"
#include "framework/C_PesquisaGlobal5.h"
#include "labels/U_EtiquetaSaida.h"
#include "labels/U_ImpressaoEtiquetas.h"
#include "returns/U_SelecionarBalanca.h"

using namespace doca;

namespace {

const QStringList kPortasImpressora = {"PRN",  "TSPRN", "LPT1", "LPT2",
                                       "LPT3", "COM1",  "COM2", "COM3"};

QString formataPeso(double v) {
    return FormatFloat("###0.000", v);
}

}  // namespace

// What the screen's labels send goes out through the process's output as
// always; the last label text is kept for "Visualizar". The worker calls
// this from its own thread.
class TF_DevolucaoEntradaFisicaDetalheProduto::SaidaRegistrada : public ILabelOutput {
public:
    void EnviaImpressora(const QString& texto, const QString& porta) override {
        {
            QMutexLocker l(&mutex_);
            if (!texto.trimmed().isEmpty()) ultima_ = texto.toUtf8();
        }
        DefaultOutput()->EnviaImpressora(texto, porta);
    }
    bool EnviaArquivoPorta(TMensagensImpressao& m, const QString& arquivo,
                           const QString& porta) override {
        guarda(arquivo);
        return DefaultOutput()->EnviaArquivoPorta(m, arquivo, porta);
    }
    int EnviaArquivoSpool(TMensagensImpressao& m, const QString& arquivo,
                          const QString& impressora) override {
        guarda(arquivo);
        return DefaultOutput()->EnviaArquivoSpool(m, arquivo, impressora);
    }
    QByteArray ultima() const {
        QMutexLocker l(&mutex_);
        return ultima_;
    }

private:
    void guarda(const QString& arquivo) {
        QFile f(arquivo);
        if (!f.open(QIODevice::ReadOnly)) return;
        QMutexLocker l(&mutex_);
        ultima_ = f.readAll();
    }
    mutable QMutex mutex_;
    QByteArray ultima_;
};

void TF_DevolucaoEntradaFisicaDetalheProduto::cor(QWidget* w, bool habilitado) {
    w->setEnabled(habilitado);
    QPalette p = w->palette();
    p.setColor(QPalette::Base,
               QApplication::palette().color(habilitado ? QPalette::Base : QPalette::Window));
    w->setPalette(p);
}

bool TF_DevolucaoEntradaFisicaDetalheProduto::podeFocar(QWidget* w) {
    return w && w->isVisible() && w->isEnabled() && w->window()->isVisible();
}

QByteArray TF_DevolucaoEntradaFisicaDetalheProduto::UltimaEtiquetaImpressa() const {
    auto* s = dynamic_cast<SaidaRegistrada*>(saidaEtiqueta.get());
    return s ? s->ultima() : QByteArray();
}

TF_DevolucaoEntradaFisicaDetalheProduto::TF_DevolucaoEntradaFisicaDetalheProduto(
    const TContextoDevolucao& contexto, QWidget* parent)
    : TF_DetailGrid5(parent), contexto_(contexto) {
    setObjectName(QStringLiteral("F_DevolucaoEntradaFisicaDetalheProduto"));
    setWindowFlag(Qt::Dialog);
    setupUi(ClientArea);
    resize(918, 667);
    // The tool bar shows its buttons through their actions.
    for (QAction* a : ToolBar1->actions())
        if (ToolBar1->widgetForAction(a) == B_Novo || ToolBar1->widgetForAction(a) == B_Grava)
            a->setVisible(false);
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
    connect(ConfirmaPeso2, &QAction::triggered, this, guard([this] {
                if (B_Pesagem->isEnabled() && Panel1->isVisible()) B_Pesagem->click();
            }));
    connect(PopupMenu1, &QMenu::aboutToShow, this,
            [this] { ConfirmaPeso2->setVisible(Panel1->isVisible()); });
    for (QToolButton* b : {SpeedProduto, SpeedButton1, btnAlmoxarifado, b_Psqidioma})
        b->setIcon(Glyph(QStyle::SP_FileDialogContentsView));
    b_exclui->setIcon(Glyph(QStyle::SP_TrashIcon));

    modos.addButton(rbEtiqueta, 0);
    modos.addButton(rbBalanca, 1);
    modos.addButton(rbManual, 2);
    connect(&modos, &QButtonGroup::idToggled, this, guard([this](int, bool marcado) {
        if (marcado) cxRadioGroup1PropertiesChange();
    }));
    connect(&modos, &QButtonGroup::idClicked, this, guard([this](int) { cxRadioGroup1Click(); }));

    cbPortaImpressora->addItems(kPortasImpressora);
    cmbPortaEtqPallet->addItems(kPortasImpressora);
    auto portaPallet = [this] {
        F_FramePaletizar1->porta_impressora = cmbPortaEtqPallet->currentText();
    };
    connect(cmbPortaEtqPallet, &QComboBox::currentTextChanged, this, portaPallet);
    cmbPortaEtqPallet->installEventFilter(this);
    // After the frame's own step: the grid shows the pallets of the focused item.
    for (QPushButton* b :
         {F_FramePaletizar1->btnEncerrarPallet, F_FramePaletizar1->btnEtiquetaPallet})
        connect(b, &QPushButton::clicked, this, guard([this] { AtualizaPalletsDoItem(); }));
    for (TNumEdit* n : {NumEdit1, NumEdit2, NumEdit4}) n->SetDecimals(3);
    for (TNumEdit* n : {NumEdit3, NumEdit5}) n->SetDecimals(0);
    edtIdioma->setValidator(
        new QRegularExpressionValidator(QRegularExpression("[0-9]*"), edtIdioma));

    connect(cbImprimeEtq, &QCheckBox::clicked, this, guard([this] { cbImprimeEtqClick(); }));
    connect(cbGancheira, &QCheckBox::clicked, this, guard([this] { cbGancheiraClick(); }));
    connect(cbPaletizar, &QCheckBox::clicked, this, guard([this] { cbPaletizarClick(); }));
    connect(Edit3, &QLineEdit::editingFinished, this, guard([this] { Edit3Exit(); }));
    connect(edtIdioma, &QLineEdit::editingFinished, this, guard([this] { edtIdiomaExit(); }));
    connect(edtAlmoxarifado, &QLineEdit::editingFinished, this,
            guard([this] { edtAlmoxarifadoExit(); }));
    connect(EdtProduto, &QLineEdit::editingFinished, this, guard([this] { edtProdutoExit(); }));
    connect(NumEdit1, &TNumEdit::OnExit, this, guard([this] { NumEdit1Exit(); }));
    connect(B_Pesagem, &QPushButton::clicked, this, guard([this] { B_PesagemClick(B_Pesagem); }));
    connect(SpeedButton2, &QToolButton::clicked, this, guard([this] { SpeedButton2Click(); }));
    connect(SpeedButton3, &QToolButton::clicked, this, guard([this] { SpeedButton3Click(); }));
    connect(Edit1, &QLineEdit::editingFinished, this, guard([this] { Edit1Exit(); }));
    connect(Edit2, &QLineEdit::editingFinished, this, guard([this] { Edit2Exit(); }));
    connect(cxDateEdit1, &QLineEdit::editingFinished, this, guard([this] { Edit2Exit(); }));
    for (QLineEdit* e : {static_cast<QLineEdit*>(NumEdit5), static_cast<QLineEdit*>(edtDataAbate),
                         static_cast<QLineEdit*>(edtDataValidade)})
        connect(e, &QLineEdit::editingFinished, this, guard([this] { NumEdit5Exit(); }));
    connect(btnCarregarGRF, &QToolButton::clicked, this, guard([this] { btnCarregarGRFClick(); }));
    connect(btnVisualizar, &QToolButton::clicked, this, guard([this] { btnVisualizarClick(); }));
    connect(b_exclui, &QToolButton::clicked, this, guard([this] { B_ExcluiClick(); }));
    connect(SpeedButton1, &QToolButton::clicked, this, guard([this] { SpeedButton1Click(); }));
    connect(SpeedProduto, &QToolButton::clicked, this, guard([this] { SpeedProdutoClick(); }));
    connect(btnAlmoxarifado, &QToolButton::clicked, this,
            guard([this] { btnAlmoxarifadoClick(); }));
    connect(b_Psqidioma, &QToolButton::clicked, this, guard([this] { b_PsqidiomaClick(); }));
    installLookupKey(Edit3, SpeedButton1);
    installLookupKey(EdtProduto, SpeedButton1);
    installLookupKey(edtAlmoxarifado, btnAlmoxarifado);
    installLookupKey(edtIdioma, b_Psqidioma);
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
    connect(cxGrid1->model(), &TDataSetModel::currentRowChanged, this, guard([this](int) {
                AbreDestinoLote(false);
                AtualizaPalletsDoItem();
            }));
    // The grid's own menu: removal and dynamic filters.
    {
        auto* menu = new QMenu(cxGrid1);
        auto* exclui = menu->addAction(tr("&Exclui"));
        exclui->setObjectName("Exclui2");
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
                    menu->popup(cxGrid1->view()->viewport()->mapToGlobal(pos));
                });
        connect(cxGrid1->view(), &QAbstractItemView::doubleClicked, this,
                guard([this](const QModelIndex& i) { escolheDestinoItem(i); }));
    }

    criaDispositivos();
    criaDispositivosLeitura();
    destinosLote_.setSingleShot(true);
    destinosLote_.setInterval(150);
    connect(&destinosLote_, &QTimer::timeout, this, guard([this] { AbreDestinoLote(true); }));
    saidaEtiqueta = std::make_shared<SaidaRegistrada>();
    SomOk = ArquivoSomOk();
    v_registrando_peso = false;
    RetranslateUi();
}

TF_DevolucaoEntradaFisicaDetalheProduto::~TF_DevolucaoEntradaFisicaDetalheProduto() {
    fechaDispositivos();
}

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
    setWindowTitle(nomeTerminal.isEmpty()
                       ? ClientArea->windowTitle()
                       : ClientArea->windowTitle() + tr(" - Estação de Trabalho: ") + nomeTerminal);
    SpeedButton2->setText(tr("Balança"));
    SpeedButton3->setText(tr("Scanner"));
    btnCarregarGRF->setText(tr("&Carregar GRF"));
    btnCarregarGRF->setToolTip(tr("Carregar GRF"));
    btnVisualizar->setText(tr("Visualizar"));
    btnVisualizar->setToolTip(tr("Visualizar a última etiqueta impressa"));
    ConfirmaPeso2->setText(tr("Confirma Peso"));
    TGridColumn peso(tr("Peso"), "PESO", 56, ",0.000");
    peso.Footer = FooterKind::Sum;
    peso.FooterFormat = "0.000";
    TGridColumn qtde(tr("Qtde"), "QUANTIDADE", 51);
    qtde.Footer = FooterKind::Sum;
    TGridColumn destino(tr("Destino"), "DESC_DESTINO", 200);
    destino.ReadOnly = false;
    cxGrid1->model()->setColumns({
        TGridColumn(tr("Código"), "ID_ITEM_LOTE_DEVOLUCAO", 65),
        TGridColumn(tr("Produto"), "CODIGO_PRODUTO", 67),
        TGridColumn(tr("Descrição"), "DESC_PRODUTO", 165),
        peso,
        qtde,
        TGridColumn(tr("No. Caixa"), "NUMERO_CAIXA", 81),
        TGridColumn(tr("SIF"), "CODIGO_SIF", 44),
        TGridColumn(tr("Produção"), "DESCRICAO_DATA_PRODUCAO", 79, "dd/mm/yyyy"),
        TGridColumn(tr("Forma Entrada"), "DESC_FORMA_ENTRADA", 110),
        destino,
    });
    const QString modo = ModoAtual();
    GroupBox2->setTitle(modo == "B" ? tr("Pesagens") : modo == "M" ? tr("Itens") : tr("Etiquetas"));
}

// ---------------------------------------------------------------- datasets

// The lot's items as the grid shows them, newest first. With novos, only
// the items above :ULTIMO and those in :PROPRIOS (keys joined by commas),
// reached through the item key so the cost does not grow with the lot, and
// without the window totals: they would count the new rows only.
QString TF_DevolucaoEntradaFisicaDetalheProduto::SqlItens(bool novos) {
    const QString totais = novos ? QStringLiteral(R"SQL(
       NULL::numeric AS TOTAL_PESO,
       NULL::numeric AS TOTAL_QUANTIDADE,)SQL")
                                 : QStringLiteral(R"SQL(
       SUM(I.PESO) OVER () AS TOTAL_PESO,
       SUM(I.QUANTIDADE) OVER () AS TOTAL_QUANTIDADE,)SQL");
    const QString chaves = novos ? QStringLiteral(R"SQL(
   AND I.ID_ITEM_LOTE_DEVOLUCAO IN (
       SELECT N.ID_ITEM_LOTE_DEVOLUCAO
         FROM tavro_ven.item_lote_devolucao N
        WHERE N.ID_ITEM_LOTE_DEVOLUCAO > :ULTIMO
       UNION
       SELECT unnest(string_to_array(:PROPRIOS, ',')::bigint[])))SQL")
                                 : QString();
    return QStringLiteral(
               R"SQL(SELECT /*PRG# 8353*/ I.ID_ITEM_LOTE_DEVOLUCAO, I.ID_LOTE_DEVOLUCAO, I.ID_BOLETIM_OCORRENCIA_DEV_ITEM,
       I.SEQUENCIAL_PRODUTO, I.PESO, I.NUMERO_CAIXA, I.CODIGO_SIF, I.DATA_PRODUCAO,
       I.CODIGO_MOTIVO_DEVOLUCAO_VENDA, I.FORMA_ENTRADA, I.QUANTIDADE, I.TARA_TOTAL,
       I.TARA_EMBALAGEM, I.TARA_CAIXA, I.ID_DESTINO_DEVOLUCAO, I.CODIGO_ALMOXARIFADO,
       I.ID_IDIOMA, I.DATA_ABATE, I.DATA_VALIDADE, I.ID_PALLET,
       CASE WHEN I.FORMA_ENTRADA = 'B' THEN I.DATA_ABATE ELSE I.DATA_PRODUCAO END
         AS DESCRICAO_DATA_PRODUCAO,
       CASE I.FORMA_ENTRADA WHEN 'M' THEN 'Manual' WHEN 'L' THEN 'Etiqueta'
                            WHEN 'B' THEN 'Balança' END AS DESC_FORMA_ENTRADA,
       P.CODIGO_PRODUTO, P.DESCRICAO AS DESC_PRODUTO,
       M.DESCRICAO AS DESC_MOTIVO_DEVOLUCAO_VENDA,%1
       D.CODIGO_DESTINO, D.DESCRICAO AS DESC_DESTINO,
       A.NOME AS DESCRICAO_ALMOXARIFADO
  FROM tavro_ven.item_lote_devolucao I
  JOIN tavro_ven.produto P ON P.sequencial_produto = I.sequencial_produto
  LEFT JOIN tavro_ven.motivo_devolucao_venda M
    ON M.codigo_motivo_devolucao_venda = I.codigo_motivo_devolucao_venda
  LEFT JOIN tavro_ven.destino_recepcao_produto D
    ON I.id_destino_devolucao = D.id_destino_recepcao_produto
  LEFT JOIN tavro_mat.almoxarifado A ON A.codigo_almoxarifado = I.codigo_almoxarifado
 WHERE I.ID_LOTE_DEVOLUCAO = :ID_LOTE_DEVOLUCAO%2
   AND (COALESCE(I.ID_BOLETIM_OCORRENCIA_DEV_ITEM, 0) = :ID_BOLETIM_OCORRENCIA_DEV_ITEM
        OR :ID_BOLETIM_OCORRENCIA_DEV_ITEM = 0)
 ORDER BY I.ID_ITEM_LOTE_DEVOLUCAO DESC)SQL")
        .arg(totais, chaves);
}

void TF_DevolucaoEntradaFisicaDetalheProduto::criaDatasets() {
    Q_ItemLoteDevolucao.setObjectName("Q_ItemLoteDevolucao");
    Q_ItemLoteDevolucao.CachedUpdates = true;
    Q_ItemLoteDevolucao.UpdateObject = &Upd_ItemLoteDevolucao;
    Q_ItemLoteDevolucao.SQL = SqlItens(false).split(QLatin1Char('\n'));
    Upd_ItemLoteDevolucao.ModifySQL = LinhasSQL(R"SQL(
UPDATE tavro_ven.item_lote_devolucao
   SET ID_DESTINO_DEVOLUCAO = :ID_DESTINO_DEVOLUCAO
 WHERE ID_ITEM_LOTE_DEVOLUCAO = :OLD_ID_ITEM_LOTE_DEVOLUCAO
)SQL");
    Upd_ItemLoteDevolucao.DeleteSQL = LinhasSQL(R"SQL(
DELETE FROM tavro_ven.item_lote_devolucao
 WHERE ID_ITEM_LOTE_DEVOLUCAO = :OLD_ID_ITEM_LOTE_DEVOLUCAO
)SQL");
    Q_ItemLoteDevolucao.AfterOpen = [](TQuery& q) {
        if (TField* f = q.FindField("PESO")) f->DisplayFormat = ",0.000";
    };

    Q_LoteDevolucaoDestino.setObjectName("Q_LoteDevolucaoDestino");
    Q_LoteDevolucaoDestino.CachedUpdates = true;
    Q_LoteDevolucaoDestino.SQL = LinhasSQL(R"SQL(
SELECT /*PRG# 8353*/ D.codigo_destino, D.descricao AS desc_destino, SUM(I.peso) AS peso
  FROM tavro_ven.item_lote_devolucao I
  JOIN tavro_ven.destino_recepcao_produto D
    ON D.id_destino_recepcao_produto = I.id_destino_devolucao
 WHERE I.id_lote_devolucao = :id_lote_devolucao
   AND I.forma_entrada = :forma_entrada
 GROUP BY D.codigo_destino, D.descricao
)SQL");
    auto regra = [this](TQuery&) { habilitaAlmoxarifado(); };
    Q_LoteDevolucaoDestino.AfterOpen = [this](TQuery& q) {
        if (TField* f = q.FindField("PESO")) f->DisplayFormat = ",0.000";
        habilitaAlmoxarifado();
    };
    Q_LoteDevolucaoDestino.AfterPost = regra;
    Q_LoteDevolucaoDestino.AfterDelete = regra;

    qryParametroBalancaLeitor.setObjectName("qryParametroBalancaLeitor");
    qryParametroBalancaLeitor.SQL = LinhasSQL(R"SQL(
SELECT SLEEP, BALANCA, CARACTER_ESTAB, CARACTER_ZERADA, PORTA, BITS_SEGUNDOS, BITS_DADOS,
       BITS_PARADA, PARIDADE, CONTROLE_FLUXO, TAMANHO_STRING, INICIO_STRING, FIM_STRING,
       NUMERO_DECIMAIS, POSICOES_ESTAB, POSICOES_PESO, TIPO_LEITOR, PORTA_LEITOR,
       BITS_SEGUNDOS_LEITOR, BITS_DADOS_LEITOR, PARIDADE_LEITOR, BITS_PARADA_LEITOR,
       CONTROLE_FLUXO_LEITOR, TAMANHO_STRING_LEITOR,
       STRING_INICIO_LEITOR, STRING_FIM_LEITOR, COALESCE(PERMITE_ENDERECAR_CAMARA, 0) AS PERMITE_ENDERECAR_CAMARA,
       PORTA_IMPRESSORA_1
  FROM tavro_pcp.parametro_balanca
 WHERE ESTACAO = :P_ESTACAO
   AND CODIGO_EMPRESA = :P_EMPRESA
)SQL");

    Q_Destino.setObjectName("Q_Destino");
}

QVariant TF_DevolucaoEntradaFisicaDetalheProduto::empresa() const {
    return contexto_.Empresa ? contexto_.Empresa() : QVariant();
}

QVariant TF_DevolucaoEntradaFisicaDetalheProduto::itemBoletim(const QString& campo) const {
    if (!contexto_.ItemBoletim || !contexto_.ItemBoletim->Active() ||
        contexto_.ItemBoletim->IsEmpty())
        return {};
    TField* f = contexto_.ItemBoletim->FindField(campo);
    return f ? f->Value() : QVariant();
}

QVariant TF_DevolucaoEntradaFisicaDetalheProduto::lote(const QString& campo) const {
    if (!contexto_.Lote || !contexto_.Lote->Active() || contexto_.Lote->IsEmpty()) return {};
    TField* f = contexto_.Lote->FindField(campo);
    return f ? f->Value() : QVariant();
}

// ---------------------------------------------------------------- showing

void TF_DevolucaoEntradaFisicaDetalheProduto::FormShow() {
    TF_DetailGrid5::FormShow();
    cxGrid1->model()->setGridMode(true);

    nomeTerminal = RetornaEstacao();
    RetranslateUi();

    terminal_utiliza_rfid = false;
    produto_utiliza_rfid = false;

    const bool aberto = lote("DATA_ENCERRAMENTO").isNull();
    for (QWidget* w : {static_cast<QWidget*>(pnlDados), static_cast<QWidget*>(pnlTopoCodBar),
                       static_cast<QWidget*>(Panel1), static_cast<QWidget*>(b_exclui)})
        w->setEnabled(aberto);
    for (QAction* a : {Novo1, Grava1, Adiciona1, Modifica1, Exclui1}) a->setEnabled(aberto);
    if (!aberto) FirstTabField = nullptr;

    const QVariant emp = empresa();
    const QVariant idItem = itemBoletim("ID_BOLETIM_OCORRENCIA_DEV_ITEM");
    Q_ItemLoteDevolucao.Close();
    Q_ItemLoteDevolucao.ParamByName("ID_LOTE_DEVOLUCAO").setValue(lote("ID_LOTE_DEVOLUCAO"));
    Q_ItemLoteDevolucao.ParamByName("ID_BOLETIM_OCORRENCIA_DEV_ITEM")
        .setValue(idItem.isNull() ? QVariant(0) : idItem);
    Q_ItemLoteDevolucao.Open();

    qryParametroBalancaLeitor.Close();
    qryParametroBalancaLeitor.ParamByName("P_ESTACAO").setValue(nomeTerminal);
    qryParametroBalancaLeitor.ParamByName("P_EMPRESA").setValue(emp);
    qryParametroBalancaLeitor.Open();
    possuiParametroBalanca = !qryParametroBalancaLeitor.IsEmpty();
    permite_enderecar_camara =
        possuiParametroBalanca
            ? int(qryParametroBalancaLeitor.FieldByName("PERMITE_ENDERECAR_CAMARA").AsInteger())
            : 0;
    if (possuiParametroBalanca) {
        auto inteiro = [this](const char* c) {
            return int(qryParametroBalancaLeitor.FieldByName(c).AsInteger());
        };
        modelo_.Balanca = qryParametroBalancaLeitor.FieldByName("BALANCA").AsString();
        modelo_.InicioString = inteiro("INICIO_STRING");
        modelo_.FimString = inteiro("FIM_STRING");
        modelo_.PosicoesEstab = inteiro("POSICOES_ESTAB");
        modelo_.PosicoesPeso = inteiro("POSICOES_PESO");
        modelo_.TamanhoString = inteiro("TAMANHO_STRING");
        modelo_.NumeroDecimais = inteiro("NUMERO_DECIMAIS");
    }

    recepcao_.Prepara(nomeTerminal, permite_enderecar_camara);
    parametroPeriferico = CarregaParametrizacaoPeriferico(emp.toInt(), nomeTerminal);
    if (parametroPeriferico.TipoRotinaBalanca == "G") ConfiguraBalancaGenerica();
    guarded([this] { SetarConfiguracaoLeitor(); });
    SetarConfiguracaoBalanca();

    if (ssClient) {
        int modeloRFID = 0;
        terminal_utiliza_rfid = ConfiguraLeitorRFID(nomeTerminal, ssClient, "0", modeloRFID,
                                                    readerRFID, emp.toDouble());
    }
    UltimaTag.clear();
    modoAnterior_.clear();
    ultimoItemMostrado_ = 0;
    itensGravados_.clear();
    produto_utiliza_rfid = itemBoletim("FORMA_MOVIMENTACAO").toString() == "R";

    Edit2->clear();
    Edit3->clear();
    Edit1->clear();
    cxDateEdit1->setDate({});
    for (TNumEdit* n : {NumEdit4, NumEdit5, NumEdit2, NumEdit3}) n->SetValue(0);
    caixaDigitada_ = {};

    // A scale that cannot be opened is reported; the screen still sets up.
    guarded(
        [this] { SelecionaModo(itemBoletim("PRODUTO_SEM_COD_BARRA").toInt() == 1 ? "B" : "L"); });

    Q_Destino.Close();
    Q_Destino.SQL = recepcao_.SqlDestinos();
    Q_Destino.ParamByName("EMP1").setValue(emp);
    Q_Destino.Open();
    DBLookupComboBox1->ListSource = &Q_Destino;
    DBLookupComboBox1->KeyField = QStringLiteral("Código");
    DBLookupComboBox1->ListField = QStringLiteral("Descrição");
    DBLookupComboBox1->reloadList();
    Q_Destino.First();
    DBLookupComboBox1->setKeyValue(Q_Destino.IsEmpty() ? QVariant()
                                                       : Q_Destino.FieldByName("Código").Value());

    EdtProduto->setText(itemBoletim("CODIGO_PRODUTO").toString());
    const bool ossoVisivel = !recepcao_.ProdutoCarneComOsso().isNull();
    EdtProduto->setVisible(ossoVisivel);
    SpeedProduto->setVisible(ossoVisivel);
    lblProduto->setVisible(true);
    if (ossoVisivel) {
        const bool composicao = itemBoletim("ROMANEIO_COMPOSICAO").toInt() == 1;
        cor(EdtProduto, composicao);
        SpeedProduto->setEnabled(composicao);
    }

    if (const auto almoxarifado = recepcao_.AlmoxarifadoDevolucao()) {
        edtAlmoxarifado->setText(almoxarifado->first);
        lblAlmoxarifado->setText(almoxarifado->second);
    }

    const bool abate = recepcao_.UsaDataAbate();
    const bool validade = recepcao_.UsaDataValidade();
    for (QWidget* w : {static_cast<QWidget*>(lblDataAbate), static_cast<QWidget*>(txtDataAbate),
                       static_cast<QWidget*>(edtDataAbate)})
        w->setVisible(abate);
    for (QWidget* w :
         {static_cast<QWidget*>(lblDataValidade), static_cast<QWidget*>(txtDataValidade),
          static_cast<QWidget*>(edtDataValidade)})
        w->setVisible(validade);

    chkPallet->setVisible(ModoAtual() == "L");

    if (itemBoletim("CONFIRMAR_MOTIVO").toInt() == 1) {
        cor(Edit3, true);
        SpeedButton1->setEnabled(true);
    } else {
        Edit3->setText(itemBoletim("CODIGO_MOTIVO_DEVOLUCAO_VENDA").toString());
        Edit3Exit();
        cor(Edit3, false);
        SpeedButton1->setEnabled(false);
    }

    pnlPallet->setVisible(cbPaletizar->isChecked());
    const bool permissaoCodigoBarrasManual = recepcao_.PermissaoCodigoBarrasManual();
    for (QLineEdit* e : {edtCodBar, Edit1}) {
        e->setContextMenuPolicy(permissaoCodigoBarrasManual ? Qt::DefaultContextMenu
                                                            : Qt::NoContextMenu);
        e->setAcceptDrops(permissaoCodigoBarrasManual);
    }

    // The header's item values as loaded.
    CODIGO_PRODUTO->setText(itemBoletim("CODIGO_PRODUTO").toString());
    DESC_PRODUTO->setText(itemBoletim("DESC_PRODUTO").toString());
    CODIGO_SIF->setText(itemBoletim("CODIGO_SIF").toString());
    DESCRICAO_MOTIVO->setText(itemBoletim("DESCRICAO_MOTIVO").toString());
    PESO->setText(FormatValue(itemBoletim("PESO"), ",0.000"));
    QUANTIDADE->setText(itemBoletim("QUANTIDADE").toString());
    NUMERO_CAIXA->setText(itemBoletim("NUMERO_CAIXA").toString());
    DATA_PRODUCAO->setText(FormatValue(itemBoletim("DATA_PRODUCAO"), "dd/mm/yyyy"));
    AbreDestinoLote();
}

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

void TF_DevolucaoEntradaFisicaDetalheProduto::SelecionaModo(const QString& valor) {
    QAbstractButton* b = valor == "B" ? rbBalanca : valor == "M" ? rbManual : rbEtiqueta;
    if (b->isChecked())
        cxRadioGroup1PropertiesChange();
    else
        b->setChecked(true);  // runs the mode change
}

// ---------------------------------------------------------------- modes

void TF_DevolucaoEntradaFisicaDetalheProduto::cxRadioGroup1PropertiesChange() {
    const QString modo = ModoAtual();
    const bool prix = parametroPeriferico.protocoloBalancaPrix == 1;
    cbPesoAutomatico->setEnabled(modo == "B" && !prix);
    pnlTopoCodBar->setVisible(modo == "L" && parametroPeriferico.TipoLeitor == "L");
    Panel1->setVisible(modo == "B");
    GroupBox2->setTitle(modo == "B" ? tr("Pesagens") : modo == "M" ? tr("Itens") : tr("Etiquetas"));
    if (modo != "B") cbPesoAutomatico->setChecked(false);
    if (modo == "L") {
        cbGancheira->setChecked(false);
        cbGancheira->setEnabled(false);
        SpinGancheira->setValue(1);
        SpinGancheira->setEnabled(false);
    } else {
        cbGancheira->setEnabled(true);
        SpinGancheira->setEnabled(cbGancheira->isChecked());
    }
    cor(Edit2, true);
    const bool manual = modo == "M";
    NumEdit4->setVisible(manual);
    cor(NumEdit4, manual);
    const bool pecas =
        manual || (modo == "B" && itemBoletim("INFORMAR_QUANTIDADE_PECAS").toInt() == 1);
    NumEdit5->setVisible(pecas);
    Label8->setVisible(pecas);
    cor(NumEdit5, pecas);
    if (modo == "B" && pecas) NumEdit5->SetValue(1);
    NumEdit2->setVisible(!manual);
    NumEdit3->setVisible(!manual);
    cor(NumEdit2, manual);
    cor(NumEdit3, manual);
    const int versao = contexto_.VERSAO_CONTROLE_ESTOQUE ? contexto_.VERSAO_CONTROLE_ESTOQUE() : 1;
    if (manual) Edit1->clear();
    cor(Edit1, modo == "L" && versao != 2);
    cor(cxDateEdit1, false);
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
        if (ComPortLeitor) FechaPortaDispositivo(ComPortLeitor);
        AtivaBalanca(false);
        if (modo == "B") {
            NumEdit1->SetValue(recepcao_.TaraRecepcao() == "P"
                                   ? buscaValorTaraProduto(itemBoletim("CODIGO_PRODUTO").toString())
                                   : 0);
            Label23->setText(formataPeso(NumEdit1->Value()));
            peso_minimo = 0;
            if (prix) {
                lblAguardandoPesagem->setVisible(true);
                B_Pesagem->setEnabled(true);
            }
        }
    }
    chkPallet->setChecked(false);
    if (podeFocar(Edit2)) Edit2->setFocus();
    AtualizaImprimirEtiqueta();
    {
        // The totals of the rows shown (new rows are added to the grid
        // without reading the lot's totals again).
        double peso = 0, qtde = 0;
        if (Q_ItemLoteDevolucao.Active())
            for (int i = 0; i < Q_ItemLoteDevolucao.RecordCount(); ++i) {
                peso += Q_ItemLoteDevolucao.ValueAt(i, "PESO").toDouble();
                qtde += Q_ItemLoteDevolucao.ValueAt(i, "QUANTIDADE").toDouble();
            }
        NumEdit2->SetValue(peso);
        NumEdit3->SetValue(qtde);
    }
    AbreDestinoLote();
    modoAnterior_ = modo;
    guarded([this] { cbPaletizarClick(); });
    // Last, so that a scale that cannot be opened leaves the mode laid out.
    if (modo == "B") IniciarPesagem();
}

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
            tr("O Produto ") + itemBoletim("CODIGO_PRODUTO").toString() +
                tr(" está configurado como Movimentação Produto Autmático Sem código de Barras, "
                   "será possível utilizar somente a opção Balança!"),
            MsgDlgType::Error, MsgDlgButtons::Ok);
        SelecionaModo("B");
        cxRadioGroup1->setFocus();
    }
    cbImprimeEtq->setEnabled(ModoAtual() != "L");
}

void TF_DevolucaoEntradaFisicaDetalheProduto::AtualizaImprimirEtiqueta() {
    cbImprimeEtq->setEnabled(ModoAtual() != "L");
    cbImprimeEtqClick();
}

void TF_DevolucaoEntradaFisicaDetalheProduto::cbImprimeEtqClick() {
    const bool imprime = cbImprimeEtq->isChecked();
    cor(edtIdioma, imprime);
    b_Psqidioma->setEnabled(imprime);
    lblDescIdioma->setEnabled(imprime);
    cbPortaImpressora->setEnabled(imprime);
}

void TF_DevolucaoEntradaFisicaDetalheProduto::cbGancheiraClick() {
    SpinGancheira->setEnabled(cbGancheira->isChecked());
}

void TF_DevolucaoEntradaFisicaDetalheProduto::cbPaletizarClick() {
    const QString porta =
        possuiParametroBalanca
            ? qryParametroBalancaLeitor.FieldByName("PORTA_IMPRESSORA_1").AsString()
            : QString();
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
        const QSignalBlocker bloqueio(cmbPortaEtqPallet);
        cmbPortaEtqPallet->clear();
        cmbPortaEtqPallet->addItems(PortasImpressoraPallet(porta));
        cmbPortaEtqPallet->setCurrentIndex(cmbPortaEtqPallet->findText(porta));
    }
    F_FramePaletizar1->PrepararFrame(empresa().toDouble(), produtoPallet(), 0, 1,
                                     lote("ID_LOTE_DEVOLUCAO").toDouble(), "R");
    F_FramePaletizar1->porta_impressora = porta;
}

double TF_DevolucaoEntradaFisicaDetalheProduto::produtoPallet() {
    const QString codigo = EdtProduto->text().trimmed();
    if (codigo.isEmpty()) return itemBoletim("SEQUENCIAL_PRODUTO_ORIGINAL").toDouble();
    return recepcao_.SequencialProduto(codigo);
}

double TF_DevolucaoEntradaFisicaDetalheProduto::buscaValorTaraProduto(
    const QString& codigoProduto) {
    return recepcao_
        .TaraProduto(codigoProduto,
                     cbGancheira->isChecked() ? std::max(1, SpinGancheira->value()) : 1)
        .resultado;
}

void TF_DevolucaoEntradaFisicaDetalheProduto::AtualizaPalletsDoItem() {
    if (!pnlPallet->isVisible()) return;
    const double produto = Q_ItemLoteDevolucao.Active() && !Q_ItemLoteDevolucao.IsEmpty()
                               ? Q_ItemLoteDevolucao.FieldByName("SEQUENCIAL_PRODUTO").AsFloat()
                               : produtoPallet();
    F_FramePaletizar1->AtualizaGridPallet(produto, 0, 1, lote("ID_LOTE_DEVOLUCAO").toDouble());
}

void TF_DevolucaoEntradaFisicaDetalheProduto::indisponivel(const QString& oque) {
    Dialogs::messageDlg(oque + tr(" ainda não está disponível."), MsgDlgType::Information,
                        MsgDlgButtons::Ok);
}

// ---------------------------------------------------------------- fields

void TF_DevolucaoEntradaFisicaDetalheProduto::Edit3Exit() {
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
    Edit3->clear();
    if (podeFocar(Edit3)) Edit3->setFocus();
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
    if (nome.isNull()) {
        Dialogs::messageDlg(tr("Atenção! Almoxarifado não cadastrado ou inativo no sistema! "),
                            MsgDlgType::Error, MsgDlgButtons::Ok);
        lblAlmoxarifado->clear();
        edtAlmoxarifado->clear();
        abortEvent();
    }
    lblAlmoxarifado->setText(nome.toString());
}

void TF_DevolucaoEntradaFisicaDetalheProduto::habilitaAlmoxarifado() {
    if (Q_ItemLoteDevolucao.Active() && !Q_ItemLoteDevolucao.IsEmpty() &&
        !Q_ItemLoteDevolucao.FieldByName("CODIGO_ALMOXARIFADO").IsNull()) {
        const QString codigo = Q_ItemLoteDevolucao.FieldByName("CODIGO_ALMOXARIFADO").AsString();
        // Its name is read again only when the store room changes.
        if (codigo != edtAlmoxarifado->text() || lblAlmoxarifado->text().isEmpty()) {
            edtAlmoxarifado->setText(codigo);
            edtAlmoxarifadoExit();
        }
        cor(edtAlmoxarifado, false);
        btnAlmoxarifado->setEnabled(false);
    } else {
        cor(edtAlmoxarifado, true);
        btnAlmoxarifado->setEnabled(true);
    }
}

void TF_DevolucaoEntradaFisicaDetalheProduto::AbreDestinoLote(bool sempre) {
    if (!Q_ItemLoteDevolucao.Active()) return;
    const QVariant idLote = Q_ItemLoteDevolucao.IsEmpty()
                                ? lote("ID_LOTE_DEVOLUCAO")
                                : Q_ItemLoteDevolucao.FieldByName("ID_LOTE_DEVOLUCAO").Value();
    // The totals are the lot's, not the row's: moving between rows keeps them.
    if (!sempre && Q_LoteDevolucaoDestino.Active() &&
        Q_LoteDevolucaoDestino.ParamByName("id_lote_devolucao").Value() == idLote &&
        Q_LoteDevolucaoDestino.ParamByName("forma_entrada").Value() == QVariant(ModoAtual()))
        return;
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
    if (item.State() == DataSetState::Browse) item.Edit();
    item.FieldByName("DESC_PRODUTO").setValue(produto.descricao);
    item.FieldByName("CODIGO_PRODUTO").setValue(codigo.toLongLong());
    item.FieldByName("SEQUENCIAL_PRODUTO").setValue(produto.sequencial);
    produto_utiliza_rfid = produto.movimentacao == "R";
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
    if (e->key() == Qt::Key_F5 && !pnlPallet->isVisible()) {
        if (B_Pesagem->isEnabled() && Panel1->isVisible()) B_Pesagem->click();
        return true;
    }
    if (e->modifiers() == Qt::ControlModifier && !recepcao_.PermissaoCodigoBarrasManual() &&
        edtCodBar->hasFocus() && e->key() == Qt::Key_C) {
        QApplication::clipboard()->clear();
        return true;
    }
    if (pnlPallet->isVisible() && e->modifiers() == Qt::NoModifier) {
        // The pallet frame's buttons, while the pallet panel shows.
        if (QAbstractButton* b = botaoPallet(e->key())) {
            if (b->isEnabled()) b->click();
            return true;
        }
    }
    return TF_DetailGrid5::FormKeyPress(e);
}

// ---------------------------------------------------------------- closing

bool TF_DevolucaoEntradaFisicaDetalheProduto::FormClose() {
    if (!TF_DetailGrid5::FormClose()) return false;
    fechaDispositivos();
    return true;
}

void TF_DevolucaoEntradaFisicaDetalheProduto::fechaDispositivos() {
    reconexao_.stop();
    fila_.clear();
    if (FListaDeBalanca)
        for (QObject* d : *FListaDeBalanca)
            if (d) FechaPortaDispositivo(d);
    if (ComPortBalanca) FechaPortaDispositivo(ComPortBalanca);
    if (ComPortLeitor) FechaPortaDispositivo(ComPortLeitor);
    if (ssClientBalanca) {
        ssClientBalanca->disconnect(this);
        FechaPortaDispositivo(ssClientBalanca);
    }
    if (ssClient && terminal_utiliza_rfid) AtivaSocketRFID(ssClient, false);
    if (ssClient) ssClient->abort();
    balancaConectada = false;
}

// ---------------------------------------------------------------- sound

QString TF_DevolucaoEntradaFisicaDetalheProduto::ArquivoSomOk() {
    const QString ajuste = QSettings().value(QStringLiteral("Sons/Ok")).toString();
    if (!ajuste.isEmpty()) return ajuste;
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&TF_DevolucaoEntradaFisicaDetalheProduto::ArquivoSomOk),
               &info) &&
        info.dli_fname) {
        const QString aoLado = QFileInfo(QString::fromLocal8Bit(info.dli_fname))
                                   .absoluteDir()
                                   .filePath(QStringLiteral("../share/doca/Ok.wav"));
        if (QFileInfo::exists(aoLado)) return QFileInfo(aoLado).absoluteFilePath();
    }
    return QStringLiteral(DOCA_SHARE_DIR "/doca/Ok.wav");
}

// ---------------------------------------------------------------- scale

void TF_DevolucaoEntradaFisicaDetalheProduto::criaDispositivos() {
    ComDataPacketBalanca.setIncludeStrings(true);
    connect(&ComDataPacketBalanca, &PacketSplitter::Packet, this,
            guard([this](const QString& p) { ComDataPacketBalancaPacket(p); }));
    auto* porta = new QSerialPort(this);
    porta->setObjectName("ComPortBalanca");
    devices::setPortName(porta, "COM1");
    porta->setBaudRate(9600);
    porta->setDataBits(QSerialPort::Data8);
    porta->setParity(QSerialPort::NoParity);
    porta->setStopBits(QSerialPort::OneStop);
    porta->setFlowControl(QSerialPort::NoFlowControl);
    LigaBalancaSerial(porta);

    ssClientBalanca = new QTcpSocket(this);
    ssClientBalanca->setObjectName("ssClientBalanca");
    connect(ssClientBalanca, &QTcpSocket::readyRead, this,
            guard([this] { ssClientBalancaRead(); }));
    connect(ssClientBalanca, &QTcpSocket::connected, this, [this] {
        // Only what the scale sends from now on counts.
        ssClientBalanca->readAll();
        std::erase_if(fila_, [](const Leitura& l) { return !l.serial; });
        balancaConectada = true;
        reconexao_.stop();
    });
    connect(ssClientBalanca, &QTcpSocket::disconnected, this, [this] { balancaDesconectada(); });
    connect(ssClientBalanca, &QTcpSocket::errorOccurred, this,
            [this](QAbstractSocket::SocketError) {
                // Socket errors are not reported; the scale shows as not connected.
                balancaDesconectada();
            });
    reconexao_.setInterval(2000);
    connect(&reconexao_, &QTimer::timeout, this, guard([this] { reconectaBalanca(); }));

    ComPortLeitor = new QSerialPort(this);
    ComPortLeitor->setObjectName("ComPortLeitor");
    ssClient = new QTcpSocket(this);
    ssClient->setObjectName("ssClient");
}

void TF_DevolucaoEntradaFisicaDetalheProduto::LigaBalancaSerial(QSerialPort* porta) {
    if (ComPortBalanca && ComPortBalanca != porta) FechaPortaDispositivo(ComPortBalanca);
    ComPortBalanca = porta;
    ComDataPacketBalanca.resetBuffer();
    ComDataPacketBalanca.setDevice(porta);
}

void TF_DevolucaoEntradaFisicaDetalheProduto::ConfiguraBalancaGenerica() {
    const TParametrizacaoPeriferico& p = parametroPeriferico;
    objBalanca.setPosicaoCaracterEstabilizacao(qint16(p.PosicoesInicioEstab));
    objBalanca.setCaracterPesoEstavel(p.CaracterEstab);
    objBalanca.setPosicaoInicioPeso(qint16(p.PosicoesInicioPeso));
    objBalanca.setTamanhoPeso(qint16(p.TamanhoString));
    objBalanca.setCasasDecimaisPeso(qint16(p.NumeroDecimais));
    objBalanca.setUtilizaEstabilizacaoBalanca(qint16(p.UtilizaEstabilizacaoBalanca));
    objBalanca.setQuantidadeVerificacoesPeso(qint16(p.QuantidadeVerificacaoPeso));
    objBalanca.setUtilizaProtocoloPrt1(p.protocoloBalancaPrix == 1);
}

void TF_DevolucaoEntradaFisicaDetalheProduto::SetarConfiguracaoBalanca() {
    const TParametrizacaoPeriferico& p = parametroPeriferico;
    fila_.clear();
    if (p.balancaComunicacao == "S") {
        // A network scale chosen before is left.
        reconexao_.stop();
        ssClientBalanca->abort();
        balancaConectada = false;
        if (ComPortBalanca) {
            ConfiguraPortaBalanca(ComPortBalanca, p);
            DetectaPortaSerialBalanca(p, ComPortBalanca);
        }
    } else if (p.balancaComunicacao == "I") {
        if (ComPortBalanca) FechaPortaDispositivo(ComPortBalanca);
        balancaConectada = false;
        ConfiguraPortaBalanca(ssClientBalanca, p);
    }
    ComDataPacketBalanca.setStartString(p.CaracterInicio ? QString(QChar(p.CaracterInicio))
                                                         : QString());
    ComDataPacketBalanca.setStopString(p.CaracterFim ? QString(QChar(p.CaracterFim)) : QString());
}

void TF_DevolucaoEntradaFisicaDetalheProduto::AtivaBalanca(bool Ativar) {
    if (ModoAtual() != "B" || !Ativar) return;
    const TParametrizacaoPeriferico& p = parametroPeriferico;
    if (p.balancaComunicacao == "S" && ComPortBalanca) {
        if (!ComPortBalanca->isOpen()) {
            if (!ComPortBalanca->open(QIODevice::ReadWrite))
                throw Error(tr("Não foi possível abrir a porta de comunicação: ") +
                            devices::portName(ComPortBalanca));
            try {
                GravaConfiguracaoPorta(ComPortBalanca, RetornaDiretorioTemporario(),
                                       "PORT_BALANCA.INI");
            } catch (...) {
            }
        }
        ComPortBalanca->clear();
        ComDataPacketBalanca.resetBuffer();
    } else if (p.balancaComunicacao == "I") {
        if (ssClientBalanca->state() == QAbstractSocket::UnconnectedState)
            ssClientBalanca->connectToHost(p.balancaIP, quint16(p.balancaIpPorta));
        if (ssClientBalanca->state() != QAbstractSocket::ConnectedState &&
            !AguardaConexaoBalanca(ssClientBalanca)) {
            balancaDesconectada();
            throw Error(tr("Não foi possível abrir a porta de comunicação: ") + p.balancaIP + ":" +
                        QString::number(quint16(p.balancaIpPorta)));
        }
    }
}

void TF_DevolucaoEntradaFisicaDetalheProduto::IniciarPesagem() {
    AtivaBalanca(true);
    if (!cbPesoAutomatico->isChecked()) NovaPesagem = true;
}

void TF_DevolucaoEntradaFisicaDetalheProduto::FinalizarPesagem() {
    if (B_Pesagem->isEnabled() && NovaPesagem) B_PesagemClick(B_Pesagem);
}

void TF_DevolucaoEntradaFisicaDetalheProduto::balancaDesconectada() {
    balancaConectada = false;
    std::erase_if(fila_, [](const Leitura& l) { return !l.serial; });
    if (parametroPeriferico.balancaComunicacao != "I") return;
    Label22->setText("-");
    Label24->setText(tr("Balança não conectada"));
    NumEdit4->SetValue(0);
    B_Pesagem->setEnabled(parametroPeriferico.protocoloBalancaPrix == 1);
    if (ModoAtual() == "B" && !reconexao_.isActive()) reconexao_.start();
}

void TF_DevolucaoEntradaFisicaDetalheProduto::reconectaBalanca() {
    const TParametrizacaoPeriferico& p = parametroPeriferico;
    if (p.balancaComunicacao != "I" || ModoAtual() != "B" || !isVisible()) {
        reconexao_.stop();
        return;
    }
    if (ssClientBalanca->state() == QAbstractSocket::UnconnectedState)
        ssClientBalanca->connectToHost(p.balancaIP, quint16(p.balancaIpPorta));
}

void TF_DevolucaoEntradaFisicaDetalheProduto::ComDataPacketBalancaPacket(const QString& pacote) {
    enfileiraLeitura(pacote, true);
}

void TF_DevolucaoEntradaFisicaDetalheProduto::ssClientBalancaRead() {
    const QString texto = devices::bytesToText(ssClientBalanca->readAll());
    if (!balancaConectada) return;
    enfileiraLeitura(texto, false);
}

void TF_DevolucaoEntradaFisicaDetalheProduto::enfileiraLeitura(const QString& leitura,
                                                               bool serial) {
    // Held back while an item is recorded, from either kind of scale.
    if (v_registrando_peso) return;
    fila_.push_back({leitura, serial});
    // A scale that sends faster than its readings are processed: the
    // oldest readings go.
    while (fila_.size() > 8) fila_.pop_front();
    if (!processando_) processaProxima();
}

void TF_DevolucaoEntradaFisicaDetalheProduto::processaProxima() {
    if (fila_.empty()) {
        processando_ = false;
        return;
    }
    processando_ = true;
    const Leitura l = fila_.front();
    fila_.pop_front();
    const int espera = parametroPeriferico.TipoRotinaBalanca == "G"
                           ? parametroPeriferico.TempoEspera
                           : (possuiParametroBalanca
                                  ? int(qryParametroBalancaLeitor.FieldByName("SLEEP").AsInteger())
                                  : 0);
    // The configured wait runs on a timer: the screen keeps painting, and
    // no other reading starts until this one is done.
    QTimer::singleShot(std::max(espera, 0), this, [this, l] {
        guard([this, l] { aplicaLeitura(l.texto, l.serial); })();
        processaProxima();
    });
}

void TF_DevolucaoEntradaFisicaDetalheProduto::aplicaLeitura(const QString& leitura, bool serial) {
    if (v_registrando_peso) return;
    if (!serial && !balancaConectada) return;
    if (parametroPeriferico.TipoRotinaBalanca == "G")
        LeituraGenerica(leitura);
    else
        LeituraFixa(leitura);
    if (serial && parametroPeriferico.protocoloBalancaPrix == 1)
        B_PesagemClick(&ComDataPacketBalanca);
}

void TF_DevolucaoEntradaFisicaDetalheProduto::mostraPeso(double bruto, double liquido) {
    Label22->setText(formataPeso(bruto));
    Label24->setText(formataPeso(liquido));
}

void TF_DevolucaoEntradaFisicaDetalheProduto::LeituraFixa(const QString& vString) {
    if (!possuiParametroBalanca || ModoAtual() != "B") return;
    const TLeituraModelo r = LeModelo(modelo_, vString);
    if (!r.Aceita) return;
    const bool prix = parametroPeriferico.protocoloBalancaPrix == 1;
    const double G = r.Peso;
    if (G <= peso_minimo) NovaPesagem = true;
    const double N = G - NumEdit1->Value();
    mostraPeso(G, N);
    NumEdit4->SetValue(N);
    const QString estavel = qryParametroBalancaLeitor.FieldByName("CARACTER_ESTAB").AsString();
    if (NovaPesagem && !r.CaracterEstab.isEmpty() && r.CaracterEstab == estavel) {
        B_Pesagem->setEnabled(N != 0 || prix);
        if (cbPesoAutomatico->isChecked()) FinalizarPesagem();
    } else {
        B_Pesagem->setEnabled(prix);
    }
}

void TF_DevolucaoEntradaFisicaDetalheProduto::LeituraGenerica(const QString& vString) {
    if (!possuiParametroBalanca || ModoAtual() != "B") return;
    const bool prix = parametroPeriferico.protocoloBalancaPrix == 1;
    try {
        objBalanca.processarString(vString);
        const double G = double(objBalanca.Peso());
        const double N = G - NumEdit1->Value();
        mostraPeso(G, N);
        if (objBalanca.PesoEstavel()) {
            if (!NovaPesagem && G <= peso_minimo) {
                NovaPesagem = true;
                B_Pesagem->setEnabled(prix);
            }
            if (G <= 0) {
                mostraPeso(G, N);
            } else if (NovaPesagem) {
                B_Pesagem->setEnabled(true);
                NumEdit4->SetValue(N);
                if (cbPesoAutomatico->isChecked()) {
                    NovaPesagem = false;
                    B_Pesagem->click();
                }
            } else {
                B_Pesagem->setEnabled(prix);
            }
        } else {
            if (!NovaPesagem && G <= peso_minimo) NovaPesagem = true;
            B_Pesagem->setEnabled(prix);
        }
    } catch (const Abort&) {
        throw;
    } catch (const std::exception& e) {
        Dialogs::messageDlg(
            tr("Erro na Rotina de Pesagem Genérica. Erro:") + QString::fromUtf8(e.what()),
            MsgDlgType::Error, MsgDlgButtons::Ok);
    }
}

// ---------------------------------------------------------------- scale list

void TF_DevolucaoEntradaFisicaDetalheProduto::CarregaListaBalancas() {
    if (FListaDeBalanca) return;
    FListaDeBalanca = std::make_unique<std::vector<QObject*>>();
    const QVariant emp = empresa();
    const pq::Result r = recepcao_.PortasBalanca();
    for (int i = 0; i < r.rows(); ++i) {
        const TParametrizacaoPeriferico p = CarregaParametrizacaoPeriferico(
            emp.toInt(), nomeTerminal, r.value(i, "ID_PARAMETRO_BALANCA_ITEM").toInt());
        QObject* d = nullptr;
        if (p.balancaComunicacao == "S") {
            auto* porta = new QSerialPort(this);
            devices::setPortName(porta, p.PortaComunicacao);
            d = porta;
        } else if (p.balancaComunicacao == "I") {
            d = new QTcpSocket(this);
        }
        // Kept by its port's number even when empty, so the numbers match.
        FListaDeBalanca->push_back(d);
    }
}

QObject* TF_DevolucaoEntradaFisicaDetalheProduto::RetornaBalancaLista(int indice) const {
    if (!FListaDeBalanca || indice < 0 || indice >= int(FListaDeBalanca->size())) return nullptr;
    return (*FListaDeBalanca)[indice];
}

void TF_DevolucaoEntradaFisicaDetalheProduto::SpeedButton2Click() {
    if (!FListaDeBalanca) {
        if (ComPortBalanca && ComPortBalanca->isOpen()) FechaPortaDispositivo(ComPortBalanca);
        CarregaListaBalancas();
    }
    auto tela = std::make_unique<TF_SelecionarBalanca>(this);
    tela->setarParametros(empresa().toInt(), nomeTerminal,
                          parametroPeriferico.id_parametro_balanca_item.toLongLong());
    tela->exec();
    if (!tela->bbalancaSelecionada) return;
    parametroPeriferico = tela->pparametroPeriferico;
    if (parametroPeriferico.balancaComunicacao == "S") {
        if (auto* porta =
                qobject_cast<QSerialPort*>(RetornaBalancaLista(tela->iindiceBalancaSeleciona))) {
            LigaBalancaSerial(porta);
            if (porta->isOpen()) FechaPortaDispositivo(porta);
        }
    }
    ConfiguraBalancaGenerica();
    SetarConfiguracaoBalanca();
    if (ModoAtual() == "B") IniciarPesagem();
}

// ---------------------------------------------------------------- searches

void TF_DevolucaoEntradaFisicaDetalheProduto::pesquisa(QLineEdit* edit, const QString& sql,
                                                       int resultado, int campo, int operador,
                                                       const std::function<void()>& exit) {
    if (!F_PesquisaGlobal5) return;
    const QVariant valor =
        F_PesquisaGlobal5->Open(sql.trimmed(), resultado, campo, operador, pgWordSearch);
    if (valor.isNull()) return;
    edit->setText(valor.toString());
    exit();
}

void TF_DevolucaoEntradaFisicaDetalheProduto::SpeedButton1Click() {
    pesquisa(Edit3, R"SQL(
SELECT codigo_motivo_devolucao_venda AS "Código", descricao AS "Descrição"
  FROM tavro_ven.motivo_devolucao_venda)SQL",
             1, 2, 3, [this] { Edit3Exit(); });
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
    pesquisa(edtIdioma, R"SQL(
SELECT descricao AS "Descrição", id_idioma AS "Código"
  FROM tavro_pcp.idioma)SQL",
             2, 1, 1, [this] { edtIdiomaExit(); });
}

bool TF_DevolucaoEntradaFisicaDetalheProduto::eventFilter(QObject* watched, QEvent* e) {
    if ((watched == edtCodBar || watched == Edit1) && !recepcao_.PermissaoCodigoBarrasManual()) {
        auto semPermissao = [] {
            QApplication::clipboard()->clear();
            Dialogs::messageDlg(tr("Atenção! Usuário sem permissão para Expedição Manual!!"),
                                MsgDlgType::Information, MsgDlgButtons::Ok);
        };
        switch (e->type()) {
            case QEvent::KeyPress: {
                auto* k = static_cast<QKeyEvent*>(e);
                if (k == QKeySequence::Paste ||
                    (k->key() == Qt::Key_Insert && (k->modifiers() & Qt::ShiftModifier))) {
                    guarded(semPermissao);
                    return true;
                }
                // Hand typing is wiped 620 ms after its first key.
                if (!TimerLeitorUSB.isActive() && !k->text().isEmpty()) TimerLeitorUSB.start();
                break;
            }
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
                // A middle click pastes the selection on X11.
                if (static_cast<QMouseEvent*>(e)->button() == Qt::MiddleButton) return true;
                break;
            case QEvent::ContextMenu:
            case QEvent::DragEnter:
            case QEvent::DragMove:
            case QEvent::Drop:
                return true;
            default:
                break;
        }
    }
    // Entering the reason edit arms a weighing.
    if (watched == cmbPortaEtqPallet && e->type() == QEvent::FocusOut)
        F_FramePaletizar1->porta_impressora = cmbPortaEtqPallet->currentText();
    if (watched == Edit3 && e->type() == QEvent::FocusIn && ModoAtual() == "B")
        guarded([this] { IniciarPesagem(); });
    return TF_DetailGrid5::eventFilter(watched, e);
}

void TF_DevolucaoEntradaFisicaDetalheProduto::TocaSomOk() {
    // The sound never stops a recording: any failure of it is ignored.
    try {
        if (SomOk.isEmpty() || !QFileInfo::exists(SomOk)) return;
        // FFmpeg's backend crashes here; take GStreamer unless the user chose.
        if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND"))
            qputenv("QT_MEDIA_BACKEND", "gstreamer");
        if (!PlayerOK) {
            PlayerOK = std::make_unique<QSoundEffect>();
            PlayerOK->setSource(QUrl::fromLocalFile(SomOk));
        }
        PlayerOK->play();
    } catch (...) {
    }
}
