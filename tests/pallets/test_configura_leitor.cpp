// F8 on pallet addressing: the reader's port settings dialog, its choice
// stored in PORT.INI and the reader reopened with it (terminal DOCA01, the
// reader emulator on a real pseudo-terminal).
#include <gtest/gtest.h>

#include <QApplication>
#include <QSerialPort>
#include <QSettings>
#include <QTest>

#include "devices/Emulators.h"
#include "devices/Rotinas.h"
#include "framework/U_ConfiguraPortaSerial.h"
#include "pallets/U_EnderecamentoPallet.h"
#include "support/DbTest.h"
#include "support/ModalDriver.h"

using namespace doca;

namespace {

class ConfiguraLeitor : public test::DbTest {
protected:
    void TearDown() override {
        devices::clearPortOverrides();
        DbTest::TearDown();
    }
    QString endereco(int pallet) {
        return scalar(
            "SELECT coalesce(id_endereco_almoxarifado::text, '') || '/' || "
            "coalesce(id_camara::text, '') FROM tavro_pcp.pallet WHERE id_pallet = :P",
            {{"P", pallet}});
    }
};

TEST_F(ConfiguraLeitor, F8StoresTheChosenSettingsAndReopensTheReader) {
    test::TempDirGuard temp;
    // The labels come well after the screen opened, so they find the port
    // reopened on the name chosen in the dialog.
    test::Emulator leitor("doca-barcode-reader",
                          {"--labels", "C1,E13,P9001", "--interval", "50", "--settle", "2000"});
    ASSERT_TRUE(leitor.ok());
    devices::setPortOverride("COM2", leitor.path());  // DOCA01's reader
    devices::setPortOverride("COM7", leitor.path());
    qputenv("ClientName", "DOCA01");
    TF_EnderecamentoPallet tela(nullptr);
    tela.show();
    QApplication::setActiveWindow(&tela);
    QApplication::processEvents();
    ASSERT_TRUE(tela.ComPort3 && tela.ComPort3->isOpen());
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    dialogs->clear();

    dialogs->answer(ModalResult::None);  // the dialog opens for real
    bool fechadaNoDialogo = false;
    QString portaMostrada;
    test::whenModal([&](QWidget* w) {
        auto* dlg = qobject_cast<TF_ConfiguraPortaSerial*>(w);
        if (!dlg) {
            ADD_FAILURE() << "another modal widget: " << w->objectName().toStdString();
            w->close();
            return;
        }
        fechadaNoDialogo = !tela.ComPort3->isOpen();
        portaMostrada = dlg->cbPorta->currentText();
        dlg->cbPorta->setCurrentText("COM7");
        dlg->cbVelocidade->setCurrentText("19200");
        dlg->btnOK->click();
    });
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F8);

    EXPECT_TRUE(fechadaNoDialogo);
    EXPECT_EQ(portaMostrada, "COM2");
    QSettings ini(RetornaDiretorioTemporario() + "PORT.INI", QSettings::IniFormat);
    EXPECT_EQ(ini.value("ComPort/Port").toString(), "COM7");
    EXPECT_EQ(ini.value("ComPort/BaudRate").toInt(), 19200);
    EXPECT_TRUE(tela.ComPort3->isOpen());
    EXPECT_EQ(devices::portName(tela.ComPort3), "COM7");
    EXPECT_EQ(tela.ComPort3->baudRate(), 19200);

    // The reopened reader still hands its labels to the screen.
    EXPECT_TRUE(test::waitFor([&] { return endereco(9001) == "13/1"; }, 15000))
        << dialogs->lastText().toStdString();
    tela.close();
}

// A reader that could not be opened is offered again under the terminal's
// port name, and a name that opens brings it back.
TEST_F(ConfiguraLeitor, F8BringsBackAReaderThatDidNotOpen) {
    test::TempDirGuard temp;
    test::Emulator leitor("doca-barcode-reader",
                          {"--labels", "C1,E13,P9001", "--interval", "50", "--settle", "300"});
    ASSERT_TRUE(leitor.ok());
    devices::setPortOverride("COM2", "/nonexistent/tty-doca");
    devices::setPortOverride("COM7", leitor.path());
    qputenv("ClientName", "DOCA01");
    TF_EnderecamentoPallet tela(nullptr);
    tela.show();
    QApplication::processEvents();
    ASSERT_TRUE(tela.ComPort3);
    ASSERT_FALSE(tela.ComPort3->isOpen());
    dialogs->clear();

    dialogs->answer(ModalResult::None);
    QString portaMostrada;
    test::whenModal([&](QWidget* w) {
        auto* dlg = qobject_cast<TF_ConfiguraPortaSerial*>(w);
        if (!dlg) {
            w->close();
            return;
        }
        portaMostrada = dlg->cbPorta->currentText();
        dlg->cbPorta->setCurrentText("COM7");
        dlg->btnOK->click();
    });
    tela.SpeedButton3->click();

    EXPECT_EQ(portaMostrada, "COM2");
    EXPECT_TRUE(tela.ComPort3->isOpen());
    EXPECT_TRUE(test::waitFor([&] { return endereco(9001) == "13/1"; }, 15000))
        << dialogs->lastText().toStdString();
    tela.close();
}

}  // namespace
