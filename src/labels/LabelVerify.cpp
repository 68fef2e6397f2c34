/*
 * Draws the ZPL to images and reads each barcode back from the pixels, stopping at the first
 * problem. Renderer warnings are looked at before any decoding; then each symbol is cut from a
 * grayscale copy of its label, decoded in the one format its ZPL command stands for, and compared
 * byte for byte with the data the renderer recorded. The answer is an empty string or a translated
 * reason naming the command.
 */
#include "labels/LabelVerify.h"

#define ZX_USE_UTF8
#include <ZXing/ReadBarcode.h>

#include <QCoreApplication>

#include "labels/U_RenderizaZPL.h"

namespace doca {

namespace {

QString tr(const char* texto) {
    return QCoreApplication::translate("VerificacaoEtiqueta", texto);
}

ZXing::BarcodeFormat formato(const QString& comando) {
    if (comando == QLatin1String("^BE")) return ZXing::BarcodeFormat::EAN13;
    if (comando == QLatin1String("^B2")) return ZXing::BarcodeFormat::ITF;
    if (comando == QLatin1String("^BQ")) return ZXing::BarcodeFormat::QRCode;
    if (comando == QLatin1String("^BX")) return ZXing::BarcodeFormat::DataMatrix;
    // Every other command falls to Code 128, so a new symbology needs its own line above or its
    // symbols are sought as the wrong kind.
    return ZXing::BarcodeFormat::Code128;
}

// What the reader gave, in the form the data was drawn from.
QByteArray comparavel(const TCodigoDesenhado& c, const std::string& lido) {
    QByteArray t = QByteArray::fromStdString(lido);
    if (c.gs1) t.replace('\x1D', QByteArray());
    // The printer adds the check digit of an EAN-13 (and may of an
    // interleaved 2 of 5): the data drawn is what precedes it.
    if (c.comando == QLatin1String("^BE") || c.comando == QLatin1String("^B2"))
        if (t.size() == c.dados.size() + 1 && t.startsWith(c.dados)) t.chop(1);
    return t;
}

}  // namespace

QString VerificaCodigosEtiqueta(const QByteArray& zpl, int dpi) {
    const TRenderizacaoZPL r = RenderizaZPL(zpl, dpi);
    // A barcode the drawing refused would not print right either.
    for (const QString& aviso : r.avisos)
        if (aviso.startsWith(QLatin1Char('^')))
            return tr("Código de barras da etiqueta inválido: %1").arg(aviso);
    for (const TEtiquetaRenderizada& e : r.etiquetas) {
        const QImage cinza = e.imagem.convertToFormat(QImage::Format_Grayscale8);
        for (const TCodigoDesenhado& c : e.codigos) {
            // The symbol with a quiet zone around it, inside the label.
            const int margem = std::max(16, dpi / 8);
            // At 203 dpi the margin is 25 pixels; below 128 dpi the floor of 16 applies. Clipping
            // to the image keeps the copy from reaching past its edge.
            const QRect area = c.caixa.toAlignedRect()
                                   .adjusted(-margem, -margem, margem, margem)
                                   .intersected(cinza.rect());
            if (area.isEmpty())
                return tr("O código de barras %1 \"%2\" fica fora da etiqueta.")
                    .arg(c.comando, QString::fromUtf8(c.dados));
            const QImage recorte = cinza.copy(area);
            // The view only points into recorte, which must outlive the read. QImage pads its
            // rows, so the stride is passed and not assumed equal to the width.
            const ZXing::ImageView view(recorte.constBits(), recorte.width(), recorte.height(),
                                        ZXing::ImageFormat::Lum, int(recorte.bytesPerLine()));
            ZXing::DecodeHints hints;
            hints.setFormats(formato(c.comando));
            hints.setTryHarder(true);
            hints.setTryRotate(true);
            const ZXing::Result lido = ZXing::ReadBarcode(view, hints);
            if (!lido.isValid())
                return tr("O código de barras %1 \"%2\" da etiqueta não pôde ser lido.")
                    .arg(c.comando, QString::fromUtf8(c.dados));
            const QByteArray texto = comparavel(c, lido.text());
            if (texto != c.dados)
                return tr("O código de barras %1 da etiqueta foi lido como \"%2\" em vez de "
                          "\"%3\".")
                    .arg(c.comando, QString::fromUtf8(texto), QString::fromUtf8(c.dados));
        }
    }
    return {};
}

}  // namespace doca
