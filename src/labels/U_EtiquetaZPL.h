// The template engine: label variables, and a ZPL template filled with the
// rows of the layout's data statement, each row one label.
#pragma once

#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

#include "session/pq.h"

namespace doca {
struct ILabelOutput;
}

// The database field type of a label variable, numbered as the platform does.
enum class TTipoDados { ftString = 1, ftInteger = 3, ftFloat = 6, ftDateTime = 11 };

struct TParametrosEtiqueta {
    QString nome;
    QVariant valor;
    TTipoDados tipoDados = TTipoDados::ftString;
};
using PParametrosEtiqueta = TParametrosEtiqueta*;

class TParametrosEtiquetaList {
public:
    TParametrosEtiquetaList() = default;
    TParametrosEtiquetaList(const TParametrosEtiquetaList&) = delete;
    TParametrosEtiquetaList& operator=(const TParametrosEtiquetaList&) = delete;

    // Takes ownership; returns the index.
    int Add(PParametrosEtiqueta Value);
    int Add(const QString& nome, TTipoDados tipo, const QVariant& valor);
    int Count() const { return int(items_.size()); }
    PParametrosEtiqueta Get(int Index) const { return items_.at(size_t(Index)).get(); }
    PParametrosEtiqueta Items(int Index) const { return Get(Index); }
    // The first variable of that name, ignoring case; null when none.
    PParametrosEtiqueta GetParam(const QString& ParamName) const;
    PParametrosEtiqueta Params(const QString& ParamName) const { return GetParam(ParamName); }

    // Prints the layout's template for every row of its data statement.
    // `sqlFixa` replaces the layout's statement when not empty; an empty
    // `resolucao` is read from the terminal's settings. Runs on `conn` (the
    // caller's own on a worker thread). Throws doca::Error with the text to
    // show; false is never returned silently: a label that printed nothing
    // is an error.
    bool ImprimeLayout(doca::pq::Connection& conn, doca::ILabelOutput& output,
                       const QString& portaImpressora, const QString& sqlFixa,
                       const QString& resolucao, double idLayout) const;

private:
    std::vector<std::unique_ptr<TParametrosEtiqueta>> items_;
};

namespace doca {

// A layout id as the system writes a real: "12", "12,5".
QString FormatLayoutId(double id);

// The parameter value a variable binds as; throws doca::Error when the
// value cannot be read as its type.
QVariant ValorParametro(const TParametrosEtiqueta& p);

// One label text from a template and one row: the placeholders
// "<<COLUMN>>" and "<<UNICODE COLUMN>>" of each column, in column order.
// Substituted values print as text: a "^" or "~" in a value becomes a
// field-hex escape, so a value never starts a ZPL command.
QString PreencheTemplate(const QString& templateZpl, const pq::Result& rows, int row);

}  // namespace doca
