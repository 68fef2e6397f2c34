#include "returns/U_SelecionarBalanca.h"

#include "core/EventGuard.h"
#include "returns/U_PesagemBalanca.h"
#include "returns/U_RegrasDevolucao.h"

using namespace doca;

TF_SelecionarBalanca::TF_SelecionarBalanca(QWidget* parent) : TF_Single_Form5(parent) {
    setObjectName(QStringLiteral("F_SelecionarBalanca"));
    setupUi(ClientArea);
    for (QAction* a : ToolBar1->actions())
        if (ToolBar1->widgetForAction(a) == B_Sair) a->setVisible(false);
    spCancelar = AddSpeedButton("spCancelar", tr("&Cancelar"), tr("Fechar a tela"),
                                Glyph(QStyle::SP_DialogCancelButton), true);
    spSelecionar = AddSpeedButton("spSelecionar", tr("&OK"), tr("Selecionar Balança"),
                                  Glyph(QStyle::SP_DialogOkButton), true);
    connect(spSelecionar, &QToolButton::clicked, this, guard([this] { spSelecionarClick(); }));
    connect(spCancelar, &QToolButton::clicked, this, guard([this] { spCancelarClick(); }));

    qryBalanca.setObjectName("qryBalanca");
    qryBalanca.SQL = LinhasSQL(kSqlBalancasTerminal);
    cmbBalanca->ListSource = &qryBalanca;
    cmbBalanca->KeyField = "ID_PARAMETRO_BALANCA_ITEM";
    cmbBalanca->ListField = "DESCRICAO_BALANCA";
    RetranslateUi();
}

void TF_SelecionarBalanca::RetranslateUi() {
    TF_Single_Form5::RetranslateUi();
    if (!spSelecionar) return;  // the base's call, before the controls exist
    retranslateUi(ClientArea);
    setWindowTitle(ClientArea->windowTitle());
    spSelecionar->setText(tr("&OK"));
    spSelecionar->setToolTip(tr("Selecionar Balança"));
    spCancelar->setText(tr("&Cancelar"));
    spCancelar->setToolTip(tr("Fechar a tela"));
}

void TF_SelecionarBalanca::setarParametros(int codigoEmpresa, const QString& nomeEstacao,
                                           qlonglong idParametroBalancaItem) {
    icodigoEmpresa = codigoEmpresa;
    snomeEstacao = nomeEstacao;
    iidParametroBalancaItem = idParametroBalancaItem;
    bbalancaSelecionada = false;
    qryBalanca.Close();
    qryBalanca.ParamByName("CODIGO_EMPRESA").setValue(codigoEmpresa);
    qryBalanca.ParamByName("NOME_ESTACAO").setValue(nomeEstacao);
    qryBalanca.Open();
    if (idParametroBalancaItem != 0 &&
        !qryBalanca.Locate("ID_PARAMETRO_BALANCA_ITEM", idParametroBalancaItem))
        qryBalanca.First();
    cmbBalanca->reloadList();
    cmbBalanca->setKeyValue(qryBalanca.IsEmpty()
                                ? QVariant()
                                : qryBalanca.FieldByName("ID_PARAMETRO_BALANCA_ITEM").Value());
}

void TF_SelecionarBalanca::spSelecionarClick() {
    // The row chosen in the combo box.
    const QVariant chave = cmbBalanca->KeyValue();
    if (chave.isNull() || !qryBalanca.Locate("ID_PARAMETRO_BALANCA_ITEM", chave)) return;
    iindiceBalancaSeleciona = int(qryBalanca.FieldByName("INDICE").AsInteger());
    pparametroPeriferico = CarregaParametrizacaoPeriferico(
        icodigoEmpresa, snomeEstacao,
        int(qryBalanca.FieldByName("ID_PARAMETRO_BALANCA_ITEM").AsInteger()));
    bbalancaSelecionada = true;
    TornaBalancaPadrao(qryBalanca.Connection(),
                       pparametroPeriferico.id_parametro_balanca_item.toLongLong());
    close();
}

void TF_SelecionarBalanca::spCancelarClick() {
    bbalancaSelecionada = false;
    close();
}
