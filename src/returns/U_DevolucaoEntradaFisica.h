// The returns lot list "Entrada Física de Devoluções".
#pragma once

#include <QDialog>

class TF_DevolucaoEntradaFisica : public QDialog {
    Q_OBJECT
public:
    explicit TF_DevolucaoEntradaFisica(QWidget* parent = nullptr);
    ~TF_DevolucaoEntradaFisica() override;
};

extern TF_DevolucaoEntradaFisica* F_DevolucaoEntradaFisica;
