// The shared lookup dialog that every search button of the library opens:
// a statement to browse, a word search over one of its columns, and the
// value of one column of the row the user picks.
#pragma once

#include <QVariant>

#include "framework/C_Form5.h"
#include "framework/DataSet.h"
#include "framework/DataSetModel.h"

class QAbstractButton;
class QComboBox;
class QLineEdit;
class QRadioButton;

// pgSingle: no word search, the grid only.
enum pgStyle { pgSingle, pgWordSearch };

class TF_PesquisaGlobal5 : public doca::TF_Form5 {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5(QWidget* parent = nullptr);
    ~TF_PesquisaGlobal5() override;

    // Shows the rows of `SQL` modally and returns the value of column
    // `ResultField` (1-based) of the row picked with OK, or a null variant.
    // `DefaultField` and `DefaultOperator` (1-based) preset the search;
    // `OrderField` is a column name as the statement spells it, or empty.
    QVariant Open(const QString& SQL, int ResultField, int DefaultField, int DefaultOperator,
                  pgStyle Style, const QString& OrderField = {});

    QToolButton* B_OK = nullptr;
    QToolButton* B_Cancela = nullptr;
    QToolButton* B_Localiza = nullptr;
    QToolButton* B_Tabela = nullptr;
    QFrame* Panel1 = nullptr;
    QComboBox* ComboBox1 = nullptr;  // the query's fields
    QComboBox* ComboBox2 = nullptr;  // the operators
    QLineEdit* Word_Search = nullptr;
    QRadioButton* RadioMaiuscula = nullptr;
    QRadioButton* RadioMinuscula = nullptr;
    QRadioButton* RadioIdentico = nullptr;
    doca::TDBGrid* DBGrid1 = nullptr;
    doca::TQuery Query;
    QMenu* PopupMenu1 = nullptr;
    QAction* Pesquisar1 = nullptr;
    QAction* N1 = nullptr;
    QAction* OK1 = nullptr;
    QAction* Cancela1 = nullptr;
    QMenu* PopupMenu2 = nullptr;
    QAction* Localizar1 = nullptr;

    // Handlers, public so that a test can drive them as the user would.
    void B_LocalizaClick();  // also F3
    void Localizar1Click();  // Enter in the search word
    void B_OKClick();
    void B_CancelaClick();
    void DBGrid1TitleClick(const QString& fieldName);

    // The statement's parameter that carries the search word.
    static const QString kSearchParam;

protected:
    // Opens `Query` as it stands and shows the dialog; the value of column
    // `ResultField` of the picked row, or null.
    QVariant Run(int ResultField, int DefaultField, int DefaultOperator, pgStyle Style);
    // Runs on OK while the picked row is still current.
    virtual void RowPicked() {}
    void FormShow() override;
    bool FormKeyPress(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void RetranslateUi() override;
    // The operators in the order this dialog offers them.
    virtual QStringList OperatorCodes() const;

private:
    // A searchable column as the last Open found it; a failed search
    // leaves the query without fields, the next one still needs them.
    struct Campo {
        QString FieldName, ServerName;
        QMetaType Type;
    };
    void HideRowId();
    void AjustaColunas();
    QString chave_;  // the statement being browsed: user widths are kept under it
    bool ajustando_ = false;
    bool arrastando_ = false;  // a mouse button is down on the grid's header
    QString OperatorCaption(const QString& code) const;
    bool wordSearch_ = false;
    std::vector<Campo> campos_;
};

extern TF_PesquisaGlobal5* F_PesquisaGlobal5;

namespace doca {

// F3 in `edit` clicks `button`: the one line a screen writes to give an
// edit its lookup. The key wins over any F3 shortcut of the screen while
// the edit has the focus.
void installLookupKey(QWidget* edit, QAbstractButton* button);

}  // namespace doca
