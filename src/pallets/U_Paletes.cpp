/*
 * Shows a pallet message on a screen with a single button, after first offering it to the dialog
 * service, which can take it over.
 */
#include "pallets/U_Paletes.h"

#include "core/Dialogs.h"
#include "labels/U_ImpressaoEtiquetasMensagem.h"

namespace doca::pallets {

void MensagemEtiqueta(QWidget* parent, const QString& texto, Onde onde) {
    bool handled = false;
    // When the interceptor sets handled, the message counts as answered: no screen is built and
    // exec() does not block the caller.
    Dialogs::intercept({DialogKind::Other, MsgDlgType::Error,
                        onde == Onde::Label ? QStringLiteral("Label1") : QStringLiteral("Panel1"),
                        texto, MsgDlgButtons::Ok},
                       &handled);
    if (handled) return;
    TF_ImpressaoEtiquetasMensagem tela(parent);
    tela.montagem_pallet = false;
    tela.SpeedButton1->setVisible(true);
    tela.SpeedButton2->setVisible(false);
    tela.SpeedButton3->setVisible(false);
    // The label shows both kinds; a panel message is set in bold.
    QFont fonte = tela.Label1->font();
    fonte.setBold(onde == Onde::Panel);
    tela.Label1->setFont(fonte);
    tela.Label1->setText(texto);
    tela.exec();
}

}  // namespace doca::pallets
