#include "framework/C_PesquisaGlobal.h"

TF_PesquisaGlobal* F_PesquisaGlobal = nullptr;

TF_PesquisaGlobal::TF_PesquisaGlobal(QWidget* parent) : TF_PesquisaGlobal5(parent) {
    setObjectName(QStringLiteral("F_PesquisaGlobal"));
}

QVariant TF_PesquisaGlobal::Open(int DefaultField, int DefaultOperator, pgStyle Style) {
    Results.clear();
    // The caller's statement (and its parameters, kept by name) inside the
    // search's frame.
    // The caller's lines come back afterwards, so that a second Open does
    // not search inside the first one's frame.
    struct Restore {
        doca::TQuery& q;
        QStringList lines;
        ~Restore() { q.SQL = lines; }
    } restore{Query, Query.SQL};
    const QString statement = Query.SQL.join(QLatin1Char('\n'));
    return TF_PesquisaGlobal5::Open(statement, ResultField, DefaultField, DefaultOperator, Style);
}

void TF_PesquisaGlobal::RowPicked() {
    for (const doca::TField* f : Query.Fields()) Results.insert(f->FieldName, f->Value());
}
