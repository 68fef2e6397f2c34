// The borderless yes/no/OK box with an error sound that the pallet screens
// use for their messages.
#pragma once

#include <QAction>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <memory>

#include "framework/U_MensagemPadrao.h"

class QSoundEffect;

class TF_ImpressaoEtiquetasMensagem : public QDialog {
    Q_OBJECT
public:
    explicit TF_ImpressaoEtiquetasMensagem(QWidget* parent = nullptr);
    ~TF_ImpressaoEtiquetasMensagem() override;

    QFrame* Panel1 = nullptr;
    QLabel* Label1 = nullptr;
    QPushButton* SpeedButton1 = nullptr;  // &OK
    QPushButton* SpeedButton2 = nullptr;  // &Sim
    QPushButton* SpeedButton3 = nullptr;  // &Não
    QAction* No2 = nullptr;               // Esc: &Não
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
    std::unique_ptr<QSoundEffect> sound_;
};
