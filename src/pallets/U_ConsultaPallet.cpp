/*
 * Lists the storage addresses of pallets, narrowed by a pallet number, a product code or both.
 * Leaving either field runs the query again with the values of the two, and zero in a field means
 * no filter on it. F3 or the button beside a field opens a search whose choice is written into
 * that field.
 */
#include "pallets/U_ConsultaPallet.h"

#include <QKeyEvent>

#include "core/EventGuard.h"
#include "framework/C_PesquisaGlobal5.h"
#include "framework/DataSetModel.h"
#include "framework/NumEdit.h"
#include "pallets/U_Paletes.h"
#include "session/U_TAVRO.h"

using namespace doca;

namespace {

// Each filter switches itself off at zero: PALLET 55 with PRODUTO 0 gives pallet 55 whatever its
// product, and two zeros give every pallet that meets the fixed conditions. The inner joins leave
// out a pallet without an address, and an address holding two pallets appears twice.
const char* const kSqlPallet = R"SQL(
SELECT E.DESCRICAO ENDERECO
  FROM TAVRO_PCP.PALLET PA, TAVRO_VEN.PRODUTO P, TAVRO_MAT.ENDERECO_ALMOXARIFADO E
 WHERE PA.SEQUENCIAL_PRODUTO = P.SEQUENCIAL_PRODUTO
   AND PA.ID_ENDERECO_ALMOXARIFADO = E.ID_ENDERECO_ALMOXARIFADO
   AND E.ALOCADO = 1
   AND PA.SITUACAO IN ('C', 'I')
   AND (CAST(:PRODUTO AS bigint) = 0 OR P.CODIGO_PRODUTO = CAST(:PRODUTO AS bigint))
   AND (CAST(:PALLET AS bigint) = 0 OR PA.ID_PALLET = CAST(:PALLET AS bigint))
)SQL";

const char* const kSqlPesquisaPallet = R"SQL(
SELECT ID_PALLET "Pallet", SITUACAO "Situação"
  FROM TAVRO_PCP.PALLET
 WHERE SITUACAO IN ('C','I')
)SQL";

const char* const kSqlPesquisaProduto = R"SQL(
SELECT CODIGO_PRODUTO "Produto", DESCRICAO "descrição"
  FROM TAVRO_VEN.PRODUTO
)SQL";

}  // namespace

TF_ConsultaPallet::TF_ConsultaPallet(QWidget* parent) : TF_Single_Form5(parent) {
    setObjectName(QStringLiteral("F_ConsultaPallet"));
    setupUi(ClientArea);
    // Set only once setupUi has made the controls, because RetranslateUi touches them as soon as
    // this is true.
    pronto_ = true;
    for (TNumEdit* e : {NumEdit1, NumEdit2}) {
        e->SetDecimals(0);
        e->SetShowSeparator(false);  // a pallet number and a product code are codes
        e->installEventFilter(this);
    }
    Q_Pallet.setObjectName("Q_Pallet");
    Q_Pallet.SQL = LinhasSQL(kSqlPallet);
    DBGrid1->setDataSet(&Q_Pallet);
    DBGrid1->setReadOnly(true);
    connect(b_pallet, &QToolButton::clicked, this, guard([this] { b_palletClick(); }));
    connect(b_produto, &QToolButton::clicked, this, guard([this] { b_produtoClick(); }));
    RetranslateUi();
}

void TF_ConsultaPallet::RetranslateUi() {
    TF_Single_Form5::RetranslateUi();
    if (!pronto_) return;  // the base's call, before the controls exist
    retranslateUi(ClientArea);
    setWindowTitle(ClientArea->windowTitle());
    B_Sair->setText(tr("F2-&Sair"));
    TGridColumn endereco(tr("ENDEREÇO"), "ENDERECO", 477);
    // The columns are built again on each call because the heading is translated text held by the
    // model.
    DBGrid1->model()->setColumns({endereco});
}

bool TF_ConsultaPallet::FormKeyPress(QKeyEvent* e) {
    if (e->modifiers() == Qt::NoModifier && e->key() == Qt::Key_F2) {
        B_Sair->click();
        return true;
    }
    return TF_Single_Form5::FormKeyPress(e);
}

bool TF_ConsultaPallet::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::KeyRelease && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F3) {
        // F3 goes through the button, so key and mouse share one guarded path.
        if (watched == NumEdit1) b_pallet->click();
        if (watched == NumEdit2) b_produto->click();
    } else if (e->type() == QEvent::FocusOut) {
        if (watched == NumEdit1) guarded([this] { NumEdit1Exit(); });
        if (watched == NumEdit2) guarded([this] { NumEdit2Exit(); });
    }
    return TF_Single_Form5::eventFilter(watched, e);
}

void TF_ConsultaPallet::b_palletClick() {
    NumEdit1->setFocus();
    TF_PesquisaGlobal5 pesquisa(this);
    const QVariant v = pesquisa.Open(QString::fromUtf8(kSqlPesquisaPallet), 1, 2, 1, pgSingle);
    // A null or invalid answer leaves the field as it was. A chosen value does not run the query
    // here; that happens when the focus next leaves the field.
    if (!v.isNull() && v.isValid()) NumEdit1->SetValue(v.toDouble());
}

void TF_ConsultaPallet::b_produtoClick() {
    NumEdit2->setFocus();
    TF_PesquisaGlobal5 pesquisa(this);
    const QVariant v = pesquisa.Open(QString::fromUtf8(kSqlPesquisaProduto), 1, 2, 1, pgSingle);
    if (!v.isNull() && v.isValid()) NumEdit2->SetValue(v.toDouble());
}

void TF_ConsultaPallet::AbreConsulta() {
    Q_Pallet.Close();
    // Both fields are read whichever one was left, so the filters always combine; the cast drops
    // any fraction.
    Q_Pallet.ParamByName("PALLET").setValue(qlonglong(NumEdit1->Value()));
    Q_Pallet.ParamByName("PRODUTO").setValue(qlonglong(NumEdit2->Value()));
    Q_Pallet.Open();
}

void TF_ConsultaPallet::NumEdit1Exit() {
    AbreConsulta();
}

void TF_ConsultaPallet::NumEdit2Exit() {
    const qlonglong produto = qlonglong(NumEdit2->Value());
    // Zero is the query's "no filter", so the label says all products instead of looking up a code
    // 0.
    if (produto == 0)
        Label3->setText(tr("<Todos>"));
    else
        Label3->setText(
            BuscaValor("TAVRO_VEN.PRODUTO", "DESCRICAO", "CODIGO_PRODUTO", {}, produto).toString());
    AbreConsulta();
}
