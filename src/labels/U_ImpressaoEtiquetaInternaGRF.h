// Chooses the packages of printer graphics (GRF files) that the label
// layouts in use need, and sends their files to the chosen printer port.
#pragma once

#include <QToolButton>

#include "framework/C_Global_Form5.h"
#include "framework/DataSet.h"
#include "framework/DataSetModel.h"
#include "ui_U_ImpressaoEtiquetaInternaGRF.h"
#include "ui_U_ImpressaoEtiquetaInternaGRF_Enviar.h"

class TF_ImpressaoEtiquetaInternaGRF : public doca::TF_Single_Form5,
                                       public Ui::TF_ImpressaoEtiquetaInternaGRF {
    Q_OBJECT
public:
    explicit TF_ImpressaoEtiquetaInternaGRF(QWidget* parent = nullptr);

    QToolButton* btnConfirmar = nullptr;
    QToolButton* btnPorta = nullptr;

    doca::TQuery* Q_Grf = nullptr;
    doca::TQuery* Q_Layout = nullptr;
    doca::TQuery* Q_ExpGRF = nullptr;
    doca::TQuery* Q_GrfItem = nullptr;

    void btnPortaClick();
    void btnConfirmarClick();
    void b_SelecionarTodosClick();
    void b_DesmarcarTodosClick();
    void b_InverterSelecaoClick();
    // A look at the focused layout's label, with sample text, at the
    // resolution the terminal prints at.
    void b_VisualizarClick();

    // The tick of a row: 1 becomes 0, anything else 1; posted at once.
    static void AlternaSelecionado(doca::TQuery* q, int row);

protected:
    void FormShow() override;
    void B_SairClick() override;
    void RetranslateUi() override;

private:
    void MarcaTodos(int (*novo)(const QVariant&));
};

// The files of the chosen packages, each sent to the port and logged.
class TF_ImpressaoEtiquetaInternaGRF_Enviar : public doca::TF_Single_Form5,
                                              public Ui::TF_ImpressaoEtiquetaInternaGRF_Enviar {
    Q_OBJECT
public:
    // `itens` is the package screen's Q_GrfItem.
    TF_ImpressaoEtiquetaInternaGRF_Enviar(doca::TQuery* itens, QWidget* parent = nullptr);

    QString sPorta;
    QToolButton* btnConfirmar = nullptr;
    doca::TQuery* Q_GrfItem = nullptr;
    doca::TQuery* Q_ArqGRF = nullptr;
    doca::TQuery* Q_Log = nullptr;

    void btnConfirmarClick();

protected:
    void RetranslateUi() override;

private:
    // Sends one file's text; raises doca::ErroPorta.
    void Envia(const QByteArray& dados);
};
