// "Visualizar" on the GRF package screen: the focused layout in use is
// drawn with sample text at the resolution the terminal prints at.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>

#include "labels/U_ImpressaoEtiquetaInternaGRF.h"
#include "labels/U_RenderizaZPL.h"
#include "labels/U_VisualizaEtiqueta.h"
#include "session/U_TAVRO.h"
#include "support/DbTest.h"
#include "support/ModalDriver.h"

namespace {

class VisualizaLayoutGrf : public doca::test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        // The demo's box (101), pallet (102) and record-engine (103) layouts.
        for (double id : {101.0, 102.0, 103.0}) InsereClausulaIn(99, QVariant(id));
    }
    void TearDown() override {
        qputenv("ClientName", terminal_);
        DbTest::TearDown();
    }
    const QByteArray terminal_ = qgetenv("ClientName");
    // What the preview of the focused row shows, or nothing when no
    // preview opened.
    struct Visto {
        QString titulo, texto;
        QImage imagem;
    };
    Visto visualiza(TF_ImpressaoEtiquetaInternaGRF& f, int linha) {
        f.grdLayout->view()->setCurrentIndex(f.grdLayout->model()->index(linha, 0));
        Visto v;
        doca::test::whenModal([&](QWidget* w) {
            auto* tela = qobject_cast<TF_VisualizaEtiqueta*>(w);
            EXPECT_NE(tela, nullptr) << w->objectName().toStdString();
            if (tela) {
                v.titulo = tela->windowTitle();
                v.texto = tela->lblEtiquetas->text();
                if (!tela->Renderizacao().etiquetas.empty())
                    v.imagem = tela->Renderizacao().etiquetas.front().imagem;
            }
            w->close();
        });
        f.b_Visualizar->click();
        return v;
    }
    QImage esperada(int layout, const char* coluna, int dpi) {
        const QString zpl = scalar("SELECT " + std::string(coluna) +
                                       " FROM tavro_ven.layout_exp WHERE id_layout_exp = :ID",
                                   {{"ID", layout}});
        const doca::TRenderizacaoZPL r = doca::RenderizaZPL(doca::ZPLAmostra(zpl).toUtf8(), dpi);
        return r.etiquetas.empty() ? QImage() : r.etiquetas.front().imagem;
    }
};

TEST_F(VisualizaLayoutGrf, ShowsTheFocusedLayoutAtTheTerminalsResolution) {
    struct Caso {
        const char* terminal;
        int linha, layout;
        const char* coluna;
        int dpi;
    };
    const Caso casos[] = {
        {"DOCA01", 0, 101, "layout_etiqueta", 203},
        {"DOCA02", 1, 102, "layout_etiqueta_300dpi", 300},
        // A terminal without device parameters prints at 203 dpi.
        {"TESTE99", 1, 102, "layout_etiqueta", 203},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.terminal);
        qputenv("ClientName", c.terminal);
        TF_ImpressaoEtiquetaInternaGRF f;
        f.RunShowHandler();
        ASSERT_TRUE(f.b_Visualizar->isEnabled());
        const Visto v = visualiza(f, c.linha);
        EXPECT_EQ(v.titulo, "Visualizar");
        EXPECT_EQ(v.texto, QString("1 etiqueta(s), 1 cópia(s), %1 dpi").arg(c.dpi));
        const QImage e = esperada(c.layout, c.coluna, c.dpi);
        ASSERT_FALSE(e.isNull());
        EXPECT_TRUE(v.imagem == e) << "not the focused layout's label";
    }
}

// A layout without a label template says so instead of showing a blank label;
// without layouts in use there is nothing to look at.
TEST_F(VisualizaLayoutGrf, LayoutWithoutTemplateAndNoLayouts) {
    qputenv("ClientName", "DOCA01");
    {
        TF_ImpressaoEtiquetaInternaGRF f;
        f.RunShowHandler();
        f.grdLayout->view()->setCurrentIndex(f.grdLayout->model()->index(2, 0));
        ASSERT_EQ(f.Q_Layout->FieldByName("ID_LAYOUT_EXP").AsInteger(), 103);
        f.b_Visualizar->click();
        EXPECT_TRUE(dialogs->lastText().contains("O Layout Etiqueta (103) não tem Código ZPL"))
            << dialogs->lastText().toStdString();
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
    LimpaClausulaIn(99);
    TF_ImpressaoEtiquetaInternaGRF vazia;
    vazia.RunShowHandler();
    EXPECT_FALSE(vazia.b_Visualizar->isEnabled());
}

// The terminal's resolution as each caller reads it: the stored text for the
// ZPL dispatch (which reports an unknown one), a code and its dpi otherwise.
TEST_F(VisualizaLayoutGrf, TerminalResolutionLookup) {
    const struct {
        const char* stored;  // nullptr: NULL; "-": no row for the terminal
        const char* texto;   // nullptr: no row
        int codigo, dpi;
    } cases[] = {
        {"-", nullptr, 1, 203}, {nullptr, "", 1, 203}, {"1", "1", 1, 203}, {"2", "2", 2, 300},
        {"3", "3", 3, 600},     {"4", "4", 1, 203},    {"x", "x", 1, 203},
    };
    for (const auto& c : cases) {
        sql("delete from tavro_pcp.parametro_balanca where estacao = 'RES01'");
        if (QByteArray(c.stored) != "-")
            sql(R"SQL(
                INSERT INTO tavro_pcp.parametro_balanca (estacao, codigo_empresa,
                                                         resolucao_impressora_zebra)
                VALUES ('RES01', 1, :r)
            )SQL",
                {{"r", c.stored ? QVariant(QString(c.stored)) : QVariant()}});
        SCOPED_TRACE(c.stored ? c.stored : "NULL");
        const auto texto = doca::TextoResolucaoImpressora(conn, "RES01", 1);
        EXPECT_EQ(texto.value_or("<no row>"), QString(c.texto ? c.texto : "<no row>"));
        const int codigo = doca::ResolucaoImpressoraTerminal(conn, "RES01", 1);
        EXPECT_EQ(codigo, c.codigo);
        EXPECT_EQ(doca::DpiResolucao(codigo), c.dpi);
        // Another company's row is not this terminal's.
        EXPECT_FALSE(doca::TextoResolucaoImpressora(conn, "RES01", 2).has_value());
    }
}

}  // namespace
