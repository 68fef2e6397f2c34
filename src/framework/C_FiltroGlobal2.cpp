/*
 * Lets the user build a list of criteria and turns it into a WHERE clause on the list's main
 * query. The criteria are rows of an in-memory query, shown through a fixed set of control rows
 * that act as a scrolling window starting at topo_. User input is written straight into that
 * query, while carregaLinhas paints the controls from it, and carregando_ keeps the two directions
 * from feeding each other. Filtro saves the main query's parameters, runs the dialog and calls
 * aplica, which builds the clause with named parameters, tries it on a separate query and only
 * then reopens the main one. OK_ becomes true only after that reopen succeeds.
 */
#include "framework/C_FiltroGlobal2.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

#include "core/Dialogs.h"
#include "core/Error.h"
#include "core/EventGuard.h"
#include "core/Formatters.h"

namespace doca {

namespace {

// Both texts must equal the list screen's constants, since its sorting writes the markers that are
// searched for here.
const QString kWhereMarker = QStringLiteral("/* Clausula WHERE */");
const QString kOrderMarker = QStringLiteral("/* Clausula ORDER BY */");

// The list screens reach the filter through this hand-over.
const bool registered = [] {
    FiltroGlobal2() = [](TF_EntryGrid5* owner) -> std::unique_ptr<TFiltroGlobal2Link> {
        return std::make_unique<TF_FiltroGlobal2>(owner);
    };
    return true;
}();

// Last line holding the marker; a marker on the very first line counts as absent.
qsizetype ultimaLinha(const QStringList& lines, const QString& marker) {
    for (qsizetype i = lines.size() - 1; i >= 1; --i)
        if (lines[i].contains(marker)) return i;
    return -1;
}

bool ehTexto(QMetaType t) {
    return t.id() == QMetaType::QString;
}
bool ehData(QMetaType t) {
    return t.id() == QMetaType::QDateTime || t.id() == QMetaType::QDate;
}

// Converts typed text to the field's type, so that it can be bound as a parameter. Text passes
// unchanged, a date becomes that day at midnight, and anything else must be a number.
QVariant converte(const QString& valor, QMetaType tipo) {
    if (ehTexto(tipo)) return valor;
    if (ehData(tipo)) {
        const QDate d = ParseShortDate(valor);
        if (!d.isValid()) throw TDataInvalida{};
        return QDateTime(d, QTime(0, 0));
    }
    QString n = valor;
    // A lone comma is taken as the decimal sign: "12,5" becomes 12.5. With both signs, as in
    // "1.234,5", nothing is replaced, the conversion fails and Error is thrown.
    if (n.contains(',') && !n.contains('.')) n.replace(',', '.');
    bool ok = false;
    // Whole numbers are tried first, so "10" is bound as an integer and large ones don't lose
    // digits in a double.
    const qlonglong i = n.toLongLong(&ok);
    if (ok) return i;
    const double f = n.toDouble(&ok);
    if (!ok) throw Error(QStringLiteral("Valor inválido: %1").arg(valor));
    return f;
}

}  // namespace

// These words fill the operator combos, are stored in the criteria and are compared literally in
// MontaCriterio, so a new word needs a branch there as well.
const QStringList& OperadoresFiltro() {
    static const QStringList words{"CONTENDO",    "DENTRO", "DIFERENTE",   "ENTRE",
                                   "FINALIZADO",  "IGUAL",  "INICIADO",    "MAIOR",
                                   "MAIOR IGUAL", "MENOR",  "MENOR IGUAL", "NULO"};
    return words;
}

// Translates one criterion into an SQL operator and the values to bind, leaving the placeholders
// to aplica. It throws TDataInvalida for a bad date and Error for a bad number or an unknown
// operator.
TCriterioSQL MontaCriterio(const QString& operador, const QString& valor1, const QString& valor2,
                           QMetaType tipo) {
    // The criteria columns come from rpad, so values may carry trailing blanks that would spoil
    // the comparisons and the LIKE patterns.
    const QString op = operador.trimmed();
    const QString v1 = valor1.trimmed();
    const QString v2 = valor2.trimmed();
    TCriterioSQL c;
    if (op == "CONTENDO") {
        c.Operador = "LIKE";
        // The wildcards become part of the value before conversion, so the three LIKE operators
        // work only on text fields. On a numeric field "%12%" is not a number and Error is thrown.
        c.Valores = {converte("%" + v1 + "%", tipo)};
    } else if (op == "DENTRO") {
        c.Operador = "IN";
        // Each comma separates a value: "1, 2,3" on a numeric field gives 1, 2 and 3. For the same
        // reason a decimal inside the list has to be written with a point.
        for (const QString& e : v1.split(',')) c.Valores.push_back(converte(e.trimmed(), tipo));
    } else if (op == "DIFERENTE") {
        c.Operador = "<>";
        c.Valores = {converte(v1, tipo)};
    } else if (op == "ENTRE") {
        c.Operador = "BETWEEN";
        c.Valores = {converte(v1, tipo), converte(v2, tipo)};
    } else if (op == "FINALIZADO") {
        c.Operador = "LIKE";
        c.Valores = {converte("%" + v1, tipo)};
    } else if (op == "IGUAL") {
        c.Operador = "=";
        c.Valores = {converte(v1, tipo)};
    } else if (op == "INICIADO") {
        c.Operador = "LIKE";
        c.Valores = {converte(v1 + "%", tipo)};
    } else if (op == "MAIOR") {
        c.Operador = ">";
        c.Valores = {converte(v1, tipo)};
    } else if (op == "MAIOR IGUAL") {
        c.Operador = ">=";
        c.Valores = {converte(v1, tipo)};
    } else if (op == "MENOR") {
        c.Operador = "<";
        c.Valores = {converte(v1, tipo)};
    } else if (op == "MENOR IGUAL") {
        c.Operador = "<=";
        c.Valores = {converte(v1, tipo)};
    } else if (op == "NULO") {
        // No value is set, so aplica produces no placeholder after IS NULL.
        c.Operador = "IS NULL";
    } else {
        // Only the words above ever reach the statement.
        throw Error(QStringLiteral("Operador inválido: %1").arg(op));
    }
    return c;
}

TF_FiltroGlobal2::TF_FiltroGlobal2(QWidget* parent) : TF_Form5(parent) {
    setObjectName(QStringLiteral("F_FiltroGlobal2"));
    B_OK = AddSpeedButton("B_OK", {}, {}, Glyph(QStyle::SP_DialogOkButton));
    B_Cancela = AddSpeedButton("B_Cancela", {}, {}, Glyph(QStyle::SP_DialogCancelButton));
    connect(B_OK, &QToolButton::clicked, this, guard([this] { accept(); }));
    connect(B_Cancela, &QToolButton::clicked, this, guard([this] { reject(); }));

    auto* layout = new QVBoxLayout(ClientArea);
    auto* cabecalho = new QHBoxLayout();
    lblCriterio_ = new QLabel(ClientArea);
    lblCriterio_->setObjectName("Label_Criterio");
    QFont bold = lblCriterio_->font();
    bold.setBold(true);
    lblCriterio_->setFont(bold);
    cabecalho->addWidget(lblCriterio_);
    cabecalho->addStretch();
    nbInsert = new QToolButton(ClientArea);
    nbInsert->setObjectName("nbInsert");
    nbInsert->setText("+");
    nbDelete = new QToolButton(ClientArea);
    nbDelete->setObjectName("nbDelete");
    nbDelete->setText("-");
    cabecalho->addWidget(nbInsert);
    cabecalho->addWidget(nbDelete);
    layout->addLayout(cabecalho);
    connect(nbInsert, &QToolButton::clicked, this, guard([this] { insereCriterio(); }));
    connect(nbDelete, &QToolButton::clicked, this, guard([this] { excluiCriterio(); }));

    auto* corpo = new QHBoxLayout();
    auto* grade = new QGridLayout();
    lblCampo_ = new QLabel(ClientArea);
    lblOperador_ = new QLabel(ClientArea);
    lblValor_ = new QLabel(ClientArea);
    grade->addWidget(lblCampo_, 0, 0);
    grade->addWidget(lblOperador_, 0, 1);
    grade->addWidget(lblValor_, 0, 2, 1, 2);
    // Row 0 of the grid holds the headings, hence i + 1.
    for (int i = 0; i < kLinhas; ++i) {
        montaLinha(i);
        TLinha& l = Linhas[size_t(i)];
        grade->addWidget(l.CAMPO, i + 1, 0);
        grade->addWidget(l.OPERADOR, i + 1, 1);
        grade->addWidget(l.VALOR1, i + 1, 2);
        grade->addWidget(l.VALOR2, i + 1, 3);
        grade->addWidget(l.CONECTOR, i + 1, 4);
    }
    grade->setColumnStretch(0, 3);
    grade->setColumnStretch(2, 3);
    grade->setColumnStretch(3, 3);
    corpo->addLayout(grade);
    Rolagem = new QScrollBar(Qt::Vertical, ClientArea);
    Rolagem->setObjectName("Rolagem");
    Rolagem->setRange(0, 0);
    corpo->addWidget(Rolagem);
    layout->addLayout(corpo);
    // Scrolling moves only the window and leaves the current criterion alone.
    connect(Rolagem, &QScrollBar::valueChanged, this, [this](int v) {
        topo_ = v;
        carregaLinhas();
    });

    Q_Criterio_.setObjectName("Q_Criterio");
    PreparaCriterios(Q_Criterio_, Upd_Criterio);
    // A new criterion starts as E and IGUAL. CopiaRegistros also appends through this handler and
    // then overwrites both defaults with the copied values.
    Q_Criterio_.OnNewRecord = [](TQuery& q) {
        q.FieldByName("CONECTOR").setValue("E");
        q.FieldByName("OPERADOR").setValue("IGUAL");
    };
    // A criterion without a field gets the main query's first one. insereCriterio depends on this,
    // as it posts the new row before the user can choose a field.
    Q_Criterio_.BeforePost = [this](TQuery& q) {
        TField& campo = q.FieldByName("CAMPO");
        if (campo.AsString().trimmed().isEmpty()) campo.setValue(CampoDefault);
    };
    // Refreshes the controls after a change in the query, except while carregando_ says that the
    // change came from the controls themselves.
    auto recarrega = [this] {
        if (!carregando_) carregaLinhas();
    };
    connect(&Q_Criterio_, &TQuery::rowsReset, this, recarrega);
    connect(&Q_Criterio_, &TQuery::rowInserted, this, recarrega);
    connect(&Q_Criterio_, &TQuery::rowRemoved, this, recarrega);
    connect(&Q_Criterio_, &TQuery::rowChanged, this, recarrega);
    connect(&Q_Criterio_, &TQuery::currentChanged, this, recarrega);

    resize(720, 360);
    RetranslateUi();
    carregaLinhas();
}

// The criteria query is a member and outlives this body, so its handlers and signals are cut here,
// before its own destruction could call into a screen that is already half gone.
TF_FiltroGlobal2::~TF_FiltroGlobal2() {
    Q_Criterio_.OnNewRecord = nullptr;
    Q_Criterio_.BeforePost = nullptr;
    Q_Criterio_.disconnect(this);
}

void TF_FiltroGlobal2::RetranslateUi() {
    setWindowTitle(tr("Filtro"));
    B_OK->setText(tr("&OK"));
    B_Cancela->setText(tr("&Cancela"));
    lblCriterio_->setText(tr("Critério de Seleção"));
    lblCampo_->setText(tr("Campo"));
    lblOperador_->setText(tr("Operador"));
    lblValor_->setText(tr("Valor"));
}

// Builds the controls of window row i. The handlers capture i and not a record number, because the
// record behind a row changes with scrolling and is worked out from topo_ when the event arrives.
void TF_FiltroGlobal2::montaLinha(int i) {
    TLinha& l = Linhas[size_t(i)];
    const QString n = QString::number(i + 1);
    l.CAMPO = new QComboBox(ClientArea);
    l.CAMPO->setObjectName("CAMPO_" + n);
    l.OPERADOR = new QComboBox(ClientArea);
    l.OPERADOR->setObjectName("OPERADOR_" + n);
    l.OPERADOR->addItems(OperadoresFiltro());
    l.VALOR1 = new QLineEdit(ClientArea);
    l.VALOR1->setObjectName("VALOR1_" + n);
    // The same width as the valor1 and valor2 columns of the criteria query.
    l.VALOR1->setMaxLength(40);
    l.VALOR2 = new QLineEdit(ClientArea);
    l.VALOR2->setObjectName("VALOR2_" + n);
    l.VALOR2->setMaxLength(40);
    l.CONECTOR = new QComboBox(ClientArea);
    l.CONECTOR->setObjectName("CONECTOR_" + n);
    l.CONECTOR->addItems({"E", "OU"});

    // activated and textEdited fire only for user actions. With the signals that also report
    // changes made by code, carregaLinhas would write back into the query what it has just read
    // from it.
    connect(l.CAMPO, &QComboBox::activated, this,
            guard([this, i] { gravaCampo(i, "CAMPO", Linhas[size_t(i)].CAMPO->currentText()); }));
    connect(l.OPERADOR, &QComboBox::activated, this,
            guard([this, i] { operadorAlterado(i, Linhas[size_t(i)].OPERADOR->currentText()); }));
    connect(l.VALOR1, &QLineEdit::textEdited, this,
            guard([this, i](const QString& t) { gravaCampo(i, "VALOR1", t); }));
    connect(l.VALOR2, &QLineEdit::textEdited, this,
            guard([this, i](const QString& t) { gravaCampo(i, "VALOR2", t); }));
    connect(l.CONECTOR, &QComboBox::activated, this, guard([this, i] {
                gravaCampo(i, "CONECTOR", Linhas[size_t(i)].CONECTOR->currentText());
            }));
    for (QWidget* w : {static_cast<QWidget*>(l.CAMPO), static_cast<QWidget*>(l.OPERADOR),
                       static_cast<QWidget*>(l.VALOR1), static_cast<QWidget*>(l.VALOR2),
                       static_cast<QWidget*>(l.CONECTOR)}) {
        // eventFilter reads this property to tell which window row was touched.
        w->setProperty("linha", i);
        w->installEventFilter(this);
    }
}

// The event is always passed on, so the control still reacts normally.
bool TF_FiltroGlobal2::eventFilter(QObject* watched, QEvent* e) {
    const QVariant linha = watched->property("linha");
    if (linha.isValid() && (e->type() == QEvent::FocusIn || e->type() == QEvent::MouseButtonPress ||
                            e->type() == QEvent::MouseButtonDblClick)) {
        // Touching a row makes its criterion the current one.
        const int rec = topo_ + linha.toInt() + 1;
        if (Q_Criterio_.Active() && rec <= Q_Criterio_.RecordCount() &&
            Q_Criterio_.RecNo() != rec) {
            // Moving the record raises currentChanged, and the flag keeps that from repainting the
            // rows in the middle of a focus or mouse event.
            carregando_ = true;
            Q_Criterio_.setRecNo(rec);
            carregando_ = false;
        }
        ajustaValores(linha.toInt());
    }
    return TF_Form5::eventFilter(watched, e);
}

// Converts the current record into a window row: with topo_ at 2, record 4 is on row 1. The result
// is -1 when there is no record or when it is scrolled out of view, so callers must check it
// before indexing Linhas.
int TF_FiltroGlobal2::LinhaCorrente() const {
    if (!Q_Criterio_.Active() || Q_Criterio_.IsEmpty()) return -1;
    const int i = Q_Criterio_.RecNo() - 1 - topo_;
    return i >= 0 && i < kLinhas ? i : -1;
}

// Scrolls by the smallest amount that brings the record into view. If kLinhas were 5 and topo_ 0,
// record 8 would give i = 7 and a topo of 3, which places it on the last row.
void TF_FiltroGlobal2::MostraRegistro(int recNo) {
    const int i = recNo - 1;
    int topo = topo_;
    if (i < topo) topo = i;
    if (i >= topo + kLinhas) topo = i - kLinhas + 1;
    topo_ = std::max(0, topo);
    carregaLinhas();
}

// Paints the window from the criteria query. It reads by row number through ValueAt and so leaves
// the current record where it is.
void TF_FiltroGlobal2::carregaLinhas() {
    const bool ativo = Q_Criterio_.Active();
    const int total = ativo ? Q_Criterio_.RecordCount() : 0;
    // After a deletion or a reload the window may reach past the last record. The clamp pulls it
    // back, and it is 0 whenever the criteria fit in the window.
    topo_ = std::clamp(topo_, 0, std::max(0, total - kLinhas));
    {
        // Without the blocker, setRange and setValue could emit valueChanged, which calls this
        // method again.
        const QSignalBlocker b(Rolagem);
        Rolagem->setRange(0, std::max(0, total - kLinhas));
        Rolagem->setValue(topo_);
    }
    auto texto = [this](int row, const char* field) {
        return Q_Criterio_.ValueAt(row, Q_Criterio_.FieldByName(field).Index())
            .toString()
            .trimmed();
    };
    auto poeCombo = [](QComboBox* c, const QString& v) {
        int k = c->findText(v);
        // A stored value that the combo does not offer, such as a field missing from the main
        // query, is added so that it stays visible. An empty value selects nothing.
        if (k < 0 && !v.isEmpty()) {
            c->addItem(v);
            k = c->count() - 1;
        }
        c->setCurrentIndex(k);
    };
    const int corrente = ativo ? Q_Criterio_.RecNo() - 1 : -1;
    for (int i = 0; i < kLinhas; ++i) {
        TLinha& l = Linhas[size_t(i)];
        const int row = topo_ + i;
        const bool tem = row < total;
        for (QWidget* w : {static_cast<QWidget*>(l.CAMPO), static_cast<QWidget*>(l.OPERADOR),
                           static_cast<QWidget*>(l.VALOR1), static_cast<QWidget*>(l.VALOR2),
                           static_cast<QWidget*>(l.CONECTOR)})
            w->setEnabled(tem);
        // Rows past the last criterion are emptied as well as disabled, since they may still show
        // a record from before. When the query is closed total is 0, so texto is never called on
        // it.
        if (!tem) {
            l.CAMPO->setCurrentIndex(-1);
            l.OPERADOR->setCurrentIndex(-1);
            l.CONECTOR->setCurrentIndex(-1);
            l.VALOR1->clear();
            l.VALOR2->clear();
            continue;
        }
        poeCombo(l.CAMPO, texto(row, "CAMPO"));
        poeCombo(l.OPERADOR, texto(row, "OPERADOR"));
        poeCombo(l.CONECTOR, texto(row, "CONECTOR"));
        // Keep the cursor where the user types.
        if (l.VALOR1->text() != texto(row, "VALOR1")) l.VALOR1->setText(texto(row, "VALOR1"));
        if (l.VALOR2->text() != texto(row, "VALOR2")) l.VALOR2->setText(texto(row, "VALOR2"));
        QFont f = l.CAMPO->font();
        f.setBold(row == corrente);
        l.CAMPO->setFont(f);
        // Must come after the operator combo is filled, because the read-only states are derived
        // from its text.
        ajustaValores(i);
    }
    nbDelete->setEnabled(total > 0);
}

void TF_FiltroGlobal2::ajustaValores(int i) {
    TLinha& l = Linhas[size_t(i)];
    const QString op = l.OPERADOR->currentText();
    // The second value only for a range; no value at all for NULO.
    const bool v2 = op == "ENTRE";
    l.VALOR2->setReadOnly(!v2);
    l.VALOR2->setCursor(v2 ? Qt::IBeamCursor : Qt::ForbiddenCursor);
    l.VALOR1->setReadOnly(op == "NULO");
}

// Stores one control's value in its criterion. For the value boxes this happens on every
// keystroke, so the query is up to date when the user presses OK.
void TF_FiltroGlobal2::gravaCampo(int i, const QString& field, const QString& value) {
    const int rec = topo_ + i + 1;
    if (!Q_Criterio_.Active() || rec > Q_Criterio_.RecordCount()) return;
    // Keeps the post from repainting the box being typed in. The repaint compares with trimmed
    // text, so after typing "Rio " it would put back "Rio" and the blank of "Rio Branco" could
    // never be entered.
    carregando_ = true;
    try {
        Q_Criterio_.setRecNo(rec);
        Q_Criterio_.Edit();
        Q_Criterio_.FieldByName(field).setValue(value);
        Q_Criterio_.Post();
    } catch (...) {
        // The flag has to be cleared on failure too, or later changes in the query would no longer
        // reach the screen.
        carregando_ = false;
        throw;
    }
    carregando_ = false;
}

// Stores the operator and drops the values it does not use: going from ENTRE to IGUAL clears
// VALOR2, and NULO clears both. Unlike gravaCampo it lets the controls repaint, as the value boxes
// have to show the cleared texts and their new read-only state.
void TF_FiltroGlobal2::operadorAlterado(int i, const QString& op) {
    const int rec = topo_ + i + 1;
    if (!Q_Criterio_.Active() || rec > Q_Criterio_.RecordCount()) return;
    Q_Criterio_.setRecNo(rec);
    Q_Criterio_.Edit();
    Q_Criterio_.FieldByName("OPERADOR").setValue(op);
    if (op == "NULO") Q_Criterio_.FieldByName("VALOR1").setValue(QString());
    if (op != "ENTRE") Q_Criterio_.FieldByName("VALOR2").setValue(QString());
    Q_Criterio_.Post();
    carregaLinhas();
}

// Posts the new row at once, so that it exists as a record with its defaults before any control
// writes to it.
void TF_FiltroGlobal2::insereCriterio() {
    if (!Q_Criterio_.Active()) Q_Criterio_.Open();
    Q_Criterio_.Append();
    Q_Criterio_.Post();
    MostraRegistro(Q_Criterio_.RecNo());
    // Valid only after MostraRegistro, which may have moved the window. The focus goes to the
    // value because the other columns already have defaults.
    const int i = LinhaCorrente();
    if (i >= 0) Linhas[size_t(i)].VALOR1->setFocus();
}

void TF_FiltroGlobal2::excluiCriterio() {
    // No confirmation: a criterion is cheap to type again.
    if (!Q_Criterio_.Active() || Q_Criterio_.IsEmpty()) return;
    Q_Criterio_.Delete();
    carregaLinhas();
}

// Runs the dialog for one main query. The field combos are refilled before the criteria are
// painted, so that stored field names are found among the entries. A cancel leaves OK_ false and
// the main query untouched.
void TF_FiltroGlobal2::Filtro(TQuery& MTable) {
    QStringList campos;
    for (const TField* f : MTable.Fields()) campos << f->FieldName;
    CampoDefault = campos.value(0);
    for (TLinha& l : Linhas) {
        l.CAMPO->clear();
        l.CAMPO->addItems(campos);
    }
    ParametersValues.clear();
    nomesParametros_.clear();
    for (TParam* p : MTable.Params()) {
        // Names and values are kept in two lists matched by index, the names in upper case for
        // lookups that ignore case. They include the parameters of a filter applied earlier, which
        // aplica needs if it has to restore the old statement.
        nomesParametros_ << p->Name.toUpper();
        ParametersValues << p->Value();
    }

    if (!Q_Criterio_.Active()) Q_Criterio_.Open();
    Q_Criterio_.First();
    topo_ = 0;
    OK_ = false;
    carregaLinhas();
    if (exec() == QDialog::Accepted) {
        try {
            aplica(MTable);
        } catch (...) {
            ParametersValues.clear();
            throw;
        }
    }
    ParametersValues.clear();
    nomesParametros_.clear();
}

// Builds the new statement, tests it, and swaps it into the main query. A failure on the way shows
// a message and leaves OK_ false, so the list screen keeps its former criteria.
void TF_FiltroGlobal2::aplica(TQuery& MTable) {
    Q_Criterio_.CheckBrowseMode();
    const QStringList original = MTable.SQL;
    QStringList lines = original;
    QStringList tail;
    const qsizetype onde = ultimaLinha(lines, kWhereMarker);
    const qsizetype ordem = ultimaLinha(lines, kOrderMarker);
    if (ordem >= 0) {
        tail = lines.mid(ordem);
        lines.erase(lines.begin() + ordem, lines.end());
    }
    // A filter applied before goes with its marker.
    if (onde >= 0 && onde < lines.size()) lines.erase(lines.begin() + onde, lines.end());

    // The main query's own parameters, without those of a filter applied before.
    const pq::NamedStatement base((lines + tail).join('\n').toStdString());
    QStringList nomes;
    for (const QString& n : base.names()) nomes << n;
    // Looks up the value a parameter had before the dialog. An unknown name gives index -1, for
    // which value returns an empty QVariant.
    auto mantido = [this](const QString& n) {
        return ParametersValues.value(nomesParametros_.indexOf(n.toUpper()));
    };

    // Names of the filter's own that the main query cannot already use.
    int serial = 0;
    auto novoNome = [&] {
        QString n;
        // If the main query already uses PFILTRO_1 in any case, the filter's first name is
        // pfiltro_2. Numbering starts again with each application, as the old filter's lines have
        // been removed by then.
        do n = QStringLiteral("pfiltro_%1").arg(++serial);
        while (nomes.contains(n, Qt::CaseInsensitive));
        return n;
    };

    std::vector<std::pair<QString, QVariant>> filtro;
    bool valido = true;
    int criterios = 0;
    // Each criterion adds one line to the statement and its values to filtro. The values never
    // enter the SQL text, only their parameter names do.
    for (Q_Criterio_.First(); !Q_Criterio_.Eof(); Q_Criterio_.Next()) {
        const QString conector = Q_Criterio_.FieldByName("CONECTOR").AsString().trimmed();
        const QString campo = Q_Criterio_.FieldByName("CAMPO").AsString().trimmed();
        const QString operador = Q_Criterio_.FieldByName("OPERADOR").AsString().trimmed();
        // Only a field of the main query is ever spliced, spelled as the server knows it.
        const TField* f = campo.isEmpty() ? nullptr : MTable.FindField(campo);
        TCriterioSQL c;
        try {
            if (!f) throw Error(QStringLiteral("Campo inválido: %1").arg(campo));
            c = MontaCriterio(operador, Q_Criterio_.FieldByName("VALOR1").AsString(),
                              Q_Criterio_.FieldByName("VALOR2").AsString(), f->DataType());
        } catch (const TDataInvalida&) {
            Dialogs::messageDlg(tr("Data Inválida!\n\rFormato válido : DD/MM/AAAA"),
                                MsgDlgType::Error, MsgDlgButtons::Ok);
            // A bad date has its own message and ends here, before the main query has been
            // changed.
            return;
        } catch (const Error&) {
            // One bad criterion refuses the whole filter; the message follows after the loop.
            valido = false;
            break;
        }
        QStringList marcas;
        for (const QVariant& v : c.Valores) {
            const QString n = novoNome();
            filtro.emplace_back(n, v);
            marcas << ":" + n;
        }
        QString lugares;
        // IN gives (:pfiltro_1, :pfiltro_2) and BETWEEN gives :pfiltro_1 AND :pfiltro_2. The other
        // operators have one placeholder, or none for IS NULL, where the join yields an empty
        // text.
        if (c.Operador == "IN")
            lugares = "(" + marcas.join(", ") + ")";
        else if (c.Operador == "BETWEEN")
            lugares = marcas.join(" AND ");
        else
            lugares = marcas.join(QString());
        QString lig;
        // The first criterion follows WHERE directly, so its connector is ignored. No parentheses
        // are added, so SQL's precedence applies: a OR b AND c means a OR (b AND c).
        if (criterios > 0) lig = conector == "E" ? "AND" : conector == "OU" ? "OR" : "E";
        // The marker is written only when there is a criterion. Accepting an empty list therefore
        // removes the earlier filter and adds nothing.
        if (criterios == 0) lines << kWhereMarker << QStringLiteral("WHERE ");
        const QString nome = f->ServerName.isEmpty() ? f->FieldName : f->ServerName;
        // A second criterion with OU, CONTENDO and a field nome becomes OR  "nome" LIKE
        // :pfiltro_2.
        lines << lig + "  \"" + nome.trimmed() + "\" " + c.Operador + " " + lugares;
        ++criterios;
    }

    // Binds the main query's own parameters with their former values and then the filter's. The
    // names must exist in the statement, so SQL has to be assigned before this is called.
    auto poeParametros = [&](TQuery& q) {
        for (const QString& n : nomes) q.ParamByName(n).setValue(mantido(n));
        for (const auto& [n, v] : filtro) q.ParamByName(n).setValue(v);
    };

    if (valido) {
        // A statement that the server refuses never reaches the main query.
        TQuery teste(nullptr, MTable.DatabaseName);
        teste.setConnection(&MTable.Connection());
        teste.SQL = lines;
        // The test uses lines without the tail, because a condition cannot follow ORDER BY.
        teste.SQL << (criterios > 0 ? QStringLiteral("AND 1 = 0") : QStringLiteral("WHERE 1 = 0"));
        try {
            poeParametros(teste);
            teste.Open();
            teste.Close();
        } catch (...) {
            valido = false;
        }
    }
    if (!valido) {
        Dialogs::messageDlg(tr("Erro no Critério de Seleção!"), MsgDlgType::Error,
                            MsgDlgButtons::Ok);
        return;
    }

    MTable.Close();
    MTable.SQL = lines + tail;
    // The parameters are set after the new text and before Open, which needs their values.
    poeParametros(MTable);
    try {
        MTable.Open();
    } catch (...) {
        // Passed the test but not the real open: the list gets its rows back.
        MTable.Close();
        // The original text may hold an earlier filter with its own parameters, so the complete
        // saved set is bound again and not only the names in nomes.
        MTable.SQL = original;
        for (qsizetype k = 0; k < nomesParametros_.size(); ++k)
            MTable.ParamByName(nomesParametros_[k]).setValue(ParametersValues.value(k));
        MTable.Open();
        Dialogs::messageDlg(tr("Erro no Critério de Seleção!"), MsgDlgType::Error,
                            MsgDlgButtons::Ok);
        return;
    }
    // Reached only when the main query is open with the new statement, which is what lets the list
    // screen save these criteria as its own.
    OK_ = true;
}

}  // namespace doca
