// The receiving screen's recording: what follows each recorded item on the
// screen (grid, totals, labels, pallets, sound), weighings, typed and manual
// items, and removal. The rules are TRecepcaoItem's.
#include <QMenu>

#include "core/Dialogs.h"
#include "core/Error.h"
#include "core/EventGuard.h"
#include "framework/U_ConfiguraPortaSerial.h"
#include "labels/U_ImpressaoEtiquetaInternaGRF.h"
#include "labels/U_VisualizaEtiqueta.h"
#include "returns/U_DevolucaoEntradaFisicaDetalheProduto.h"

using namespace doca;

// ---------------------------------------------------------------- after a commit

void TF_DevolucaoEntradaFisicaDetalheProduto::ImprimeEtiquetaItem(const TItemGravado& g,
                                                                  const TEscolhasRecepcao& e) {
    // The result holds either a message or a finished label, never both. On a message nothing is
    // sent and v_gera_etiqueta keeps the value of the label before.
    const auto etiqueta = recepcao_.EtiquetaItem(g, e);
    if (const QString* aviso = std::get_if<QString>(&etiqueta)) {
        Dialogs::messageDlg(*aviso, MsgDlgType::Warning, MsgDlgButtons::Ok);
        return;
    }
    v_gera_etiqueta =
        TGeraEtiquetaTesteira::CriarEtq(std::get<TEtiqueta>(etiqueta), false, saidaEtiqueta);
}

// The grid's reprint of an item that never had a label sent: made as when
// an item is recorded, with the port and language chosen on the screen.
void TF_DevolucaoEntradaFisicaDetalheProduto::ImprimeEtiquetaItem(qlonglong idItem) {
    // The choices are read from the screen at this moment. The overload above instead gets the
    // choices its caller recorded the item with.
    const auto etiqueta = recepcao_.EtiquetaItemGravado(idItem, escolhas());
    if (const QString* aviso = std::get_if<QString>(&etiqueta)) {
        Dialogs::messageDlg(*aviso, MsgDlgType::Warning, MsgDlgButtons::Ok);
        return;
    }
    v_gera_etiqueta =
        TGeraEtiquetaTesteira::CriarEtq(std::get<TEtiqueta>(etiqueta), false, saidaEtiqueta);
}

void TF_DevolucaoEntradaFisicaDetalheProduto::TocaSomConfirmacao() {
    PlayerOK.Toca(SomOk);
}

// The tag went to the item: the next item waits for a new one.
void TF_DevolucaoEntradaFisicaDetalheProduto::tagVinculada(const TItemGravado& g) {
    // An item that took no tag leaves UltimaTag as it is, so a tag already read stays there for
    // the item that will take it.
    if (!g.tagVinculada) return;
    UltimaTag.clear();
    TocaSomConfirmacao();
}

// Brings into the open grid what was recorded since the last refresh, here or on other terminals,
// without opening the query again. It works from a high mark, ultimoItemMostrado_, plus the ids in
// itensGravados_.
void TF_DevolucaoEntradaFisicaDetalheProduto::mostraNovosItens() {
    if (!Q_ItemLoteDevolucao.Active()) return;
    // The highest item shown: read from the rows once, then kept.
    if (ultimoItemMostrado_ == 0)
        for (int i = 0; i < Q_ItemLoteDevolucao.RecordCount(); ++i)
            ultimoItemMostrado_ =
                std::max(ultimoItemMostrado_,
                         Q_ItemLoteDevolucao.ValueAt(i, "ID_ITEM_LOTE_DEVOLUCAO").toLongLong());
    // The items above the highest one shown, and this screen's own (a
    // number drawn before another terminal's may commit after it).
    pq::Result r = recepcao_.NovosItens(
        Q_ItemLoteDevolucao.ParamByName("ID_LOTE_DEVOLUCAO").Value(),
        Q_ItemLoteDevolucao.ParamByName("ID_BOLETIM_OCORRENCIA_DEV_ITEM").Value(),
        ultimoItemMostrado_, itensGravados_);
    // Emptied only after the query came back: if NovosItens throws, the ids stay and the next call
    // asks for them again. proprios_ can go too, since registraLeitura puts each id in both lists.
    itensGravados_.clear();
    proprios_.clear();
    Q_ItemLoteDevolucao.MergeRows(r, "ID_ITEM_LOTE_DEVOLUCAO", 0);
    // The mark only rises. With 120 shown, rows 118 and 123 coming back leave it at 123.
    for (int i = 0; i < r.rows(); ++i)
        ultimoItemMostrado_ =
            std::max(ultimoItemMostrado_, r.value(i, "id_item_lote_devolucao").toLongLong());
    habilitaAlmoxarifado();
}

// After a reading: the item just recorded, found by its key, so the reading
// costs the same whatever the lot holds. Other terminals' items and the lot's
// weights by destination follow when the reading is done.
void TF_DevolucaoEntradaFisicaDetalheProduto::mostraItensProprios() {
    // With the grid closed the method stops before touching proprios_, so the ids stay in the
    // list.
    if (!Q_ItemLoteDevolucao.Active()) return;
    // Normally the one item just recorded.
    const QList<qlonglong> ids = std::exchange(proprios_, {});
    // The list was emptied before the first query, so each id is asked for once here. If a query
    // fails, the item is still in itensGravados_ and mostraNovosItens will ask for it.
    for (qlonglong id : ids) {
        pq::Result r = recepcao_.ItemProprio(
            Q_ItemLoteDevolucao.ParamByName("ID_LOTE_DEVOLUCAO").Value(),
            Q_ItemLoteDevolucao.ParamByName("ID_BOLETIM_OCORRENCIA_DEV_ITEM").Value(), id);
        // The high mark is not raised here. With the mark at 100, merging this screen's item 105
        // leaves it at 100, so another terminal's 103 is still above it when mostraNovosItens
        // runs.
        Q_ItemLoteDevolucao.MergeRows(r, "ID_ITEM_LOTE_DEVOLUCAO", 0);
    }
    destinosLote_.start();
    habilitaAlmoxarifado();
}

void TF_DevolucaoEntradaFisicaDetalheProduto::registraLeitura(const TLeituraDecodificada& d,
                                                              const TEscolhasRecepcao& e) {
    // The callback does the screen's work for each item Registra reports. It captures d and e by
    // reference, so it must not be kept and called after this method has returned.
    recepcao_.Registra(d, e, [&](const TItemGravado& g) {
        tagVinculada(g);
        // The box's label first: a pallet it closed prints after it.
        if (g.imprimeEtiqueta) ImprimeEtiquetaItem(g, e);
        if (e.paletizar) {
            const double produto = d.sequencialProduto.toDouble();
            const double idLote = lote("ID_LOTE_DEVOLUCAO").toDouble();
            // Two different pallets can close on one item: palletCheioEncerrado is the id of one,
            // palletEncerrado a flag about g.idPallet. With 40 in the first and idPallet 41
            // flagged, the label of 40 prints, then the grid is refreshed, then the label of 41
            // prints and the grid is refreshed again.
            if (g.palletCheioEncerrado > 0)
                F_FramePaletizar1->ImprimeEtiquetaPallet(g.palletCheioEncerrado,
                                                         empresa().toDouble(),
                                                         cmbPortaEtqPallet->currentText());
            F_FramePaletizar1->AtualizaGridPallet(produto, 0, 1, idLote);
            if (g.palletEncerrado) {
                // The box closed its pallet; the pallet's label follows the commit.
                F_FramePaletizar1->ImprimeEtiquetaPallet(g.idPallet, empresa().toDouble(),
                                                         cmbPortaEtqPallet->currentText());
                F_FramePaletizar1->AtualizaGridPallet(produto, 0, 1, idLote);
            }
        }
        // Both lists must be filled before mostraItensProprios runs below: it consumes proprios_,
        // while itensGravados_ waits for the next mostraNovosItens.
        itensGravados_ << qlonglong(g.id);
        proprios_ << qlonglong(g.id);
        // The totals are kept by adding on the screen, not by reading the lot again;
        // excluiItemAtual subtracts the same two amounts on removal.
        NumEdit2->SetValue(NumEdit2->Value() + g.peso);
        NumEdit3->SetValue(NumEdit3->Value() + g.quantidade);
        TocaSomConfirmacao();
        mostraItensProprios();
        // Has to come after mostraItensProprios, because the banner takes the box number and the
        // product from the item's grid row.
        mostraGravado(g);
    });
}

// Gives the row counted from 0, or -1 when the grid is closed or the item is not in it. Callers
// must test for -1 before using it.
int TF_DevolucaoEntradaFisicaDetalheProduto::linhaDoItem(qlonglong id) const {
    if (!Q_ItemLoteDevolucao.Active()) return -1;
    // A new item is merged at the top: look there first.
    const int n = Q_ItemLoteDevolucao.RecordCount();
    for (int i = 0; i < n; ++i)
        if (Q_ItemLoteDevolucao.ValueAt(i, "ID_ITEM_LOTE_DEVOLUCAO").toLongLong() == id) return i;
    return -1;
}

// The banner and progress after an item went in; Undo now takes it back.
void TF_DevolucaoEntradaFisicaDetalheProduto::mostraGravado(const TItemGravado& g) {
    // One id is remembered, so a new reading replaces the one before and undo reaches back a
    // single step.
    ultimoGravado_ = qlonglong(g.id);
    // Undo is a removal, so it is offered only while the delete button is enabled.
    btnDesfazer->setEnabled(b_exclui->isEnabled());
    const int linha = linhaDoItem(ultimoGravado_);
    // These values stand when the row is not in the grid: the box number as the recording returned
    // it, unformatted, and no product text.
    QString caixa = g.numeroCaixa, produto;
    if (linha >= 0) {
        caixa = recepcao_.FormataCaixa(Q_ItemLoteDevolucao.ValueAt(linha, "NUMERO_CAIXA"));
        produto = Q_ItemLoteDevolucao.ValueAt(linha, "CODIGO_PRODUTO").toString() + " - " +
                  Q_ItemLoteDevolucao.ValueAt(linha, "DESC_PRODUTO").toString();
    }
    QList<qlonglong> pallets;
    // The same two pallets whose labels registraLeitura printed, in the same order.
    if (g.palletCheioEncerrado > 0) pallets << qlonglong(g.palletCheioEncerrado);
    if (g.palletEncerrado) pallets << qlonglong(g.idPallet);
    // Kept to be said again in another language.
    ultimoMostrado_ = [this, caixa, produto, peso = g.peso, pallets] {
        // tr() and the number format run inside the lambda, so each call speaks the language in
        // force at that moment. The captured values are copies and remain good after g is gone.
        painel_->gravado(caixa.isEmpty() ? QString() : tr("Caixa %1").arg(caixa), produto,
                         localeIdioma().toString(peso, 'f', 3) + " kg");
        for (qlonglong p : pallets) painel_->acrescenta(tr("Pallet %1 encerrado").arg(p));
    };
    ultimoMostrado_();
    atualizaProgresso();
}

// ---------------------------------------------------------------- weighing

void TF_DevolucaoEntradaFisicaDetalheProduto::B_PesagemClick(QObject* sender) {
    const TParametrizacaoPeriferico& p = parametroPeriferico;
    const bool prix = p.protocoloBalancaPrix == 1;
    // When prix is true one box takes two passes: a click from anyone but balanca_ ends after
    // PedePeso, and the pass with balanca_ as sender goes on to record. When it is false the first
    // pass records.
    if (prix && sender != balanca_) {
        // The scale is asked for one weight; its answer is what gets confirmed.
        if (p.balancaComunicacao == "S" && PortaBalanca() && PortaBalanca()->isOpen())
            lblAguardandoPesagem->setVisible(false);
        balanca_->PedePeso();
        return;
    }
    v_registrando_peso = true;
    // Lowers the flag on every way out of the method, be it an early return, the end or an
    // exception. Without it a failed weighing would leave v_registrando_peso raised.
    struct Fim {
        TF_DevolucaoEntradaFisicaDetalheProduto* t;
        ~Fim() { t->v_registrando_peso = false; }
    } fim{this};
    // AtivarFiltros1Click leaves grid mode off for filtering; a weighing turns it back on before
    // anything is recorded.
    if (!cxGrid1->model()->GridMode()) HabilitaFiltrosGrid(false);
    if (prix) {
        lblAguardandoPesagem->setVisible(false);
        // repaint() draws at once. An ordinary update would wait for the event loop, which gets no
        // turn while the code below is working.
        repaint();
    }
    balanca_->NovaPesagem = false;
    // Without prix the button goes off once the weight is taken, so a second click cannot confirm
    // it again, and this method does not turn it back on.
    B_Pesagem->setEnabled(prix);

    const double liquido = NumEdit4->Value();
    // A zero or negative weight records nothing, but with prix the wait at the end is still
    // started.
    if (liquido > 0) {
        if (produto_utiliza_rfid && !terminal_utiliza_rfid) {
            Dialogs::messageDlg(tr("Este produto tem a forma de movimentação configurada para "
                                   "utilizar RFID, ") +
                                    "\r\n" +
                                    tr("porém o terminal não está parametrizado para uso de "
                                       "Leitor RFID. Verifique!"),
                                MsgDlgType::Warning, MsgDlgButtons::Ok);
            if (PodeFocar(EdtProduto)) EdtProduto->setFocus();
            return;
        }
        if (ModoAtual() == "B") {
            // The composition gets the first try. True means it recorded the weight and cleared
            // the fields; false means the weight goes on below as a single item.
            if (RegistraComposicao(liquido)) return;
            TEscolhasRecepcao e = escolhas();
            QString leitura;
            try {
                // Set before PesoPeca is called, since that call receives e. The piece weight it
                // returns then goes into both e and the reading.
                e.pesoGancheira = liquido;
                e.pesoCapturado = recepcao_.PesoPeca(liquido, e);
                // The weighing is turned into reading text, with the typed box number, so that it
                // can go through ProcessaCodigoBarras like a bar code.
                leitura = recepcao_.LeituraPesagem(e.pesoCapturado, Edit1->text().trimmed());
            } catch (const TFalhaLeitura& f) {
                // On failure the weight stays in NumEdit4, because the field is cleared only after
                // this block.
                falhaLeitura(f);
                return;
            }
            // The weight already travels in leitura and e, so the field can be emptied for the
            // next box before the reading is processed.
            NumEdit4->SetValue(0);
            ProcessaCodigoBarras(leitura, e);
            if (cbPesoAutomatico->isChecked()) IniciarPesagem();
            // Where the next box goes: its number when typed, else the confirmation.
            if (PodeFocar(Edit1) && Edit1->isEnabled()) {
                Edit1->setFocus();
            } else if (PodeFocar(B_Pesagem)) {
                B_Pesagem->setFocus();
            } else if (PodeFocar(cxGrid1->view())) {
                // F5 waits for the next stable weight: off the tare meanwhile,
                // where a keystroke changes nothing.
                cxGrid1->view()->setFocus();
                focoNaConfirmacao_ = true;
            }
        }
    }
    if (prix) {
        // The scale's answer waits a moment before the next request.
        QTimer::singleShot(3000, this, [this] {
            // The mode is checked again because the user can leave "B" during the three seconds.
            // With this as the timer's context, the call is dropped if the screen is destroyed
            // first.
            if (ModoAtual() != "B") return;
            lblAguardandoPesagem->setVisible(true);
            B_Pesagem->setEnabled(true);
        });
    }
}

// Tries to record the weight as a composition of several items. It returns false when recepcao_
// gives back no list, and true once the items are in and the entry fields are cleared.
bool TF_DevolucaoEntradaFisicaDetalheProduto::RegistraComposicao(double peso) {
    const TEscolhasRecepcao e = escolhas();
    std::optional<std::vector<TItemGravado>> itens;
    try {
        // Tags and labels are handled item by item in the callback; totals, sound and grid wait
        // until the whole set has been recorded.
        itens = recepcao_.RegistraComposicao(peso, e, caixaDigitada_, [&](const TItemGravado& g) {
            tagVinculada(g);
            if (g.imprimeEtiqueta) ImprimeEtiquetaItem(g, e);
            itensGravados_ << qlonglong(g.id);
        });
    } catch (const TFalhaLeitura& f) {
        falhaLeitura(f);
        // Leaves through abortEvent instead of returning false, since false would make
        // B_PesagemClick record the same weight as a single item.
        abortEvent();
    }
    if (!itens) return false;
    // In mode "M" the two totals are left alone, as in AdicionaItem.
    if (ModoAtual() != "M")
        for (const TItemGravado& g : *itens) {
            NumEdit2->SetValue(NumEdit2->Value() + g.peso);
            NumEdit3->SetValue(NumEdit3->Value() + g.quantidade);
        }
    TocaSomConfirmacao();
    // The callback put the new ids in itensGravados_, so one query brings the whole set into the
    // grid.
    mostraNovosItens();
    destinosLote_.start();
    NumEdit4->SetValue(0);
    NumEdit5->SetValue(0);
    cxDateEdit1->setDate({});
    Edit1->clear();
    // The looked-up box belongs to the set just recorded; left here, it would be passed along with
    // the next item.
    caixaDigitada_ = {};
    return true;
}

// ---------------------------------------------------------------- typed and manual items

void TF_DevolucaoEntradaFisicaDetalheProduto::AdicionaItem() {
    // The choices are read once, before recording, so the label below is made with the same ones
    // even if the screen changes meanwhile.
    const TEscolhasRecepcao e = escolhas();
    std::optional<TItemGravado> g;
    try {
        g = recepcao_.AdicionaItem(e, caixaDigitada_);
    } catch (const TFalhaLeitura& f) {
        // A failure with an empty message stops quietly. Either way the typed fields keep their
        // content, as clearing happens only after success.
        if (!f.message().isEmpty()) falhaLeitura(f);
        return;
    }
    if (!g) return;
    if (Edit1->text().trimmed().isEmpty()) Edit1->setText(g->numeroCaixa);
    tagVinculada(*g);
    if (g->imprimeEtiqueta) ImprimeEtiquetaItem(*g, e);
    TocaSomConfirmacao();
    // Added before the refresh, so the item is asked for by its id even when its number is below
    // the high mark.
    itensGravados_ << qlonglong(g->id);
    mostraNovosItens();
    destinosLote_.start();
    // These totals come from the entry fields, so this must stay above the lines that zero them.
    // With 100 in NumEdit2 and 19.6 typed, the total becomes 119.6.
    if (ModoAtual() != "M") {
        NumEdit2->SetValue(NumEdit2->Value() + NumEdit4->Value());
        NumEdit3->SetValue(NumEdit3->Value() + NumEdit5->Value());
    }
    Edit2->clear();
    Edit3->clear();
    Edit1->clear();
    cxDateEdit1->setDate({});
    Label2->setText("-");
    NumEdit4->SetValue(0);
    NumEdit5->SetValue(0);
    if (PodeFocar(Edit2)) Edit2->setFocus();
    caixaDigitada_ = {};
}

// Handles a box number just typed. An empty one sends the user on to type the item by hand; a
// known one fills the fields and records the item at once through AdicionaItem.
void TF_DevolucaoEntradaFisicaDetalheProduto::Edit1Exit() {
    const QString texto = Edit1->text().trimmed();
    auto liberaCampos = [this] {
        for (QWidget* w : QWidgetList{Edit2, NumEdit4, cxDateEdit1}) CorCampo(w, true);
    };
    if (texto.isEmpty()) {
        liberaCampos();
        if (PodeFocar(Edit2)) Edit2->setFocus();
        return;
    }
    // Logged before the lookup, so a number that fails or is not found is in the log as well. The
    // log gets the text as typed, the lookup the trimmed one.
    recepcao_.GravaLogLeitura(Edit1->text(), nomeTerminal);
    std::optional<TCaixaDigitada> c;
    try {
        // There are two ways to fail: an exception carries its own message and leaves the number
        // selected for retyping, while an empty result means the box was not found and the other
        // fields are released.
        c = recepcao_.CaixaDigitada(texto);
    } catch (const TFalhaLeitura& f) {
        Dialogs::messageDlg(f.message(), MsgDlgType::Error, MsgDlgButtons::Ok);
        Edit1->selectAll();
        if (PodeFocar(Edit1)) Edit1->setFocus();
        return;
    }
    if (!c) {
        Dialogs::messageDlg(lote("SEQUENCIAL_PEDIDO").toDouble() != 0
                                ? recepcao_.MensagemCaixaNaoEncontrada()
                                : tr("Caixa não encontrada!"),
                            MsgDlgType::Error, MsgDlgButtons::Ok);
        Dialogs::messageDlg(tr("Caixa não encontrada! "), MsgDlgType::Error, MsgDlgButtons::Ok);
        liberaCampos();
        if (PodeFocar(Edit1)) Edit1->setFocus();
        return;
    }
    // The SIF code and the slaughter date replace the field only when the box has them; the
    // production and expiry dates are set in any case.
    if (!c->codigoSif.isNull()) Edit2->setText(c->codigoSif.toString());
    cxDateEdit1->setDate(c->dataProducao);
    if (c->dataAbate.isValid()) edtDataAbate->setDate(c->dataAbate);
    edtDataValidade->setDate(c->dataValidade);
    NumEdit4->SetValue(c->peso);
    NumEdit5->SetValue(c->quantidade);
    // Must be set before AdicionaItem, which hands caixaDigitada_ to the recording.
    caixaDigitada_ = *c;
    CorCampo(NumEdit4, false);
    CorCampo(cxDateEdit1, false);
    AdicionaItem();
}

void TF_DevolucaoEntradaFisicaDetalheProduto::Edit2Exit() {
    // Box number, SIF code and date are all needed for this lookup; while one is missing, leaving
    // the field does nothing.
    if (Edit1->text().trimmed().isEmpty() || Edit2->text().trimmed().isEmpty() ||
        !cxDateEdit1->Date().isValid())
        return;
    const auto c = recepcao_.CaixaPorSifData(Edit2->text(), cxDateEdit1->Date());
    if (!c) {
        Dialogs::messageDlg(tr("Etiqueta não encontrada! "), MsgDlgType::Error, MsgDlgButtons::Ok);
        CorCampo(Edit1, true);
        return;
    }
    NumEdit4->SetValue(c->peso);
    NumEdit5->SetValue(c->quantidade);
    // Found by SIF and date: the box number is the one typed.
    caixaDigitada_ = *c;
    CorCampo(Edit1, false);
    AdicionaItem();
}

void TF_DevolucaoEntradaFisicaDetalheProduto::NumEdit5Exit() {
    if (ModoAtual() != "M") return;
    const bool abate = edtDataAbate->isVisible();
    const bool validade = edtDataValidade->isVisible();
    // The item is complete when the last visible field is left: expiry if shown, else slaughter
    // date, else quantity. With both dates shown, leaving the quantity or the slaughter date
    // records nothing.
    QObject* ultimo = validade ? static_cast<QObject*>(edtDataValidade)
                      : abate  ? static_cast<QObject*>(edtDataAbate)
                               : static_cast<QObject*>(NumEdit5);
    // sender() is null when the method is called directly and not by a signal; that counts as
    // leaving the quantity field.
    if (sender() == ultimo || (!sender() && ultimo == NumEdit5)) AdicionaItem();
}

// ---------------------------------------------------------------- removal and filters

void TF_DevolucaoEntradaFisicaDetalheProduto::HabilitaFiltrosGrid(bool Ativar) {
    // Filters and grid mode are opposites, so turning filters on turns grid mode off.
    cxGrid1->model()->setGridMode(!Ativar);
}

void TF_DevolucaoEntradaFisicaDetalheProduto::AtivarFiltros1Click() {
    if (!Q_ItemLoteDevolucao.Active()) return;
    Q_ItemLoteDevolucao.First();
    Q_ItemLoteDevolucao.Last();
    HabilitaFiltrosGrid(true);
}

void TF_DevolucaoEntradaFisicaDetalheProduto::B_ExcluiClick() {
    // The button's state is tested here too, so a call that did not come from the button obeys it
    // as well.
    if (!b_exclui->isEnabled()) return;
    if (!Q_ItemLoteDevolucao.Active() || Q_ItemLoteDevolucao.IsEmpty()) return;
    excluiItemAtual(tr("Deseja excluir registro?") + "\n" + descreveItemAtual());
}

// "Caixa 10000001001 · 1001 - PICANHA ... · 19,600 kg" of the grid's current row.
QString TF_DevolucaoEntradaFisicaDetalheProduto::descreveItemAtual() const {
    QStringList partes;
    // A row without a box number leaves that part out, and the text has two parts instead of
    // three.
    const QVariant caixa = Q_ItemLoteDevolucao.FieldByName("NUMERO_CAIXA").Value();
    if (!caixa.isNull()) partes << tr("Caixa %1").arg(recepcao_.FormataCaixa(caixa));
    partes << Q_ItemLoteDevolucao.FieldByName("CODIGO_PRODUTO").Value().toString() + " - " +
                  Q_ItemLoteDevolucao.FieldByName("DESC_PRODUTO").Value().toString();
    partes << localeIdioma().toString(Q_ItemLoteDevolucao.FieldByName("PESO").AsFloat(), 'f', 3) + " kg";
    return partes.join(QStringLiteral("  ·  "));
}

void TF_DevolucaoEntradaFisicaDetalheProduto::Desfazer() {
    // An ultimoGravado_ of 0 means there is nothing to undo.
    if (!ultimoGravado_ || !b_exclui->isEnabled() || !btnDesfazer->isEnabled()) return;
    const int linha = linhaDoItem(ultimoGravado_);
    if (linha < 0) {
        // Removed meanwhile (from the grid, or by another terminal's refresh).
        ultimoGravado_ = 0;
        btnDesfazer->setEnabled(false);
        return;
    }
    // linhaDoItem counts from 0 and record numbers from 1, so row 0 is record 1. The cursor must
    // be on the item because the description and the removal both work on the current row.
    Q_ItemLoteDevolucao.setRecNo(linha + 1);
    excluiItemAtual(tr("Desfazer a última leitura?") + "\n" + descreveItemAtual());
}

void TF_DevolucaoEntradaFisicaDetalheProduto::excluiItemAtual(const QString& pergunta) {
    if (Dialogs::messageDlg(pergunta, MsgDlgType::Confirmation, MsgDlgButtons::YesNo) !=
        ModalResult::Yes)
        return;
    // Copied now because after Delete() the current row is a different one, while the totals, the
    // undo check and the panel still need these values.
    const QVariant idItem = Q_ItemLoteDevolucao.FieldByName("ID_ITEM_LOTE_DEVOLUCAO").Value();
    const QString descricao = descreveItemAtual();
    const double peso = Q_ItemLoteDevolucao.FieldByName("PESO").AsFloat();
    const double quantidade = Q_ItemLoteDevolucao.FieldByName("QUANTIDADE").AsFloat();
    TExclusaoItem exclusao;
    try {
        // A refusal comes as an exception. Otherwise the answer may carry a second question for
        // the user, and says whether the pallet is to be reopened, which is passed on to
        // ExcluiItem.
        exclusao =
            recepcao_.VerificaExclusao(Q_ItemLoteDevolucao.FieldByName("ID_PALLET").AsFloat());
    } catch (const TFalhaLeitura& f) {
        Dialogs::messageDlg(f.message(), MsgDlgType::Error, MsgDlgButtons::Ok);
        return;
    }
    if (!exclusao.confirmacao.isEmpty() &&
        Dialogs::messageDlg(exclusao.confirmacao, MsgDlgType::Confirmation, MsgDlgButtons::YesNo) !=
            ModalResult::Yes)
        return;
    try {
        recepcao_.ExcluiItem(idItem, exclusao.reabrirPallet, produto_utiliza_rfid);
    } catch (...) {
        // The removal may have failed after the pallets shown became stale, so they are refreshed
        // before the error goes on. The grid row and the totals are untouched at this point.
        AtualizaPalletsDoItem();
        throw;
    }
    // The row leaves the grid as it left the lot.
    Q_ItemLoteDevolucao.Delete();
    Q_ItemLoteDevolucao.CommitUpdates();
    NumEdit2->SetValue(NumEdit2->Value() - peso);
    NumEdit3->SetValue(NumEdit3->Value() - quantidade);
    // If the item undo points to was removed from the grid, undo is switched off; removing another
    // item leaves it available.
    if (idItem.toLongLong() == ultimoGravado_) {
        ultimoGravado_ = 0;
        btnDesfazer->setEnabled(false);
    }
    painel_->aviso(tr("Excluído: %1").arg(descricao));
    atualizaProgresso();
    habilitaAlmoxarifado();
    AtualizaPalletsDoItem();
}

// A null result tells the caller that the key is not one of the pallet shortcuts.
QAbstractButton* TF_DevolucaoEntradaFisicaDetalheProduto::botaoPallet(int key) const {
    switch (key) {
        case Qt::Key_F3:
            return F_FramePaletizar1->btnEncerrarPallet;
        case Qt::Key_F7:
            return F_FramePaletizar1->btnEnderecarPallet;
        case Qt::Key_F8:
            return F_FramePaletizar1->btnEtiquetaPallet;
        default:
            return nullptr;
    }
}

void TF_DevolucaoEntradaFisicaDetalheProduto::escolheDestinoItem(const QModelIndex& indice) {
    if (!indice.isValid() || !b_exclui->isEnabled()) return;
    const TGridColumn* coluna = cxGrid1->model()->columnAt(indice.column());
    // The menu opens only over the destination column; an index on any other column is ignored.
    if (!coluna || coluna->FieldName != "DESC_DESTINO") return;
    if (!Q_Destino.Active() || Q_Destino.IsEmpty() || Q_ItemLoteDevolucao.IsEmpty()) return;
    QMenu menu(this);
    for (int i = 0; i < Q_Destino.RecordCount(); ++i) {
        QAction* a = menu.addAction(Q_Destino.ValueAt(i, QStringLiteral("Descrição")).toString());
        // The code travels with the menu entry, so the choice does not depend on matching the
        // description, which could repeat.
        a->setData(Q_Destino.ValueAt(i, QStringLiteral("Código")));
    }
    QAction* escolhida = menu.exec(QCursor::pos());
    // exec() returns null when the menu is closed without a choice, and then nothing is written.
    if (escolhida) gravaDestinoItem(escolhida->data());
}

void TF_DevolucaoEntradaFisicaDetalheProduto::gravaDestinoItem(const QVariant& destino) {
    if (!Q_ItemLoteDevolucao.Active() || Q_ItemLoteDevolucao.IsEmpty()) return;
    // Written through recepcao_ first: if this throws, the grid still shows the old destination.
    const auto [codigo, descricao] = recepcao_.GravaDestino(
        Q_ItemLoteDevolucao.FieldByName("ID_ITEM_LOTE_DEVOLUCAO").Value(), destino);
    // The grid shows what was written, with its description.
    EditAndPost(Q_ItemLoteDevolucao, [&] {
        Q_ItemLoteDevolucao.FieldByName("ID_DESTINO_DEVOLUCAO").setValue(destino);
        Q_ItemLoteDevolucao.FieldByName("DESC_DESTINO").setValue(descricao);
        Q_ItemLoteDevolucao.FieldByName("CODIGO_DESTINO").setValue(codigo);
    });
    Q_ItemLoteDevolucao.CommitUpdates();
    AbreDestinoLote();
}

// ---------------------------------------------------------------- tool bar

void TF_DevolucaoEntradaFisicaDetalheProduto::btnCarregarGRFClick() {
    auto tela = std::make_unique<TF_ImpressaoEtiquetaInternaGRF>();
    recepcao_.OfereceLayouts();
    tela->exec();
}

void TF_DevolucaoEntradaFisicaDetalheProduto::btnVisualizarClick() {
    // An empty result means no label has been printed yet, so there is nothing to draw.
    const QByteArray zpl = UltimaEtiquetaImpressa();
    if (zpl.isEmpty()) {
        Dialogs::messageDlg(tr("Nenhuma etiqueta foi impressa nesta tela ainda."),
                            MsgDlgType::Information, MsgDlgButtons::Ok);
        return;
    }
    VisualizaEtiqueta(this, zpl, recepcao_.ResolucaoImpressora());
}

void TF_DevolucaoEntradaFisicaDetalheProduto::SpeedButton3Click() {
    // The reader port's serial settings; a serial reader is opened again with them.
    const bool aberta = ComPortLeitor->isOpen();
    // Closed before the settings are changed; the end of the method decides whether it opens
    // again.
    if (aberta) FechaPortaDispositivo(ComPortLeitor);
    QString nome = devices::portName(ComPortLeitor);
    // A port without a name yet is offered under the name in the terminal's parameters.
    if (nome.isEmpty()) nome = parametroPeriferico.PortaComunicacaoLeitor;
    if (ConfiguraPortaSerial(this, ComPortLeitor, nome)) {
        devices::setPortName(ComPortLeitor, nome);
        // A failure to save the file is ignored: the port already has its new name and the method
        // goes on.
        try {
            GravaConfiguracaoPorta(ComPortLeitor, RetornaDiretorioTemporario(), "PORT_LEITOR.INI");
        } catch (...) {
        }
    }
    // Runs after a cancelled dialog too, so a port closed above is opened again in mode "L". In
    // other modes it stays closed.
    if ((aberta || parametroPeriferico.TipoLeitor == "S") && ModoAtual() == "L") {
        if (!ComPortLeitor->open(QIODevice::ReadWrite))
            throw Error(tr("Não foi possível abrir a porta de comunicação: %1")
                            .arg(devices::portName(ComPortLeitor)));
        // Drops what was left of a reading begun before the port was reopened, so it is not joined
        // to the next one.
        ComDataPacket1.resetBuffer();
    }
}
