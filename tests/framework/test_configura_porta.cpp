// The serial port settings dialog: what the operator chooses reaches the
// port (and the device behind it), Cancel leaves everything as it was.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include <QApplication>
#include <QSerialPort>

#include "framework/U_ConfiguraPortaSerial.h"
#include "support/ModalDriver.h"
#include "support/Responder.h"

using namespace doca;

namespace {

// A real pseudo-terminal: the port opens its slave side; a second handle on
// the slave shows what the line was actually set to.
class Pty {
public:
    // The slave may be opened only after grantpt and unlockpt have succeeded. If a step fails the
    // name stays empty, which the test checks before going on. O_NOCTTY keeps the terminal from
    // becoming the process's controlling one.
    Pty() {
        master_ = posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
        slave_ = QString::fromLocal8Bit(ptsname(master_));
    }
    // The master stays open as long as the object lives, because closing it hangs up the slave
    // side that the port is using.
    ~Pty() {
        if (master_ >= 0) ::close(master_);
    }
    // A copy would close the same descriptor a second time.
    Pty(const Pty&) = delete;
    Pty& operator=(const Pty&) = delete;

    const QString& slave() const { return slave_; }
    // Opens the slave anew for each reading. The settings belong to the terminal and not to a
    // handle, so this shows what the port has set. If opening fails the result is all zeros, which
    // matches no expected speed.
    termios line() const {
        termios t{};
        const int fd = ::open(slave_.toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
        if (fd >= 0) {
            tcgetattr(fd, &t);
            ::close(fd);
        }
        return t;
    }

private:
    int master_ = -1;
    QString slave_;
};

// Port, speed and data bits are chosen by their text, the other three by position in their lists.
// For stop bits, 0 is one, 1 is one and a half and 2 is two.
struct Escolha {
    QString porta, velocidade, bits;
    int paridade, parada, fluxo;
};

// Fills in the boxes but presses no button, so each test decides between OK and Cancel.
void escolhe(TF_ConfiguraPortaSerial* tela, const Escolha& e) {
    tela->cbPorta->setCurrentText(e.porta);
    tela->cbVelocidade->setCurrentText(e.velocidade);
    tela->cbBitsDados->setCurrentText(e.bits);
    tela->cbParidade->setCurrentIndex(e.paridade);
    tela->cbBitsParada->setCurrentIndex(e.parada);
    tela->cbControleFluxo->setCurrentIndex(e.fluxo);
}

// Gives null and records a failure when some other modal widget turns up. Callers then close that
// widget, as otherwise the blocked call would never return.
TF_ConfiguraPortaSerial* comoTela(QWidget* w) {
    auto* tela = qobject_cast<TF_ConfiguraPortaSerial*>(w);
    EXPECT_NE(tela, nullptr) << "another modal widget: " << w->objectName().toStdString();
    return tela;
}

}  // namespace

TEST(ConfiguraPortaSerial, OpenPortTakesTheChosenSpeedAtOnce) {
    Pty pty;
    ASSERT_FALSE(pty.slave().isEmpty());
    QSerialPort porta;
    porta.setPortName(pty.slave());
    ASSERT_TRUE(porta.open(QIODevice::ReadWrite));
    // A known speed that differs from the one chosen later, so both the value shown and the change
    // can be recognised.
    ASSERT_TRUE(porta.setBaudRate(9600));
    const QString dispositivo = porta.portName();

    QString mostrado, velocidadeMostrada;
    // Prepared before the call, which blocks until the dialog closes. The values shown are copied
    // out before escolhe() overwrites them.
    test::whenModal([&](QWidget* w) {
        auto* tela = comoTela(w);
        if (!tela) {
            w->close();
            return;
        }
        mostrado = tela->cbPorta->currentText();
        velocidadeMostrada = tela->cbVelocidade->currentText();
        // A pseudo-terminal keeps 8 data bits without parity whatever it is
        // told: the speed is what the line shows.
        escolhe(tela, {"COM3", "19200", "8", 0, 0, 0});
        tela->btnOK->click();
    });
    // Works in both directions: it fills the port box at first and receives the chosen name on OK.
    QString nome = "COM2";
    EXPECT_TRUE(ConfiguraPortaSerial(nullptr, &porta, nome));

    EXPECT_EQ(mostrado, "COM2");
    EXPECT_EQ(velocidadeMostrada, "9600");
    EXPECT_EQ(nome, "COM3");
    // The name is the caller's to map; the port keeps its device.
    EXPECT_EQ(porta.portName(), dispositivo);
    EXPECT_EQ(porta.baudRate(), 19200);
    EXPECT_EQ(porta.error(), QSerialPort::NoError);
    // Read while the port is still open, so the new speed has reached the line without closing and
    // opening it again.
    const termios t = pty.line();
    EXPECT_EQ(cfgetospeed(&t), speed_t(B19200));
    EXPECT_EQ(cfgetispeed(&t), speed_t(B19200));
}

// Every box, each to a value other than the port's; the closed port takes
// them for its next opening.
TEST(ConfiguraPortaSerial, EachChoiceMapsToItsSetting) {
    // Pairs what is picked in the dialog with the settings expected on the port. Position 1 for
    // parity, for example, must come out as OddParity and position 3 as MarkParity.
    struct Caso {
        Escolha escolha;
        QSerialPort::Parity paridade;
        QSerialPort::StopBits parada;
        QSerialPort::FlowControl fluxo;
    };
    const Caso casos[] = {
        {{"/dev/ttyS4", "2400", "5", 1, 1, 1},
         QSerialPort::OddParity,
         QSerialPort::OneAndHalfStop,
         QSerialPort::HardwareControl},
        {{"COM1", "115200", "6", 3, 0, 2},
         QSerialPort::MarkParity,
         QSerialPort::OneStop,
         QSerialPort::SoftwareControl},
        {{"COM1", "38400", "8", 4, 2, 0},
         QSerialPort::SpaceParity,
         QSerialPort::TwoStop,
         QSerialPort::NoFlowControl},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.escolha.velocidade.toStdString());
        QSerialPort porta;
        // None of the rows chooses 9600, so a speed that was not carried over would be noticed.
        porta.setBaudRate(9600);
        test::whenModal([&](QWidget* w) {
            auto* tela = comoTela(w);
            if (!tela) {
                w->close();
                return;
            }
            escolhe(tela, c.escolha);
            tela->btnOK->click();
        });
        QString nome = "COM2";
        ASSERT_TRUE(ConfiguraPortaSerial(nullptr, &porta, nome));
        EXPECT_EQ(nome, c.escolha.porta);
        EXPECT_EQ(porta.baudRate(), c.escolha.velocidade.toInt());
        // The enumeration's values are the bit counts themselves, so Data5 compares equal to the
        // number in "5".
        EXPECT_EQ(int(porta.dataBits()), c.escolha.bits.toInt());
        EXPECT_EQ(porta.parity(), c.paridade);
        EXPECT_EQ(porta.stopBits(), c.parada);
        EXPECT_EQ(porta.flowControl(), c.fluxo);
    }
}

// Each box is set to something other than the port's value, so any setting that slipped through
// would show. The three not set here are expected at QSerialPort's defaults: 8 data bits, one stop
// bit and no flow control.
TEST(ConfiguraPortaSerial, CancelChangesNothing) {
    QSerialPort porta;
    porta.setBaudRate(4800);
    porta.setParity(QSerialPort::OddParity);
    test::whenModal([&](QWidget* w) {
        auto* tela = comoTela(w);
        if (!tela) {
            w->close();
            return;
        }
        escolhe(tela, {"COM9", "19200", "7", 2, 2, 1});
        tela->btnCancelar->click();
    });
    QString nome = "COM2";
    EXPECT_FALSE(ConfiguraPortaSerial(nullptr, &porta, nome));
    EXPECT_EQ(nome, "COM2");
    EXPECT_EQ(porta.baudRate(), 4800);
    EXPECT_EQ(porta.dataBits(), QSerialPort::Data8);
    EXPECT_EQ(porta.parity(), QSerialPort::OddParity);
    EXPECT_EQ(porta.stopBits(), QSerialPort::OneStop);
    EXPECT_EQ(porta.flowControl(), QSerialPort::NoFlowControl);
}

// OK without a port name is refused with a warning; the dialog stays open.
TEST(ConfiguraPortaSerial, PortNameIsRequired) {
    test::Responder dialogs;
    dialogs.answer(ModalResult::None);  // let the dialog itself open
    QSerialPort porta;
    bool ficouAberta = false;
    test::whenModal([&](QWidget* w) {
        auto* tela = comoTela(w);
        if (!tela) {
            w->close();
            return;
        }
        // Blanks alone count as no name. Visibility is read straight after the refused OK, before
        // a valid name lets the dialog close.
        tela->cbPorta->setCurrentText("  ");
        tela->btnOK->click();
        ficouAberta = tela->isVisible();
        tela->cbPorta->setCurrentText("COM5");
        tela->btnOK->click();
    });
    QString nome = "COM2";
    EXPECT_TRUE(ConfiguraPortaSerial(nullptr, &porta, nome));
    EXPECT_TRUE(ficouAberta);
    EXPECT_EQ(nome, "COM5");
    // The first text is the dialog's own record, made with the settings it opened with; the second
    // is the warning. COM5 appears in neither.
    EXPECT_EQ(dialogs.texts(), QStringList({"COM2: 9600 8 N 1", "Informe a porta serial."}));
}

// Under a responder the dialog is recorded and its answer stands for the button.
TEST(ConfiguraPortaSerial, ResponderAnswersForTheButtons) {
    struct Caso {
        ModalResult resposta;
        bool resultado;
    };
    // No box is changed here, so both answers leave name and port as they were and only the return
    // value differs. A new responder per case keeps the count of recorded dialogs at one.
    for (const Caso c : {Caso{ModalResult::Ok, true}, Caso{ModalResult::Cancel, false}}) {
        test::Responder dialogs;
        dialogs.answer(c.resposta);
        QSerialPort porta;
        porta.setBaudRate(19200);
        porta.setStopBits(QSerialPort::TwoStop);
        QString nome = "COM2";
        EXPECT_EQ(ConfiguraPortaSerial(nullptr, &porta, nome), c.resultado);
        EXPECT_EQ(nome, "COM2");
        EXPECT_EQ(porta.baudRate(), 19200);
        EXPECT_EQ(porta.stopBits(), QSerialPort::TwoStop);
        ASSERT_EQ(dialogs.seen().size(), 1u);
        EXPECT_EQ(dialogs.seen()[0].caption, "Configuração da Porta Serial");
        // The record reads name, speed, data bits, parity letter and stop bits, so the 2 at the
        // end comes from TwoStop.
        EXPECT_EQ(dialogs.seen()[0].text, "COM2: 19200 8 N 2");
    }
}
