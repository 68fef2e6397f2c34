/*
 * Turns a grid into a printed listing, with one heading label and one data text per column, placed
 * from left to right. A handler registered at start-up picks one of three variants, sets the title
 * and opens the preview. The variants share cria() and differ in how they align columns and
 * whether they skip invisible ones. The page turns to landscape when a column no longer fits in
 * portrait.
 */
#include "framework/C_Listagem5.h"

#include <QHeaderView>

#include "framework/C_EntryGrid5.h"

namespace doca {

namespace {

// The list screens' "Imprime" reaches the listing through this hand-over.
const bool registered = [] {
    // Assigned during static initialisation, so callers need no reference to this class. The
    // report is a local object and lives until Preview() returns.
    Listagem5() = [](QWidget* owner, TDBGrid* grid, int variant, const QString& title) {
        TF_Listagem5 relatorio;
        if (variant == 1)
            relatorio.CriaRelatorio(grid);
        else if (variant == 2)
            relatorio.CriaRelatorio_2(grid);
        else
            relatorio.CriaRelatorio_3(grid);
        relatorio.QRLabel1->Caption = title;
        relatorio.Preview(owner);
    };
    return true;
}();

}  // namespace

TF_Listagem5::TF_Listagem5(QObject* parent) : TF_Relatorio_Default5(parent) {
    // The title moves down into the room of the hidden line.
    QRLabel1->Rect.moveTop(QRLabel1->Rect.top() + 12);
    QRShape1->Visible = false;
    QRShape2->Visible = false;
}

void TF_Listagem5::CriaRelatorio(TDBGrid* Grid) {
    cria(Grid, Origem::Grid);
}
void TF_Listagem5::CriaRelatorio_2(TDBGrid* cxGridTV) {
    cria(cxGridTV, Origem::TableView);
}
void TF_Listagem5::CriaRelatorio_3(TDBGrid* cxGridBDTV) {
    cria(cxGridBDTV, Origem::BandedView);
}

// Runs at most once per listing, since cria() calls it only while the page is portrait; a second
// call would shift these items again.
void TF_Listagem5::viraPaisagem() {
    setOrientation(QPageLayout::Landscape);
    for (TQRItem* i : {QRLabel3, QRSysData1, QRLabel4, QRSysData2})
        i->Rect.moveLeft(i->Rect.left() + kDeslocamentoPaisagem);
}

void TF_Listagem5::cria(TDBGrid* grid, Origem origem) {
    DataSet = grid ? grid->model()->DataSet() : nullptr;
    if (!DataSet) return;
    TDataSetModel* model = grid->model();

    // A copy, so the automatic columns added below do not change the grid's own model.
    std::vector<TGridColumn> colunas = model->columns();
    const bool automaticas = colunas.empty();
    if (automaticas)  // a grid without column definitions shows every field
        for (const TField* f : DataSet->Fields())
            if (f->Visible)
                colunas.emplace_back(f->DisplayLabel.isEmpty() ? f->FieldName : f->DisplayLabel,
                                     f->FieldName);

    int n = 0;
    for (const TGridColumn& c : colunas) {
        // Counts skipped columns too, so item names keep the column's position: if the second is
        // skipped, the names end in 1 and 3.
        ++n;
        if (origem == Origem::BandedView && !c.Visible) continue;
        int largura = c.Width;
        if (largura <= 0) {
            // Automatic columns are the visible fields in order.
            const int mc = automaticas ? n - 1 : model->columnOf(c.FieldName);
            // A hidden column measures 0 on screen and falls through to the header's default width
            // below.
            largura = mc >= 0 ? grid->view()->columnWidth(mc) : 0;
        }
        if (largura <= 0) largura = grid->view()->horizontalHeader()->defaultSectionSize();

        const TField* f = DataSet->FindField(c.FieldName);
        const QMetaType tipo = f ? f->DataType() : QMetaType();
        bool direita = isNumericType(tipo);
        // The plain grid right-aligns numbers alone; the other two variants do so for text and
        // dates as well.
        if (origem != Origem::Grid)
            direita = direita || tipo.id() == QMetaType::QString ||
                      tipo.id() == QMetaType::QDateTime || tipo.id() == QMetaType::QDate;
        const Qt::Alignment alinhamento = direita ? Qt::AlignRight : Qt::AlignLeft;

        const qreal esquerda = ColumnHeaderBand1.Right() + 10;
        // If the last heading ends at 200, a column 80 wide starts at 210 and needs a band of 290.
        // The width is read again below because turning the page changes it.
        if (esquerda + largura > BandWidth() && Orientation() == QPageLayout::Portrait)
            viraPaisagem();
        // Still too wide: this column stays out of the listing.
        if (esquerda + largura > BandWidth()) continue;

        TQRItem* rotulo = ColumnHeaderBand1.Add("QRLabel_" + QString::number(n), TQRItem::Label,
                                                {esquerda, 3, qreal(largura), 14});
        rotulo->Caption = c.Caption;
        rotulo->Bold = true;
        rotulo->Alignment = alinhamento;
        // Shares left edge, width and alignment with its heading, which keeps the two in line.
        TQRItem* texto = DetailBand1.Add("QRDBText_" + QString::number(n), TQRItem::DBText,
                                         {esquerda, 1, qreal(largura), 14});
        texto->DataField = c.FieldName;
        texto->DisplayFormat = c.DisplayFormat;
        texto->Alignment = alinhamento;
    }
}

}  // namespace doca
