// The listing built from a real grid, written to a real PDF file.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include "framework/C_EntryGrid5.h"
#include "framework/C_Listagem5.h"
#include "support/DbTest.h"
#include "support/ModalDriver.h"

using namespace doca;

namespace {

// Prints a grid's columns through TF_Listagem5 and checks the outcome twice: in the report's bands
// in memory, and in the page sizes read back from the exported PDF. The fixture opens a one-row
// query and ties the shared grid to it; a test then sets columns or leaves them out, builds the
// report and exports it into a temporary folder. The last test takes the route through a list
// form's print button and looks at the preview dialog instead.
class Listagem : public test::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        // The names are lower case here while the columns ask for CODIGO or NOME, so the tests
        // also depend on the two matching regardless of case.
        q.SQL = QStringList{"select 1::bigint codigo, 'Costela'::varchar nome, 10.5::numeric peso,",
                            "       '2024-03-01'::timestamp(0) data_producao, 'x'::varchar obs"};
        q.Open();
        grid.setDataSet(&q);
    }
    void TearDown() override {
        q.Close();
        DbTest::TearDown();
    }
    static TGridColumn coluna(const char* caption, const char* field, int width) {
        return TGridColumn(caption, field, width);
    }
    // The page size of every page of the PDF, in points.
    static QStringList mediaBoxes(const QString& file) {
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        // Latin-1 turns each byte into one character, so the binary parts of the PDF cannot upset
        // the search. The page entries must be stored uncompressed for the pattern to find them.
        const QString pdf = QString::fromLatin1(f.readAll());
        QStringList out;
        static const QRegularExpression box(R"(/MediaBox\s*\[\s*([\d.\s]+)\])");
        for (auto it = box.globalMatch(pdf); it.hasNext();) {
            QStringList pontos;
            // Rounding hides the fractions of a paper size: A4, 595.28 by 841.89 points, gives "0
            // 0 595 842".
            for (const QString& n : it.next().captured(1).simplified().split(' '))
                pontos << QString::number(qRound(n.toDouble()));
            out << pontos.join(' ');
        }
        return out;
    }
    static QStringList captions(const TQRBand& band) {
        QStringList out;
        for (const auto& i : band.Items) out << i->Caption;
        return out;
    }

    // Members are destroyed in reverse order, so the grid goes before the query it points to.
    TQuery q;
    TDBGrid grid;
    QTemporaryDir dir;
};

TEST_F(Listagem, NarrowGridPrintsPortraitInTheGridsOrder) {
    grid.model()->setColumns(
        {coluna("Código", "CODIGO", 60), coluna("Nome", "NOME", 200), coluna("Peso", "PESO", 80)});
    TF_Listagem5 r;
    r.CriaRelatorio(&grid);
    EXPECT_EQ(r.Orientation(), QPageLayout::Portrait);
    EXPECT_EQ(captions(r.ColumnHeaderBand1), (QStringList{"Código", "Nome", "Peso"}));
    const auto& t = r.DetailBand1.Items;
    ASSERT_EQ(t.size(), 3u);
    // A left edge is the previous edge plus that column's width plus 10: 10 + 60 + 10 = 80, then
    // 80 + 200 + 10 = 290.
    EXPECT_EQ(t[0]->Rect.left(), 10);
    EXPECT_EQ(t[1]->Rect.left(), 80);  // 10 units after the first column
    EXPECT_EQ(t[2]->Rect.left(), 290);
    EXPECT_EQ(t[0]->Alignment, Qt::AlignRight);  // numbers right, text left
    EXPECT_EQ(t[1]->Alignment, Qt::AlignLeft);
    EXPECT_EQ(r.QRLabel3->Rect.left(), 400);
    const QString file = dir.filePath("retrato.pdf");
    r.ExportaPDF(file);
    // One entry in the list also means the listing took a single page.
    EXPECT_EQ(mediaBoxes(file), QStringList{"0 0 595 842"});
    // The company's logo was loaded for the page header.
    EXPECT_EQ(r.QRImage1->Tag, 1);
    EXPECT_EQ(r.QRImage1->Picture.size(), QSize(8, 4));
}

TEST_F(Listagem, WideGridTurnsLandscapeAndLeavesOutWhatStillDoesNotFit) {
    grid.model()->setColumns({coluna("Código", "CODIGO", 60), coluna("Nome", "NOME", 400),
                              coluna("Peso", "PESO", 300), coluna("Obs", "OBS", 400),
                              coluna("Produção", "DATA_PRODUCAO", 150)});
    TF_Listagem5 r;
    r.CriaRelatorio_2(&grid);
    EXPECT_EQ(r.Orientation(), QPageLayout::Landscape);
    // 10+60, 80+400, 490+300 fit a landscape line; 800+400 does not, 800+150 does.
    EXPECT_EQ(captions(r.ColumnHeaderBand1), (QStringList{"Código", "Nome", "Peso", "Produção"}));
    EXPECT_EQ(r.DetailBand1.Items.size(), 4u);
    // A column that does not fit uses up no space: Produção gets the left edge Obs was tried at,
    // 490 + 300 + 10 = 800.
    EXPECT_EQ(r.DetailBand1.Items[3]->DataField, "DATA_PRODUCAO");
    // A table view aligns texts and dates right as well.
    EXPECT_EQ(r.DetailBand1.Items[1]->Alignment, Qt::AlignRight);
    // Landscape moves these items right by 328 from their portrait places, such as the 400 checked
    // in the portrait test, while QRLabel2 stays at the left edge.
    EXPECT_EQ(r.QRLabel3->Rect.left(), 400 + 328);
    EXPECT_EQ(r.QRSysData2->Rect.left(), 652 + 328);
    EXPECT_EQ(r.QRLabel2->Rect.left(), 0);
    r.QRLabel1->Caption = "Listagem Itens";
    const QString file = dir.filePath("paisagem.pdf");
    r.ExportaPDF(file);
    EXPECT_EQ(mediaBoxes(file), QStringList{"0 0 842 595"});
}

TEST_F(Listagem, ManyRowsRunOverSeveralPages) {
    q.Close();
    q.SQL = QStringList{"select g codigo, 'Item ' || g nome from generate_series(1, 120) g"};
    q.Open();
    TF_Listagem5 r;
    r.CriaRelatorio(&grid);  // no column definitions: every field
    EXPECT_EQ(captions(r.ColumnHeaderBand1), (QStringList{"CODIGO", "NOME"}));
    const QString file = dir.filePath("paginas.pdf");
    r.ExportaPDF(file);
    const QStringList boxes = mediaBoxes(file);
    // Only a lower bound, so the test does not depend on how many rows fit on a page.
    EXPECT_GE(boxes.size(), 2);
    for (const QString& b : boxes) EXPECT_EQ(b, "0 0 595 842");
}

TEST_F(Listagem, PrintButtonOfTheListPreviewsWithTheTitle) {
    struct Lista : TF_EntryGrid5 {
        Lista() {
            setWindowTitle("Itens");
            MainTable.SQL = QStringList{"select 1 codigo"};
            Grid = new TDBGrid(ClientArea);
            (new QVBoxLayout(ClientArea))->addWidget(Grid);
            Grid->setDataSet(&MainTable);
        }
    } lista;
    lista.show();
    QApplication::processEvents();
    // A disabled button ignores click(), and then no preview would open for the callback below.
    ASSERT_TRUE(lista.B_Print->isVisibleTo(&lista));
    ASSERT_TRUE(lista.B_Print->isEnabled());
    QString titulo, documento;
    // Registered before the click, because the preview is modal and holds up click() until it is
    // closed. The callback copies the texts out while the dialog exists, then rejects it so the
    // test can go on.
    test::whenModal([&](QWidget* w) {
        auto* preview = qobject_cast<QPrintPreviewDialog*>(w);
        ASSERT_NE(preview, nullptr);
        titulo = preview->windowTitle();
        documento = preview->printer()->docName();
        preview->reject();
    });
    lista.B_Print->click();
    EXPECT_EQ(titulo, "Visualização");
    // The document name is "Listagem " followed by the list's window title.
    EXPECT_EQ(documento, "Listagem Itens");
}

}  // namespace
