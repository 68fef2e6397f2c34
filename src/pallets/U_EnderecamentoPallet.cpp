/*
 * Runs the window where label readings put pallets into storage addresses or take them out. A
 * reading from the serial port, the bar-code edit or a dialog ends in ComDataPacketLeitorPacket,
 * which treats it as a chamber, an address or a pallet. Chamber and address readings fill the two
 * number fields and run the same exit checks as typing; a pallet joins the kept list, is reloaded
 * into the grid and is confirmed at once. TRegrasPallet decides, while the form holds the accepted
 * address, the list and what was already confirmed. The address state must be settled before a
 * pallet is confirmed for entry.
 */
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
#include "pallets/U_RegrasPallet.h"
#include "session/U_TAVRO.h"

using namespace doca;

namespace {

// Opened by FormShow for the current company. InformaCamara reads INFORMA_CAMARA_ENDERECAMENTO
// from this row, and that answer decides whether the chamber row is shown and whether address
// lookups are tied to a chamber.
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

// The join to the addresses gives one row per address of a chamber, so DISTINCT folds them into
// one. A chamber without an address in the company's warehouses is not listed.
const char* const kSqlPesquisaCamara = R"SQL(
SELECT DISTINCT C.CODIGO_CAMARA "Código", C.DESCRICAO "Descrição", C.NUMERO_CAMARA "Número Câmara"
  FROM TAVRO_MAT.CAMARA C, TAVRO_MAT.ENDERECO_ALMOXARIFADO EA, TAVRO_MAT.V_ALMOXARIFADO A
 WHERE C.ID_CAMARA = EA.ID_CAMARA
   AND EA.CODIGO_ALMOXARIFADO = A.CODIGO_ALMOXARIFADO
   AND A.CODIGO_EMPRESA = CAST(:CODIGO_EMPRESA AS integer)
   AND C.ATIVO = 1
 ORDER BY C.DESCRICAO
)SQL";

// The same availability by address type as the chamber's proposed address.
const char* const kSqlPesquisaEndereco = R"SQL(
SELECT EA.BUSCA "Código", EA.DESCRICAO "Descrição"
  FROM TAVRO_MAT.V_ALMOXARIFADO A, TAVRO_MAT.CAMARA C, TAVRO_MAT.ENDERECO_ALMOXARIFADO EA
 WHERE EA.CODIGO_ALMOXARIFADO = A.CODIGO_ALMOXARIFADO
   AND EA.ID_CAMARA = C.ID_CAMARA
   AND EA.ATIVO = 1
   AND ((EA.TIPO_ENDERECO = 'U' AND COALESCE(EA.ALOCADO, 0) = 0)
        OR (EA.TIPO_ENDERECO = 'C' AND (SELECT COUNT(*) FROM TAVRO_PCP.PALLET X
                                         WHERE X.ID_ENDERECO_ALMOXARIFADO =
                                               EA.ID_ENDERECO_ALMOXARIFADO)
                                       < COALESCE(EA.NUMERO_POSICOES, 0))
        OR EA.TIPO_ENDERECO = 'L')
   AND A.CODIGO_EMPRESA = CAST(:CODIGO_EMPRESA AS integer)
   AND (CAST(:INFORMA_CAMARA AS integer) = 0
        OR C.CODIGO_CAMARA = CAST(:CODIGO_CAMARA AS bigint))
)SQL";

// Cuts the edit's floating value down to a whole code. Comparisons with the accepted codes go
// through here, so both sides are whole numbers; 0 stands for nothing entered.
qlonglong codigo(const TNumEdit* e) {
    return qlonglong(e->Value());
}

// A search whose statement binds its values instead of carrying them in its text.
class TPesquisaEnderecamento : public TF_PesquisaGlobal5 {
public:
    using TF_PesquisaGlobal5::TF_PesquisaGlobal5;
    // The statement goes into the query before the values, because the parameters are looked up by
    // name in it. The same text is then handed to Open together with the result and default
    // positions.
    QVariant Abre(const QString& sql, const pq::Params& params, int resultado, int padrao) {
        Query.SQL = QStringList{sql};
        for (const auto& [nome, valor] : params.items()) Query.ParamByName(nome).setValue(valor);
        return Open(sql, resultado, padrao, 1, pgWordSearch);
    }
};

}  // namespace

// Builds the screen in a fixed order: the controls first, then the signals, the query texts, the
// grid, and last the translated titles and the first load of an empty list.
TF_EnderecamentoPallet::TF_EnderecamentoPallet(QWidget* parent) : TF_Single_Form5(parent) {
    setObjectName(QStringLiteral("F_EnderecamentoPallet"));
    setupUi(ClientArea);
    B_CodBarManual = AddSpeedButton("B_CodBarManual", tr("CodBar &Manual"), {},
                                    Glyph(QStyle::SP_FileDialogDetailedView));
    SpeedButton3 =
        AddSpeedButton("SpeedButton3", tr("<F8> Configurar"), {}, Glyph(QStyle::SP_ComputerIcon));
    b_consulta = AddSpeedButton("b_consulta", tr("<F2> &Consulta"), {},
                                Glyph(QStyle::SP_FileDialogContentsView));
    // A widget placed on a QToolBar is shown or hidden through its action, so the action is looked
    // up and hidden, not the button itself.
    for (QAction* a : ToolBar1->actions())
        if (ToolBar1->widgetForAction(a) == b_consulta) a->setVisible(false);

    // Both fields hold codes, not amounts, so they take no decimals and no thousands separator.
    // The event filter turns their focus changes into the Enter and Exit methods.
    for (TNumEdit* e : {nEdtCamara, nEdtEndereco}) {
        e->SetDecimals(0);
        e->SetShowSeparator(false);
        e->installEventFilter(this);
    }
    EdtCodBar->installEventFilter(this);
    // setText moves the cursor to the end, so its position is kept and put back; otherwise typing
    // in the middle of a code would jump. setText does not emit textEdited, so the handler does
    // not call itself.
    connect(EdtCodBar, &QLineEdit::textEdited, this, [this](const QString& t) {
        const int pos = EdtCodBar->cursorPosition();
        EdtCodBar->setText(t.toUpper());
        EdtCodBar->setCursorPosition(pos);
    });
    // Return and loss of focus both lead to EdtCodBarExit. It empties the edit before handling the
    // text, so the second of the two finds nothing left to read.
    connect(EdtCodBar, &QLineEdit::returnPressed, this, guard([this] { EdtCodBarExit(); }));

    connect(B_CodBarManual, &QToolButton::clicked, this, guard([this] { B_CodBarManualClick(); }));
    connect(SpeedButton3, &QToolButton::clicked, this, guard([this] { SpeedButton3Click(); }));
    connect(b_consulta, &QToolButton::clicked, this, guard([this] { B_ConsultaClick(); }));
    connect(b_Camara, &QToolButton::clicked, this, guard([this] { b_CamaraClick(); }));
    connect(b_endereco, &QToolButton::clicked, this, guard([this] { b_enderecoClick(); }));
    // One button is enough: rbEntrada toggles both when it is chosen and when rbSaida takes over,
    // so a change of operation runs the handler once instead of twice.
    connect(rbEntrada, &QRadioButton::toggled, this,
            guard([this](bool) { cxRadioGroup1PropertiesChange(); }));
    connect(&ComDataPacketLeitor, &PacketSplitter::Packet, this,
            guard([this](const QString& s) { ComDataPacketLeitorPacket(s); }));

    Q_Parametros.setObjectName("Q_Parametros");
    Q_Parametros.SQL = LinhasSQL(kSqlParametros);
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
    // Needs the statement copied just above. With no pallets kept, the query opens with an empty
    // array, so the grid starts active and without rows.
    LimpaPallets();
}

// Covers a form destroyed while the port is still open. The port object is a child of the form and
// is deleted after the form's own members, so it is closed here while the packet splitter still
// exists.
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
    // The titles are translated, so the column set is built again at each language change; the
    // field names tie the columns to the aliases of kSqlEnderecamentoPallet.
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

// Read from the radio buttons at each call, so there is no second copy to keep in step. With
// neither checked the result is empty and equals neither "E" nor "S".
QString TF_EnderecamentoPallet::Operacao() const {
    if (rbEntrada->isChecked()) return QStringLiteral("E");
    if (rbSaida->isChecked()) return QStringLiteral("S");
    return {};
}

// Any value other than "S" selects entry. Checking the button that is not yet checked emits
// toggled, which rearranges the panels and clears the list; checking the current one again does
// nothing.
void TF_EnderecamentoPallet::SelecionaOperacao(const QString& valor) {
    if (valor == "S")
        rbSaida->setChecked(true);
    else
        rbEntrada->setChecked(true);
}

// False until FormShow has opened the parameters, and also for a company without a parameter row,
// so callers need no check of their own.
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

// The order matters: PreparaLeitor needs the peripheral settings, and PreparaDestino needs both
// the opened parameters and the reader panel's enabled state that PreparaLeitor sets.
void TF_EnderecamentoPallet::FormShow() {
    const QVariant empresa = RetornaEmpresa();
    parametroPeriferico = CarregaParametrizacaoPeriferico(empresa.toInt(), RetornaEstacao(), 0);
    Q_Parametros.Close();
    Q_Parametros.ParamByName("CODIGO_EMPRESA").setValue(empresa);
    Q_Parametros.Open();
    PreparaLeitor();
    DadosEntrada.clear();
    PreparaDestino();
    SelecionaOperacao("E");
}

// Typed readings come through the bar-code edit; a serial reader's through its port.
void TF_EnderecamentoPallet::PreparaLeitor() {
    if (!LeitorSerial()) {
        if (parametroPeriferico.TipoLeitor.isEmpty())
            Mensagem(tr("Atenção!\rEstação de trabalho %1 não configurada nos Parâmetros de "
                        "Produção!")
                         .arg(RetornaEstacao()),
                     false);
        // The panel's enabled state also tells the rest of the form where readings come from:
        // PreparaDestino and the operation change put the focus in the bar-code edit only while it
        // is enabled.
        pnlCodBar->setEnabled(true);
        B_CodBarManual->setVisible(false);
        SpeedButton3->setVisible(false);
        for (QAction* a : ToolBar1->actions())
            if (ToolBar1->widgetForAction(a) == B_CodBarManual ||
                ToolBar1->widgetForAction(a) == SpeedButton3)
                a->setVisible(false);
        EdtCodBar->clear();
        EdtCodBar->setFocus();
        return;
    }
    // The port is created once and kept for later showings of the form. It is closed before being
    // configured, since a former showing may have left it open.
    if (!ComPort3) ComPort3 = new QSerialPort(this);
    if (ComPort3->isOpen()) ComPort3->close();
    pnlCodBar->setEnabled(false);
    B_CodBarManual->setVisible(true);
    SpeedButton3->setVisible(true);
    bool aberta = ConfiguraPortaLeitor(ComPort3, &ComDataPacketLeitor, parametroPeriferico);
    // The reader ends each label with CR LF.
    ComDataPacketLeitor.setStopString(QStringLiteral("\r\n"));
    if (!aberta)
        Mensagem(tr("Não foi possível iniciar o leitor na porta: %1")
                     .arg(parametroPeriferico.PortaComunicacaoLeitor),
                 true);
}

// The chamber row only when the company enters the chamber first.
void TF_EnderecamentoPallet::PreparaDestino() {
    pnlCamara->setVisible(InformaCamara());
    if (pnlCodBar->isEnabled())
        EdtCodBar->setFocus();
    else if (InformaCamara())
        nEdtCamara->setFocus();
    else
        nEdtEndereco->setFocus();
}

// The port exists only once a serial reader was prepared, so other stations write no port file.
// Returning true lets the form close.
bool TF_EnderecamentoPallet::FormClose() {
    if (ComPort3) {
        if (ComPort3->isOpen()) ComPort3->close();
        GravaConfiguracaoPorta(ComPort3, RetornaDiretorioTemporario(), "PORT.INI");
    }
    return true;
}

bool TF_EnderecamentoPallet::FormKeyPress(QKeyEvent* e) {
    // Only Ctrl, Shift and Alt count. Other flags, such as the keypad's, are masked out and do not
    // stop the function keys from working.
    const auto mods = e->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    if (mods == (Qt::ControlModifier | Qt::ShiftModifier) && e->key() == Qt::Key_E) {
        // Key handling does not come through a guarded signal, and a reading can end in abortEvent
        // or an error, so it is wrapped here. The shortcut works with either type of reader.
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
            // Goes through the radio buttons, so F7 has the same effect as a click, including the
            // clearing of the list.
            SelecionaOperacao(Operacao() == "E" ? "S" : "E");
            return true;
        case Qt::Key_F8:
            // click() does nothing on a disabled button, and SpeedButton3Click also returns at
            // once when the reader is not serial.
            SpeedButton3->click();
            return true;
        case Qt::Key_F3:
            // F3 opens the search that belongs to the focused field. With the focus elsewhere the
            // key falls through to the base form.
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

// Enter notes the value before it is edited, Exit checks it. Focus is also lost when a dialog
// opens or the window is deactivated, so the Exit methods can run again on an unchanged value and
// must stand that. They are guarded because a refusal may abort the event.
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

// This is the value edtEnderecoExit compares with to decide whether the list still belongs to the
// address. Code that sets the field itself calls this first.
void TF_EnderecamentoPallet::nEdtEnderecoEnter() {
    v_old_endereco = nEdtEndereco->Value();
}

// Taking pallets out needs no destination, so both rows are hidden; entry shows the address and,
// if the company asks for it, the chamber. The kept pallets were read for the other operation, so
// the list starts again either way.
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

// Sends the typed text on as a reading. The edit is emptied first, because handling may open a
// message or move the focus and so bring a second exit, which then returns at the empty check. It
// is emptied again afterwards because ProcessaLeituraPallet writes the reading back into it. The
// focus returns for the next label.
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
    // The port is closed while its settings are changed, and opened again at the end with whatever
    // was chosen.
    if (ComPort3->isOpen()) ComPort3->close();
    QString nome = devices::portName(ComPort3);
    // A port that could not be found when the screen opened has no name yet.
    if (nome.isEmpty()) nome = parametroPeriferico.PortaComunicacaoLeitor;
    if (ConfiguraPortaSerial(this, ComPort3, nome)) devices::setPortName(ComPort3, nome);
    // Saved before the port is reopened, so the settings are kept even when opening fails and the
    // method returns early.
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
        Mensagem(
            tr("Não foi possível iniciar o leitor na porta: %1").arg(devices::portName(ComPort3)),
            true);
        return;
    }
    // What the port held before the screen opened is no reading of this screen.
    ComPort3->clear(QSerialPort::AllDirections);
}

void TF_EnderecamentoPallet::B_ConsultaClick() {
    TF_ConsultaPallet tela(this);
    tela.exec();
}

// A rules object is made for each use and works on the connection of the grid's query. What must
// last between readings is kept in the form's own fields.
TRegrasPallet TF_EnderecamentoPallet::Regras() {
    return TRegrasPallet(Q_EnderecamentoPallet.Connection());
}

// A refusal carries its own place of display: an error box, the message panel, or the label for
// whatever is neither of these.
void TF_EnderecamentoPallet::Mostra(const TRecusaPallet& recusa) {
    if (recusa.Onde == TExibicaoRecusa::ErrorBox)
        Dialogs::messageDlg(recusa.Mensagem, MsgDlgType::Error, MsgDlgButtons::Ok);
    else
        Mensagem(recusa.Mensagem, recusa.Onde == TExibicaoRecusa::Panel);
}

// Entry point for a reading from any source. Chamber and address labels end here after updating
// their field; a pallet label goes on to ProcessaLeituraPallet once the destination on screen has
// been checked.
void TF_EnderecamentoPallet::ComDataPacketLeitorPacket(const QString& str) {
    // The destructor empties DadosEntrada on every way out, early returns and exceptions included,
    // so no reading is left behind for the next one.
    struct Esvazia {
        QString& s;
        ~Esvazia() { s.clear(); }
    } esvazia{DadosEntrada};
    DadosEntrada = str.trimmed();
    TRegrasPallet regras = Regras();
    // The chamber counts only while its row is visible, which it is not when pallets are taken
    // out. The address code is passed along because a pallet may be refused on account of it.
    TLeituraEnderecamento leitura = TRegrasPallet::ClassificaLeitura(
        DadosEntrada, Operacao(), InformaCamara() && pnlCamara->isVisible(),
        double(codigo(nEdtEndereco)));
    switch (leitura.Tipo) {
        case TLeituraEnderecamento::TipoLeitura::Ignorada:
            return;
        case TLeituraEnderecamento::TipoLeitura::Camara: {
            const QVariant cod = regras.CodigoCamaraDaChave(leitura.Chave);
            // Enter, set and Exit are called by hand so that a scanned chamber passes the same
            // checks as a typed one. A null code turns into 0, which nEdtCamaraExit takes as no
            // chamber.
            nEdtCamaraEnter();
            nEdtCamara->SetValue(cod.toDouble());
            nEdtCamaraExit();
            EdtCodBar->setFocus();
            return;
        }
        case TLeituraEnderecamento::TipoLeitura::Endereco: {
            // The address is looked for in the chamber the screen shows.
            if (!ConfereCamara()) return;
            const QVariant busca = regras.BuscaDaChave(leitura.Chave);
            // Enter must come before the new value: it keeps the old code, and edtEnderecoExit
            // clears the list only if the two differ. A null result becomes 0 and drops the held
            // address.
            nEdtEnderecoEnter();
            nEdtEndereco->SetValue(busca.toDouble());
            edtEnderecoExit();
            EdtCodBar->setFocus();
            return;
        }
        case TLeituraEnderecamento::TipoLeitura::Pallet:
            break;
    }
    // The pallet goes to the address the screen shows, so what was typed there
    // and not yet left is checked first.
    if (Operacao() == "E") {
        if (!ConfereDestino()) return;
        // Classified again because ConfereDestino may have accepted another address, and the first
        // answer was given for the code shown before that check.
        leitura = TRegrasPallet::ClassificaLeitura(DadosEntrada, Operacao(),
                                                   InformaCamara() && pnlCamara->isVisible(),
                                                   double(codigo(nEdtEndereco)));
    }
    // Labels read meanwhile wait in the splitter: nothing is thrown away.
    if (leitura.Recusa) {
        Mostra(*leitura.Recusa);
        return;
    }
    ProcessaLeituraPallet();
}

void TF_EnderecamentoPallet::ProcessaLeituraPallet() {
    // The address's destination market stays as the address loaded it.
    if (DadosEntrada.isEmpty()) return;
    // Shows the reading while it is handled. Setting the text from code emits neither textEdited
    // nor returnPressed, so it is not read a second time.
    EdtCodBar->setText(DadosEntrada);
    // The rule checks the pallet against the operation and the address held in the form, not
    // against text in the address field, which is why ConfereDestino has to run before an entry.
    const TPalletLido lido = Regras().LePallet(DadosEntrada, Operacao(), double(codigo(nEdtCamara)),
                                               V_ID_ENDERECO, V_ID_DESTINO_ABATE_ENDERECO);
    // Taken over before the refusal is looked at, so a refused pallet can also change the chamber
    // key. Without a value the former key stays.
    if (lido.ID_CAMARA) V_ID_CAMARA = *lido.ID_CAMARA;
    if (lido.Recusa) {
        Mostra(*lido.Recusa);
        return;
    }
    // A pallet read twice is kept once, but the list is still reloaded and confirmed again. With 1
    // kept and 5 read, clausula_in becomes "1, 5".
    if (!pallets_.contains(lido.Numero)) pallets_ << lido.Numero;
    clausula_in = pallets_.join(", ");
    ultimo_pallet_lido = lido.Numero;
    CarregaPallets();
    // Reading a pallet is also its confirmation; the reload just before is required, because the
    // confirmation takes the pallets from the query's rows and not from pallets_.
    b_confirmaClick();
}

// Gives true when the rule raises nothing; otherwise the refusal has already been shown when false
// is returned.
bool TF_EnderecamentoPallet::ValidaMisturaProdutos(const QVariant& pallet, const QVariant& endereco,
                                                   const QVariant& camara) {
    const TVerificacaoPallet recusa = Regras().ValidaMisturaProdutos(pallet, endereco, camara);
    if (recusa) Mostra(*recusa);
    return !recusa;
}

void TF_EnderecamentoPallet::b_confirmaClick() {
    // An inactive query counts as an empty list, so the confirmation never walks rows that were
    // not loaded.
    const TVerificacaoPallet recusa = TRegrasPallet::ValidaConfirmacao(
        !Q_EnderecamentoPallet.Active() || Q_EnderecamentoPallet.IsEmpty(), Operacao());
    if (recusa) {
        Mostra(*recusa);
        return;
    }
    // Either way a failed confirmation undoes all of it and starts the list again.
    const auto recomeca = [&] {
        LimpaPallets();
        EdtCodBar->clear();
    };
    TVerificacaoPallet falha;
    try {
        // Entry can end in a refusal or a database error. Taking out gives no refusal here, so its
        // failures arrive as exceptions.
        falha = Operacao() == "E" ? ConfirmaEntrada() : ConfirmaSaida();
    } catch (const pq::DbError& e) {
        confirmados_ = {};
        recomeca();
        // Thrown only after the list has been cleared, so the form is ready for the next reading
        // when the message appears. The text is the database's main message, an empty line and the
        // cancellation notice.
        throw Error(e.primary() + "\r" + "\r" + tr("Operação cancelada!"));
    }
    if (falha) {
        Mostra(*falha);
        recomeca();
        return;
    }
    // Loads the same pallets again so that the grid shows their new address and chamber. The list
    // is kept after a success and the next reading adds to it.
    CarregaPallets();
    EdtCodBar->clear();
}

// Every listed pallet at the current address and chamber. Those a former
// confirmation stored at this very place are there already: storing them
// again would change nothing, so only the others are sent (a list of a
// hundred pallets would otherwise be stored again at every reading).
TVerificacaoPallet TF_EnderecamentoPallet::ConfirmaEntrada() {
    // The place is the address, the chamber and the destination together. If one of them differs,
    // what was stored before no longer counts and the whole list is sent.
    const bool mesmoLugar = confirmados_.endereco == V_ID_ENDERECO &&
                            confirmados_.camara == V_ID_CAMARA &&
                            confirmados_.destino == V_ID_DESTINO_ABATE_ENDERECO;
    if (!mesmoLugar || ConfirmaListaInteira) confirmados_ = {};
    std::vector<std::pair<QVariant, double>> pallets;
    QSet<QString> lista;
    for (int i = 0; i < Q_EnderecamentoPallet.RecordCount(); ++i) {
        const QVariant id = Q_EnderecamentoPallet.ValueAt(i, "ID_PALLET");
        // Added before the skip below, so pallets confirmed earlier stay in the new record. With 1
        // already stored here and 5 just read, lista is {1, 5} while only 5 is sent; at the next
        // reading both are skipped.
        lista << id.toString();
        if (confirmados_.pallets.contains(id.toString())) continue;
        pallets.emplace_back(id, Q_EnderecamentoPallet.ValueAt(i, "ID_DESTINO_ABATE").toDouble());
    }
    const TVerificacaoPallet falha = Regras().ConfirmaEntrada(pallets, V_ID_ENDERECO, V_ID_CAMARA,
                                                              V_ID_DESTINO_ABATE_ENDERECO);
    // The record is replaced only after the rule accepted the pallets. After a refusal nothing
    // counts as stored, and the caller clears the list as well.
    if (falha)
        confirmados_ = {};
    else
        confirmados_ = {lista, V_ID_ENDERECO, V_ID_CAMARA, V_ID_DESTINO_ABATE_ENDERECO};
    return falha;
}

// Sends the listed pallets in full at each reading, without a record like confirmados_. The empty
// result means no refusal.
TVerificacaoPallet TF_EnderecamentoPallet::ConfirmaSaida() {
    std::vector<QVariant> pallets;
    for (int i = 0; i < Q_EnderecamentoPallet.RecordCount(); ++i)
        pallets.push_back(Q_EnderecamentoPallet.ValueAt(i, "ID_PALLET"));
    Regras().ConfirmaSaida(pallets);
    return std::nullopt;
}

// Starts from the untouched statement because the replacement uses up the marker. Pallets 1 and 5
// are bound as "{1,5}"; numbers of digits only need no quoting in the array. An empty list gives
// "{}", which matches no pallet, so the query is active with no rows.
void TF_EnderecamentoPallet::CarregaPallets() {
    Q_EnderecamentoPallet.Close();
    Q_EnderecamentoPallet.SQL = sqlEnderecamentoPallet;
    SubstituiTextoSQL(&Q_EnderecamentoPallet, "/*CLAUSULA IN*/",
                      " AND PA.ID_PALLET = ANY (CAST(:PALLETS AS bigint[]))");
    Q_EnderecamentoPallet.ParamByName("PALLETS").setValue("{" + pallets_.join(",") + "}");
    Q_EnderecamentoPallet.Open();
}

// Forgets the kept pallets and the record of what was confirmed, then reloads. The fields must be
// cleared first, since CarregaPallets builds its array from pallets_. The address and chamber held
// are left alone, so reading can go on at the same place.
void TF_EnderecamentoPallet::LimpaPallets() {
    pallets_.clear();
    confirmados_ = {};
    clausula_in.clear();
    // Each confirmation ends its own transaction, so there is none to end here.
    if (Q_EnderecamentoPallet.Active() && Q_EnderecamentoPallet.UpdatesPending())
        Q_EnderecamentoPallet.CancelUpdates();
    CarregaPallets();
}

// Compares the shown code with the last accepted one and runs the exit check only if they differ.
// With 3 accepted and 7 typed, a refusal leaves 3 accepted, the codes still differ and the result
// is false. An empty chamber is accepted as 0 and passes.
bool TF_EnderecamentoPallet::ConfereCamara() {
    if (!InformaCamara() || !pnlCamara->isVisible()) return true;
    if (double(codigo(nEdtCamara)) == camara_aceita_) return true;
    nEdtCamaraExit();
    return double(codigo(nEdtCamara)) == camara_aceita_;
}

bool TF_EnderecamentoPallet::ConfereDestino() {
    // Noted beforehand because checking the chamber can replace the held address with the new
    // chamber's proposal, or drop it.
    const double antes = busca_endereco_;
    if (!ConfereCamara()) return false;
    // Another chamber's first address is shown before any pallet goes to it.
    if (busca_endereco_ != antes) {
        Mostra(TRegrasPallet::EnderecoNaoInformado());
        return false;
    }
    // With 120 held and 135 typed, 120 is made the old code, the exit check accepts 135, and the
    // list is cleared because the two differ. A refusal aborts the event inside edtEnderecoExit,
    // so true is returned only with an address settled.
    if (double(codigo(nEdtEndereco)) != busca_endereco_) {
        // As if the field had been entered with the address held.
        v_old_endereco = busca_endereco_;
        edtEnderecoExit();
    }
    return true;
}

// Checks the chamber code and, for a newly accepted one, starts a new list and proposes an
// address. It can be called again for the same code without losing either.
void TF_EnderecamentoPallet::nEdtCamaraExit() {
    const qlonglong cod = codigo(nEdtCamara);
    // An empty chamber is accepted without asking the rules. The address held and the kept pallets
    // are not touched.
    if (cod == 0) {
        lblCamara->clear();
        camara_aceita_ = 0;
        return;
    }
    const TCamaraPallet camara = Regras().Camara(double(cod));
    // camara_aceita_ keeps its former value here, which is how ConfereCamara notices the refusal.
    // The refused code stays in the field, with the focus, to be corrected.
    if (camara.Recusa) {
        Mostra(*camara.Recusa);
        lblCamara->clear();
        nEdtCamara->setFocus();
        return;
    }
    // Against the chamber last accepted, not the code the field was entered
    // with: a refused code typed in between changes nothing.
    const bool outra = double(cod) != camara_aceita_;
    if (outra) {
        camara_aceita_ = double(cod);
        // The grid follows at its next reload.
        pallets_.clear();
        clausula_in.clear();
    }
    lblCamara->setText(camara.DESCRICAO);
    // Only another chamber proposes its first address, in place of an address
    // of the chamber before: leaving the field again changes nothing, and an
    // address of this chamber stays as it was read or typed.
    if (!outra || (busca_endereco_ != 0 && camara_endereco_ == double(cod))) return;
    // Dropped before the proposal is looked at, so a chamber with no address to propose leaves
    // none held rather than one from the chamber before.
    LargaEndereco();
    nEdtEndereco->clear();
    if (camara.EnderecoProposto) {
        const TEnderecoPallet& e = *camara.EnderecoProposto;
        // Set without the address exit check: the rule has already returned the whole address, and
        // AceitaEndereco fills in the state from it.
        nEdtEndereco->SetValue(e.BUSCA);
        AceitaEndereco(e);
    }
}

// Sets the key, description, destination and both codes together; they describe one address and
// must not be changed singly. An address without a destination is held as 0. V_ID_CAMARA is not
// set here but by the pallet reading.
void TF_EnderecamentoPallet::AceitaEndereco(const TEnderecoPallet& e) {
    V_ID_ENDERECO = e.ID_ENDERECO_ALMOXARIFADO;
    lblEndereco->setText(e.DESCRICAO);
    V_ID_DESTINO_ABATE_ENDERECO = e.ID_DESTINO_ABATE.isNull() ? 0 : e.ID_DESTINO_ABATE.toDouble();
    busca_endereco_ = e.BUSCA;
    camara_endereco_ = e.CODIGO_CAMARA;
}

// Counterpart of AceitaEndereco. The zero code matches an empty address field, so ConfereDestino
// sees no difference between them. The text of the field is left to the caller.
void TF_EnderecamentoPallet::LargaEndereco() {
    V_ID_ENDERECO = 0;
    V_ID_DESTINO_ABATE_ENDERECO = 0;
    busca_endereco_ = 0;
    camara_endereco_ = 0;
    lblEndereco->clear();
}

// Shows the refusal, clears the field and ends the event. Because it does not return, the lines
// after a call to it run only for an accepted address. A null campo is allowed and leaves the
// fields as they are.
[[noreturn]] void TF_EnderecamentoPallet::RecusaEndereco(QLineEdit* campo,
                                                         const TRecusaPallet& recusa) {
    Mostra(recusa);
    if (campo) campo->clear();
    // No pallet may be read against a refused address.
    if (campo == nEdtEndereco) LargaEndereco();
    abortEvent();
}

// Returns only when the rule reports no block; otherwise the address is dropped and the event ends
// here.
void TF_EnderecamentoPallet::VerificaBloqueioEndereco(const QString& tipoMensagem,
                                                      const QVariant& endereco) {
    const TVerificacaoPallet recusa = Regras().VerificaBloqueioEndereco(tipoMensagem, endereco);
    if (recusa) RecusaEndereco(nEdtEndereco, *recusa);
}

void TF_EnderecamentoPallet::edtEnderecoExit() {
    const qlonglong cod = codigo(nEdtEndereco);
    if (cod == 0) {
        LargaEndereco();
    } else {
        // When the chamber is not entered first, the field still shows the chamber of the address
        // before. It is set to 0 so that this old code is not passed to the lookup, and filled
        // again from the address found.
        if (!InformaCamara()) nEdtCamara->SetValue(0);
        const TEnderecoPallet e = Regras().Endereco(double(codigo(nEdtCamara)), double(cod));
        if (e.Recusa) RecusaEndereco(nEdtEndereco, *e.Recusa);
        AceitaEndereco(e);
        if (!InformaCamara()) nEdtCamara->SetValue(e.CODIGO_CAMARA);
    }
    v_new_endereco = double(cod);
    // The kept pallets belong to one address. Leaving the field with the same code keeps them;
    // going from 120 to 135, or to an empty field, clears them. A refused address has already
    // ended the event and does not get here.
    if (v_new_endereco != v_old_endereco) LimpaPallets();
}

void TF_EnderecamentoPallet::b_CamaraClick() {
    nEdtCamara->setFocus();
    TPesquisaEnderecamento pesquisa(this);
    const QVariant v = pesquisa.Abre(QString::fromUtf8(kSqlPesquisaCamara),
                                     {{"CODIGO_EMPRESA", RetornaEmpresa()}}, 1, 1);
    // Without a choice in the search the field keeps its value and no check is run.
    if (v.isNull() || !v.isValid()) return;
    // The chosen code takes the same path as a scanned one, so it is checked now and not when the
    // field is left.
    nEdtCamaraEnter();
    nEdtCamara->SetValue(v.toDouble());
    nEdtCamaraExit();
}

void TF_EnderecamentoPallet::b_enderecoClick() {
    nEdtEndereco->setFocus();
    TPesquisaEnderecamento pesquisa(this);
    // INFORMA_CAMARA as 0 switches off the chamber condition in the statement, so addresses of the
    // company's other chambers are listed too; as 1 it limits them to the code in the chamber
    // field.
    const QVariant v = pesquisa.Abre(QString::fromUtf8(kSqlPesquisaEndereco),
                                     {{"CODIGO_EMPRESA", RetornaEmpresa()},
                                      {"INFORMA_CAMARA", InformaCamara() ? 1 : 0},
                                      {"CODIGO_CAMARA", codigo(nEdtCamara)}},
                                     1, 2);
    if (v.isNull() || !v.isValid()) return;
    nEdtEndereco->SetValue(v.toDouble());
    // Looked up by the chosen code alone, without the chamber. A refusal clears the field and ends
    // the event, so the lines below work on an accepted address.
    const TEnderecoPallet e = Regras().EnderecoDaBusca(double(v.toLongLong()));
    if (e.Recusa) RecusaEndereco(nEdtEndereco, *e.Recusa);
    AceitaEndereco(e);
    // The chamber follows the address when it is not entered first, as on leaving the field.
    if (!InformaCamara()) nEdtCamara->SetValue(e.CODIGO_CAMARA);
}

namespace doca::pallets {

// The form lives on the stack and runs modally: the call returns when it is closed, and its
// queries and port go with it.
void AbreEnderecamentoPallet(QWidget* owner) {
    TF_EnderecamentoPallet tela(owner);
    tela.exec();
}

}  // namespace doca::pallets
