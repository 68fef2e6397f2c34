#include "pallets/U_EnderecamentoPallet.h"

#include <QInputDialog>
#include <QKeyEvent>
#include <QSerialPort>

#include "core/Dialogs.h"
#include "core/EventGuard.h"
#include "framework/C_PesquisaGlobal5.h"
#include "framework/DataSetModel.h"
#include "framework/U_ConfiguraPortaSerial.h"
#include "pallets/U_ConsultaPallet.h"
#include "pallets/U_Paletes.h"
#include "session/U_TAVRO.h"

using namespace doca;

namespace {

const char* const kSqlParametros = R"SQL(
SELECT MENSAGEM_AUTOMATICA, IMP_ETIQUETA_MONTAGEM_PALLET, INFORMA_CAMARA_ENDERECAMENTO
  FROM TAVRO_PCP.PARAMETROS
 WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA
)SQL";

// The kept pallets are bound as one array where the marker stands.
const char* const kSqlEnderecamentoPallet = R"SQL(
SELECT X.*
  FROM (SELECT PA.ID_PALLET,
               PA.TIPO,
               CASE PA.TIPO WHEN 'M' THEN 'MISTO' WHEN 'N' THEN 'NORMAL' END TIPO_DESCRICAO,
               PA.ID_CAMARA,
               PA.ID_CONTRATO,
               PA.SITUACAO,
               CASE PA.SITUACAO WHEN 'C' THEN 'COMPLETO' WHEN 'I' THEN 'INCOMPLETO'
                                WHEN 'A' THEN 'ABERTO' END SITUACAO_DESCRICAO,
               CASE WHEN PA.TIPO = 'M' THEN 'MISTO'
                    ELSE SUBSTR(LPAD(P.CODIGO_PRODUTO::text, 8, '0') || ' - ' || P.DESCRICAO, 1, 100)
               END PRODUTO,
               SUBSTR(CL.CODIGO_CLIENTE || ' - ' || CL.RAZAO_SOCIAL, 1, 100) CLIENTE,
               (SELECT COUNT(*)
                  FROM TAVRO_PCP.LOTE_ENTRADA L
                 WHERE L.ID_PALLET = PA.ID_PALLET) QUANTIDADE_CAIXA,
               PA.ID_ENDERECO_ALMOXARIFADO,
               E.BUSCA || ' - ' || E.DESCRICAO ENDERECO,
               C.CODIGO_CAMARA,
               C.CODIGO_CAMARA || ' - ' || C.DESCRICAO CAMARA,
               CT.ID_CONTRATO || ' - ' || CT.DESCRICAO CONTRATO,
               COUNT(*) OVER () QTDE_PALLET,
               PA.ID_DESTINO_ABATE,
               CASE PA.ORIGEM WHEN 'E' THEN 'Estocagem' WHEN 'R' THEN 'Recepção'
                              WHEN 'P' THEN 'Producao' END ORIGEM
          FROM TAVRO_PCP.PALLET PA
          LEFT JOIN TAVRO_VEN.PRODUTO P ON P.SEQUENCIAL_PRODUTO = PA.SEQUENCIAL_PRODUTO
          LEFT JOIN TAVRO_FIN.CLIENTE CL ON CL.CODIGO_CLIENTE = PA.CODIGO_CLIENTE
          LEFT JOIN TAVRO_MAT.ENDERECO_ALMOXARIFADO E
            ON E.ID_ENDERECO_ALMOXARIFADO = PA.ID_ENDERECO_ALMOXARIFADO
          LEFT JOIN TAVRO_MAT.CAMARA C ON C.ID_CAMARA = E.ID_CAMARA
          LEFT JOIN TAVRO_PCP.CONTRATO CT ON CT.ID_CONTRATO = PA.ID_CONTRATO
         WHERE 1 = 1
         /*CLAUSULA IN*/
       ) X
 ORDER BY X.ID_PALLET
)SQL";

const char* const kSqlBuscaPallet = R"SQL(
SELECT PA.*,
       CASE PA.SITUACAO WHEN 'C' THEN 'COMPLETO' WHEN 'I' THEN 'INCOMPLETO'
                        WHEN 'A' THEN 'ABERTO' WHEN 'E' THEN 'ENCERRADO' END SITUACAO_DESCRICAO
  FROM TAVRO_PCP.PALLET PA
 WHERE PA.ID_PALLET = :ID_PALLET
)SQL";

const char* const kSqlCamara = R"SQL(
SELECT DISTINCT C.ID_CAMARA, C.DESCRICAO
  FROM TAVRO_MAT.CAMARA C
  JOIN TAVRO_MAT.ENDERECO_ALMOXARIFADO EA ON EA.ID_CAMARA = C.ID_CAMARA
  JOIN TAVRO_MAT.V_ALMOXARIFADO A ON A.CODIGO_ALMOXARIFADO = EA.CODIGO_ALMOXARIFADO
 WHERE C.CODIGO_CAMARA = :CODIGO_CAMARA
   AND C.ATIVO = 1
   AND A.CODIGO_EMPRESA = :CODIGO_EMPRESA
)SQL";

// Whether an address can take one more pallet, by its type.
#define DOCA_ENDERECO_DISPONIVEL                                                  \
    "((EA.TIPO_ENDERECO = 'U' AND COALESCE(EA.ALOCADO, 0) = 0)\n"                 \
    "  OR (EA.TIPO_ENDERECO = 'C' AND (SELECT COUNT(*) FROM TAVRO_PCP.PALLET X\n" \
    "                                  WHERE X.ID_ENDERECO_ALMOXARIFADO =\n"      \
    "                                        EA.ID_ENDERECO_ALMOXARIFADO)\n"      \
    "                                < COALESCE(EA.NUMERO_POSICOES, 0))\n"        \
    "  OR EA.TIPO_ENDERECO = 'L')"

const char* const kSqlEndereco =
    "SELECT EA.ID_ENDERECO_ALMOXARIFADO, EA.BUSCA, EA.DESCRICAO, EA.ID_DESTINO_ABATE\n"
    "  FROM TAVRO_MAT.ENDERECO_ALMOXARIFADO EA\n"
    "  JOIN TAVRO_MAT.CAMARA C ON C.ID_CAMARA = EA.ID_CAMARA\n"
    "  JOIN TAVRO_MAT.ALMOXARIFADO A ON A.CODIGO_ALMOXARIFADO = EA.CODIGO_ALMOXARIFADO\n"
    " WHERE C.CODIGO_CAMARA = :CODIGO_CAMARA\n"
    "   AND EA.ATIVO = 1\n"
    "   AND A.CODIGO_EMPRESA = :CODIGO_EMPRESA\n"
    "   AND " DOCA_ENDERECO_DISPONIVEL "\n ORDER BY EA.DESCRICAO";

const char* const kSqlBuscaEndereco = R"SQL(
SELECT EA.ID_ENDERECO_ALMOXARIFADO,
       EA.BUSCA CODIGO_ENDERECO,
       EA.DESCRICAO,
       C.CODIGO_CAMARA,
       EA.TIPO_ENDERECO,
       EA.ALOCADO,
       (SELECT COUNT(*)
          FROM TAVRO_PCP.PALLET X
         WHERE X.ID_ENDERECO_ALMOXARIFADO = EA.ID_ENDERECO_ALMOXARIFADO) NUMERO_PALLET_ENDERECADOS,
       EA.NUMERO_POSICOES,
       EA.ID_DESTINO_ABATE
  FROM TAVRO_MAT.ALMOXARIFADO A
  JOIN TAVRO_MAT.ENDERECO_ALMOXARIFADO EA ON EA.CODIGO_ALMOXARIFADO = A.CODIGO_ALMOXARIFADO
  JOIN TAVRO_MAT.CAMARA C ON C.ID_CAMARA = EA.ID_CAMARA
 WHERE EA.ATIVO = 1
   AND EA.TIPO_ENDERECO IN ('U', 'L', 'C')
   AND A.CODIGO_EMPRESA = :CODIGO_EMPRESA
   AND (CAST(:CODIGO_CAMARA AS bigint) = 0 OR C.CODIGO_CAMARA = CAST(:CODIGO_CAMARA AS bigint))
   AND EA.BUSCA = CAST(:CODIGO_ENDERECO AS bigint)
)SQL";

const char* const kSqlBloqueio = R"SQL(
SELECT M.DESCRICAO
  FROM TAVRO_MAT.HISTORICO_BLOQUEIO_ENDERECO H
  JOIN TAVRO_MAT.MOTIVO_BLOQUEIO_ENDERECO M
    ON M.ID_MOTIVO_BLOQUEIO_ENDERECO = H.ID_MOTIVO_BLOQUEIO_ENDERECO
  JOIN TAVRO_MAT.ENDERECO_ALMOXARIFADO E
    ON E.ID_ENDERECO_ALMOXARIFADO = H.ID_ENDERECO_ALMOXARIFADO
 WHERE H.ID_ENDERECO_ALMOXARIFADO = :ID_ENDERECO_ALMOXARIFADO
   AND H.TIPO = 'B'
   AND E.SITUACAO = 'B'
 ORDER BY H.DATA DESC
 LIMIT 1
)SQL";

// Both mixing rules in one round trip: a product already stored at a no-mix
// address, and whether the read pallet is a mixed one headed for such an address.
const char* const kSqlMisturaProdutos = R"SQL(
SELECT C.QTDE_PALLETS, C.CODIGO_PRODUTO, C.DESCRICAO_PRODUTO,
       EXISTS (SELECT 1
                 FROM TAVRO_PCP.PALLET PA
                WHERE PA.ID_PALLET = CAST(:ID_PALLET AS bigint)
                  AND PA.SEQUENCIAL_PRODUTO IS NULL
                  AND EXISTS (SELECT 1
                                FROM TAVRO_MAT.ENDERECO_ALMOXARIFADO E
                               WHERE E.PERMITE_MISTURAR_PRODUTOS = 0
                                 AND ((CAST(:ID_ENDERECO AS bigint) <> 0
                                       AND E.ID_ENDERECO_ALMOXARIFADO = CAST(:ID_ENDERECO AS bigint))
                                      OR (CAST(:ID_ENDERECO AS bigint) = 0
                                          AND E.ID_CAMARA = CAST(:ID_CAMARA AS bigint))))) MISTO
  FROM (SELECT 1) UM
  LEFT JOIN TAVRO_PCP.PKG_PALLET__PRODUTO_CONFLITANTE(:ID_PALLET, :ID_ENDERECO, :ID_CAMARA) C
    ON TRUE
)SQL";

const char* const kSqlPesquisaCamara = R"SQL(
SELECT DISTINCT C.CODIGO_CAMARA "Código", C.DESCRICAO "Descrição", C.NUMERO_CAMARA "Número Câmara"
  FROM TAVRO_MAT.CAMARA C, TAVRO_MAT.ENDERECO_ALMOXARIFADO EA, TAVRO_MAT.V_ALMOXARIFADO A
 WHERE C.ID_CAMARA = EA.ID_CAMARA
   AND EA.CODIGO_ALMOXARIFADO = A.CODIGO_ALMOXARIFADO
   AND A.CODIGO_EMPRESA = CAST(:CODIGO_EMPRESA AS integer)
   AND C.ATIVO = 1
 ORDER BY C.DESCRICAO
)SQL";

const char* const kSqlPesquisaEndereco =
    "SELECT EA.BUSCA \"Código\", EA.DESCRICAO \"Descrição\"\n"
    "  FROM TAVRO_MAT.V_ALMOXARIFADO A, TAVRO_MAT.CAMARA C, TAVRO_MAT.ENDERECO_ALMOXARIFADO EA\n"
    " WHERE EA.CODIGO_ALMOXARIFADO = A.CODIGO_ALMOXARIFADO\n"
    "   AND EA.ID_CAMARA = C.ID_CAMARA\n"
    "   AND EA.ATIVO = 1\n"
    "   AND " DOCA_ENDERECO_DISPONIVEL
    "\n   AND A.CODIGO_EMPRESA = CAST(:CODIGO_EMPRESA AS integer)\n"
    "   AND (CAST(:INFORMA_CAMARA AS integer) = 0\n"
    "        OR C.CODIGO_CAMARA = CAST(:CODIGO_CAMARA AS bigint))";

#undef DOCA_ENDERECO_DISPONIVEL

const char* const kSqlAlocar = R"SQL(
CALL TAVRO_PCP.PKG_PALLET__ALOCAR_PALLET(:P_ID_PALLET, :P_ID_ENDERECO_ALMOXARIFADO, :P_ID_CAMARA)
)SQL";

const char* const kSqlDesalocar = R"SQL(
CALL TAVRO_PCP.PKG_PALLET__DESALOCAR_PALLET(:P_ID_PALLET)
)SQL";

bool somenteDigitos(const QString& s) {
    if (s.isEmpty() || s.size() > 18) return false;
    for (QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

qlonglong codigo(const TNumEdit* e) {
    return qlonglong(e->Value());
}

// A search whose statement binds its values instead of carrying them in its text.
class TPesquisaEnderecamento : public TF_PesquisaGlobal5 {
public:
    using TF_PesquisaGlobal5::TF_PesquisaGlobal5;
    QVariant Abre(const QString& sql, const pq::Params& params, int resultado, int padrao) {
        Query.SQL = QStringList{sql};
        for (const auto& [nome, valor] : params.items()) Query.ParamByName(nome).setValue(valor);
        return Open(sql, resultado, padrao, 1, pgWordSearch);
    }
};

}  // namespace

TF_EnderecamentoPallet::TF_EnderecamentoPallet(QWidget* parent) : TF_Single_Form5(parent) {
    setObjectName(QStringLiteral("F_EnderecamentoPallet"));
    setupUi(ClientArea);
    B_CodBarManual = AddSpeedButton("B_CodBarManual", tr("CodBar &Manual"), {},
                                    Glyph(QStyle::SP_FileDialogDetailedView));
    SpeedButton3 =
        AddSpeedButton("SpeedButton3", tr("<F8> Configurar"), {}, Glyph(QStyle::SP_ComputerIcon));
    b_consulta = AddSpeedButton("b_consulta", tr("<F2> &Consulta"), {},
                                Glyph(QStyle::SP_FileDialogContentsView));
    for (QAction* a : ToolBar1->actions())
        if (ToolBar1->widgetForAction(a) == b_consulta) a->setVisible(false);

    for (TNumEdit* e : {nEdtCamara, nEdtEndereco}) {
        e->SetDecimals(0);
        e->SetShowSeparator(false);
        e->installEventFilter(this);
    }
    EdtCodBar->installEventFilter(this);
    connect(EdtCodBar, &QLineEdit::textEdited, this, [this](const QString& t) {
        const int pos = EdtCodBar->cursorPosition();
        EdtCodBar->setText(t.toUpper());
        EdtCodBar->setCursorPosition(pos);
    });
    connect(EdtCodBar, &QLineEdit::returnPressed, this, guard([this] { EdtCodBarExit(); }));

    connect(B_CodBarManual, &QToolButton::clicked, this, guard([this] { B_CodBarManualClick(); }));
    connect(SpeedButton3, &QToolButton::clicked, this, guard([this] { SpeedButton3Click(); }));
    connect(b_consulta, &QToolButton::clicked, this, guard([this] { B_ConsultaClick(); }));
    connect(b_Camara, &QToolButton::clicked, this, guard([this] { b_CamaraClick(); }));
    connect(b_endereco, &QToolButton::clicked, this, guard([this] { b_enderecoClick(); }));
    connect(rbEntrada, &QRadioButton::toggled, this,
            guard([this](bool) { cxRadioGroup1PropertiesChange(); }));
    connect(&ComDataPacketLeitor, &PacketSplitter::Packet, this,
            guard([this](const QString& s) { ComDataPacketLeitorPacket(s); }));

    Q_Parametros.setObjectName("Q_Parametros");
    Q_Parametros.SQL = LinhasSQL(kSqlParametros);
    Q_BuscaPallet.setObjectName("Q_BuscaPallet");
    Q_BuscaPallet.SQL = LinhasSQL(kSqlBuscaPallet);
    Q_Camara.setObjectName("Q_Camara");
    Q_Camara.SQL = LinhasSQL(kSqlCamara);
    Q_Endereco.setObjectName("Q_Endereco");
    Q_Endereco.SQL = LinhasSQL(kSqlEndereco);
    Q_BuscaEndereco.setObjectName("Q_BuscaEndereco");
    Q_BuscaEndereco.SQL = LinhasSQL(kSqlBuscaEndereco);
    Q_EnderecamentoPallet.setObjectName("Q_EnderecamentoPallet");
    Q_EnderecamentoPallet.SQL = LinhasSQL(kSqlEnderecamentoPallet);
    // Comments only: the confirmation handles the transaction itself.
    UpdEnderecamentoPallet.InsertSQL = {"/* nada */"};
    UpdEnderecamentoPallet.ModifySQL = {"/* nada */"};
    UpdEnderecamentoPallet.DeleteSQL = {"/* nada */"};
    Q_EnderecamentoPallet.CachedUpdates = true;
    Q_EnderecamentoPallet.UpdateObject = &UpdEnderecamentoPallet;

    grdEndPallet->setDataSet(&Q_EnderecamentoPallet);
    grdEndPallet->setReadOnly(true);
    RetranslateUi();

    // FormCreate
    sqlEnderecamentoPallet = Q_EnderecamentoPallet.SQL;
    montando_pallet = false;
    LimpaPallets();
}

TF_EnderecamentoPallet::~TF_EnderecamentoPallet() {
    if (ComPort3 && ComPort3->isOpen()) ComPort3->close();
}

void TF_EnderecamentoPallet::RetranslateUi() {
    TF_Single_Form5::RetranslateUi();
    if (!B_CodBarManual) return;  // the base's call, before the controls exist
    retranslateUi(ClientArea);
    setWindowTitle(ClientArea->windowTitle());
    B_CodBarManual->setText(tr("CodBar &Manual"));
    SpeedButton3->setText(tr("<F8> Configurar"));
    b_consulta->setText(tr("<F2> &Consulta"));
    std::vector<TGridColumn> colunas = {
        TGridColumn(tr("Pallet"), "ID_PALLET", 53),
        TGridColumn(tr("Tipo"), "TIPO_DESCRICAO", 55),
        TGridColumn(tr("Produto"), "PRODUTO", 169),
        TGridColumn(tr("Cliente"), "CLIENTE", 176),
        TGridColumn(tr("Contrato"), "CONTRATO", 101),
        TGridColumn(tr("Endereço Almoxarifado"), "ENDERECO", 136),
        TGridColumn(tr("Câmara"), "CAMARA", 130),
        TGridColumn(tr("Qtde Etiquetas"), "QUANTIDADE_CAIXA", 93),
        TGridColumn(tr("Situação"), "SITUACAO_DESCRICAO", 86),
        TGridColumn(tr("Origem"), "ORIGEM", 87),
    };
    grdEndPallet->model()->setColumns(std::move(colunas));
}

QString TF_EnderecamentoPallet::Operacao() const {
    if (rbEntrada->isChecked()) return QStringLiteral("E");
    if (rbSaida->isChecked()) return QStringLiteral("S");
    return {};
}

void TF_EnderecamentoPallet::SelecionaOperacao(const QString& valor) {
    if (valor == "S")
        rbSaida->setChecked(true);
    else
        rbEntrada->setChecked(true);
}

bool TF_EnderecamentoPallet::InformaCamara() const {
    return Q_Parametros.Active() && !Q_Parametros.IsEmpty() &&
           Q_Parametros.FieldByName("INFORMA_CAMARA_ENDERECAMENTO").AsInteger() != 0;
}

bool TF_EnderecamentoPallet::LeitorSerial() const {
    return parametroPeriferico.TipoLeitor == "S";
}

void TF_EnderecamentoPallet::Mensagem(const QString& texto, bool painel) {
    pallets::MensagemEtiqueta(this, texto, painel ? pallets::Onde::Panel : pallets::Onde::Label);
}

void TF_EnderecamentoPallet::FormShow() {
    const QVariant empresa = RetornaEmpresa();
    parametroPeriferico = CarregaParametrizacaoPeriferico(empresa.toInt(), RetornaEstacao(), 0);
    Q_Parametros.Close();
    Q_Parametros.ParamByName("CODIGO_EMPRESA").setValue(empresa);
    Q_Parametros.Open();

    if (!LeitorSerial()) {
        if (parametroPeriferico.TipoLeitor.isEmpty())
            Mensagem(tr("Atenção!\rEstação de trabalho ") + RetornaEstacao() +
                         tr(" não configurada nos Parâmetros de Produção!"),
                     false);
        pnlCodBar->setEnabled(true);
        B_CodBarManual->setVisible(false);
        SpeedButton3->setVisible(false);
        for (QAction* a : ToolBar1->actions())
            if (ToolBar1->widgetForAction(a) == B_CodBarManual ||
                ToolBar1->widgetForAction(a) == SpeedButton3)
                a->setVisible(false);
        EdtCodBar->clear();
        EdtCodBar->setFocus();
    } else {
        if (!ComPort3) ComPort3 = new QSerialPort(this);
        if (ComPort3->isOpen()) ComPort3->close();
        pnlCodBar->setEnabled(false);
        B_CodBarManual->setVisible(true);
        SpeedButton3->setVisible(true);
        bool aberta = ConfiguraPortaLeitor(ComPort3, &ComDataPacketLeitor, parametroPeriferico);
        // The reader ends each label with CR LF.
        ComDataPacketLeitor.setStopString(QStringLiteral("\r\n"));
        if (!aberta)
            Mensagem(tr("Não foi possível iniciar o leitor na porta: ") +
                         parametroPeriferico.PortaComunicacaoLeitor,
                     true);
    }
    DadosEntrada.clear();
    if (InformaCamara()) {
        pnlCamara->setVisible(true);
        if (pnlCodBar->isEnabled())
            EdtCodBar->setFocus();
        else
            nEdtCamara->setFocus();
    } else {
        pnlCamara->setVisible(false);
        if (pnlCodBar->isEnabled())
            EdtCodBar->setFocus();
        else
            nEdtEndereco->setFocus();
    }
    SelecionaOperacao("E");
}

bool TF_EnderecamentoPallet::FormClose() {
    if (ComPort3) {
        if (ComPort3->isOpen()) ComPort3->close();
        GravaConfiguracaoPorta(ComPort3, RetornaDiretorioTemporario(), "PORT.INI");
    }
    return true;
}

bool TF_EnderecamentoPallet::FormKeyPress(QKeyEvent* e) {
    const auto mods = e->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    if (mods == (Qt::ControlModifier | Qt::ShiftModifier) && e->key() == Qt::Key_E) {
        guarded([this] {
            bool ok = false;
            const QString texto =
                QInputDialog::getText(this, tr("CodBar Manual - Código de Barras"),
                                      tr("Código de Barras:"), QLineEdit::Normal, {}, &ok);
            if (ok && !texto.trimmed().isEmpty()) ComDataPacketLeitorPacket(texto);
        });
        return true;
    }
    if (mods != Qt::NoModifier) return TF_Single_Form5::FormKeyPress(e);
    switch (e->key()) {
        case Qt::Key_F1:
            B_Sair->click();
            return true;
        case Qt::Key_F2:
            // The button stays hidden (and so disabled) on the tool bar.
            B_ConsultaClick();
            return true;
        case Qt::Key_F4:
            if (pnlCamara->isVisible() && nEdtCamara->isEnabled()) nEdtCamara->setFocus();
            return true;
        case Qt::Key_F6:
            if (pnlEndereco->isVisible() && nEdtEndereco->isEnabled()) nEdtEndereco->setFocus();
            return true;
        case Qt::Key_F7:
            SelecionaOperacao(Operacao() == "E" ? "S" : "E");
            return true;
        case Qt::Key_F8:
            SpeedButton3->click();
            return true;
        case Qt::Key_F3:
            if (nEdtCamara->hasFocus() && b_Camara->isEnabled() && pnlEndereco->isVisible()) {
                b_Camara->click();
                return true;
            }
            if (nEdtEndereco->hasFocus() && b_endereco->isEnabled() && pnlEndereco->isVisible()) {
                b_endereco->click();
                return true;
            }
            break;
        default:
            break;
    }
    return TF_Single_Form5::FormKeyPress(e);
}

bool TF_EnderecamentoPallet::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::FocusIn) {
        if (watched == nEdtCamara) nEdtCamaraEnter();
        if (watched == nEdtEndereco) nEdtEnderecoEnter();
    } else if (e->type() == QEvent::FocusOut) {
        if (watched == nEdtCamara) guarded([this] { nEdtCamaraExit(); });
        if (watched == nEdtEndereco) guarded([this] { edtEnderecoExit(); });
        if (watched == EdtCodBar) guarded([this] { EdtCodBarExit(); });
    }
    return TF_Single_Form5::eventFilter(watched, e);
}

void TF_EnderecamentoPallet::nEdtCamaraEnter() {
    v_old_camara = nEdtCamara->Value();
}

void TF_EnderecamentoPallet::nEdtEnderecoEnter() {
    v_old_endereco = nEdtEndereco->Value();
}

void TF_EnderecamentoPallet::cxRadioGroup1PropertiesChange() {
    if (Operacao() == "S") {
        pnlEndereco->setVisible(false);
        pnlCamara->setVisible(false);
        if (pnlCodBar->isEnabled()) EdtCodBar->setFocus();
    } else {
        pnlEndereco->setVisible(true);
        if (InformaCamara()) {
            pnlCamara->setVisible(true);
            nEdtCamara->setFocus();
        } else {
            pnlCamara->setVisible(false);
            nEdtEndereco->setFocus();
        }
    }
    LimpaPallets();
}

void TF_EnderecamentoPallet::EdtCodBarExit() {
    const QString texto = EdtCodBar->text();
    if (texto.trimmed().isEmpty()) return;
    EdtCodBar->clear();
    ComDataPacketLeitorPacket(texto.toUpper());
    EdtCodBar->clear();
    if (EdtCodBar->isEnabled()) EdtCodBar->setFocus();
}

void TF_EnderecamentoPallet::B_CodBarManualClick() {
    bool ok = false;
    const QString texto = QInputDialog::getText(this, tr("Código de Barras - Manual"),
                                                tr("Código de Barras"), QLineEdit::Normal, {}, &ok);
    if (ok && !texto.trimmed().isEmpty()) ComDataPacketLeitorPacket(texto);
}

void TF_EnderecamentoPallet::SpeedButton3Click() {
    if (!LeitorSerial() || !ComPort3) return;
    if (ComPort3->isOpen()) ComPort3->close();
    QString nome = devices::portName(ComPort3);
    // A port that could not be found when the screen opened has no name yet.
    if (nome.isEmpty()) nome = parametroPeriferico.PortaComunicacaoLeitor;
    if (ConfiguraPortaSerial(this, ComPort3, nome)) devices::setPortName(ComPort3, nome);
    GravaConfiguracaoPorta(ComPort3, RetornaDiretorioTemporario(), "PORT.INI");
    // Reopened as it now stands: the terminal's parameters would undo the
    // operator's choice. A port that failed when the screen opened gets
    // its packet reader here.
    if (ComDataPacketLeitor.device() != ComPort3) {
        ComDataPacketLeitor.setDevice(ComPort3);
        ComDataPacketLeitor.setStartString(parametroPeriferico.StringInicioLeitor);
    }
    ComDataPacketLeitor.setStopString(QStringLiteral("\r\n"));
    if (!ComPort3->open(QIODevice::ReadWrite)) {
        Mensagem(tr("Não foi possível iniciar o leitor na porta: ") + devices::portName(ComPort3),
                 true);
        return;
    }
    RetomaLeitor();
}

void TF_EnderecamentoPallet::B_ConsultaClick() {
    TF_ConsultaPallet tela(this);
    tela.exec();
}

void TF_EnderecamentoPallet::PausaLeitor() {
    if (!LeitorSerial() || !ComPort3 || !ComPort3->isOpen()) return;
    // QSerialPort drops no null characters by itself; nothing to switch.
}

void TF_EnderecamentoPallet::RetomaLeitor() {
    if (!LeitorSerial() || !ComPort3 || !ComPort3->isOpen()) return;
    ComPort3->clear(QSerialPort::AllDirections);
    ComDataPacketLeitor.resetBuffer();
}

void TF_EnderecamentoPallet::ComDataPacketLeitorPacket(const QString& str) {
    struct Esvazia {
        QString& s;
        ~Esvazia() { s.clear(); }
    } esvazia{DadosEntrada};
    DadosEntrada = str.trimmed();
    const QChar primeiro = DadosEntrada.isEmpty() ? QChar() : DadosEntrada.at(0);
    const QString op = Operacao();
    if (op == "E" && primeiro == 'C') {
        if (InformaCamara() && pnlCamara->isVisible()) {
            const QString chave = SubstituiCaracter(DadosEntrada, 'C', ' ').trimmed();
            if (!somenteDigitos(chave)) return;
            const QVariant cod = BuscaValor("TAVRO_MAT.CAMARA", "CODIGO_CAMARA", "ID_CAMARA", {},
                                            chave.toLongLong());
            nEdtCamaraEnter();
            nEdtCamara->SetValue(cod.toDouble());
            nEdtCamaraExit();
            EdtCodBar->setFocus();
        }
        return;
    }
    if (op == "E" && primeiro == 'E') {
        const QString chave = SubstituiCaracter(DadosEntrada, 'E', ' ').trimmed();
        QVariant busca;
        if (somenteDigitos(chave))
            busca = BuscaValor("TAVRO_MAT.ENDERECO_ALMOXARIFADO", "BUSCA",
                               "ID_ENDERECO_ALMOXARIFADO", {}, chave.toLongLong());
        nEdtEnderecoEnter();
        nEdtEndereco->SetValue(busca.toDouble());
        edtEnderecoExit();
        EdtCodBar->setFocus();
        return;
    }
    if (op == "S" && (primeiro == 'E' || primeiro == 'C')) return;
    PausaLeitor();
    if (op == "S" || codigo(nEdtEndereco) != 0) {
        ProcessaLeituraPallet();
        RetomaLeitor();
    } else {
        Mensagem(tr("Atenção!\rÉ necessário informar o Endereço antes de realizar a leitura do "
                    "Pallet."),
                 false);
    }
}

void TF_EnderecamentoPallet::ProcessaLeituraPallet() {
    // The address's destination market stays as the address loaded it.
    if (DadosEntrada.isEmpty()) return;
    EdtCodBar->setText(DadosEntrada);
    const QString leitura = DadosEntrada.trimmed();
    if (leitura.at(0) != 'P') {
        Mensagem(tr("Etiqueta fora do Padrão de Pallet!\rA 1° posição deve ser \"P\" e foi lido "
                    "\"") +
                     leitura.at(0) + "\"",
                 false);
        return;
    }
    const QString numero = leitura.mid(1).trimmed();
    // Digits only: the number goes into the kept list.
    if (!somenteDigitos(numero)) {
        Mensagem(tr("Etiqueta fora do Padrão de Pallet!\rO N° do Pallet lido \"") + numero +
                     tr("\" deve ser numérico!"),
                 false);
        return;
    }
    bool achou = false;
    try {
        Q_BuscaPallet.Close();
        Q_BuscaPallet.ParamByName("ID_PALLET").setValue(numero.toLongLong());
        Q_BuscaPallet.Open();
        achou = !Q_BuscaPallet.IsEmpty();
    } catch (const std::exception&) {
        achou = false;
    }
    if (!achou) {
        Mensagem(tr("Pallet \"") + numero + tr("\" não encontrado!"), true);
        return;
    }
    const QString situacao = Q_BuscaPallet.FieldByName("SITUACAO").AsString();
    if (situacao != "C" && situacao != "I") {
        Mensagem(tr("Operação não permitida! O Pallet \"") + numero + tr("\" está \"") +
                     Q_BuscaPallet.FieldByName("SITUACAO_DESCRICAO").AsString() + "\" !",
                 true);
        return;
    }
    if (Operacao() == "E") {
        const qlonglong cam = codigo(nEdtCamara);
        V_ID_CAMARA = cam != 0
                          ? BuscaValor("TAVRO_MAT.CAMARA", "ID_CAMARA", "CODIGO_CAMARA", {}, cam)
                          : QVariant();
        if (!ValidaMisturaProdutos(numero.toLongLong(), V_ID_ENDERECO, V_ID_CAMARA)) return;
        const double destino = Q_BuscaPallet.FieldByName("ID_DESTINO_ABATE").AsFloat();
        if (destino != 0 && V_ID_DESTINO_ABATE_ENDERECO != 0 &&
            destino != V_ID_DESTINO_ABATE_ENDERECO) {
            Mensagem(tr("Mercado de Destino do Pallet difere do Mercado de Destino do Endereço."),
                     true);
            return;
        }
    }
    if (!pallets_.contains(numero)) pallets_ << numero;
    clausula_in = pallets_.join(", ");
    ultimo_pallet_lido = numero;
    CarregaPallets();
    b_confirmaClick();
}

bool TF_EnderecamentoPallet::ValidaMisturaProdutos(const QVariant& pallet, const QVariant& endereco,
                                                   const QVariant& camara) {
    pq::Connection& conn = Q_BuscaPallet.Connection();
    const QVariant end = endereco.isNull() ? QVariant(0) : QVariant(endereco.toLongLong());
    const QVariant cam = camara.isNull() ? QVariant() : QVariant(camara.toLongLong());
    const pq::Result r = conn.exec(
        kSqlMisturaProdutos, {{"ID_PALLET", pallet}, {"ID_ENDERECO", end}, {"ID_CAMARA", cam}});
    if (!r.isNull(0, 1)) {
        Mensagem(tr("Já existem ") + r.text(0, 0) + tr(" Pallets do Produto ") + r.text(0, 1) +
                     " - " + r.text(0, 2) +
                     tr(" endereçadas neste endereço, e não é permitido misturar Produtos! Por "
                        "favor, verifique!"),
                 false);
        return false;
    }
    if (r.value(0, "MISTO").toBool()) {
        Mensagem(tr("Em endereços que não permitem misturar produtos, não é permitido endereçar "
                    "pallets mistos! Por favor, verifique"),
                 false);
        return false;
    }
    return true;
}

void TF_EnderecamentoPallet::b_confirmaClick() {
    if (!Q_EnderecamentoPallet.Active() || Q_EnderecamentoPallet.IsEmpty()) {
        Mensagem(tr("Pallet não informado!"), true);
        return;
    }
    const QString op = Operacao();
    if (op != "E" && op != "S") {
        Mensagem(tr("Necessário informar a Operação!"), true);
        return;
    }
    pq::Connection& conn = Q_EnderecamentoPallet.Connection();
    pq::Transaction tr_(conn);
    // Either way a failed confirmation undoes all of it and starts the list again.
    const auto falha = [&] {
        tr_.rollbackQuietly();
        LimpaPallets();
        EdtCodBar->clear();
    };
    bool falhou = false;
    try {
        if (op == "E") {
            Q_EnderecamentoPallet.First();
            while (!Q_EnderecamentoPallet.Eof()) {
                const QVariant pallet = Q_EnderecamentoPallet.FieldByName("ID_PALLET").Value();
                const double destino =
                    Q_EnderecamentoPallet.FieldByName("ID_DESTINO_ABATE").AsFloat();
                if (destino != 0 && V_ID_DESTINO_ABATE_ENDERECO != 0 &&
                    destino != V_ID_DESTINO_ABATE_ENDERECO) {
                    Mensagem(tr("Mercado de Destino do Pallet: ") +
                                 Q_EnderecamentoPallet.FieldByName("ID_PALLET").AsString() +
                                 tr(" difere do Mercado de Destino do Endereço."),
                             true);
                    falhou = true;
                    break;
                }
                if (!ValidaMisturaProdutos(pallet, V_ID_ENDERECO, V_ID_CAMARA)) {
                    falhou = true;
                    break;
                }
                conn.exec(kSqlAlocar, {{"P_ID_PALLET", pallet},
                                       {"P_ID_ENDERECO_ALMOXARIFADO", V_ID_ENDERECO.toLongLong()},
                                       {"P_ID_CAMARA", V_ID_CAMARA.isNull()
                                                           ? QVariant()
                                                           : QVariant(V_ID_CAMARA.toLongLong())}});
                Q_EnderecamentoPallet.Next();
            }
        } else {
            Q_EnderecamentoPallet.First();
            while (!Q_EnderecamentoPallet.Eof()) {
                conn.exec(
                    kSqlDesalocar,
                    {{"P_ID_PALLET", Q_EnderecamentoPallet.FieldByName("ID_PALLET").Value()}});
                Q_EnderecamentoPallet.Next();
            }
        }
    } catch (const pq::DbError& e) {
        falha();
        throw Error(e.primary() + "\r" + "\r" + tr("Operação cancelada!"));
    }
    if (falhou) {
        falha();
        return;
    }
    tr_.commit();
    CarregaPallets();
    EdtCodBar->clear();
}

void TF_EnderecamentoPallet::CarregaPallets() {
    Q_EnderecamentoPallet.Close();
    Q_EnderecamentoPallet.SQL = sqlEnderecamentoPallet;
    SubstituiTextoSQL(&Q_EnderecamentoPallet, "/*CLAUSULA IN*/",
                      " AND PA.ID_PALLET = ANY (CAST(:PALLETS AS bigint[]))");
    Q_EnderecamentoPallet.ParamByName("PALLETS").setValue("{" + pallets_.join(",") + "}");
    Q_EnderecamentoPallet.Open();
}

void TF_EnderecamentoPallet::LimpaPallets() {
    pallets_.clear();
    clausula_in.clear();
    // Each confirmation ends its own transaction, so there is none to end here.
    if (Q_EnderecamentoPallet.Active() && Q_EnderecamentoPallet.UpdatesPending())
        Q_EnderecamentoPallet.CancelUpdates();
    CarregaPallets();
}

void TF_EnderecamentoPallet::nEdtCamaraExit() {
    const qlonglong cod = codigo(nEdtCamara);
    if (cod == 0) {
        lblCamara->clear();
        return;
    }
    Q_Camara.Close();
    Q_Camara.ParamByName("CODIGO_CAMARA").setValue(cod);
    Q_Camara.ParamByName("CODIGO_EMPRESA").setValue(RetornaEmpresa());
    Q_Camara.Open();
    if (Q_Camara.IsEmpty()) {
        Dialogs::messageDlg(tr("Atenção! Câmara não encontrada ou não pertence a Empresa "
                               "conectada. Por favor, verifique!"),
                            MsgDlgType::Error, MsgDlgButtons::Ok);
        lblCamara->clear();
        nEdtCamara->setFocus();
        return;
    }
    if (double(cod) != v_old_camara) {
        v_old_camara = double(cod);
        // The grid follows at its next reload.
        pallets_.clear();
        clausula_in.clear();
    }
    lblCamara->setText(Q_Camara.FieldByName("DESCRICAO").AsString());
    Q_Endereco.Close();
    Q_Endereco.ParamByName("CODIGO_CAMARA").setValue(cod);
    Q_Endereco.ParamByName("CODIGO_EMPRESA").setValue(RetornaEmpresa());
    Q_Endereco.Open();
    if (!Q_Endereco.IsEmpty()) {
        nEdtEndereco->SetValue(Q_Endereco.FieldByName("BUSCA").AsFloat());
        AceitaEndereco(Q_Endereco.FieldByName("ID_ENDERECO_ALMOXARIFADO").Value(),
                       Q_Endereco.FieldByName("DESCRICAO").AsString(),
                       Q_Endereco.FieldByName("ID_DESTINO_ABATE").Value());
    }
}

void TF_EnderecamentoPallet::AceitaEndereco(const QVariant& id, const QString& descricao,
                                            const QVariant& destino) {
    V_ID_ENDERECO = id;
    lblEndereco->setText(descricao);
    V_ID_DESTINO_ABATE_ENDERECO = destino.isNull() ? 0 : destino.toDouble();
}

[[noreturn]] void TF_EnderecamentoPallet::RecusaEndereco(QLineEdit* campo, const QString& mensagem,
                                                         const QString& tipoMensagem) {
    if (tipoMensagem == "S")
        Mensagem(mensagem, false);
    else
        Dialogs::messageDlg(mensagem, MsgDlgType::Error, MsgDlgButtons::Ok);
    if (campo) campo->clear();
    // No pallet may be read against a refused address.
    if (campo == nEdtEndereco) {
        V_ID_ENDERECO = 0;
        V_ID_DESTINO_ABATE_ENDERECO = 0;
        lblEndereco->clear();
    }
    abortEvent();
}

void TF_EnderecamentoPallet::VerificaBloqueioEndereco(const QString& tipoMensagem,
                                                      const QVariant& endereco) {
    const pq::Result r = Q_BuscaEndereco.Connection().exec(
        kSqlBloqueio, {{"ID_ENDERECO_ALMOXARIFADO", endereco.toLongLong()}});
    if (r.rows() == 0) return;
    RecusaEndereco(nEdtEndereco,
                   tr("Endereço não pode ser utilizado porque ele está bloqueado pelo Motivo: \"") +
                       r.text(0, 0) + "\" !",
                   tipoMensagem);
}

void TF_EnderecamentoPallet::edtEnderecoExit() {
    const qlonglong cod = codigo(nEdtEndereco);
    if (cod == 0) {
        lblEndereco->clear();
    } else {
        if (!InformaCamara()) nEdtCamara->SetValue(0);
        Q_BuscaEndereco.Close();
        Q_BuscaEndereco.ParamByName("CODIGO_EMPRESA").setValue(RetornaEmpresa());
        Q_BuscaEndereco.ParamByName("CODIGO_CAMARA").setValue(codigo(nEdtCamara));
        Q_BuscaEndereco.ParamByName("CODIGO_ENDERECO").setValue(cod);
        Q_BuscaEndereco.Open();
        if (Q_BuscaEndereco.IsEmpty()) {
            Mensagem(tr("Endereço não encontrado ou não disponível!"), true);
            nEdtEndereco->clear();
            V_ID_ENDERECO = 0;
            V_ID_DESTINO_ABATE_ENDERECO = 0;
            lblEndereco->clear();
            abortEvent();
        }
        const QString tipo = Q_BuscaEndereco.FieldByName("TIPO_ENDERECO").AsString();
        const qlonglong enderecados =
            Q_BuscaEndereco.FieldByName("NUMERO_PALLET_ENDERECADOS").AsInteger();
        const qlonglong posicoes = Q_BuscaEndereco.FieldByName("NUMERO_POSICOES").AsInteger();
        if (tipo == "U" && enderecados > 0)
            RecusaEndereco(nEdtEndereco,
                           tr("OPERAÇÃO NÃO PERMITIDA!\rEndereço Almoxarifado é do tipo Único e "
                              "já existe um pallet endereçado."),
                           "S");
        if (Q_BuscaEndereco.FieldByName("ALOCADO").AsInteger() == 1 && tipo == "U")
            RecusaEndereco(nEdtEndereco,
                           tr("OPERAÇÃO NÃO PERMITIDA!\rEndereço Almoxarifado já alocado."), "S");
        if (tipo == "C" && enderecados >= posicoes)
            RecusaEndereco(nEdtEndereco,
                           tr("OPERAÇÃO NÃO PERMITIDA!\rEndereço Almoxarifado é do tipo Coletivo "
                              "com Capacidade para ") +
                               QString::number(posicoes) + tr(" Pallets") + "\r" +
                               tr("e já existe(m) ") + QString::number(enderecados) +
                               tr(" Pallets endereçados."),
                           "S");
        const QVariant id = Q_BuscaEndereco.FieldByName("ID_ENDERECO_ALMOXARIFADO").Value();
        VerificaBloqueioEndereco("N", id);
        AceitaEndereco(id, Q_BuscaEndereco.FieldByName("DESCRICAO").AsString(),
                       Q_BuscaEndereco.FieldByName("ID_DESTINO_ABATE").Value());
        if (!InformaCamara())
            nEdtCamara->SetValue(Q_BuscaEndereco.FieldByName("CODIGO_CAMARA").AsFloat());
    }
    v_new_endereco = double(cod);
    if (v_new_endereco != v_old_endereco) LimpaPallets();
}

void TF_EnderecamentoPallet::b_CamaraClick() {
    nEdtCamara->setFocus();
    TPesquisaEnderecamento pesquisa(this);
    const QVariant v = pesquisa.Abre(QString::fromUtf8(kSqlPesquisaCamara),
                                     {{"CODIGO_EMPRESA", RetornaEmpresa()}}, 1, 1);
    if (v.isNull() || !v.isValid()) return;
    nEdtCamaraEnter();
    nEdtCamara->SetValue(v.toDouble());
    nEdtCamaraExit();
}

void TF_EnderecamentoPallet::b_enderecoClick() {
    nEdtEndereco->setFocus();
    TPesquisaEnderecamento pesquisa(this);
    const QVariant v = pesquisa.Abre(QString::fromUtf8(kSqlPesquisaEndereco),
                                     {{"CODIGO_EMPRESA", RetornaEmpresa()},
                                      {"INFORMA_CAMARA", InformaCamara() ? 1 : 0},
                                      {"CODIGO_CAMARA", codigo(nEdtCamara)}},
                                     1, 2);
    if (v.isNull() || !v.isValid()) return;
    nEdtEndereco->SetValue(v.toDouble());
    const QVariant id = BuscaValor("TAVRO_MAT.ENDERECO_ALMOXARIFADO", "ID_ENDERECO_ALMOXARIFADO",
                                   "BUSCA", {}, v.toLongLong());
    VerificaBloqueioEndereco("N", id);
    AceitaEndereco(
        id,
        BuscaValor("TAVRO_MAT.ENDERECO_ALMOXARIFADO", "DESCRICAO", "BUSCA", {}, v.toLongLong())
            .toString(),
        BuscaValor("TAVRO_MAT.ENDERECO_ALMOXARIFADO", "ID_DESTINO_ABATE", "BUSCA", {},
                   v.toLongLong()));
}

namespace doca::pallets {

void AbreEnderecamentoPallet(QWidget* owner) {
    TF_EnderecamentoPallet tela(owner);
    tela.exec();
}

}  // namespace doca::pallets
