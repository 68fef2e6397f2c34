// The library's exception handler: shows the database's text for an error
// and keeps the original one for the technical copy.
#pragma once

#include <QDialog>
#include <exception>

#include "ui_U_Erro.h"

class QMenu;

class TF_Erro : public QDialog, public Ui::TF_Erro {
    Q_OBJECT
public:
    explicit TF_Erro(QWidget* parent = nullptr);
    ~TF_Erro() override;

    // Every exception that escapes an event of the library ends here.
    void Translate(QObject* sender, const std::exception& e);

    QMenu* PopupMenu1 = nullptr;
    QString sMensagemTecnica;

    void Copiarinformaestcnicas1Click();

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString MensagemUsuario(const QString& mensagem) const;
    void ProcessaInconsistenciaContabil();
    // Shows `texto` in the memo, centred in its box.
    void MostraMensagem(const QString& texto);
    void CentraMensagem();
};

extern TF_Erro* F_Erro;
