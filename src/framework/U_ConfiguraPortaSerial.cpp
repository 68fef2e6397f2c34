/*
 * Edits a serial port's settings in a dialog. ConfiguraPortaSerial fills the boxes from the port,
 * takes the answer from the operator or the dialog service, and writes the port and the name back
 * only after an OK. In between, the boxes alone hold the choices. Three arrays tie the item
 * positions of parity, stop bits and flow control to Qt's values, and are used both to load and to
 * apply.
 */
#include "framework/U_ConfiguraPortaSerial.h"

#include <QEvent>
#include <QSerialPortInfo>
#include <array>

#include "core/Dialogs.h"

namespace {

// The order of the items in the parity, stop-bit and flow-control boxes.
constexpr std::array kParidades = {QSerialPort::NoParity, QSerialPort::OddParity,
                                   QSerialPort::EvenParity, QSerialPort::MarkParity,
                                   QSerialPort::SpaceParity};
// Qt numbers these values 1, 3 and 2, so a position in the box cannot be cast to one: position 1
// has to go through the array to give OneAndHalfStop.
constexpr std::array kBitsParada = {QSerialPort::OneStop, QSerialPort::OneAndHalfStop,
                                    QSerialPort::TwoStop};
constexpr std::array kFluxos = {QSerialPort::NoFlowControl, QSerialPort::HardwareControl,
                                QSerialPort::SoftwareControl};

// Turns a Qt value into its position in the box, so TwoStop gives 2. A value that is not in the
// list gives 0, the first item.
template <class A, class V>
int indiceDe(const A& lista, V valor) {
    for (int i = 0; i < int(lista.size()); ++i)
        if (lista[i] == valor) return i;
    return 0;
}

void selecionaTexto(QComboBox* box, const QString& texto) {
    int i = box->findText(texto);
    // A speed outside the list (set by other means) is still shown as it is.
    if (i < 0) {
        box->addItem(texto);
        i = box->count() - 1;
    }
    box->setCurrentIndex(i);
}

}  // namespace

TF_ConfiguraPortaSerial::TF_ConfiguraPortaSerial(QWidget* parent) : QDialog(parent) {
    setupUi(this);
    setObjectName(QStringLiteral("F_ConfiguraPortaSerial"));
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
}

void TF_ConfiguraPortaSerial::CarregaPorta(const QSerialPort& porta, const QString& nomeLogico) {
    cbPorta->clear();
    const QString atual = nomeLogico.trimmed();
    // The present name goes in first, whether or not the system lists such a port; the loop then
    // skips an identical path so that it does not appear twice.
    if (!atual.isEmpty()) cbPorta->addItem(atual);
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        if (info.systemLocation() != atual) cbPorta->addItem(info.systemLocation());
    cbPorta->setCurrentText(atual);

    selecionaTexto(cbVelocidade, QString::number(porta.baudRate()));
    selecionaTexto(cbBitsDados, QString::number(int(porta.dataBits())));
    cbParidade->setCurrentIndex(indiceDe(kParidades, porta.parity()));
    cbBitsParada->setCurrentIndex(indiceDe(kBitsParada, porta.stopBits()));
    cbControleFluxo->setCurrentIndex(indiceDe(kFluxos, porta.flowControl()));
}

void TF_ConfiguraPortaSerial::AplicaPorta(QSerialPort& porta) const {
    porta.setBaudRate(cbVelocidade->currentText().toInt());
    porta.setDataBits(QSerialPort::DataBits(cbBitsDados->currentText().toInt()));
    // A box with nothing selected reports -1, which would index before the array; it counts as the
    // first item instead.
    porta.setParity(kParidades[std::max(0, cbParidade->currentIndex())]);
    porta.setStopBits(kBitsParada[std::max(0, cbBitsParada->currentIndex())]);
    porta.setFlowControl(kFluxos[std::max(0, cbControleFluxo->currentIndex())]);
}

QString TF_ConfiguraPortaSerial::NomePorta() const {
    return cbPorta->currentText().trimmed();
}

QString TF_ConfiguraPortaSerial::Resumo() const {
    // These three follow the item order of the arrays at the top and must change with them. A flow
    // text brings its own leading space, so no flow control leaves no blank at the end of the
    // line.
    static const char* const kLetraParidade[] = {"N", "O", "E", "M", "S"};
    static const char* const kParada[] = {"1", "1.5", "2"};
    static const char* const kFluxo[] = {"", " RTS/CTS", " XON/XOFF"};
    return QStringLiteral("%1: %2 %3 %4 %5%6")
        .arg(NomePorta(), cbVelocidade->currentText(), cbBitsDados->currentText(),
             QLatin1String(kLetraParidade[std::max(0, cbParidade->currentIndex())]),
             QLatin1String(kParada[std::max(0, cbBitsParada->currentIndex())]),
             QLatin1String(kFluxo[std::max(0, cbControleFluxo->currentIndex())]));
}

void TF_ConfiguraPortaSerial::accept() {
    // Without a name the port could not be opened again.
    if (NomePorta().isEmpty()) {
        doca::Dialogs::messageDlg(tr("Informe a porta serial."), doca::MsgDlgType::Warning,
                                  doca::MsgDlgButtons::Ok);
        cbPorta->setFocus();
        // Returning without the base call keeps the dialog open for another try.
        return;
    }
    QDialog::accept();
}

void TF_ConfiguraPortaSerial::changeEvent(QEvent* e) {
    if (e->type() == QEvent::LanguageChange) retranslateUi(this);
    QDialog::changeEvent(e);
}

namespace doca {

bool ConfiguraPortaSerial(QWidget* parent, QSerialPort* porta, QString& nomeLogico) {
    if (!porta) return false;
    TF_ConfiguraPortaSerial tela(parent);
    tela.CarregaPorta(*porta, nomeLogico);

    bool handled = false;
    // The boxes are already loaded here, so the summary shows the port's present settings.
    const ModalResult resposta =
        Dialogs::intercept({DialogKind::Other, MsgDlgType::Custom, tela.windowTitle(),
                            tela.Resumo(), MsgDlgButtons::OkCancel},
                           &handled);
    // An answer of None falls through to exec(), just as an unhandled dialog does.
    if (handled && resposta != ModalResult::None) {
        if (resposta != ModalResult::Ok) return false;
    } else if (tela.exec() != QDialog::Accepted) {
        return false;
    }
    tela.AplicaPorta(*porta);
    nomeLogico = tela.NomePorta();
    return true;
}

}  // namespace doca
