// With DOCA_SCREENSHOTS set to a folder, saves the printing screens there in
// each language: the GRF packages and their sending, the label preview, the
// printer port and the label message box.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>

#include "labels/U_ImpressaoEtiquetaInternaGRF.h"
#include "labels/U_ImpressaoEtiquetas.h"
#include "labels/U_ImpressaoEtiquetasMensagem.h"
#include "labels/U_PortaImpressao.h"
#include "labels/U_VisualizaEtiqueta.h"
#include "session/U_TAVRO.h"
#include "support/DbTest.h"
#include "support/ModalDriver.h"

namespace {

class TelasImpressao : public doca::test::DbTest {
protected:
    void foto(QWidget* w, const QString& nome) {
        w->show();
        // New texts ask for a new layout: let it happen before the grab.
        QApplication::processEvents();
        QApplication::processEvents();
        w->grab().save(pasta_ + "/" + nome + ".png");
    }
    QString pasta_ = qEnvironmentVariable("DOCA_SCREENSHOTS");
};

TEST_F(TelasImpressao, ScreenshotsInEachLanguage) {
    if (pasta_.isEmpty()) GTEST_SKIP() << "DOCA_SCREENSHOTS not set";
    QTemporaryDir cfg;
    qputenv("DOCA_CONFIG_DIR", cfg.path().toLocal8Bit());
    qputenv("ClientName", "DOCA01");
    const char* nomes[] = {"", "pt", "es", "en"};
    for (int idioma : {1, 2, 3}) {
        dm->siLangDispatcher_Main.SetActiveLanguage(idioma);
        const QString sufixo = QString("-") + nomes[idioma];
        // The demo's box and pallet layouts in use.
        for (double id : {101.0, 102.0}) InsereClausulaIn(99, QVariant(id));
        {
            TF_ImpressaoEtiquetaInternaGRF f;
            f.show();  // runs the show handler
            f.b_SelecionarTodosClick();
            foto(&f, "grf" + sufixo);
            doca::test::whenModal([&](QWidget* w) {
                foto(w, "grf-visualizar" + sufixo);
                w->close();
            });
            f.b_Visualizar->click();
            doca::test::whenModal([&](QWidget* w) {
                foto(w, "grf-enviar" + sufixo);
                w->close();
            });
            ASSERT_TRUE(doca::GravaPortaImpressao(cfg.filePath("grf.prn")));
            f.btnConfirmarClick();
            EXPECT_TRUE(dialogs->seen().empty()) << dialogs->lastText().toStdString();
        }
        LimpaClausulaIn(99);
        {
            TF_PortaImpressao f;
            foto(&f, "porta-impressao" + sufixo);
        }
        {
            TF_ImpressaoEtiquetasMensagem f;
            f.Label1->setText(QStringLiteral("Pallet 900002 completo."));
            foto(&f, "mensagem-etiquetas" + sufixo);
        }
    }
    qunsetenv("DOCA_CONFIG_DIR");
}

}  // namespace
