/*
 * Lets an operator fill in the header of a returns lot and pick a bulletin item to receive. The
 * controls edit the list's own lot row, reached through the context, so both screens share one
 * dataset and its edit state. Leaving the bulletin field checks the number, copies the bulletin's
 * data into the lot, reads its items into the grid and writes the lot at once. Opening an item
 * saves the header first, then passes a copy of the context with the item query to the registered
 * receiving function. On return the item count decides again which header fields stay open.
 */
#include "returns/U_DevolucaoEntradaFisicaDetalhe.h"

#include <QHeaderView>
#include <QStyle>

#include "core/Error.h"
#include "core/EventGuard.h"
#include "framework/C_PesquisaGlobal5.h"
#include "framework/CampoLeitor.h"

using namespace doca;

namespace doca {

// Returned by reference, so the receiving unit can assign its function here. The static is built
// on the first call and stays empty until something is assigned; b_modificaClick tests for that
// before calling it.
AbreRecepcaoProdutoFn& AbreRecepcaoProduto() {
    static AbreRecepcaoProdutoFn fn;
    return fn;
}

}  // namespace doca

// The context is copied, but its lot is a pointer. The lot dataset has to outlive this form,
// because the bound controls and the exit handlers write straight into it.
TF_DevolucaoEntradaFisicaDetalhe::TF_DevolucaoEntradaFisicaDetalhe(
    const TContextoDevolucao& contexto, QWidget* parent)
    : TF_DetailGrid5(parent), contexto_(contexto) {
    setObjectName(QStringLiteral("F_DevolucaoEntradaFisicaDetalhe"));
    setWindowFlag(Qt::Dialog);
    setupUi(ClientArea);

    for (QToolButton* b : {SpeedButton5, SpeedButton1, SpeedButton3, SpeedButton4, SpeedButton7})
        b->setIcon(Glyph(QStyle::SP_FileDialogContentsView));
    b_modifica->setIcon(Glyph(QStyle::SP_ArrowRight));

    cxGrid1->setDataSet(&Q_boletim_ocorrencia_dev_item);
    cxGrid1->setReadOnly(true);
    cxGrid1->setFooterVisible(true);
    cxGrid1->view()->setObjectName("cxGrid1DBTableView1");
    cxGrid1->view()->setSelectionBehavior(QAbstractItemView::SelectRows);
    cxGrid1->view()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cxGrid1->view()->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    LigaMenuItens(cxGrid1);
    // Adding and removing are hidden because the rows are the bulletin's items; this screen opens
    // them and does not create them.
    Adiciona1->setVisible(false);
    Exclui1->setVisible(false);

    // The button, the menu item and a double click share one handler, so the header is saved first
    // whichever way the item is opened.
    connect(b_modifica, &QToolButton::clicked, this, guard([this] { b_modificaClick(); }));
    connect(Modifica1, &QAction::triggered, this, guard([this] { b_modificaClick(); }));
    connect(cxGrid1->view(), &QAbstractItemView::doubleClicked, this,
            guard([this] { b_modificaClick(); }));

    // These handlers run when the operator leaves the field. A value chosen in a search is set by
    // code, so pesquisa calls the same handler by hand afterwards.
    DBEdit12->OnExit = [this](QWidget*) { DBEdit12Exit(); };
    DBEdit3->OnExit = [this](QWidget*) { DBEdit3Exit(); };
    DBEdit4->OnExit = [this](QWidget*) { DBEdit4Exit(); };
    DBEdit5->OnExit = [this](QWidget*) { DBEdit5Exit(); };

    connect(SpeedButton5, &QToolButton::clicked, this, guard([this] {
                // NOT EXISTS hides bulletins that already have a lot. A number can also be typed,
                // so DBEdit12Exit repeats this check and does not rely on the list.
                pesquisa(DBEdit12, R"SQL(
SELECT /*PRG# 8352*/ o.Id_Boletim_Ocorrencia_Dev "Número",
       o.DATA "Data",
       o.sequencial_pedido "Pedido",
       o.codigo_cliente "Cliente",
       c.razao_social "Razão Social",
       c.nome_fantazia "Fantasia"
  FROM tavro_ven.boletim_ocorrencia_dev o
  JOIN tavro_fin.cliente c ON c.codigo_cliente = o.codigo_cliente
 WHERE o.gera_recepcao_fisica = 1
   AND NOT EXISTS (SELECT 1 FROM tavro_ven.lote_devolucao l
                    WHERE l.id_boletim_ocorrencia_dev = o.id_boletim_ocorrencia_dev)
)SQL",
                         1, 2, 3, [this] { DBEdit12Exit(); });
            }));
    connect(SpeedButton3, &QToolButton::clicked, this, guard([this] {
                pesquisa(DBEdit3, R"SQL(
SELECT /*PRG# 8352*/ Nome "Nome",
       codigo_funcionario "Código"
  FROM TAVRO_RH.funcionario
)SQL",
                         2, 1, 1, [this] { DBEdit3Exit(); });
            }));
    connect(SpeedButton4, &QToolButton::clicked, this, guard([this] {
                pesquisa(DBEdit4, R"SQL(
SELECT /*PRG# 8352*/ razao_social "Razão Social",
       sequencial_transportadora "Código"
  FROM tavro_ven.transportadora
)SQL",
                         2, 1, 1, [this] { DBEdit4Exit(); });
            }));
    connect(SpeedButton7, &QToolButton::clicked, this, guard([this] {
                // The left joins keep vehicles that have no parameters or no driver; they appear
                // with an empty "Motorista". Inactive vehicles are left out.
                pesquisa(DBEdit5, R"SQL(
SELECT /*PRG# 8352*/ DISTINCT
       substr(TAVRO_FRO.DESCRICAO_EQUIPAMENTO(e.codigo_equipamento),1,30) "Descrição",
       e.codigo_equipamento "Código",
       e.numero_placa "Placa",
       f.nome "Motorista"
  FROM TAVRO_FRO.equipamento e
  LEFT JOIN tavro_ven.parametro_equipamento p ON p.codigo_equipamento = e.codigo_equipamento
  LEFT JOIN tavro_rh.funcionario f ON f.codigo_funcionario = p.codigo_motorista
 WHERE e.ativo_inativo = 'A'
)SQL",
                         2, 1, 1, [this] { DBEdit5Exit(); });
            }));
    installLookupKey(DBEdit12, SpeedButton5);
    installLookupKey(DBEdit3, SpeedButton3);
    installLookupKey(DBEdit4, SpeedButton4);
    installLookupKey(DBEdit5, SpeedButton7);

    Q_boletim_ocorrencia_dev_item.setObjectName("Q_boletim_ocorrencia_dev_item");
    // Changes to the item rows stay in memory. The receiving screen puts the current row in edit
    // when another product is typed, and nothing in this form applies those changes to the
    // database.
    Q_boletim_ocorrencia_dev_item.CachedUpdates = true;
    Q_boletim_ocorrencia_dev_item.UpdateObject = &upt_boletim_ocorrencia_dev_item;
    // The receiving screen reads these columns by name and takes a missing one as null, so a
    // renamed alias would switch off a rule without an error. For example, a product with
    // movimentacao_producao 'A' and forma_movimentacao 'S' gives PRODUTO_SEM_COD_BARRA = 1, which
    // forces weighing there. The product and reason joins are inner joins: an item lacking either
    // row does not appear.
    Q_boletim_ocorrencia_dev_item.SQL = LinhasSQL(R"SQL(
SELECT /*PRG# 8360*/ * FROM(
SELECT b.*,
       p.codigo_produto,
       p.descricao desc_produto,
       m.descricao descricao_motivo,
       p.codigo_produto || ' - ' || p.descricao desc_produto_msg,
       m.quebra_peso,
       p.romaneio_composicao,
       b.sequencial_produto sequencial_produto_original,
       CASE WHEN p.movimentacao_producao = 'A' AND p.forma_movimentacao = 'S'
            THEN 1 ELSE 0 END PRODUTO_SEM_COD_BARRA,
       p.forma_movimentacao,
       m.confirmar_motivo,
       CASE WHEN p.apuracao_quantidade_expedida = 1 AND p.tipo_classificacao = 'CCO'
            THEN 1 ELSE 0 END informar_quantidade_pecas
  FROM tavro_ven.boletim_ocorrencia_dev_item b
  JOIN tavro_ven.produto p ON p.sequencial_produto = b.sequencial_produto
  JOIN tavro_ven.motivo_devolucao_venda m
    ON m.codigo_motivo_devolucao_venda = b.codigo_motivo_devolucao_venda
  LEFT JOIN tavro_ven.item_pedido i ON i.sequencial_item_pedido = b.sequencial_item_pedido
 WHERE b.id_boletim_ocorrencia_dev = :id_boletim_ocorrencia_dev) itens
)SQL");

    Q_Boletim.setObjectName("Q_Boletim");
    Q_Boletim.SQL = LinhasSQL(kSqlBoletim);

    // Without a lot in the context the controls stay unbound, and the handlers below return early
    // when there is no MainTable.
    if (contexto_.Lote) LigaLote(*contexto_.Lote);
    FirstTabField = cxDBDateEdit2;
    // Set before the call below, which would otherwise return early and leave the form without
    // texts and the grid without columns.
    pronto_ = true;
    RetranslateUi();
    resize(900, 560);
}

void TF_DevolucaoEntradaFisicaDetalhe::RetranslateUi() {
    TF_DetailGrid5::RetranslateUi();
    if (!pronto_) return;  // the base's call, before the controls exist
    retranslateUi(ClientArea);
    // The .ui is set up on ClientArea, so the translated title lands there and has to be copied to
    // the window.
    setWindowTitle(ClientArea->windowTitle());
    TGridColumn peso(tr("Peso"), "PESO", 58, ",0.000");
    peso.Footer = FooterKind::Sum;
    peso.FooterFormat = "0.000";
    TGridColumn valor(tr("Valor"), "VALOR_TOTAL", 70, ",0.00");
    valor.Footer = FooterKind::Sum;
    valor.FooterFormat = "0.00";
    // The columns are built anew on each language change because their titles are translated text
    // held inside them.
    cxGrid1->model()->setColumns({
        TGridColumn(tr("Produto"), "CODIGO_PRODUTO", 69),
        TGridColumn(tr("Descrição"), "DESC_PRODUTO", 148),
        TGridColumn(tr("No. Caixa"), "NUMERO_CAIXA", 79),
        TGridColumn(tr("SIF"), "CODIGO_SIF", 47),
        TGridColumn(tr("Produção"), "DATA_PRODUCAO", 78, "dd/mm/yyyy"),
        peso,
        TGridColumn(tr("Pedido"), "SEQUENCIAL_PEDIDO", 62),
        TGridColumn(tr("Cod."), "CODIGO_MOTIVO_DEVOLUCAO_VENDA", 48),
        TGridColumn(tr("Motivo"), "DESCRICAO_MOTIVO", 138),
        valor,
    });
}

// Disabling the panel also changes b_modificaClick, which skips the save when Panel1 is disabled.
// That is how a closed lot's items can be opened without writing its header. The first field is
// cleared too, as it sits in the disabled panel.
void TF_DevolucaoEntradaFisicaDetalhe::LiberaCabecalho(bool editavel) {
    Panel1->setEnabled(editavel);
    FirstTabField = editavel ? cxDBDateEdit2 : nullptr;
}

// isEnabled() is also false while a parent is disabled, so a closed lot's bulletin edit does not
// take the focus.
void TF_DevolucaoEntradaFisicaDetalhe::FocaBoletim() {
    if (isVisible() && DBEdit12->isEnabled() && DBEdit12->isVisible()) DBEdit12->setFocus();
}

// The lot query has to supply each of these names. The descriptive ones, such as NOME_MOTORISTA or
// DESC_VEICULO, are filled by the exit handlers from the code next to them.
void TF_DevolucaoEntradaFisicaDetalhe::LigaLote(TQuery& lote) {
    DBText1->bind(&lote, "ID_LOTE_DEVOLUCAO");
    cxDBDateEdit2->bind(&lote, "DATA");
    DBEdit12->bind(&lote, "ID_BOLETIM_OCORRENCIA_DEV");
    DBText17->bind(&lote, "DESC_BOLETIM_OCORRENCIA");
    DBEdit1->bind(&lote, "CODIGO_CLIENTE");
    DBText2->bind(&lote, "NOME_FANTASIA_CLIENTE");
    txtNotaDevolucao->bind(&lote, "NOTA_ENTRADA");
    txtEspecie->bind(&lote, "ESPECIE");
    txtSerie->bind(&lote, "SERIE");
    DBEdit3->bind(&lote, "CODIGO_MOTORISTA");
    DBText4->bind(&lote, "NOME_MOTORISTA");
    DBEdit4->bind(&lote, "SEQUENCIAL_TRANSPORTADORA");
    DBText5->bind(&lote, "RAZAO_TRANSPORTADORA");
    DBEdit5->bind(&lote, "CODIGO_VEICULO");
    DBText7->bind(&lote, "DESC_VEICULO");
    DBEdit6->bind(&lote, "PLACA_VEICULO");
}

// A missing lot counts as not editing, so callers can use this test without checking MainTable
// first.
bool TF_DevolucaoEntradaFisicaDetalhe::editando() const {
    return MainTable &&
           (MainTable->State() == DataSetState::Insert || MainTable->State() == DataSetState::Edit);
}

// The base's opening steps run just for a lot in insert or edit; a consulted lot skips them. Items
// are read before the header is unlocked or locked, and the vehicle's description is refreshed
// last.
void TF_DevolucaoEntradaFisicaDetalhe::FormShow() {
    if (editando()) {
        TF_DetailGrid5::FormShow();
        if (PodeFocar(cxDBDateEdit2)) cxDBDateEdit2->setFocus();
    }
    AbreItensBoletim();
    HabilitaCabecalho();
    // Guarded, so a failed vehicle lookup does not keep the form from opening.
    if (PodeFocar(DBEdit5)) guarded([this] { DBEdit5Exit(); });
}

// The query is closed first so that it runs again with the new parameter. A new lot has no
// bulletin yet; the parameter is then null, which matches no row, and the grid is empty.
void TF_DevolucaoEntradaFisicaDetalhe::AbreItensBoletim() {
    Q_boletim_ocorrencia_dev_item.Close();
    Q_boletim_ocorrencia_dev_item.ParamByName("id_boletim_ocorrencia_dev")
        .setValue(MainTable ? MainTable->FieldByName("ID_BOLETIM_OCORRENCIA_DEV").Value()
                            : QVariant());
    Q_boletim_ocorrencia_dev_item.Open();
}

// Once the lot holds an item, its date and bulletin are locked, since the items belong to that
// bulletin. Driver, carrier and vehicle are not touched here. With 0 items the three controls are
// enabled; with 1 or more they are disabled.
void TF_DevolucaoEntradaFisicaDetalhe::HabilitaCabecalho() {
    if (!MainTable) return;
    pq::Result r = contexto_.Conexao().exec(
        R"SQL(
SELECT /*PRG# 8352*/ COUNT(1) quantidade
 FROM tavro_ven.item_lote_devolucao i
  WHERE i.id_lote_devolucao = :id_lote_devolucao
)SQL",
        {{"id_lote_devolucao", MainTable->FieldByName("ID_LOTE_DEVOLUCAO").Value()}});
    const bool semItens = r.value(0, 0).toLongLong() == 0;
    DBEdit12->setEnabled(semItens);
    SpeedButton5->setEnabled(semItens);
    cxDBDateEdit2->setEnabled(semItens);
    // The first control that can take the focus gets it. With items received, the date and
    // bulletin are disabled, so the focus goes to the driver.
    for (QWidget* w : {static_cast<QWidget*>(cxDBDateEdit2), static_cast<QWidget*>(DBEdit12),
                       static_cast<QWidget*>(DBEdit3)})
        if (PodeFocar(w)) {
            w->setFocus();
            break;
        }
}

// Runs a search and stores the chosen value in the field behind the edit. A cancelled search
// returns null and leaves the lot untouched. A lot in browse is put in edit first, since a field
// can be set only in insert or edit. The exit handler then validates the value as if it had been
// typed.
void TF_DevolucaoEntradaFisicaDetalhe::pesquisa(TDBEdit* edit, const QString& sql, int resultado,
                                                int campo, int operador,
                                                const std::function<void()>& exit) {
    edit->setFocus();
    if (!F_PesquisaGlobal5) return;
    const QVariant valor =
        F_PesquisaGlobal5->Open(sql.trimmed(), resultado, campo, operador, pgWordSearch);
    if (valor.isNull() || !MainTable) return;
    if (!editando()) MainTable->Edit();
    MainTable->FieldByName(edit->DataLink()->FieldName()).setValue(valor);
    exit();
}

// Checks the bulletin, copies its data and writes the lot. An empty field returns before anything
// is read, so the operator can leave it and come back. A refusal warns, puts the focus back and
// ends the handler through abortEvent, so the copying below works on a row that was found.
void TF_DevolucaoEntradaFisicaDetalhe::DBEdit12Exit() {
    if (!MainTable) return;
    TQuery& lote = *MainTable;
    if (lote.FieldByName("ID_BOLETIM_OCORRENCIA_DEV").IsNull()) return;
    if (!editando()) lote.Edit();
    Q_Boletim.Close();
    Q_Boletim.ParamByName("ID_BOLETIM_OCORRENCIA_DEV")
        .setValue(lote.FieldByName("ID_BOLETIM_OCORRENCIA_DEV").Value());
    Q_Boletim.Open();
    if (Q_Boletim.IsEmpty()) {
        Dialogs::messageDlg(tr("Atenção! Boletim de Ocorrência não encontrado ou não esta marcado "
                               "que possui Recepção Física. Por favor, verifique!"),
                            MsgDlgType::Warning, MsgDlgButtons::Ok);
        DBEdit12->setFocus();
        abortEvent();
    }
    // The bulletin may already belong to this very lot, which happens when a saved lot's field is
    // left again. If bulletin 5 is held by lot 10, lot 10 passes because the ids match, and lot 11
    // is refused.
    const TField& outro = Q_Boletim.FieldByName("ID_LOTE_DEVOLUCAO");
    if (!outro.IsNull() && outro.AsInteger() != lote.FieldByName("ID_LOTE_DEVOLUCAO").AsInteger()) {
        Dialogs::messageDlg(tr("Recepção Física já cadastrada para este Boletim de Ocorrência!"),
                            MsgDlgType::Warning, MsgDlgButtons::Ok);
        DBEdit12->setFocus();
        abortEvent();
    }
    lote.FieldByName("DESC_BOLETIM_OCORRENCIA")
        .setValue(Q_Boletim.FieldByName("DESC_BOLETIM_OCORRENCIA").Value());
    lote.FieldByName("CODIGO_CLIENTE").setValue(Q_Boletim.FieldByName("CODIGO_CLIENTE").Value());
    if (!lote.FieldByName("CODIGO_CLIENTE").IsNull())
        lote.FieldByName("NOME_FANTASIA_CLIENTE")
            .setValue(BuscaValor("tavro_fin.cliente", "nome_fantazia", "codigo_cliente", {},
                                 lote.FieldByName("CODIGO_CLIENTE").Value()));
    lote.FieldByName("SEQUENCIAL_PEDIDO")
        .setValue(Q_Boletim.FieldByName("SEQUENCIAL_PEDIDO").Value());
    lote.FieldByName("REFATURAMENTO").setValue(Q_Boletim.FieldByName("REFATURAMENTO").Value());
    // The grid shows the new bulletin's items before the lot is written.
    AbreItensBoletim();
    if (!editando()) return;
    const QVariant nota = Q_Boletim.FieldByName("SEQUENCIAL_NOTA_ENTRADA").Value();
    // The entry note is copied when the lot has no note number yet, so a number already there is
    // kept. If the note's row is not found, its sequence is still stored and the visible number
    // stays empty.
    if (lote.FieldByName("NOTA_ENTRADA").IsNull() && !nota.isNull()) {
        lote.FieldByName("SEQUENCIAL_NOTA_ENTRADA").setValue(nota);
        pq::Result n = contexto_.Conexao().exec(
            R"SQL(
SELECT /*PRG# 8352*/ n.nota_entrada, n.especie, n.serie
  FROM tavro_mat.nota_entrada n
 WHERE n.sequencial_nota_entrada = :sequencial_nota_entrada
)SQL",
            {{"sequencial_nota_entrada", nota}});
        if (n.rows() > 0) {
            lote.FieldByName("NOTA_ENTRADA").setValue(n.value(0, "nota_entrada"));
            lote.FieldByName("ESPECIE").setValue(n.value(0, "especie"));
            lote.FieldByName("SERIE").setValue(n.value(0, "serie"));
        }
    }
    // The lot is written at once: from here on the bulletin is taken.
    lote.Post();
    try {
        lote.ApplyUpdates();
    } catch (const std::exception& e) {
        // The lot goes back to edit before the error is sorted out, so the operator can correct it
        // in either case. Errors other than a taken bulletin go on to the caller.
        lote.Edit();
        if (!BoletimJaUsado(e)) throw;
        // Another terminal took the bulletin between the check and the write.
        Dialogs::messageDlg(tr("Recepção Física já cadastrada para este Boletim de Ocorrência!"),
                            MsgDlgType::Warning, MsgDlgButtons::Ok);
        DBEdit12->setFocus();
        abortEvent();
    }
    // Marks the cached change as written, so that a later save does not send it again. The lot
    // then returns to edit for the rest of the header.
    lote.CommitUpdates();
    lote.Edit();
}

// An emptied code clears the name, because the null value is stored as well. Outside insert or
// edit nothing is written, so consulting a lot leaves its row as it is.
void TF_DevolucaoEntradaFisicaDetalhe::DBEdit3Exit() {
    if (!MainTable) return;
    TField& f = MainTable->FieldByName("CODIGO_MOTORISTA");
    const QVariant nome = f.IsNull() ? QVariant()
                                     : BuscaValor("TAVRO_RH.FUNCIONARIO", "NOME",
                                                  "CODIGO_FUNCIONARIO", {}, f.Value());
    if (editando()) MainTable->FieldByName("NOME_MOTORISTA").setValue(nome);
}

// Follows the same pattern as the driver: the name is looked up from the code and stored while the
// lot is in insert or edit.
void TF_DevolucaoEntradaFisicaDetalhe::DBEdit4Exit() {
    if (!MainTable) return;
    TField& f = MainTable->FieldByName("SEQUENCIAL_TRANSPORTADORA");
    const QVariant razao = f.IsNull() ? QVariant()
                                      : BuscaValor("TAVRO_VEN.TRANSPORTADORA", "RAZAO_SOCIAL",
                                                   "SEQUENCIAL_TRANSPORTADORA", {}, f.Value());
    if (editando()) MainTable->FieldByName("RAZAO_TRANSPORTADORA").setValue(razao);
}

// Also called from FormShow, so it has to cope with a lot that is just being shown. The edit's
// text decides whether there is a vehicle; when it is blank, description and plate are cleared
// together.
void TF_DevolucaoEntradaFisicaDetalhe::DBEdit5Exit() {
    if (!MainTable || !MainTable->Active()) return;
    TQuery& lote = *MainTable;
    if (DBEdit5->text().trimmed().isEmpty()) {
        if (editando()) {
            lote.FieldByName("DESC_VEICULO").Clear();
            lote.FieldByName("PLACA_VEICULO").Clear();
        }
        return;
    }
    pq::Result v = ConsultaVeiculo(contexto_.Conexao(), lote.FieldByName("CODIGO_VEICULO").Value());
    if (lote.State() == DataSetState::Insert) return;
    if (lote.State() == DataSetState::Browse) {
        // A consulted (closed) lot only shows what it holds.
        if (!B_Grava->isEnabled()) return;
        lote.Edit();
    }
    lote.FieldByName("DESC_VEICULO").setValue(v.value(0, "Descricao"));
    lote.FieldByName("PLACA_VEICULO").setValue(v.value(0, "numero_placa"));
}

// The header is saved first because received items are stored under the lot's id. A failed save
// leaves through an exception, so receiving does not start on an unsaved lot.
void TF_DevolucaoEntradaFisicaDetalhe::b_modificaClick() {
    if (editando() && Panel1->isEnabled()) {
        B_GravaSemFechar();
    }
    if (!Q_boletim_ocorrencia_dev_item.Active() || Q_boletim_ocorrencia_dev_item.IsEmpty()) return;
    // Weight loss brings no goods back, so an item with such a reason has nothing to receive.
    if (Q_boletim_ocorrencia_dev_item.FieldByName("QUEBRA_PESO").AsInteger() == 1) {
        Dialogs::messageDlg(tr("O Motivo da devolução informado neste item é referente a quebra "
                               "de peso. Não é possível ") +
                                "\n" +
                                tr("fazer a recepção física. Confirme este motivo nos itens do "
                                   "Boletim de Ocorrência!"),
                            MsgDlgType::Warning, MsgDlgButtons::Ok);
        return;
    }
    if (!AbreRecepcaoProduto()) {
        Dialogs::messageDlg(tr("A recepção de produtos não está disponível."),
                            MsgDlgType::Information, MsgDlgButtons::Ok);
        return;
    }
    try {
        // The copy keeps the form's own context unchanged. The receiving screen gets a pointer to
        // this query and works on its current row.
        TContextoDevolucao item = contexto_;
        item.ItemBoletim = &Q_boletim_ocorrencia_dev_item;
        AbreRecepcaoProduto()(this, item);
    } catch (...) {
        // Boxes may have been recorded before the failure, so the locks are worked out again here
        // as they are after a normal return.
        HabilitaCabecalho();
        throw;
    }
    HabilitaCabecalho();
}

// Grava writes the lot and Altera puts it back in edit, so the operator can go on with the header
// after receiving. A bulletin taken meanwhile is told in plain words; other errors pass through.
void TF_DevolucaoEntradaFisicaDetalhe::B_GravaSemFechar() {
    try {
        Grava();
    } catch (const std::exception& e) {
        if (!BoletimJaUsado(e)) throw;
        Dialogs::messageDlg(tr("Recepção Física já cadastrada para este Boletim de Ocorrência!"),
                            MsgDlgType::Warning, MsgDlgButtons::Ok);
        if (PodeFocar(DBEdit12)) DBEdit12->setFocus();
        abortEvent();
    }
    Altera();
}

void TF_DevolucaoEntradaFisicaDetalhe::B_NovoClick() {
    HabilitaCabecalho();
    TF_DetailGrid5::B_NovoClick();
}

// The tool bar's save can meet the same taken bulletin as the exit handler, so it gives the same
// message and returns to the bulletin edit.
void TF_DevolucaoEntradaFisicaDetalhe::B_GravaClick() {
    try {
        TF_DetailGrid5::B_GravaClick();
    } catch (const std::exception& e) {
        if (!BoletimJaUsado(e)) throw;
        Dialogs::messageDlg(tr("Recepção Física já cadastrada para este Boletim de Ocorrência!"),
                            MsgDlgType::Warning, MsgDlgButtons::Ok);
        if (PodeFocar(DBEdit12)) DBEdit12->setFocus();
        abortEvent();
    }
}

bool TF_DevolucaoEntradaFisicaDetalhe::FormClose() {
    // Consulting asks nothing on closing.
    if (!B_Grava->isEnabled()) return true;
    return TF_DetailGrid5::FormClose();
}
