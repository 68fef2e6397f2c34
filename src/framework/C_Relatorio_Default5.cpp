/*
 * Lays out and paints a banded A4 report: each page gets the page header, the column header if
 * there is one, the detail rows that fit, and the footer. Derived reports supply the column and
 * detail bands through virtual methods. Preview and ExportaPDF both end in Print, which works in
 * screen units and scales them to the device, so one layout serves screen, printer and PDF.
 */
#include "framework/C_Relatorio_Default5.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <algorithm>

#include "core/Error.h"
#include "core/EventGuard.h"
#include "core/Formatters.h"
#include "session/U_TAVRO.h"

namespace doca {

TQRItem* TQRBand::Add(const QString& name, TQRItem::Kind kind, QRectF rect) {
    // The band owns the item. The returned pointer survives later Adds, since the vector moves
    // only the unique_ptrs, but it dangles after Remove.
    Items.push_back(std::make_unique<TQRItem>(name, kind, rect));
    return Items.back().get();
}

void TQRBand::Remove(TQRItem* item) {
    std::erase_if(Items, [item](const auto& i) { return i.get() == item; });
}

TQRItem* TQRBand::Find(const QString& name) const {
    for (const auto& i : Items)
        if (i->Name == name) return i.get();
    return nullptr;
}

// Measured from 0, so an empty band gives 0; invisible items count too.
qreal TQRBand::Right() const {
    qreal r = 0;
    for (const auto& i : Items) r = std::max(r, i->Rect.right());
    return r;
}

TF_Relatorio_Default5::TF_Relatorio_Default5(QObject* parent) : QObject(parent) {
    // Taken once: the title and the lines placed from w do not follow a later turn of the page by
    // themselves.
    const qreal w = BandWidth();
    QRImage1 = PageHeaderBand1.Add("QRImage1", TQRItem::Image, {0, 2, 150, 50});
    QRLabel1 = PageHeaderBand1.Add("QRLabel1", TQRItem::Label, {w - 450, 20, 450, 24});
    QRLabel1->Alignment = Qt::AlignRight;
    QRLabel1->Bold = true;
    QRShape1 = PageHeaderBand1.Add("QRShape1", TQRItem::Line, {0, 56, w, 1});

    QRShape2 = PageFooterBand1.Add("QRShape2", TQRItem::Line, {0, 1, w, 1});
    QRLabel2 = PageFooterBand1.Add("QRLabel2", TQRItem::Label, {0, 5, 220, 14});
    QRLabel3 = PageFooterBand1.Add("QRLabel3", TQRItem::Label, {400, 5, 50, 14});
    QRSysData1 = PageFooterBand1.Add("QRSysData1", TQRItem::SysDate, {452, 5, 120, 14});
    QRLabel4 = PageFooterBand1.Add("QRLabel4", TQRItem::Label, {600, 5, 50, 14});
    QRSysData2 = PageFooterBand1.Add("QRSysData2", TQRItem::SysPage, {652, 5, 50, 14});

    ReportTitle = tr("Visualização");
    QRLabel1->Caption = tr("Título do Relatório");
    QRLabel2->Caption = QStringLiteral(" TAVRO - Sistemas Corporativos");
    QRLabel3->Caption = tr("Emissão:");
    QRLabel4->Caption = tr("Página:");
}

TF_Relatorio_Default5::~TF_Relatorio_Default5() = default;

QPageLayout TF_Relatorio_Default5::PageLayout() const {
    return QPageLayout(QPageSize(QPageSize::A4), orientation_, QMarginsF(10, 10, 10, 10),
                       QPageLayout::Millimeter);
}

qreal TF_Relatorio_Default5::BandWidth() const {
    // Portrait A4 is 210 mm less two margins of 10, so 190 / 25.4 = 7.48 inches times
    // kUnitsPerInch; landscape starts from 277 mm.
    return PageLayout().paintRect(QPageLayout::Millimeter).width() / 25.4 * kUnitsPerInch;
}

void TF_Relatorio_Default5::CarregaLogo() {
    if (!QRImage1->Enabled || QRImage1->Tag != 0) return;
    // Marked before the attempt, so a logo that fails to load is not fetched again for every page.
    QRImage1->Tag = 1;
    // Without a logo the image stays as designed.
    try {
        if (auto logo = RetornaLogotipoEmpresa()) QRImage1->Picture = *logo;
    } catch (...) {
    }
}

// Item rectangles are relative to the band, and top moves them down the page. A row of -1 means a
// band outside the detail, where DBText items come out blank.
void TF_Relatorio_Default5::paintBand(QPainter& p, const TQRBand& band, qreal top, int row,
                                      int page) {
    for (const auto& it : band.Items) {
        if (!it->Visible) continue;
        const QRectF r = it->Rect.translated(0, top);
        QFont f(QStringLiteral("Arial"));
        // Pixels, not points: the painter's scale enlarges the text together with the rectangles,
        // while points would already depend on the device's resolution.
        f.setPixelSize(11);
        f.setBold(it->Bold);
        p.setFont(f);
        QString text;
        switch (it->kind) {
            case TQRItem::Image:
                if (!it->Picture.isNull()) p.drawImage(r, it->Picture);
                // Images and lines are finished here; continue skips the text drawing after the
                // switch.
                continue;
            case TQRItem::Line:
                p.drawLine(r.topLeft(), r.topRight());
                continue;
            case TQRItem::Label:
                text = it->Caption;
                break;
            case TQRItem::DBText: {
                if (!DataSet || row < 0) break;
                const TField* fld = DataSet->FindField(it->DataField);
                if (!fld) break;
                text = it->DisplayFormat.isEmpty()
                           ? DataSet->TextAt(row, fld->Index())
                           : FormatValue(DataSet->ValueAt(row, fld->Index()), it->DisplayFormat);
                break;
            }
            case TQRItem::SysDate:
                text = FormatShortDateTime(QDateTime::currentDateTime());
                break;
            case TQRItem::SysPage:
                text = QString::number(page);
                break;
        }
        p.drawText(r, int(it->Alignment | Qt::AlignVCenter) | Qt::TextSingleLine, text);
    }
}

void TF_Relatorio_Default5::Print(QPagedPaintDevice& device) {
    CarregaLogo();
    // The layout has to be set before the painter starts on the device, so that it holds for the
    // first page.
    device.setPageLayout(PageLayout());
    QPainter p(&device);
    if (!p.isActive()) throw Error(tr("Não foi possível imprimir o relatório."));
    // Screen units onto the device's resolution.
    const qreal scale = device.logicalDpiX() / kUnitsPerInch;
    p.scale(scale, scale);
    const qreal pageHeight =
        PageLayout().paintRect(QPageLayout::Millimeter).height() / 25.4 * kUnitsPerInch;
    TQRBand* columns = ColumnHeaderBand();
    TQRBand* detail = DetailBand();
    // Without an open dataset or a detail band there are no rows, so the loop below never touches
    // a null detail.
    const int rows = DataSet && DataSet->Active() && detail ? DataSet->RecordCount() : 0;

    int page = 0;
    int row = 0;
    // The body runs at least once, so a report without rows still prints one page with its headers
    // and footer.
    do {
        if (page > 0) device.newPage();
        ++page;
        CarregaLogo();
        qreal y = 0;
        paintBand(p, PageHeaderBand1, y, -1, page);
        y += PageHeaderBand1.Height;
        if (columns) {
            paintBand(p, *columns, y, -1, page);
            y += columns->Height;
        }
        // The footer is fixed to the foot of the page, and a row must fit whole above it. With y
        // at 100, bottom at 1000 and rows 16 high, 56 rows fit and end at 996.
        const qreal bottom = pageHeight - PageFooterBand1.Height;
        while (row < rows && y + detail->Height <= bottom) {
            paintBand(p, *detail, y, row, page);
            y += detail->Height;
            ++row;
        }
        paintBand(p, PageFooterBand1, bottom, -1, page);
    } while (row < rows);
    p.end();
}

void TF_Relatorio_Default5::ExportaPDF(const QString& fileName) {
    QPdfWriter pdf(fileName);
    pdf.setResolution(300);
    pdf.setTitle(QRLabel1->Caption);
    pdf.setCreator(QStringLiteral("TAVRO"));
    Print(pdf);
}

void TF_Relatorio_Default5::Preview(QWidget* parent) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(PageLayout());
    printer.setDocName(QRLabel1->Caption);
    // Saving from the preview writes a PDF unless a printer is chosen.
    if (printer.outputFormat() != QPrinter::NativeFormat || printer.printerName().isEmpty())
        printer.setOutputFormat(QPrinter::PdfFormat);
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("Visualizacao"));
    dialog.setWindowTitle(ReportTitle);
    // The preview asks for the pages through this signal and may do so more than once, so Print
    // starts again from the first row each time.
    connect(&dialog, &QPrintPreviewDialog::paintRequested, this,
            [this](QPrinter* pr) { guarded([&] { Print(*pr); }); });
    if (auto* w = dialog.findChild<QPrintPreviewWidget*>()) w->fitInView();
    dialog.setWindowState(dialog.windowState() | Qt::WindowMaximized);
    dialog.exec();
}

}  // namespace doca
