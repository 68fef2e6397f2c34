// The filter screen of the list screens: the user builds selection
// criteria that become the WHERE clause of the list's main query. Every
// typed value travels as a bound parameter; only field names of the main
// query and the operators' own SQL reach the statement text.
#pragma once

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QVariantList>
#include <array>

#include "framework/C_EntryGrid5.h"
#include "framework/C_Form5.h"
#include "framework/DataSet.h"

namespace doca {

// One criterion turned into SQL: the line's operator text and its bound values.
struct TCriterioSQL {
    QString Operador;               // "=", "LIKE", "IN", "BETWEEN", "IS NULL", ...
    std::vector<QVariant> Valores;  // one per placeholder
};

// The operator words offered, sorted.
const QStringList& OperadoresFiltro();

class TF_FiltroGlobal2 : public TF_Form5, public TFiltroGlobal2Link {
    Q_OBJECT
public:
    static constexpr int kLinhas = 8;

    explicit TF_FiltroGlobal2(QWidget* parent = nullptr);
    ~TF_FiltroGlobal2() override;

    // One row of the repeating panel, showing one criterion.
    struct TLinha {
        QWidget* Panel = nullptr;
        QComboBox* CAMPO = nullptr;
        QComboBox* OPERADOR = nullptr;
        QLineEdit* VALOR1 = nullptr;
        QLineEdit* VALOR2 = nullptr;
        QComboBox* CONECTOR = nullptr;
    };

    QToolButton *B_OK, *B_Cancela;
    QToolButton *nbInsert, *nbDelete;  // the navigator
    std::array<TLinha, kLinhas> Linhas;
    QScrollBar* Rolagem;

    TQuery Q_Criterio_{this};
    TUpdateSQL Upd_Criterio;

    QString CampoDefault;
    bool OK_ = false;
    QVariantList ParametersValues;

    // TFiltroGlobal2Link
    TQuery& Q_Criterio() override { return Q_Criterio_; }
    void Filtro(TQuery& MTable) override;
    bool OK() const override { return OK_; }

    // The row of the panel that shows the current criterion (-1 when none).
    int LinhaCorrente() const;
    // Scrolls so that the criterion `recNo` (1-based) is shown.
    void MostraRegistro(int recNo);

protected:
    void RetranslateUi() override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void montaLinha(int i);
    void carregaLinhas();
    // Writes a value of the criterion shown in row i.
    void gravaCampo(int i, const QString& field, const QString& value);
    void operadorAlterado(int i, const QString& op);
    void ajustaValores(int i);
    void insereCriterio();
    void excluiCriterio();
    // Builds and applies the filter after OK.
    void aplica(TQuery& MTable);

    QStringList nomesParametros_;  // the names of ParametersValues
    int topo_ = 0;                 // 0-based criterion shown in the first row
    bool carregando_ = false;
    QLabel *lblCriterio_, *lblCampo_, *lblOperador_, *lblValor_;
};

// The operator's SQL and bound values for one criterion. `tipo` is the
// field's type; a date that cannot be read raises TDataInvalida, any other
// unusable value raises doca::Error.
struct TDataInvalida {};
TCriterioSQL MontaCriterio(const QString& operador, const QString& valor1, const QString& valor2,
                           QMetaType tipo);

}  // namespace doca
