// The label of an item recorded without one (the label switched off, or
// recorded before labels were followed), made on the operator's demand.
#include "returns/U_RecepcaoItem.h"

namespace doca {

std::variant<TEtiqueta, QString> TRecepcaoItem::EtiquetaItemGravado(qlonglong idItem,
                                                                    const TEscolhasRecepcao& e) {
    if (e.portaImpressora.trimmed().isEmpty())
        return tr(
            "A etiqueta deste item não pode ser impressa: nenhuma porta de impressora de "
            "etiquetas foi escolhida neste terminal.");
    // The layout of the product's line, as for the items recorded now.
    QVariant layout;
    imprimeEtiqueta(e, &layout);
    TItemGravado g;
    g.id = double(idItem);
    g.idLayout = layout;
    std::variant<TEtiqueta, QString> etiqueta = EtiquetaItem(g, e);
    // An item recorded without a label has no language: the one typed.
    if (TEtiqueta* etq = std::get_if<TEtiqueta>(&etiqueta);
        etq && etq->idIdioma.toLongLong() == 0) {
        try {
            etq->idIdioma = idiomaEtiqueta(e);
        } catch (const TFalhaLeitura& f) {
            return f.message();
        }
    }
    return etiqueta;
}

}  // namespace doca
