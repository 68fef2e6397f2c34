// Draws the ZPL our label layouts use onto an image at the printer's
// resolution, so that a label can be looked at without a printer: the
// preview screen, the printer emulator's PNG files and the read-back tests.
//
// Understood: ^XA ^XZ ^LH ^FO ^FT ^A ^CF ^FB ^FD ^FV ^FS ^FH ^FR ^GB ^CI ^PQ
// ^BY ^PW ^LL ^FX, and the barcodes ^BC (GS1 with mode D) ^BE ^B2 ^BQ ^BX,
// drawn by libzint. Anything else is skipped and listed, never fatal.
// Text needs a QGuiApplication (fonts); without one it is left out and
// said so in the warnings.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QRectF>
#include <QStringList>
#include <vector>

namespace doca {

// One barcode drawn, with what a reader must read from it.
struct TCodigoDesenhado {
    QString comando;   // "^BC", "^BE", "^B2", "^BQ", "^BX"
    QByteArray dados;  // the data as encoded; GS1 without brackets or separators
    bool gs1 = false;  // GS1-128: compare without separators
    QRectF caixa;      // where it was drawn, legend included
};

struct TEtiquetaRenderizada {
    QImage imagem;   // white label, black print, dots per inch set
    int copias = 1;  // ^PQ
    std::vector<TCodigoDesenhado> codigos;
};

struct TRenderizacaoZPL {
    std::vector<TEtiquetaRenderizada> etiquetas;  // one per ^XA ... ^XZ
    QStringList comandosIgnorados;  // commands outside the subset, each once, as met ("^MM", "~JA")
    QStringList avisos;             // fields that could not be drawn, and why
};

// `dpi` is 203, 300 or 600 (any other value is taken as given). A label
// without ^PW is 4 inches wide; without ^LL it is as tall as what it
// prints, plus a quarter inch.
TRenderizacaoZPL RenderizaZPL(const QByteArray& zpl, int dpi);

}  // namespace doca
