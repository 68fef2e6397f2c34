// What the pallet screens share: the label message screen and opening the
// addressing screen.
#pragma once

#include <QString>

class QWidget;

namespace doca::pallets {

// Where a message goes on the label message screen.
enum class Onde { Label, Panel };

// Shows `texto` on the label message screen with only its OK button, in its
// label or in its panel caption, and waits for it to be closed. Recorded by
// the dialog service (kind Other, caption "Label1" or "Panel1").
void MensagemEtiqueta(QWidget* parent, const QString& texto, Onde onde);

// Opens the pallet addressing screen modally and releases it.
void AbreEnderecamentoPallet(QWidget* owner);

}  // namespace doca::pallets
