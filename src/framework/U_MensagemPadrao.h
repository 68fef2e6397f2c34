// The large stay-on-top message of the label screens, with an optional
// error sound.
#pragma once

#include <QDialog>
#include <QString>
#include <memory>

#include "framework/Som.h"
#include "ui_U_MensagemPadrao.h"

// The hidden player of the error sound: plays a WAV file when it exists.
struct TMediaPlayer {
    QString FileName;
    bool Enabled = false;
};

class TF_MensagemPadrao : public QDialog, public Ui::TF_MensagemPadrao {
    Q_OBJECT
public:
    explicit TF_MensagemPadrao(QWidget* parent = nullptr);
    ~TF_MensagemPadrao() override;

    TMediaPlayer PlayerErro;
    bool DisparaSomErro = false;

    enum class Som { Nenhum, Arquivo, Bipe };
    Som UltimoSom = Som::Nenhum;  // what the last TocaSomErro did

    void FormShow();
    void TocaSomErro();

    // The error sound: the setting "Sons/Erro" when given, else Erro.wav of
    // the library's data.
    static QString ArquivoSomErro();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    doca::TSom sound_;
};

// Shows the trimmed text in the given size with one OK button; `somErro`
// plays the error sound when the screen shows.
void ExibeMensagemPadrao(const QString& mensagem, int tamanhoFonte, bool somErro);
