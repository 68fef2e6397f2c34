// "Balanças": picks one of the terminal's scales for the receiving screen
// and makes it the terminal's default for the next time; shows the scale's
// model, which may be chosen from the model table or detected.
#pragma once

#include "devices/Rotinas.h"
#include "framework/C_Global_Form5.h"
#include "framework/DataSet.h"
#include "ui_U_SelecionarBalanca.h"

class TF_SelecionarBalanca : public doca::TF_Single_Form5, public Ui::TF_SelecionarBalanca {
    Q_OBJECT
public:
    explicit TF_SelecionarBalanca(QWidget* parent = nullptr);

    QToolButton* spSelecionar = nullptr;
    QToolButton* spCancelar = nullptr;
    doca::TQuery qryBalanca{this};

    void setarParametros(int codigoEmpresa, const QString& nomeEstacao,
                         qlonglong idParametroBalancaItem);
    void spSelecionarClick();
    void spCancelarClick();
    // Tries every scale model on the chosen scale's port and picks the one
    // that answers.
    void btnDetectarClick();

    // What the caller reads once the screen closed.
    int iindiceBalancaSeleciona = 0;
    bool bbalancaSelecionada = false;
    TParametrizacaoPeriferico pparametroPeriferico;

protected:
    void RetranslateUi() override;

private:
    // The model of the scale chosen in the list.
    void mostraModelo();
    int icodigoEmpresa = 0;
    QString snomeEstacao;
    qlonglong iidParametroBalancaItem = 0;
};
