/*
 * Lists the physical receipts of returned goods (lots) of one company and lets the user create,
 * edit, delete, close and reopen them. B_LocalizaClick turns the filter controls into parameters
 * and reopens MainTable, whose current row is the state shared by the handlers and by the detail
 * form, which works on that same table through ContextoLote. A lot's state is held in two dates:
 * DATA_ENCERRAMENTO makes it closed and DATA_FIM_PROCESSO finished, and colours, button captions
 * and permitted actions derive from them. Closing and undoing run their checks first and then meet
 * in MudaEstado, which writes the lot and notifies the webhook inside one transaction.
 */
#include "returns/U_DevolucaoEntradaFisica.h"

#include <QHeaderView>
#include <QStyle>
#include <QStyledItemDelegate>

#include "core/Error.h"
#include "core/EventGuard.h"
#include "integration/Webhooks_API_RecebimentoProdutos.h"
#include "returns/U_DevolucaoEntradaFisicaDetalhe.h"
#include "session/U_Datamodule_Library.h"

// The constructor does not set this pointer; the destructor clears it, and only when it still
// points at the instance being destroyed.
TF_DevolucaoEntradaFisica* F_DevolucaoEntradaFisica = nullptr;

using namespace doca;

namespace {

// Runs one statement on the kDataBase connection with named parameters. The checks below use it
// for reads that need no dataset.
pq::Result consulta(const char* sql, const pq::Params& params = {}) {
    return ConnectionOf(kDataBase).exec(sql, params);
}

// Keeps the day and sets the time to midnight: 14:35 on the 10th becomes 00:00 on the 10th.
QDateTime semHora(const QDateTime& dt) {
    return QDateTime(dt.date(), QTime(0, 0));
}

}  // namespace

// The finish date is tested first, so a finished lot is green whatever its closing date says.
// Without it, a lot with no closing date is blue (open) and one that is closed but not finished is
// black. Values are read by row number, not through the table's cursor, so painting the grid does
// not move the current lot.
QColor CorEstadoLote(const TQuery& lotes, int row) {
    if (!lotes.ValueAt(row, "DATA_FIM_PROCESSO").isNull()) return QColor(0, 128, 0);
    if (lotes.ValueAt(row, "DATA_ENCERRAMENTO").isNull()) return QColor(0, 0, 255);
    return QColor(Qt::black);
}

namespace {

// Grid font by the lot's state; a selected row is white on dark blue.
class CorEstado : public QStyledItemDelegate {
public:
    // Both pointers are borrowed: the table belongs to the screen and the model to the grid, and
    // the delegate only reads them while painting.
    CorEstado(TQuery* lotes, TDataSetModel* model, QObject* parent)
        : QStyledItemDelegate(parent), lotes_(lotes), model_(model) {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        // The view's row is translated to the table's row before any value is read. A negative
        // result means no data row stands behind the cell, and a closed table has no values, so
        // both keep the default look.
        const int row = model_->toDataRow(index.row());
        if (row < 0 || !lotes_->Active()) return;
        option->palette.setColor(QPalette::Text, CorEstadoLote(*lotes_, row));
        option->palette.setColor(QPalette::HighlightedText, Qt::white);
        option->palette.setColor(QPalette::Highlight, QColor(0x0A, 0x24, 0x6A));
    }

private:
    TQuery* lotes_;
    TDataSetModel* model_;
};

}  // namespace

// The order matters. setupUi creates the controls that the following steps configure, and the lot
// query and its events are in place before the detail form receives the context that points at
// MainTable. RetranslateUi comes last because it writes the captions of the controls and menu
// items made here.
TF_DevolucaoEntradaFisica::TF_DevolucaoEntradaFisica(QWidget* parent) : TF_EntryGrid5(parent) {
    setObjectName(QStringLiteral("F_DevolucaoEntradaFisica"));

    setupUi(ClientArea);
    setUpCompanyList();
    setUpGrid();
    addClosingButtonAndMenuItems();
    connectFilter();
    setUpLookupQueries();
    setUpLotQuery();
    setUpLotStatements();
    connectMainTableEvents();

    F_DevolucaoEntradaFisicaDetalhe = new TF_DevolucaoEntradaFisicaDetalhe(ContextoLote(), this);

    RetranslateUi();
    resize(900, 560);
}

// The combo shows the "Razão Social" alias, which the query builds as code and name, while its key
// is the bare company code that goes to the lot query.
void TF_DevolucaoEntradaFisica::setUpCompanyList() {
    cbEmpresa->ListSource = &Q_Empresa;
    cbEmpresa->KeyField = "CODIGO_EMPRESA";
    cbEmpresa->ListField = QStringLiteral("Razão Social");
}

// The grid is for reading and selecting whole rows; changes to a lot go through the detail form or
// the closing button.
void TF_DevolucaoEntradaFisica::setUpGrid() {
    cxGrid1->setDataSet(&MainTable);
    cxGrid1->setReadOnly(true);
    cxGrid1->setFooterVisible(false);
    QTableView* view = cxGrid1->view();
    view->setObjectName("cxGrid1DBTableView1");
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setAlternatingRowColors(true);
    view->setFont(QFont(QStringLiteral("Verdana"), 8));
    QPalette pal = view->palette();
    pal.setColor(QPalette::Base, Qt::white);
    pal.setColor(QPalette::AlternateBase, QColor(0xF1, 0xEF, 0xED));  // TColor 15593713
    view->setPalette(pal);
    view->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    view->setItemDelegate(new CorEstado(&MainTable, cxGrid1->model(), view));
    // A double click acts through the edit button, so it obeys the same enabled state as a click
    // on the button itself.
    connect(view, &QAbstractItemView::doubleClicked, this, [this] {
        if (B_Altera->isEnabled()) B_Altera->click();
    });
    Grid = cxGrid1;
}

// The closing button after a divider, and the menu additions.
void TF_DevolucaoEntradaFisica::addClosingButtonAndMenuItems() {
    ToolBar1->addSeparator();
    // Starts disabled and without a caption. MainTableAfterScroll decides both from the current
    // lot, and gives the menu item Encerrar1 the same state.
    B_Encerrar = AddSpeedButton("B_Encerrar", {}, {}, Glyph(QStyle::SP_DialogApplyButton));
    B_Encerrar->setEnabled(false);
    Localiza1 = AddMenuItem(PopupMenu1, "Localiza1", {}, {}, B_Localiza);
    N3 = AddSeparator(PopupMenu1, "N3");
    Encerrar1 = AddMenuItem(PopupMenu1, "Encerrar1", {}, {}, B_Encerrar);
    Imprime1->setVisible(false);
    connect(B_Encerrar, &QToolButton::clicked, this, guard([this] { B_EncerrarClick(); }));
}

// A state ticked, or the period's end date left, lists the lots again.
void TF_DevolucaoEntradaFisica::connectFilter() {
    connect(cbAbertos, &QCheckBox::clicked, this, [this] { B_Localiza->click(); });
    connect(cbEncerrados, &QCheckBox::clicked, this, [this] { B_Localiza->click(); });
    connect(cbFinalizado, &QCheckBox::clicked, this, [this] { B_Localiza->click(); });
    connect(cbPeriodo, &QCheckBox::clicked, this, guard([this] { cbPeriodoClick(); }));
    // Leaving the end date searches only while the period is in use; without it the dates play no
    // part in the query.
    dedtDataFinal->OnExit = [this](QWidget*) {
        if (cbPeriodo->isChecked()) B_LocalizaClick();
    };
    // Moves Q_Empresa to the company chosen in the combo, because ContextoLote reads the company
    // from that query's current row. No lookup is made while the query is closed or the combo has
    // no key, as happens while the list is being reloaded.
    connect(cbEmpresa, &QComboBox::currentIndexChanged, this, [this] {
        const QVariant key = cbEmpresa->KeyValue();
        if (Q_Empresa.Active() && !key.isNull()) Q_Empresa.Locate("CODIGO_EMPRESA", key);
    });
}

// Prepares the SQL only. Q_Empresa is opened by FormShow, and the other two are closed, given
// their parameter and reopened by the check that uses them.
void TF_DevolucaoEntradaFisica::setUpLookupQueries() {
    Q_Empresa.setObjectName("Q_Empresa");
    Q_Empresa.SQL = LinhasSQL(R"SQL(
SELECT codigo_empresa,
       codigo_empresa || ' - ' || razao_social "Razão Social"
  FROM tavro_fis.empresa
 ORDER BY codigo_empresa
)SQL");

    Q_BoletimDevItem.setObjectName("Q_BoletimDevItem");
    Q_BoletimDevItem.SQL = LinhasSQL(R"SQL(
 SELECT SEQUENCIAL_PRODUTO
 ,      ID_BOLETIM_OCORRENCIA_DEV_ITEM
   FROM TAVRO_VEN.BOLETIM_OCORRENCIA_DEV_ITEM
  WHERE ID_BOLETIM_OCORRENCIA_DEV = :BOLETIM_OCORRENCIA_DEV
)SQL");

    // Only materials with APLICACAO_DIRETA equal to 0 take part, so a difference in a
    // direct-application material does not hold up a closing.
    Q_DivergenciaRecepcaoNota.setObjectName("Q_DivergenciaRecepcaoNota");
    Q_DivergenciaRecepcaoNota.SQL = LinhasSQL(R"SQL(
 SELECT I.DIFERENCA_PESO
 ,      I.DIFERENCA_QTDE
 ,      I.CODIGO_MATERIAL
   FROM TAVRO_MAT.PKG_NOTA_ENTRADA__PPL_DIVERGENCIA_NOTA(:SEQUENCIAL_NOTA_ENTRADA) I
   ,    TAVRO_MAT.MATERIAL M
  WHERE I.CODIGO_MATERIAL = M.CODIGO_MATERIAL
    AND M.APLICACAO_DIRETA = 0
)SQL");
}

// The three state flags are joined by OR, so ticking none of them lists nothing. With
// FILTRA_PEDIDO at 0 the period is ignored and its dates may be null. The company is that of the
// bulletin, which is an inner join, while customer, invoice, driver, carrier and vehicle are left
// joins, so a lot lacking one of these still appears. OPERACAO, GERADO_AUTOMATICAMENTE and
// DATA_FIM_PROCESSO are selected because the closing rules read them from the current row.
void TF_DevolucaoEntradaFisica::setUpLotQuery() {
    // Tens of thousands of lots: the first screenful shows at once and the
    // rest come in pages behind it, the newest lots first (the key's order,
    // served by the primary key).
    MainTable.Paging.PageSize = 100;
    // The pages may grow up to this size. Paging goes by ID_LOTE_DEVOLUCAO, so that column must
    // stay in the select and be unique per row; a join that repeated a lot would break it.
    MainTable.Paging.MaxPageSize = 1000;
    MainTable.Paging.KeyField = QStringLiteral("ID_LOTE_DEVOLUCAO");
    MainTable.Paging.Descending = true;
    // Wrapped in an outer select so that the filter screen can add its
    // WHERE clause on the output columns.
    MainTable.SQL = LinhasSQL(R"SQL(
SELECT * FROM(
SELECT /*PRG# 8351*/
       L.ID_LOTE_DEVOLUCAO,
       L.DATA,
       L.ID_BOLETIM_OCORRENCIA_DEV,
       L.CODIGO_CLIENTE,
       L.SEQUENCIAL_NOTA_ENTRADA,
       L.CODIGO_MOTORISTA,
       L.SEQUENCIAL_TRANSPORTADORA,
       L.CODIGO_VEICULO,
       L.PLACA_VEICULO,
       L.DATA_ENCERRAMENTO,
       L.USUARIO_ENCERRAMENTO,
       L.DATA_DESFAZ_ENCERRAMENTO,
       L.USUARIO_DESFAZ_ENCERRAMENTO,
       COALESCE(L.GERADO_AUTOMATICAMENTE,0) GERADO_AUTOMATICAMENTE,
       'Pedido: ' || b.sequencial_pedido || ' - ' ||
       CASE b.operacao WHEN 'I' THEN 'Integral' ELSE 'Parcial' END desc_boletim_ocorrencia,
       c.razao_social razao_cliente,
       c.nome_fantazia nome_fantasia_cliente,
       n.nota_entrada,
       n.especie,
       n.serie,
       f.Nome nome_motorista,
       t.razao_social razao_transportadora,
       bem.descricao desc_veiculo,
       b.sequencial_pedido,
       COALESCE(cp.refaturamento, 0) refaturamento,
       l.data_fim_processo,
       b.operacao
  FROM tavro_ven.lote_devolucao l
  JOIN tavro_ven.boletim_ocorrencia_dev b ON l.Id_Boletim_Ocorrencia_Dev = b.id_boletim_ocorrencia_dev
  LEFT JOIN tavro_ven.pedido pd ON pd.sequencial_pedido = b.sequencial_pedido
  LEFT JOIN tavro_ven.categoria_pedido cp ON cp.sequencial_categoria_pedido = pd.sequencial_categoria_pedido
  LEFT JOIN tavro_fin.cliente c ON c.codigo_cliente = l.codigo_cliente
  LEFT JOIN tavro_mat.nota_entrada n ON n.sequencial_nota_entrada = l.sequencial_nota_entrada
  LEFT JOIN tavro_rh.funcionario f ON f.codigo_funcionario = l.codigo_motorista
  LEFT JOIN tavro_ven.transportadora t ON t.sequencial_transportadora = l.sequencial_transportadora
  LEFT JOIN tavro_fro.equipamento e ON e.codigo_equipamento = l.codigo_veiculo
  LEFT JOIN tavro_fis.bem bem ON bem.id_bem = e.id_bem
 WHERE (   ((:ABERTOS     = 1) AND (l.data_encerramento IS NULL    ))
        OR ((:ENCERRADOS  = 1) AND (l.data_encerramento IS NOT NULL) AND (l.data_fim_processo IS NULL))
        OR ((:FINALIZADOS = 1) AND (l.data_fim_processo IS NOT NULL)))
    AND ((:filtra_pedido = 0) or (:filtra_pedido = 1 and l.data between :data_inicial and :data_final))
    and b.codigo_empresa = :codigo_empresa) lotes
)SQL");
}

// The list joins many tables, so the writes are spelled out for lote_devolucao alone.
// DATA_FIM_PROCESSO and GERADO_AUTOMATICAMENTE are read but not written here. A new column to be
// saved has to be added to the insert, the update and the lock query together, or it is lost or
// escapes the comparison.
void TF_DevolucaoEntradaFisica::setUpLotStatements() {
    UPD_MainTable.InsertSQL = LinhasSQL(R"SQL(
insert into tavro_ven.lote_devolucao
  (ID_LOTE_DEVOLUCAO, DATA, ID_BOLETIM_OCORRENCIA_DEV, CODIGO_CLIENTE, SEQUENCIAL_NOTA_ENTRADA,
   CODIGO_MOTORISTA, SEQUENCIAL_TRANSPORTADORA, CODIGO_VEICULO, PLACA_VEICULO, DATA_ENCERRAMENTO,
   USUARIO_ENCERRAMENTO, DATA_DESFAZ_ENCERRAMENTO, USUARIO_DESFAZ_ENCERRAMENTO)
values
  (:ID_LOTE_DEVOLUCAO, :DATA, :ID_BOLETIM_OCORRENCIA_DEV, :CODIGO_CLIENTE, :SEQUENCIAL_NOTA_ENTRADA,
   :CODIGO_MOTORISTA, :SEQUENCIAL_TRANSPORTADORA, :CODIGO_VEICULO, :PLACA_VEICULO, :DATA_ENCERRAMENTO,
   :USUARIO_ENCERRAMENTO, :DATA_DESFAZ_ENCERRAMENTO, :USUARIO_DESFAZ_ENCERRAMENTO)
)SQL");
    // The row is found by the OLD_ value of the key, the one it had when it was read, not by the
    // current content of the field.
    UPD_MainTable.ModifySQL = LinhasSQL(R"SQL(
update tavro_ven.lote_devolucao
set
  DATA = :DATA,
  ID_BOLETIM_OCORRENCIA_DEV = :ID_BOLETIM_OCORRENCIA_DEV,
  CODIGO_CLIENTE = :CODIGO_CLIENTE,
  SEQUENCIAL_NOTA_ENTRADA = :SEQUENCIAL_NOTA_ENTRADA,
  CODIGO_MOTORISTA = :CODIGO_MOTORISTA,
  SEQUENCIAL_TRANSPORTADORA = :SEQUENCIAL_TRANSPORTADORA,
  CODIGO_VEICULO = :CODIGO_VEICULO,
  PLACA_VEICULO = :PLACA_VEICULO,
  DATA_ENCERRAMENTO = :DATA_ENCERRAMENTO,
  USUARIO_ENCERRAMENTO = :USUARIO_ENCERRAMENTO,
  DATA_DESFAZ_ENCERRAMENTO = :DATA_DESFAZ_ENCERRAMENTO,
  USUARIO_DESFAZ_ENCERRAMENTO = :USUARIO_DESFAZ_ENCERRAMENTO
where
  ID_LOTE_DEVOLUCAO = :OLD_ID_LOTE_DEVOLUCAO
)SQL");
    // The lock query set after this one also reads DATA_FIM_PROCESSO, so a lot that was finished
    // elsewhere in the meantime counts as changed. In PostgreSQL, FOR NO KEY UPDATE holds off
    // other writers of the row but still lets foreign key checks of rows that refer to the lot go
    // through.
    UPD_MainTable.DeleteSQL = LinhasSQL(R"SQL(
delete from tavro_ven.lote_devolucao
where
  ID_LOTE_DEVOLUCAO = :OLD_ID_LOTE_DEVOLUCAO
)SQL");
    // A lot changed on another terminal since this list read it is never
    // overwritten nor deleted: its columns must still be as they were read.
    UPD_MainTable.LockSQL = LinhasSQL(R"SQL(
SELECT ID_LOTE_DEVOLUCAO, DATA, ID_BOLETIM_OCORRENCIA_DEV, CODIGO_CLIENTE,
       SEQUENCIAL_NOTA_ENTRADA, CODIGO_MOTORISTA, SEQUENCIAL_TRANSPORTADORA,
       CODIGO_VEICULO, PLACA_VEICULO, DATA_ENCERRAMENTO, USUARIO_ENCERRAMENTO,
       DATA_DESFAZ_ENCERRAMENTO, USUARIO_DESFAZ_ENCERRAMENTO, DATA_FIM_PROCESSO
  FROM tavro_ven.lote_devolucao
 WHERE ID_LOTE_DEVOLUCAO = :OLD_ID_LOTE_DEVOLUCAO
   FOR NO KEY UPDATE
)SQL");
}

// The rules for defaults, saving and deleting hang on the table and not on the buttons, so they
// also apply to what the detail form does to the same table.
void TF_DevolucaoEntradaFisica::connectMainTableEvents() {
    MainTable.AfterInsert = [this](TQuery&) { MainTableAfterInsert(); };
    MainTable.BeforePost = [this](TQuery&) { MainTableBeforePost(); };
    MainTable.BeforeDelete = [this](TQuery&) { MainTableBeforeDelete(); };
    MainTable.AfterScroll = [this](TQuery&) { MainTableAfterScroll(); };
    // Rows read again (a closing's refresh, a reconnection, cancelled
    // updates) may put another lot, or the same lot in another state, under
    // the cursor without a scroll: the closing button must name what it does
    // to the lot selected now.
    connect(&MainTable, &TQuery::rowsReset, this, [this] { MainTableAfterScroll(); });
}

TF_DevolucaoEntradaFisica::~TF_DevolucaoEntradaFisica() {
    // The base detaches the main table's events; the closing it does then
    // must not reach this screen's button either.
    disconnect(&MainTable, nullptr, this, nullptr);
    // Another instance may have taken the global pointer in the meantime; that one is left in
    // place.
    if (F_DevolucaoEntradaFisica == this) F_DevolucaoEntradaFisica = nullptr;
}

// The company and VERSAO_CONTROLE_ESTOQUE are handed over as functions and not as values: the
// detail form is built in the constructor, while both are only loaded in FormShow and the company
// changes with the combo. The functions capture this screen, so the context must not be used after
// the screen is gone.
TContextoDevolucao TF_DevolucaoEntradaFisica::ContextoLote() {
    TContextoDevolucao c;
    c.Lote = &MainTable;
    // The current row of Q_Empresa gives the company; while that query is closed or empty, the
    // combo's key stands in.
    c.Empresa = [this] {
        return Q_Empresa.Active() && !Q_Empresa.IsEmpty()
                   ? Q_Empresa.FieldByName("CODIGO_EMPRESA").Value()
                   : cbEmpresa->KeyValue();
    };
    c.VERSAO_CONTROLE_ESTOQUE = [this] { return VERSAO_CONTROLE_ESTOQUE; };
    c.Base = FindDatabase(kDataBase);
    return c;
}

// Runs again when the language changes, so whatever carries text is set here and not in the
// constructor.
void TF_DevolucaoEntradaFisica::RetranslateUi() {
    TF_EntryGrid5::RetranslateUi();
    if (!Localiza1) return;  // the base's call, before the controls exist
    retranslateUi(ClientArea);
    setWindowTitle(ClientArea->windowTitle());
    Localiza1->setText(tr("Localiza"));
    // The columns are set anew to translate their headings. The names refer to output columns of
    // the lot query and must follow its aliases.
    cxGrid1->model()->setColumns({
        TGridColumn(tr("Número"), "ID_LOTE_DEVOLUCAO", 70),
        TGridColumn(tr("Data"), "DATA", 74, "dd/mm/yyyy"),
        TGridColumn(tr("Boletim Ocorrência"), "ID_BOLETIM_OCORRENCIA_DEV", 134),
        TGridColumn(tr("Cliente"), "CODIGO_CLIENTE", 66),
        TGridColumn(tr("Fantasia"), "NOME_FANTASIA_CLIENTE", 230),
        TGridColumn(tr("Nota Devolução"), "NOTA_ENTRADA", 118),
    });
    // The closing button has no fixed caption: it depends on the current lot and so must be worked
    // out again in the new language.
    MainTableAfterScroll();
}

// The company, the period and the configuration must all be in place before the final
// B_LocalizaClick, which is the first search this method asks for.
void TF_DevolucaoEntradaFisica::FormShow() {
    TF_EntryGrid5::FormShow();
    // This list prints nothing.
    for (QAction* a : ToolBar1->actions())
        if (ToolBar1->widgetForAction(a) == B_Print) a->setVisible(false);
    Imprime1->setVisible(false);
    // Closing and reopening makes the company list current each time the screen is shown; the
    // combo is reloaded from it before a company is selected.
    Q_Empresa.Close();
    Q_Empresa.Open();
    cbEmpresa->reloadList();
    cbEmpresa->setKeyValue(RetornaEmpresa());
    cbPeriodo->setChecked(true);
    // Called by hand because setChecked emits no clicked signal. With the period ticked it only
    // enables the dates and does not search.
    cbPeriodoClick();
    // The period is counted from the server's date, not the workstation's. On 31 March of a leap
    // year, 90 days back gives 1 January.
    const QDate hoje = DataHoraServidor().date();
    dedtDataInicial->setDate(hoje.addDays(-90));
    dedtDataFinal->setDate(hoje);
    // A missing or non-numeric setting becomes 0 through toInt.
    VERSAO_CONTROLE_ESTOQUE = BuscaConfiguracao("VERSAO_CONTROLE_ESTOQUE").toInt();
    B_LocalizaClick();
}

// The dates are checked before MainTable is closed, so a refused date leaves the present list on
// the screen.
void TF_DevolucaoEntradaFisica::B_LocalizaClick() {
    // A typed period date that is no date would silently empty the list.
    if (cbPeriodo->isChecked()) {
        for (TDateEdit* e : {dedtDataInicial, dedtDataFinal}) {
            if (e->IsEmpty() || e->Date().isValid()) continue;
            Dialogs::messageDlg(tr("Data inválida: %1. Verifique!").arg(e->text()),
                                MsgDlgType::Warning, MsgDlgButtons::Ok);
            // Focus is moved only to a field that can take it.
            if (e->isVisible() && e->isEnabled()) e->setFocus();
            abortEvent();
        }
    }
    TF_EntryGrid5::B_LocalizaClick();
    // The table is closed before its parameters change and opened after they are all set, so the
    // rows come from one consistent filter.
    MainTable.Close();
    MainTable.ParamByName("CODIGO_EMPRESA").setValue(cbEmpresa->KeyValue());
    MainTable.ParamByName("ABERTOS").setValue(cbAbertos->isChecked() ? 1 : 0);
    MainTable.ParamByName("ENCERRADOS").setValue(cbEncerrados->isChecked() ? 1 : 0);
    MainTable.ParamByName("FINALIZADOS").setValue(cbFinalizado->isChecked() ? 1 : 0);
    MainTable.ParamByName("FILTRA_PEDIDO").setValue(cbPeriodo->isChecked() ? 1 : 0);
    // A valid date becomes midnight of that day and anything else a null. Lots are dated at
    // midnight by MainTableAfterInsert, so a period ending on the 10th includes the lots of the
    // 10th.
    auto data = [](TDateEdit* e) {
        const QDate d = e->Date();
        return d.isValid() ? QVariant(QDateTime(d, QTime(0, 0))) : QVariant();
    };
    MainTable.ParamByName("DATA_INICIAL").setValue(data(dedtDataInicial));
    MainTable.ParamByName("DATA_FINAL").setValue(data(dedtDataFinal));
    MainTable.Open();
}

// Ticking the period enables the dates and leaves the search to the user. Unticking clears them
// and searches at once, since there is nothing left to type.
void TF_DevolucaoEntradaFisica::cbPeriodoClick() {
    const bool on = cbPeriodo->isChecked();
    dedtDataInicial->setEnabled(on);
    dedtDataFinal->setEnabled(on);
    if (on) {
        // The search waits until the end date is left.
        if (dedtDataInicial->isVisible()) dedtDataInicial->setFocus();
        return;
    }
    dedtDataInicial->clear();
    dedtDataFinal->clear();
    B_LocalizaClick();
}

// The base's handling comes first and the closing button is refreshed after it, because opening,
// saving or deleting can change which lot is current or what state it is in. The two handlers
// below follow the same rule.
void TF_DevolucaoEntradaFisica::MainTableAfterOpen() {
    TF_EntryGrid5::MainTableAfterOpen();
    MainTableAfterScroll();
}

void TF_DevolucaoEntradaFisica::MainTableAfterPost() {
    TF_EntryGrid5::MainTableAfterPost();
    MainTableAfterScroll();
}

void TF_DevolucaoEntradaFisica::MainTableAfterDelete() {
    TF_EntryGrid5::MainTableAfterDelete();
    MainTableAfterScroll();
}

// Makes the button match the current lot. No lot: "Encerrar", disabled. Open lot: "Encerrar",
// enabled. Closed lot: "Desfaz Encerrar", enabled only while DATA_FIM_PROCESSO is null, so a
// finished lot cannot be reopened. It can be called at any moment, hence the test for a button
// that does not exist yet.
void TF_DevolucaoEntradaFisica::MainTableAfterScroll() {
    if (!B_Encerrar) return;
    // The fields are read only when there is a row; the && on the next lines depends on this flag.
    const bool temLinhas = MainTable.Active() && !MainTable.IsEmpty();
    B_Encerrar->setEnabled(temLinhas);
    const bool encerrado = temLinhas && !MainTable.FieldByName("DATA_ENCERRAMENTO").IsNull();
    if (!encerrado) {
        B_Encerrar->setText(tr("En&cerrar"));
        Encerrar1->setText(tr("Encerrar"));
        B_Encerrar->setToolTip(tr("Encerrar Entrada Física"));
    } else {
        B_Encerrar->setText(tr("Desfaz En&cerrar"));
        Encerrar1->setText(tr("Desfaz Encerrar"));
        B_Encerrar->setToolTip(tr("Desfaz Encerramento Entrada Física"));
        B_Encerrar->setEnabled(MainTable.FieldByName("DATA_FIM_PROCESSO").IsNull());
    }
    Encerrar1->setEnabled(B_Encerrar->isEnabled());
}

void TF_DevolucaoEntradaFisica::B_NovoClick() {
    auto* d = F_DevolucaoEntradaFisicaDetalhe;
    // The detail form is one reused instance. An earlier view of a closed lot may have left its
    // header locked, so it is released before each new lot.
    d->LiberaCabecalho(true);
    d->NovoRegistro(MainTable);
}

void TF_DevolucaoEntradaFisica::B_AlteraClick() {
    if (!MainTable.Active() || MainTable.IsEmpty()) return;
    auto* d = F_DevolucaoEntradaFisicaDetalhe;
    // An open lot is edited. A closed one is shown with the header locked, after telling the user
    // that it can only be viewed.
    if (MainTable.FieldByName("DATA_ENCERRAMENTO").IsNull()) {
        d->LiberaCabecalho(true);
        d->AlteraRegistro(MainTable);
        return;
    }
    d->LiberaCabecalho(false);
    Dialogs::messageBox(tr("Entrada Física de Devolução Encerrada !!!") + "\r" +
                            tr("Será possível somente visualizar os dados."),
                        tr(".:: Informação ::."), MsgDlgType::Information);
    d->ConsultaRegistro(MainTable);
}

void TF_DevolucaoEntradaFisica::B_ExcluiClick() {
    if (!MainTable.Active() || MainTable.IsEmpty()) return;
    // No test for a closed lot here: MainTableBeforeDelete refuses it on the table itself.
    F_DevolucaoEntradaFisicaDetalhe->ExcluiRegistro(MainTable, true, ModalResult::None);
}

// The key is drawn from the sequence as soon as the insert starts, not on saving. The date loses
// its time because the period filter compares with midnight: a lot stored at 14:35 on the last day
// of the period would fall outside it.
void TF_DevolucaoEntradaFisica::MainTableAfterInsert() {
    MainTable.FieldByName("ID_LOTE_DEVOLUCAO")
        .setValue(qlonglong(ProximoSequencial("TAVRO_VEN.SQ_LOTE_DEVOLUCAO")));
    MainTable.FieldByName("DATA").setValue(semHora(DataHoraServidor()));
}

void TF_DevolucaoEntradaFisica::MainTableBeforeDelete() {
    // OldValue is the closing date as it was read, so an unsaved change to the field does not make
    // a closed lot deletable.
    if (!MainTable.FieldByName("DATA_ENCERRAMENTO").OldValue().isNull()) {
        Dialogs::messageDlg(
            tr("Não é permitido excluir uma Entrada Física de Devolução já encerrada!"),
            MsgDlgType::Error, MsgDlgButtons::Ok);
        abortEvent();
    }
}

// Runs before a lot is saved, and each refusal aborts the save. The bulletin comes first because
// it supplies the invoice number that the date check further down looks up.
void TF_DevolucaoEntradaFisica::MainTableBeforePost() {
    auto* d = F_DevolucaoEntradaFisicaDetalhe;
    TField& boletim = MainTable.FieldByName("ID_BOLETIM_OCORRENCIA_DEV");
    const TBoletimDoLote b = ConfereBoletimLote(ConnectionOf(kDataBase), boletim.Value(),
                                                MainTable.FieldByName("ID_LOTE_DEVOLUCAO").Value());
    if (b.Encontrado) {
        // A bulletin that already belongs to another lot is refused, with the focus put back on
        // its field.
        if (b.DeOutroLote) {
            d->FocaBoletim();
            abortEvent();
        }
        const QVariant& nota = b.SEQUENCIAL_NOTA_ENTRADA;
        TField& notaLote = MainTable.FieldByName("SEQUENCIAL_NOTA_ENTRADA");
        // The lot follows the bulletin's invoice, including back to null. The field is written
        // only on a real difference: 45 against 45, or null against null, leaves it untouched,
        // while null in the bulletin and 45 in the lot clears it.
        if (nota.isNull() != notaLote.IsNull() ||
            (!nota.isNull() && nota.toLongLong() != notaLote.AsInteger()))
            notaLote.setValue(nota);
    }
    if (boletim.IsNull()) {
        Dialogs::messageDlg(tr("Atenção! É necessário informar o Boletim de Ocorrência."),
                            MsgDlgType::Warning, MsgDlgButtons::Ok);
        d->FocaBoletim();
        abortEvent();
    }
    // A date-only lot date against an entry date and time: an invoice that
    // entered later on the lot's own day is refused, one of midnight is not.
    pq::Result nota = consulta(
        R"SQL(
select ne.nota_entrada, ne.data_entrada
  from tavro_mat.nota_entrada ne
 where ne.sequencial_nota_entrada = :sequencial_nota_entrada
)SQL",
        {{"sequencial_nota_entrada", MainTable.FieldByName("SEQUENCIAL_NOTA_ENTRADA").Value()}});
    // Passes when the invoice is not found or has no entry date (column 1 of the query). For a lot
    // of the 10th at 00:00, an entry on the 9th at 23:00 passes and one on the 10th at 08:30 is
    // refused.
    if (nota.rows() > 0 && !nota.isNull(0, 1) &&
        nota.value(0, "data_entrada").toDateTime() > MainTable.FieldByName("DATA").AsDateTime()) {
        Dialogs::messageDlg(
            tr("Atenção! Não é possível gravar a Entrada Física de Devoluções com a Data inferior "
               "a Data Entrada da Nota Fiscal! Nota Entrada %1 Data Entrada: %2. Verifique!")
                .arg(nota.value(0, "nota_entrada").toString(),
                     ValueToString(nota.value(0, "data_entrada"))),
            MsgDlgType::Warning, MsgDlgButtons::Ok);
        abortEvent();
    }
    const TField& veiculo = MainTable.FieldByName("CODIGO_VEICULO");
    if (!veiculo.IsNull()) ConsultaVeiculo(ConnectionOf(kDataBase), veiculo.Value());
}

// Adds 1 for each item received in the lot and 1 more when every counted bulletin item has a
// return reason with QUEBRA_PESO set, as such a return may have no goods to receive. With 3 items
// and 3 such reasons, 3 - 3 = 0 gives 1 and the lot may close empty; with 2 of them, 3 - 2 = 1
// gives 0. With no bulletin items the SUM is null, the comparison is not true and the ELSE gives
// 0.
bool TF_DevolucaoEntradaFisica::ExistemItensRecepcionados() {
    pq::Result r = consulta(
        R"SQL(
SELECT /*PRG# 8352*/ COALESCE(SUM(X.QUANTIDADE), 0) QUANTIDADE
  FROM (SELECT 1 QUANTIDADE
          FROM TAVRO_VEN.ITEM_LOTE_DEVOLUCAO I
         WHERE I.ID_LOTE_DEVOLUCAO = :ID_LOTE_DEVOLUCAO
        UNION ALL
        SELECT CASE WHEN COUNT(1) - SUM(COALESCE(M.QUEBRA_PESO, 0)) = 0 THEN 1 ELSE 0 END
          FROM TAVRO_VEN.BOLETIM_OCORRENCIA_DEV_ITEM BI
          JOIN TAVRO_VEN.BOLETIM_OCORRENCIA_DEV B
            ON B.ID_BOLETIM_OCORRENCIA_DEV = BI.ID_BOLETIM_OCORRENCIA_DEV
          JOIN TAVRO_VEN.LOTE_DEVOLUCAO L
            ON L.ID_BOLETIM_OCORRENCIA_DEV = B.ID_BOLETIM_OCORRENCIA_DEV
          JOIN TAVRO_VEN.MOTIVO_DEVOLUCAO_VENDA M
            ON M.CODIGO_MOTIVO_DEVOLUCAO_VENDA = BI.CODIGO_MOTIVO_DEVOLUCAO_VENDA
         WHERE L.ID_LOTE_DEVOLUCAO = :ID_LOTE_DEVOLUCAO) X
)SQL",
        {{"ID_LOTE_DEVOLUCAO", MainTable.FieldByName("ID_LOTE_DEVOLUCAO").Value()}});
    // The outer SUM has no GROUP BY, so there is exactly one row to read, and COALESCE makes it 0
    // when nothing was added.
    return r.value(0, 0).toDouble() > 0;
}

// Looks for at least one received item for each item of the bulletin and stops at the first that
// has none. A bulletin without items gives true, so this check alone does not prove that something
// was received; Encerra asks ExistemItensRecepcionados first.
bool TF_DevolucaoEntradaFisica::VerificaEtiquetasItensBoletim() {
    Q_BoletimDevItem.Close();
    Q_BoletimDevItem.ParamByName("BOLETIM_OCORRENCIA_DEV")
        .setValue(MainTable.FieldByName("ID_BOLETIM_OCORRENCIA_DEV").Value());
    Q_BoletimDevItem.Open();
    for (Q_BoletimDevItem.First(); !Q_BoletimDevItem.Eof(); Q_BoletimDevItem.Next()) {
        pq::Result r = consulta(
            R"SQL(
SELECT 1 FROM TAVRO_VEN.ITEM_LOTE_DEVOLUCAO
 WHERE ID_BOLETIM_OCORRENCIA_DEV_ITEM = :ID_BOLETIM_OCORRENCIA_DEV_ITEM
 LIMIT 1
)SQL",
            {{"ID_BOLETIM_OCORRENCIA_DEV_ITEM",
              Q_BoletimDevItem.FieldByName("ID_BOLETIM_OCORRENCIA_DEV_ITEM").Value()}});
        if (r.rows() == 0) return false;
    }
    return true;
}

// Any difference from zero in weight or quantity, in either direction and without tolerance,
// aborts the whole closing and not just this method. With FSequencialNotaEntrada at 0 nothing is
// compared.
void TF_DevolucaoEntradaFisica::VerificaDivergenciaNota() {
    if (FSequencialNotaEntrada == 0) return;
    Q_DivergenciaRecepcaoNota.Close();
    Q_DivergenciaRecepcaoNota.ParamByName("SEQUENCIAL_NOTA_ENTRADA")
        .setValue(FSequencialNotaEntrada);
    Q_DivergenciaRecepcaoNota.Open();
    for (Q_DivergenciaRecepcaoNota.First(); !Q_DivergenciaRecepcaoNota.Eof();
         Q_DivergenciaRecepcaoNota.Next()) {
        if (Q_DivergenciaRecepcaoNota.FieldByName("DIFERENCA_PESO").AsFloat() != 0 ||
            Q_DivergenciaRecepcaoNota.FieldByName("DIFERENCA_QTDE").AsFloat() != 0) {
            Dialogs::messageDlg(tr("A Nota Entrada está divergente com esta Recepção Física! "
                                   "Verifique!"),
                                MsgDlgType::Warning, MsgDlgButtons::Ok);
            abortEvent();
        }
    }
}

// True means the lot's change may be committed: either the service answered "OK" or the
// integration resource does not exist, in which case nothing is sent. False comes with the message
// in erro. falhaLog is separate: it can be filled although the result is true, when the service
// accepted but the log was not written.
bool TF_DevolucaoEntradaFisica::NotificaRecebimentoProdutos(const QString& idLote,
                                                            const QString& operacao, QString& erro,
                                                            QString& falhaLog) {
    try {
        if (!ExisteRecursoIntegracao("CorvintaWebhooks", "RecebimentoProdutos")) return true;
        TRecebimentoProdutos recebimento;
        const QString resultado = recebimento.Post_RecebimentoProdutos(idLote, "S", operacao, "N");
        // Copied before the answer is judged, because the object does not outlive this block.
        falhaLog = recebimento.FalhaLog();
        // Any answer other than "OK" becomes an exception, so that it gets the same message as a
        // failed call.
        if (resultado != QLatin1String("OK")) throw Error(resultado);
        return true;
    } catch (const pq::DbError& e) {
        // A lost connection is reported as such by the error screen.
        if (e.connectionLost()) throw;
        erro = tr("Erro ao comunicar com o WebHooks \r%1").arg(QString::fromUtf8(e.what()));
        return false;
    } catch (const std::exception& e) {
        erro = tr("Erro ao comunicar com o WebHooks \r%1").arg(QString::fromUtf8(e.what()));
        return false;
    }
}

// The same two dates that set the button's caption choose the action here. A lot that is closed
// and finished matches neither branch and nothing happens.
void TF_DevolucaoEntradaFisica::B_EncerrarClick() {
    if (!MainTable.Active() || MainTable.IsEmpty()) return;
    if (MainTable.FieldByName("DATA_ENCERRAMENTO").IsNull())
        Encerra();
    else if (MainTable.FieldByName("DATA_FIM_PROCESSO").IsNull())
        DesfazEncerramento();
}

// "Lote 3: 11 de 10 caixas, 220,700 de 200,000 kg": what is being closed,
// received against the bulletin's expected.
QString TF_DevolucaoEntradaFisica::ResumoEncerramento() {
    // Received and expected totals come from four separate subselects: joining received items to
    // bulletin items would repeat rows and inflate the sums. Each COALESCE gives 0 for a lot or
    // bulletin without items.
    const pq::Result r = consulta(R"SQL(
SELECT (SELECT COALESCE(SUM(i.quantidade), 0) FROM tavro_ven.item_lote_devolucao i
         WHERE i.id_lote_devolucao = :lote) AS caixas,
       (SELECT COALESCE(SUM(i.peso), 0) FROM tavro_ven.item_lote_devolucao i
         WHERE i.id_lote_devolucao = :lote) AS peso,
       (SELECT COALESCE(SUM(b.quantidade), 0) FROM tavro_ven.boletim_ocorrencia_dev_item b
         WHERE b.id_boletim_ocorrencia_dev = :bo) AS caixas_esperadas,
       (SELECT COALESCE(SUM(b.peso), 0) FROM tavro_ven.boletim_ocorrencia_dev_item b
         WHERE b.id_boletim_ocorrencia_dev = :bo) AS peso_esperado)SQL",
                                  {{"lote", MainTable.FieldByName("ID_LOTE_DEVOLUCAO").Value()},
                                   {"bo", MainTable.FieldByName("ID_BOLETIM_OCORRENCIA_DEV").Value()}});
    // Numbers follow the language of the program, not of the system; without the library data
    // module, language 1 is used.
    const QLocale l = TsiLangDispatcher::LanguageLocale(
        DataModule_Library ? DataModule_Library->siLangDispatcher_Main.ActiveLanguage() : 1);
    // Boxes are shown with no decimals and weights with three, so 220.7 reads 220,700 where the
    // decimal sign is a comma.
    auto n = [&](const char* c, int casas) { return l.toString(r.value(0, c).toDouble(), 'f', casas); };
    return tr("Lote %1: %2 de %3 caixas, %4 de %5 kg")
        .arg(MainTable.FieldByName("ID_LOTE_DEVOLUCAO").Value().toString(), n("caixas", 0),
             n("caixas_esperadas", 0), n("peso", 3), n("peso_esperado", 3));
}

// The conditions that need no decision from the user come before the question, which then shows
// the totals. Each refusal returns with the lot untouched; the state changes only in MudaEstado at
// the end.
void TF_DevolucaoEntradaFisica::Encerra() {
    if (!ExistemItensRecepcionados()) {
        Dialogs::messageDlg(tr("Operação não permitida! Para encerrar a recepção devem haver "
                               "itens recepcionados."),
                            MsgDlgType::Error, MsgDlgButtons::Ok);
        return;
    }
    // Only a full return ("I") demands that each bulletin item was received. A partial one needs
    // no more than the previous check.
    if (MainTable.FieldByName("OPERACAO").AsString() == QLatin1String("I") &&
        !VerificaEtiquetasItensBoletim()) {
        Dialogs::messageDlg(tr("Operação não permitida! Para encerrar a recepção todos Items da "
                               "Devolucao, Precisam ter Etiquetas Lidas."),
                            MsgDlgType::Error, MsgDlgButtons::Ok);
        return;
    }
    VerificaDivergenciaNota();
    if (Dialogs::messageDlg(tr("Confirma encerramento ?") + "\n" + ResumoEncerramento(),
                            MsgDlgType::Confirmation, MsgDlgButtons::YesNo) != ModalResult::Yes)
        return;
    pq::Result pallets =
        consulta(kSqlPalletsAbertosLote,
                 {{"p_id_lote_devolucao", MainTable.FieldByName("ID_LOTE_DEVOLUCAO").Value()}});
    // Open pallets block the closing, and the message names them all: pallets 12 and 15 give "12,
    // 15".
    if (pallets.rows() > 0) {
        QStringList ids;
        for (int i = 0; i < pallets.rows(); ++i) ids << pallets.value(i, "id_pallet").toString();
        Dialogs::messageDlg(tr("É necessário Encerrar os seguintes Pallets antes de Encerrar a "
                               "Entrada Física: %1. Por favor, verifique!")
                                .arg(ids.join(", ")),
                            MsgDlgType::Error, MsgDlgButtons::Ok);
        return;
    }
    const QString id = MainTable.FieldByName("ID_LOTE_DEVOLUCAO").AsString();
    // When the Protheus integration is active it has to succeed before the lot is changed; a false
    // result ends the closing here.
    if (IntegracaoProtheusAtiva() &&
        !ExecutaRecursoIntegracao(TRecursoIntegracaoProtheus::riDEVOLUCAOFISICA, id, 0, {}))
        return;
    // Setting DATA_ENCERRAMENTO is what closes the lot. The marks of an earlier undo are not
    // cleared, so they remain on a lot that is closed again.
    MudaEstado(QStringLiteral("I"), [this] {
        MainTable.FieldByName("DATA_ENCERRAMENTO").setValue(DataHoraServidor());
        MainTable.FieldByName("USUARIO_ENCERRAMENTO").setValue(RetornaUsuario());
    });
}

// The opposite of Encerra, with the question first and the checks after it. It is refused when the
// entry invoice has situation "F" or the lot was generated automatically; a lot whose invoice is
// not found passes the first check.
void TF_DevolucaoEntradaFisica::DesfazEncerramento() {
    if (Dialogs::messageDlg(tr("Confirma desfazer encerramento ?"), MsgDlgType::Confirmation,
                            MsgDlgButtons::YesNo) != ModalResult::Yes)
        return;
    pq::Result nota = consulta(
        kSqlSituacaoNotaEntrada,
        {{"sequencial_nota_entrada", MainTable.FieldByName("SEQUENCIAL_NOTA_ENTRADA").Value()}});
    if (nota.rows() > 0 && nota.value(0, "situacao").toString() == QLatin1String("F")) {
        Dialogs::messageDlg(tr("Não é possível desfazer o Encerramento, pois a Nota de Entrada "
                               "já esta Fechada!"),
                            MsgDlgType::Warning, MsgDlgButtons::Ok);
        return;
    }
    // The lot query turns a null here into 0, so a lot without the mark counts as entered by hand.
    if (MainTable.FieldByName("GERADO_AUTOMATICAMENTE").AsInteger() == 1) {
        Dialogs::messageDlg(tr("Não é possível desfazer o Encerramento, pois a Recepção Física "
                               "foi gerada automaticamente pelo cadastro de Boletim de "
                               "Ocorrência!"),
                            MsgDlgType::Warning, MsgDlgButtons::Ok);
        return;
    }
    const QString id = MainTable.FieldByName("ID_LOTE_DEVOLUCAO").AsString();
    if (IntegracaoProtheusAtiva() &&
        !ExecutaRecursoIntegracao(TRecursoIntegracaoProtheus::riDEVOLUCAOFISICA, id, 2, {}))
        return;
    // Clearing DATA_ENCERRAMENTO makes the lot open again, which also brings back its blue colour
    // and the "Encerrar" caption. Who undid it and when is kept in the two other fields.
    MudaEstado(QStringLiteral("D"), [this] {
        MainTable.FieldByName("DATA_ENCERRAMENTO").Clear();
        MainTable.FieldByName("USUARIO_ENCERRAMENTO").Clear();
        MainTable.FieldByName("DATA_DESFAZ_ENCERRAMENTO").setValue(DataHoraServidor());
        MainTable.FieldByName("USUARIO_DESFAZ_ENCERRAMENTO").setValue(RetornaUsuario());
    });
}

// Closing and undoing change the lot's state in one transaction: the row is
// locked and checked against what this list read (so a second terminal
// acting on the same lot is refused, and the service hears of it once), the
// change is written, the service is told, and the transaction commits right
// after the service accepted. A refusal rolls everything back; a log row
// that failed after the service accepted keeps the change and is told.
void TF_DevolucaoEntradaFisica::MudaEstado(const QString& operacao,
                                           const std::function<void()>& altera) {
    // Copied before anything is changed, since the service call and the last message need the
    // number even after the table was read again.
    const QString id = MainTable.FieldByName("ID_LOTE_DEVOLUCAO").AsString();
    // Opened on the table's own connection, so that ApplyUpdates and the row lock it takes belong
    // to this transaction.
    pq::Transaction tx(MainTable.Connection());
    // A refused change leaves the row as the database holds it.
    const auto descarta = [this] {
        MainTable.CancelUpdates();
        MainTableAfterScroll();
    };
    try {
        // altera only fills in the fields; posting and applying are done here, so closing and
        // undoing share one way of failing.
        EditAndPost(MainTable, altera);
        MainTable.ApplyUpdates();
    } catch (const RecordChangedError& e) {
        // The transaction ends before the lot is read again, so the reread shows the committed
        // state and the lock is not held while the message is open.
        tx.rollbackQuietly();
        RecarregaLote();
        Dialogs::messageDlg(e.message(), MsgDlgType::Warning, MsgDlgButtons::Ok);
        abortEvent();
    } catch (...) {
        descarta();
        throw;
    }
    QString erro, falhaLog;
    bool notificado = false;
    try {
        notificado = NotificaRecebimentoProdutos(id, operacao, erro, falhaLog);
    } catch (...) {
        // Another exception is already on its way and is the one the user must see, hence the
        // quiet rollback before it is rethrown.
        tx.rollbackQuietly();
        descarta();
        throw;
    }
    if (!notificado) {
        // Rolled back before the message is shown: otherwise the lot would stay locked for other
        // terminals until the user answered.
        tx.rollback();
        descarta();
        Dialogs::messageDlg(erro, MsgDlgType::Error, MsgDlgButtons::Ok);
        return;
    }
    try {
        tx.commit();
    } catch (...) {
        // A failed commit means the lot was not confirmed as changed, so the screen drops the
        // change as well, although the service has already been told.
        descarta();
        throw;
    }
    // Must come after the commit. Until then the pending changes have to remain cancellable,
    // because descarta relies on CancelUpdates to restore the row.
    MainTable.CommitUpdates();
    MainTableAfterScroll();
    try {
        // Rereading only brings the list up to date. The change is already committed, so a failure
        // here is ignored and must not look like a failed closing.
        MainTable.Refresh();
    } catch (...) {
    }
    // The service has the change and so does the lot; only the log lacks it.
    if (!falhaLog.isEmpty())
        Dialogs::messageDlg(tr("O WebHooks recebeu a notificação do lote %1, mas o log da "
                               "integração não foi gravado:\r%2")
                                .arg(id, falhaLog),
                            MsgDlgType::Warning, MsgDlgButtons::Ok);
}

// The lot as the database holds it now, after another terminal changed it.
void TF_DevolucaoEntradaFisica::RecarregaLote() {
    // The refused change is dropped before the reread, so that it does not remain over the values
    // that the other terminal wrote.
    MainTable.CancelUpdates();
    guarded([this] { MainTable.Refresh(); });
    MainTableAfterScroll();
}
