// The borderless yes/no/OK box with an error sound that the pallet screens
// use for their messages.
#pragma once

#include <QDialog>
#include <memory>

#include "framework/U_MensagemPadrao.h"
#include "ui_U_ImpressaoEtiquetasMensagem.h"

class TF_ImpressaoEtiquetasMensagem : public QDialog, public Ui::TF_ImpressaoEtiquetasMensagem {
    Q_OBJECT
public:
    explicit TF_ImpressaoEtiquetasMensagem(QWidget* parent = nullptr);
    ~TF_ImpressaoEtiquetasMensagem() override;

    // From the .ui: Panel1, Label1, SpeedButton1 "&OK", SpeedButton2 "&Sim",
    // SpeedButton3 "&Não", No2 (Esc: "&Não").
    TMediaPlayer PlayerErro;

    bool montagem_pallet = false;
    int resultado = 0;

    // What the last SomErro did, for whoever needs to know.
    TF_MensagemPadrao::Som UltimoSom = TF_MensagemPadrao::Som::Nenhum;

    void FormCreate();
    void FormShow();
    void SomErro();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void RetranslateUi();
    doca::TSom sound_;
};
