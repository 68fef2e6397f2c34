// A label's barcodes read back before it is sent: the label is drawn with
// the ZPL renderer and each barcode it drew is read with a barcode reader
// (zxing-cpp) where it was drawn.
#pragma once

#include <QByteArray>
#include <QString>

namespace doca {

// Empty when every barcode of every label in `zpl` reads as the data it was
// drawn from; else why not, for the operator. A label without barcodes
// passes. `dpi`: the printer's resolution.
QString VerificaCodigosEtiqueta(const QByteArray& zpl, int dpi);

}  // namespace doca
