// The settings dialog of a serial port: port name, speed, data bits,
// parity, stop bits and flow control, chosen by the operator at the
// terminal.
#pragma once

#include <QDialog>
#include <QSerialPort>
#include <QString>

#include "ui_U_ConfiguraPortaSerial.h"

class TF_ConfiguraPortaSerial : public QDialog, public Ui::TF_ConfiguraPortaSerial {
    Q_OBJECT
public:
    explicit TF_ConfiguraPortaSerial(QWidget* parent = nullptr);

    // Shows the settings of `porta` and the port name `nomeLogico`.
    void CarregaPorta(const QSerialPort& porta, const QString& nomeLogico);
    // Sets the chosen settings on `porta` (open or closed); the port name
    // is left to the caller, who maps it to a device.
    void AplicaPorta(QSerialPort& porta) const;
    QString NomePorta() const;

    // What the dialog shows, in one line ("COM2: 9600 8 N 1"), for the
    // dialog service's record.
    QString Resumo() const;

public slots:
    void accept() override;

protected:
    void changeEvent(QEvent* e) override;
};

namespace doca {

// Shows the settings dialog of `porta` modally. `nomeLogico` is the port
// name as the terminal's settings write it ("COM2", a device path); the
// dialog edits it and hands it back. On OK the serial settings are set on
// `porta` and the result is true; the caller then points the port at the
// name (doca::devices::setPortName). Cancel changes nothing and returns
// false.
//
// Under a test responder of the dialog service the dialog is recorded: an
// answer of OK or Cancel stands for the button, without showing it;
// ModalResult::None lets it open, to be driven like any modal screen.
bool ConfiguraPortaSerial(QWidget* parent, QSerialPort* porta, QString& nomeLogico);

}  // namespace doca
