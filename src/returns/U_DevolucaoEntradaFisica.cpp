#include "returns/U_DevolucaoEntradaFisica.h"

#include <QLabel>
#include <QVBoxLayout>

TF_DevolucaoEntradaFisica* F_DevolucaoEntradaFisica = nullptr;

// Until the lot list is built the screen carries only its caption and says so.
TF_DevolucaoEntradaFisica::TF_DevolucaoEntradaFisica(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("F_DevolucaoEntradaFisica"));
    setWindowTitle(tr("Entrada Física de Devoluções"));
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(tr("A lista de lotes de devolução ainda não está disponível."), this);
    label->setObjectName(QStringLiteral("lblPendente"));
    layout->addWidget(label);
    resize(800, 500);
}

TF_DevolucaoEntradaFisica::~TF_DevolucaoEntradaFisica() {
    if (F_DevolucaoEntradaFisica == this) F_DevolucaoEntradaFisica = nullptr;
}
