// The small printing screens: the label message box and the printer port.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "core/Dialogs.h"
#include "labels/U_ImpressaoEtiquetas.h"
#include "labels/U_ImpressaoEtiquetasMensagem.h"
#include "labels/U_PortaImpressao.h"
#include "support/ModalDriver.h"
#include "support/QtPrinters.h"
#include "support/Responder.h"

namespace {

// Points the terminal's configuration folder at a fresh one.
class PastaConfiguracao {
public:
    // The old value is read before the variable is overwritten, so that the destructor can put it
    // back.
    PastaConfiguracao() : antes_(qgetenv("DOCA_CONFIG_DIR")) {
        qputenv("DOCA_CONFIG_DIR", dir_.path().toLocal8Bit());
    }
    // The destructor body runs before dir_ is removed, so the variable no longer names the
    // temporary folder when that folder goes.
    ~PastaConfiguracao() { qputenv("DOCA_CONFIG_DIR", antes_); }
    QString arquivo() const { return dir_.filePath("PORT.INI"); }

private:
    QTemporaryDir dir_;
    QByteArray antes_;
};

// A missing file and an empty one both read as empty, which is why the test asks QFile::exists
// when nothing may have been written.
QByteArray ler(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

TEST(MensagemEtiquetas, EachButtonGivesItsResult) {
    using doca::ModalResult;
    struct Caso {
        const char* botao;
        int resultado;
        ModalResult modal;
    };
    // SpeedButton2 and SpeedButton1 both close with Ok and differ only in resultado, 6 against 1,
    // so the modal result alone does not tell them apart. Esc must answer exactly like
    // SpeedButton3.
    const Caso casos[] = {{"SpeedButton2", 6, ModalResult::Ok},
                          {"SpeedButton3", 7, ModalResult::Cancel},
                          {"SpeedButton1", 1, ModalResult::Ok},
                          {"Esc", 7, ModalResult::Cancel}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.botao);
        TF_ImpressaoEtiquetasMensagem f;
        EXPECT_FALSE(f.montagem_pallet);
        EXPECT_TRUE(f.windowFlags() & Qt::FramelessWindowHint);
        f.Label1->setText("Pallet completo. Fechar?");
        // Registered before exec(), which blocks until the dialog closes; the press has to come
        // from inside that modal loop.
        doca::test::whenModal([&](QWidget* w) {
            ASSERT_EQ(w, &f);
            if (QString(c.botao) == "Esc")
                QTest::keyClick(w, Qt::Key_Escape);
            else
                w->findChild<QPushButton*>(c.botao)->click();
        });
        EXPECT_EQ(f.exec(), int(c.modal));
        EXPECT_EQ(f.resultado, c.resultado);
    }
}

TEST(MensagemEtiquetas, ErrorSoundIsTheFileWhenThereElseABeep) {
    TF_ImpressaoEtiquetasMensagem f;
    f.PlayerErro.FileName = "/nao/existe/Erro.wav";
    f.SomErro();
    EXPECT_EQ(f.UltimoSom, TF_MensagemPadrao::Som::Bipe);
    EXPECT_FALSE(f.PlayerErro.Enabled);
    // The same form is used again, so a beep for a missing file must not keep a later, existing
    // file from being played.
    f.PlayerErro.FileName = TF_MensagemPadrao::ArquivoSomErro();
    f.SomErro();
    EXPECT_EQ(f.UltimoSom, TF_MensagemPadrao::Som::Arquivo);
}

TEST(PortaImpressao, ConfirmKeepsThePortAndShowReadsItBack) {
    PastaConfiguracao pasta;
    doca::test::Responder dialogs;
    {
        // The block destroys this form before the next one is opened, so the port read later can
        // only come from the file.
        TF_PortaImpressao f;
        f.RunShowHandler();
        EXPECT_EQ(f.ComboBox1->currentText(), "");
        f.b_OKClick();  // nothing chosen
        EXPECT_EQ(dialogs.texts(), QStringList{"A porta de impressão não foi selecionada!"});
        EXPECT_FALSE(QFile::exists(pasta.arquivo()));

        f.ComboBox1->setCurrentText("socket://127.0.0.1:9100");
        f.b_OKClick();
        // The whole file is compared: the tag, one blank and the port, with no line end after it.
        EXPECT_EQ(ler(pasta.arquivo()), QByteArray("[PORTA] socket://127.0.0.1:9100"));
    }
    // An older file written by hand, with a line end, is read the same way.
    QFile f(pasta.arquivo());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[PORTA] COM2\r\n");
    f.close();
    TF_PortaImpressao g;
    g.RunShowHandler();
    EXPECT_EQ(g.ComboBox1->currentText(), "COM2");
}
