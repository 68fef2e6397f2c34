/*
 * Runs a grid of one product's pallets with three buttons that close, address and label a pallet.
 * PrepararFrame has to come first: it stores the company the pallet rules work for, opens that
 * company's label layout and fills the grid, which AtualizaGridPallet reloads later. The rules
 * themselves are in TRegrasPallet, which Regras builds on the grid query's connection. Closing
 * goes from the button through a check and a question to the status update, and then to the label.
 * The close and label buttons follow the current row's status: 'I' can be closed, another status
 * can be labelled.
 */
#include "pallets/U_FramePaletizar.h"

#include <QEvent>

#include "core/Dialogs.h"
#include "core/EventGuard.h"
#include "framework/DataSetModel.h"
#include "labels/U_Etiqueta.h"
#include "labels/U_GeraEtiquetaProducao.h"
#include "pallets/U_Paletes.h"
#include "pallets/U_RegrasPallet.h"
#include "session/Database.h"
#include "session/U_TAVRO.h"

using namespace doca;

namespace {

// Open pallets ('I') sort first through ORDEM, then the highest ID_PALLET; PalletCompleto()
// depends on this because it reads row 0. RESTANTE is the capacity less the LOTE_ENTRADA rows of
// the pallet: 60 less 42 gives 18, and a null capacity gives null. A flag of 0 switches its own
// condition off, so with both at 0 the product's 'R' pallets are listed whatever their reception
// or lot.
const char* const kSqlPallet = R"SQL(
SELECT X.*, X.CAPACIDADE - X.ETIQUETAS_PALLET RESTANTE
  FROM (SELECT P.ID_PALLET,
               PR.QUANTIDADE_CAIXA_PALLET CAPACIDADE,
               (SELECT COUNT(*)
                  FROM TAVRO_PCP.LOTE_ENTRADA L
                 WHERE L.ID_PALLET = P.ID_PALLET) ETIQUETAS_PALLET,
               C.DESCRICAO CAMARA,
               EA.DESCRICAO ENDERECO,
               CASE WHEN P.SITUACAO = 'I' THEN 0 ELSE 1 END ORDEM,
               P.SITUACAO
          FROM TAVRO_PCP.PALLET P
          JOIN TAVRO_VEN.PRODUTO PR ON P.SEQUENCIAL_PRODUTO = PR.SEQUENCIAL_PRODUTO
          LEFT JOIN TAVRO_MAT.ENDERECO_ALMOXARIFADO EA
            ON EA.ID_ENDERECO_ALMOXARIFADO = P.ID_ENDERECO_ALMOXARIFADO
          LEFT JOIN TAVRO_MAT.CAMARA C ON C.ID_CAMARA = EA.ID_CAMARA
         WHERE P.ORIGEM = 'R'
           AND P.SEQUENCIAL_PRODUTO = :SEQUENCIAL_PRODUTO
           AND ((:RECEPCAO = 1 AND P.ID_RECEPCAO_PRODUTO = :ID_RECEPCAO_PRODUTO) OR :RECEPCAO = 0)
           AND ((:DEVOLUCAO = 1 AND P.ID_LOTE_DEVOLUCAO = :ID_LOTE_DEVOLUCAO) OR :DEVOLUCAO = 0)) X
 ORDER BY X.ORDEM, X.ID_PALLET DESC
)SQL";

// The LEFT JOIN keeps the parameters row even when no layout is set; ATIVO_HOMOGENEO is then null.
const char* const kSqlLayoutPallet = R"SQL(
SELECT P.LAYOUT_PALLET_HOMOGENEO, L.ATIVO ATIVO_HOMOGENEO
  FROM TAVRO_PCP.PARAMETROS P
  LEFT JOIN TAVRO_VEN.LAYOUT_EXP L ON L.ID_LAYOUT_EXP = P.LAYOUT_PALLET_HOMOGENEO
 WHERE P.CODIGO_EMPRESA = :CODIGO_EMPRESA
)SQL";

const char* const kSqlArquivos = R"SQL(
SELECT ID_LAYOUT_EXP, DESCRICAO, PREFIXO, EXTENSAO, TIPO, ID_IDIOMA, ATIVO
  FROM TAVRO_VEN.LAYOUT_EXP
 WHERE ID_LAYOUT_EXP = :ID_LAYOUT
)SQL";

// Sets the five parameters of kSqlPallet together, so that a reopened query keeps no value from
// the previous product.
void defineFiltro(TQuery& q, double sequencial_produto, double recepcao, double devolucao,
                  double id_recepcao, double id_lote) {
    q.ParamByName("SEQUENCIAL_PRODUTO").setValue(qlonglong(sequencial_produto));
    q.ParamByName("RECEPCAO").setValue(qlonglong(recepcao));
    q.ParamByName("DEVOLUCAO").setValue(qlonglong(devolucao));
    q.ParamByName("ID_RECEPCAO_PRODUTO").setValue(qlonglong(id_recepcao));
    q.ParamByName("ID_LOTE_DEVOLUCAO").setValue(qlonglong(id_lote));
}

}  // namespace

TF_FramePaletizar::TF_FramePaletizar(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("F_FramePaletizar"));
    setupUi(this);

    Q_Pallet.setObjectName("Q_Pallet");
    Q_Pallet.SQL = LinhasSQL(kSqlPallet);
    Q_LayoutPallet.setObjectName("Q_LayoutPallet");
    Q_LayoutPallet.SQL = LinhasSQL(kSqlLayoutPallet);
    Q_Arquivos.setObjectName("Q_Arquivos");
    Q_Arquivos.SQL = LinhasSQL(kSqlArquivos);

    grbPallet->setDataSet(&Q_Pallet);
    grbPallet->setReadOnly(true);
    RetranslateUi();

    Q_Pallet.AfterScroll = [this](TQuery&) { Q_PalletAfterScroll(); };
    connect(btnEncerrarPallet, &QPushButton::clicked, this,
            guard([this] { btnEncerrarPalletClick(); }));
    connect(btnEnderecarPallet, &QPushButton::clicked, this,
            guard([this] { btnEnderecarPalletClick(); }));
    connect(btnEtiquetaPallet, &QPushButton::clicked, this,
            guard([this] { btnEtiquetaPalletClick(); }));
    // There is no row to act on until the grid is filled, so the buttons start disabled.
    btnEncerrarPallet->setEnabled(false);
    btnEnderecarPallet->setEnabled(false);
    btnEtiquetaPallet->setEnabled(false);
}

// The members are destroyed after this body. Dropping the callback first keeps Q_Pallet from
// calling into a frame that is already being taken apart.
TF_FramePaletizar::~TF_FramePaletizar() {
    Q_Pallet.AfterScroll = nullptr;
}

// The column titles are built in code, out of reach of the generated retranslateUi(), so they are
// set again here, at construction and on a language change.
void TF_FramePaletizar::RetranslateUi() {
    retranslateUi(this);
    grbPallet->model()->setColumns({
        TGridColumn(tr("Pallet"), "ID_PALLET", 57),
        TGridColumn(tr("Cap."), "CAPACIDADE", 53),
        TGridColumn(tr("Qntd"), "ETIQUETAS_PALLET", 58),
        TGridColumn(tr("Restante"), "RESTANTE", 74),
        TGridColumn(tr("Câmara"), "CAMARA", 115),
        TGridColumn(tr("Endereço"), "ENDERECO", 126),
    });
}

void TF_FramePaletizar::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) RetranslateUi();
    QFrame::changeEvent(event);
}

// The company must be stored before a pallet rule is used, since Regras passes it on. The layout
// query stays open from here, and ImprimeEtiquetaPallet reads its row without querying again.
void TF_FramePaletizar::PrepararFrame(double codigo_empresa, double sequencial_produto,
                                      double recepcao, double devolucao, double vId,
                                      const QString& vOrigem) {
    origem = vOrigem;
    codigo_empresa_ = codigo_empresa;
    Q_LayoutPallet.Close();
    Q_LayoutPallet.ParamByName("CODIGO_EMPRESA").setValue(qlonglong(codigo_empresa));
    Q_LayoutPallet.Open();
    AbrePallet(sequencial_produto, recepcao, devolucao, vId);
}

// vId is a reception key when recepcao is positive and a return lot key otherwise; the other key
// goes in as 0. With recepcao 0, devolucao 1 and vId 77 the filter is ID_LOTE_DEVOLUCAO = 77.
void TF_FramePaletizar::AbrePallet(double sequencial_produto, double recepcao, double devolucao,
                                   double vId) {
    Q_Pallet.Close();
    if (recepcao <= 0)
        defineFiltro(Q_Pallet, sequencial_produto, recepcao, devolucao, 0, vId);
    else
        defineFiltro(Q_Pallet, sequencial_produto, recepcao, devolucao, vId, 0);
    Q_Pallet.Open();
}

// Reloads the grid and sets all three buttons from the row the query stands on. Addressing needs a
// row of whatever status, while closing and labelling exclude each other.
void TF_FramePaletizar::AtualizaGridPallet(double sequencial_produto, double recepcao,
                                           double devolucao, double vId) {
    AbrePallet(sequencial_produto, recepcao, devolucao, vId);
    const bool linha = Q_Pallet.Active() && !Q_Pallet.IsEmpty();
    const QString situacao = linha ? Q_Pallet.FieldByName("SITUACAO").AsString() : QString();
    btnEncerrarPallet->setEnabled(linha && situacao == "I");
    btnEnderecarPallet->setEnabled(linha);
    btnEtiquetaPallet->setEnabled(linha && situacao != "I");
}

// Moving to another row can change the status, so closing and labelling are decided again.
// Addressing depends only on there being a row, and AtualizaGridPallet sets it.
void TF_FramePaletizar::Q_PalletAfterScroll() {
    const bool linha = Q_Pallet.Active() && !Q_Pallet.IsEmpty();
    const QString situacao = linha ? Q_Pallet.FieldByName("SITUACAO").AsString() : QString();
    btnEncerrarPallet->setEnabled(linha && situacao == "I");
    btnEtiquetaPallet->setEnabled(linha && situacao != "I");
}

// Looks at the first row and not at the selected one: the query's order puts an open pallet there
// when one exists.
bool TF_FramePaletizar::PalletCompleto() const {
    if (!Q_Pallet.Active() || Q_Pallet.IsEmpty()) return false;
    return TRegrasPallet::PalletCompleto(Q_Pallet.ValueAt(0, "CAPACIDADE"),
                                         Q_Pallet.ValueAt(0, "RESTANTE"),
                                         Q_Pallet.ValueAt(0, "SITUACAO").toString());
}

bool TF_FramePaletizar::PalletCompleto(double id_pallet) {
    return Regras().PalletCompleto(id_pallet);
}

// Built anew for each call, so it carries the company of the latest PrepararFrame.
TRegrasPallet TF_FramePaletizar::Regras() {
    return TRegrasPallet(Q_Pallet.Connection(), codigo_empresa_);
}

double TF_FramePaletizar::RetornaPallet(double SequencialProduto, double CodigoAlmoxarifado,
                                        double id_recepcao_produto, double id_lote_devolucao) {
    return Regras().RetornaPallet(SequencialProduto, CodigoAlmoxarifado, id_recepcao_produto,
                                  id_lote_devolucao);
}

double TF_FramePaletizar::NovoPallet(double SequencialProduto, double CodigoAlmoxarifado,
                                     double id_recepcao_produto, double id_lote_devolucao,
                                     const QString& Origem) {
    return Regras().NovoPallet(SequencialProduto, CodigoAlmoxarifado, id_recepcao_produto,
                               id_lote_devolucao, Origem);
}

// The check and the question read the current row of the grid, while the update and the label use
// id_pallet, so the caller must pass the key of that row, as btnEncerrarPalletClick does. A pallet
// without boxes is refused before the question is asked.
void TF_FramePaletizar::EncerrarPallet(double id_pallet, double codigo_empresa,
                                       const QString& porta) {
    if (!Q_Pallet.Active() || Q_Pallet.IsEmpty() ||
        Q_Pallet.FieldByName("ETIQUETAS_PALLET").AsFloat() <= 0) {
        Dialogs::messageDlg(tr("Atenção! Não é possível encerrar um pallet que ainda não começou "
                               "a ser produzido!"),
                            MsgDlgType::Error, MsgDlgButtons::Ok);
        return;
    }
    if (Dialogs::messageDlg(tr("Deseja encerrar o Pallet: %1 e emitir a etiqueta do mesmo?")
                                .arg(Q_Pallet.FieldByName("ID_PALLET").AsString()),
                            MsgDlgType::Confirmation, MsgDlgButtons::YesNo) != ModalResult::Yes)
        return;
    // Closing by hand runs outside any transaction of the screen's.
    Regras().EncerrarPallet(id_pallet);
    // The label comes after the status change because labels are for pallets no longer 'I'. It can
    // be printed again later from btnEtiquetaPallet.
    ImprimeEtiquetaPallet(id_pallet, codigo_empresa, porta);
}

void TF_FramePaletizar::ImprimeEtiquetaPallet(double id_pallet, double /*codigo_empresa*/,
                                              const QString& porta_impressora) {
    QVariant layout;
    bool ativo = false;
    // Without a parameters row the layout stays null and ativo false, which leads to the inactive
    // layout message below.
    if (Q_LayoutPallet.Active() && !Q_LayoutPallet.IsEmpty()) {
        layout = Q_LayoutPallet.FieldByName("LAYOUT_PALLET_HOMOGENEO").Value();
        ativo = Q_LayoutPallet.FieldByName("ATIVO_HOMOGENEO").AsInteger() != 0;
    }
    Q_Arquivos.Close();
    Q_Arquivos.ParamByName("ID_LAYOUT").setValue(layout);
    Q_Arquivos.Open();
    if (!ativo) {
        Dialogs::messageDlg(tr("O Layout (%1) encontra-se inativo! Por favor, verifique! ")
                                .arg(ValueToString(layout)),
                            MsgDlgType::Error, MsgDlgButtons::Ok);
        abortEvent();
    }

    // One label for the whole pallet, identified by idPallet, with no incoming lot generated for
    // it.
    TEtiqueta etq;
    etq.imprimeTesteira = true;
    etq.geraLoteEntrada = false;
    etq.validaTesteira = false;
    etq.qtdEtiquetas = 1;
    etq.sqlFixaImpressao.clear();
    etq.portaImpressora = porta_impressora;
    etq.idLayoutImpressao = layout.toDouble();
    etq.idPallet = qlonglong(id_pallet);
    etq.codigoEmpresa = RetornaEmpresa(Q_Pallet.Connection());
    etq.numeroCaixa = QStringLiteral("ISENTO");
    etq.usaSpoolImpressora = false;
    // The QPointer does not own the worker and turns null when the worker is destroyed.
    ultimaEtiqueta_ = TGeraEtiquetaTesteira::CriarEtq(etq, false);
}

void TF_FramePaletizar::btnEncerrarPalletClick() {
    if (!Q_Pallet.Active() || Q_Pallet.IsEmpty()) return;
    EncerrarPallet(Q_Pallet.FieldByName("ID_PALLET").AsFloat(), codigo_empresa_, porta_impressora);
}

// Tests the status again although the button is disabled for 'I', because the method is public and
// can be called without the button.
void TF_FramePaletizar::btnEtiquetaPalletClick() {
    if (!Q_Pallet.Active() || Q_Pallet.IsEmpty()) return;
    if (Q_Pallet.FieldByName("SITUACAO").AsString() != "I")
        ImprimeEtiquetaPallet(Q_Pallet.FieldByName("ID_PALLET").AsFloat(), codigo_empresa_,
                              porta_impressora);
    else
        Dialogs::messageDlg(tr("Atenção! Somente é possível realizar a Impressão de Pallets "
                               "Completos/Encerrados."),
                            MsgDlgType::Error, MsgDlgButtons::Ok);
}

void TF_FramePaletizar::btnEnderecarPalletClick() {
    if (EmprestaLeitor) EmprestaLeitor(true);
    // Gives the reader back when the function is left, even by an exception. It holds a reference
    // to EmprestaLeitor, so that callback must not be replaced while the addressing screen is
    // open.
    struct Devolve {
        const std::function<void(bool)>& f;
        ~Devolve() {
            if (f) f(false);
        }
    } devolve{EmprestaLeitor};
    pallets::AbreEnderecamentoPallet(this);
}

// The comparison ignores case and outer blanks: " lpt1 " adds nothing, while "/dev/usb/lp0"
// becomes the ninth entry.
QStringList PortasImpressoraPallet(const QString& portaTerminal) {
    QStringList portas = {"PRN", "TSPRN", "LPT1", "LPT2", "LPT3", "COM1", "COM2", "COM3"};
    const QString p = portaTerminal.trimmed();
    if (!p.isEmpty() && !portas.contains(p, Qt::CaseInsensitive)) portas << p;
    return portas;
}
