// The library's exception handler: shows the database's text for an error
// and keeps the original one for the technical copy.
#pragma once

#include <QDialog>
#include <exception>

class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;

class TF_Erro : public QDialog {
    Q_OBJECT
public:
    explicit TF_Erro(QWidget* parent = nullptr);
    ~TF_Erro() override;

    // Every exception that escapes an event of the library ends here.
    void Translate(QObject* sender, const std::exception& e);

    QLabel* Image1 = nullptr;
    QLabel* Image2 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* SpeedButton1 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* Copiarinformaestcnicas1 = nullptr;
    QAction* Fechar1 = nullptr;

    QString sMensagemTecnica;

    void Copiarinformaestcnicas1Click();

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslateUi();
    QString MensagemUsuario(const QString& mensagem) const;
    void ProcessaInconsistenciaContabil();
};

extern TF_Erro* F_Erro;
