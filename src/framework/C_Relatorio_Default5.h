// The default report page: A4 with 10 mm margins, the company logo and a
// title on top, the issue date and page number at the bottom. Bands hold
// items laid out in screen units (pixels at 96 dpi), as a report designer
// places them; the report paints onto a printer, a PDF or the preview.
#pragma once

#include <QImage>
#include <QObject>
#include <QPageLayout>
#include <QRectF>
#include <QString>
#include <memory>
#include <vector>

#include "framework/DataSet.h"

class QPagedPaintDevice;
class QPainter;
class QWidget;

namespace doca {

struct TQRItem {
    enum Kind { Label, DBText, Image, Line, SysDate, SysPage };
    TQRItem(QString name, Kind kind, QRectF rect) : Name(std::move(name)), kind(kind), Rect(rect) {}
    QString Name;
    Kind kind;
    QRectF Rect;  // left, top, width, height in screen units
    QString Caption;
    QString DataField;
    QString DisplayFormat;  // data texts: empty uses the field's own
    Qt::Alignment Alignment = Qt::AlignLeft;
    bool Bold = false;
    bool Visible = true;
    bool Enabled = true;
    int Tag = 0;
    QImage Picture;
};

struct TQRBand {
    explicit TQRBand(QString name, qreal height = 0) : Name(std::move(name)), Height(height) {}
    QString Name;
    qreal Height;
    std::vector<std::unique_ptr<TQRItem>> Items;
    TQRItem* Add(const QString& name, TQRItem::Kind kind, QRectF rect);
    void Remove(TQRItem* item);
    TQRItem* Find(const QString& name) const;
    // Right edge of the rightmost item (0 when empty).
    qreal Right() const;
};

class TF_Relatorio_Default5 : public QObject {
    Q_OBJECT
public:
    // Screen units per inch of the layout.
    static constexpr qreal kUnitsPerInch = 96.0;

    explicit TF_Relatorio_Default5(QObject* parent = nullptr);
    ~TF_Relatorio_Default5() override;

    TQRBand PageHeaderBand1{"PageHeaderBand1", 60};
    TQRBand PageFooterBand1{"PageFooterBand1", 22};
    TQRItem *QRImage1, *QRLabel1, *QRShape1;
    TQRItem *QRLabel2, *QRLabel3, *QRSysData1, *QRLabel4, *QRSysData2, *QRShape2;

    QString ReportTitle;
    // The rows printed in the detail band; none prints one empty page.
    TQuery* DataSet = nullptr;

    QPageLayout::Orientation Orientation() const { return orientation_; }
    void setOrientation(QPageLayout::Orientation o) { orientation_ = o; }
    QPageLayout PageLayout() const;
    // Width inside the margins, in screen units.
    qreal BandWidth() const;

    // Paints every page onto the device (a printer or a PDF writer).
    void Print(QPagedPaintDevice& device);
    // Writes the report to a PDF file; raises doca::Error when it cannot.
    void ExportaPDF(const QString& fileName);
    // The preview window, maximised and fitted to the page.
    void Preview(QWidget* parent = nullptr);

protected:
    // Bands between the page header and the footer, and the detail.
    virtual TQRBand* ColumnHeaderBand() { return nullptr; }
    virtual TQRBand* DetailBand() { return nullptr; }
    void CarregaLogo();

private:
    void paintBand(QPainter& p, const TQRBand& band, qreal top, int row, int page);
    QPageLayout::Orientation orientation_ = QPageLayout::Portrait;
};

}  // namespace doca
