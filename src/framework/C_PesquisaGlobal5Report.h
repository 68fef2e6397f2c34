// The multiple-selection lookup of the suite's reports. The library keeps
// one for its whole life but none of its screens opens it, so only its
// shell is built here.
#pragma once

#include <QString>

#include "framework/C_Form5.h"

// What a report hands to the multiple-selection lookup.
struct parametrosPesquisa {
    QString SQL;
    bool SelecaoMultipla = false;
    QString CampoAtivo;  // the active-flag column
    bool OcultaAtivoInativo = false;
};

class TF_PesquisaGlobal5Report : public doca::TF_Form5 {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5Report(QWidget* parent = nullptr);

protected:
    void RetranslateUi() override;
};

extern TF_PesquisaGlobal5Report* F_PesquisaGlobal5Report;
