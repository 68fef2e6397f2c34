/*
 * Runs a modal lookup over a caller's statement. Open wraps the statement as a sub-select followed
 * by two marker lines, Run opens it and shows the dialog, and the search and title-click handlers
 * rewrite the lines at those markers and reopen the query. The lines of Query.SQL are therefore
 * shared state, and the WHERE marker must stay ahead of the ORDER BY one. Accepting returns a
 * column of the current row, read before the query is closed. Widths the user drags outlive the
 * dialog in a table keyed by statement. The last part lets F3 in an edit click its lookup button.
 */
#include "framework/C_PesquisaGlobal5.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

#include "core/EventGuard.h"

using namespace doca;

TF_PesquisaGlobal5* F_PesquisaGlobal5 = nullptr;

const QString TF_PesquisaGlobal5::kSearchParam = QStringLiteral("p_palavra_pesquisa");

namespace {

// Both markers are SQL comments, so the statement is valid even before a search or an order has
// been added.
const QString kWhereMarker = QStringLiteral("/* Clausula WHERE */");
const QString kOrderMarker = QStringLiteral("/* Clausula ORDER BY */");

struct WaitCursor {
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

// Closes the query however Open ends.
struct CloseOnExit {
    TQuery& q;
    ~CloseOnExit() { q.Close(); }
};

// Makes an SQL identifier, doubling inner quotes: a"b becomes "a""b". A quoted name is matched
// with its exact case, so callers pass the name as the server spells it.
QString Quoted(const QString& name) {
    QString n = name;
    return '"' + n.replace('"', QStringLiteral("\"\"")) + '"';
}

bool IsRowId(const QString& name) {
    return name.compare(QLatin1String("ROWID"), Qt::CaseInsensitive) == 0;
}

// A 1-based preset as a combo index; none when out of range.
int Preset(int position, int count) {
    // Position 1 gives index 0; position 0 or count + 1 gives -1, which leaves the combo with
    // nothing selected.
    return position >= 1 && position <= count ? position - 1 : -1;
}

// Column widths a user set, per lookup statement and column, kept while the
// program runs: the next opening of the same lookup shows them again.
QHash<QString, QHash<QString, int>>& LargurasDoUsuario() {
    static QHash<QString, QHash<QString, int>> larguras;
    return larguras;
}

// Searches from the end because the caller's own SQL stands before the markers: the same text
// inside it is passed over. Returns -1 when no line holds the marker.
int LastLineWith(const QStringList& lines, const QString& marker) {
    for (qsizetype i = lines.size() - 1; i >= 0; --i)
        if (lines[i].contains(marker)) return int(i);
    return -1;
}

bool IsLikeOperator(const QString& code) {
    return code == QLatin1String("INICIADO") || code == QLatin1String("FINALIZADO") ||
           code == QLatin1String("CONTENDO");
}

// A column as the grid shows it, for text comparisons: dates as
// dd/mm/yyyy (with the time of day when there is one), the rest as text.
QString TextSide(const QString& serverName, QMetaType type) {
    const QString q = Quoted(serverName);
    if (type == QMetaType::fromType<QDate>()) return "to_char(" + q + ", 'DD/MM/YYYY')";
    // Midnight counts as no time given: such a value becomes ten characters of date, any other
    // nineteen with the time appended.
    if (type == QMetaType::fromType<QDateTime>())
        return "CASE WHEN " + q + "::time = time '00:00' THEN to_char(" + q +
               ", 'DD/MM/YYYY') ELSE to_char(" + q + ", 'DD/MM/YYYY HH24:MI:SS') END";
    // The cast lets Upper, Lower and LIKE work on numbers and other columns that are not text.
    return q + "::text";
}

}  // namespace

TF_PesquisaGlobal5::TF_PesquisaGlobal5(QWidget* parent) : TF_Form5(parent) {
    setObjectName(QStringLiteral("F_PesquisaGlobal5"));
    resize(620, 420);

    B_OK = AddSpeedButton(QStringLiteral("B_OK"), {}, {});
    B_Cancela = AddSpeedButton(QStringLiteral("B_Cancela"), {}, {});
    ToolBar1->addSeparator();
    B_Localiza = AddSpeedButton(QStringLiteral("B_Localiza"), {}, {});
    // The word starts empty and textChanged reports only later changes, so the first state is set
    // by hand.
    B_Localiza->setEnabled(false);
    B_Tabela = AddSpeedButton(QStringLiteral("B_Tabela"), {}, {});
    // A widget on a toolbar is shown and hidden through its action, so the action is looked up and
    // hidden instead of the button.
    for (QAction* a : ToolBar1->actions())
        if (ToolBar1->widgetForAction(a) == B_Tabela) a->setVisible(false);

    auto* layout = new QVBoxLayout(ClientArea);
    layout->setContentsMargins(4, 4, 4, 4);
    Panel1 = new QFrame(ClientArea);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto* panel = new QHBoxLayout(Panel1);
    panel->setContentsMargins(0, 0, 0, 0);
    ComboBox1 = new QComboBox(Panel1);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox2 = new QComboBox(Panel1);
    ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    // Field names change with each lookup and operators with the language.
    ComboBox1->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    ComboBox2->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    Word_Search = new QLineEdit(Panel1);
    Word_Search->setObjectName(QStringLiteral("Word_Search"));
    RadioMaiuscula = new QRadioButton(Panel1);
    RadioMaiuscula->setObjectName(QStringLiteral("RadioMaiuscula"));
    RadioMaiuscula->setChecked(true);
    RadioMinuscula = new QRadioButton(Panel1);
    RadioMinuscula->setObjectName(QStringLiteral("RadioMinuscula"));
    RadioIdentico = new QRadioButton(Panel1);
    RadioIdentico->setObjectName(QStringLiteral("RadioIdentico"));
    panel->addWidget(ComboBox1);
    panel->addWidget(ComboBox2);
    panel->addWidget(Word_Search, 1);
    panel->addWidget(RadioMaiuscula);
    panel->addWidget(RadioMinuscula);
    panel->addWidget(RadioIdentico);
    layout->addWidget(Panel1);

    DBGrid1 = new TDBGrid(ClientArea);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setReadOnly(true);
    DBGrid1->setFooterVisible(false);
    DBGrid1->setDataSet(&Query);
    QTableView* view = DBGrid1->view();
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    layout->addWidget(DBGrid1, 1);

    // The hidden row identity stays hidden whatever reopens the query.
    Query.AfterOpen = [this](TQuery&) { HideRowId(); };
    // Mouse presses reach the header's viewport, not the header itself, so the filter sits there;
    // eventFilter uses them to tell a drag from a resize made by code.
    view->horizontalHeader()->viewport()->installEventFilter(this);
    // After the grid's own widths: every opening sizes the columns again.
    connect(DBGrid1->model(), &QAbstractItemModel::modelReset, this, [this] { AjustaColunas(); });
    connect(view->horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int coluna, int, int largura) {
                // Only a drag of the user's counts, not the header's own resizes.
                if (ajustando_ || !arrastando_ || chave_.isEmpty()) return;
                // Widths are kept by column title, the same text AjustaColunas looks up, so they
                // do not depend on the column's position.
                const QString nome =
                    DBGrid1->model()->headerData(coluna, Qt::Horizontal).toString();
                LargurasDoUsuario()[chave_][nome] = largura;
            });
    DBGrid1->model()->OnSort = [this](const TGridColumn& c, Qt::SortOrder) {
        guarded([&] { DBGrid1TitleClick(c.FieldName); });
    };

    PopupMenu1 = AddPopupMenu(QStringLiteral("PopupMenu1"));
    Pesquisar1 = AddMenuItem(PopupMenu1, QStringLiteral("Pesquisar1"), {}, Qt::Key_F3);
    N1 = AddSeparator(PopupMenu1, QStringLiteral("N1"));
    // Enter is routed by FormKeyPress: it searches from the search word and
    // accepts anywhere else; the menu only shows the key.
    OK1 = AddMenuItem(PopupMenu1, QStringLiteral("OK1"), {});
    OK1->setShortcut(Qt::Key_Return);
    OK1->setShortcutContext(Qt::WidgetShortcut);
    Cancela1 = AddMenuItem(PopupMenu1, QStringLiteral("Cancela1"), {}, Qt::Key_Escape, B_Cancela);
    PopupMenu2 = AddPopupMenu(QStringLiteral("PopupMenu2"));
    Localizar1 = AddMenuItem(PopupMenu2, QStringLiteral("Localizar1"), {});
    Localizar1->setShortcut(Qt::Key_Return);
    Localizar1->setShortcutContext(Qt::WidgetShortcut);

    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PopupMenu1->popup(mapToGlobal(p)); });
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(view, &QWidget::customContextMenuRequested, this,
            [this, view](const QPoint& p) { PopupMenu1->popup(view->viewport()->mapToGlobal(p)); });
    Word_Search->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Word_Search, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PopupMenu2->popup(Word_Search->mapToGlobal(p)); });

    connect(B_OK, &QToolButton::clicked, this, guard([this] { B_OKClick(); }));
    connect(B_Cancela, &QToolButton::clicked, this, guard([this] { B_CancelaClick(); }));
    connect(B_Localiza, &QToolButton::clicked, this, guard([this] { B_LocalizaClick(); }));
    connect(Pesquisar1, &QAction::triggered, this, guard([this] {
                if (Pesquisar1->isEnabled()) B_LocalizaClick();
            }));
    connect(OK1, &QAction::triggered, this, guard([this] { B_OKClick(); }));
    connect(Localizar1, &QAction::triggered, this, guard([this] { Localizar1Click(); }));
    connect(view, &QAbstractItemView::doubleClicked, this, guard([this] { B_OKClick(); }));
    connect(Word_Search, &QLineEdit::textChanged, this,
            [this](const QString& t) { B_Localiza->setEnabled(!t.isEmpty()); });

    // A virtual call in a constructor stops at this class, so a derived dialog with another
    // operator order has to set the codes again itself.
    for (const QString& code : OperatorCodes()) ComboBox2->addItem(QString(), code);
    RetranslateUi();
}

TF_PesquisaGlobal5::~TF_PesquisaGlobal5() = default;

QStringList TF_PesquisaGlobal5::OperatorCodes() const {
    // The codes are stored as item data. The first three become LIKE patterns; the other six go
    // into the statement as they are written here.
    return {"INICIADO", "FINALIZADO", "CONTENDO", "=", "<", "<=", ">", ">=", "<>"};
}

QString TF_PesquisaGlobal5::OperatorCaption(const QString& code) const {
    if (code == QLatin1String("INICIADO")) return tr("Iniciado");
    if (code == QLatin1String("FINALIZADO")) return tr("Finalizado");
    if (code == QLatin1String("CONTENDO")) return tr("Contendo");
    return code;
}

void TF_PesquisaGlobal5::RetranslateUi() {
    setWindowTitle(tr("Pesquisa "));
    B_OK->setText(tr("&OK"));
    B_Cancela->setText(tr("&Cancela"));
    B_Localiza->setText(tr("&Localizar"));
    B_Localiza->setToolTip(tr("Localiza um registro"));
    B_Tabela->setText(tr("&Tabela"));
    RadioMaiuscula->setText(tr("&Maiúsculas"));
    RadioMinuscula->setText(tr("Mi&núsculas"));
    RadioIdentico->setText(tr("&Idêntico"));
    // Captions are rebuilt from the stored codes, so a change of language keeps the selection and
    // does not affect the search, which reads the code.
    for (int i = 0; i < ComboBox2->count(); ++i)
        ComboBox2->setItemText(i, OperatorCaption(ComboBox2->itemData(i).toString()));
    Pesquisar1->setText(tr("&Localizar"));
    OK1->setText(tr("OK"));
    Cancela1->setText(tr("Cancela"));
    Localizar1->setText(tr("Localizar"));
}

QVariant TF_PesquisaGlobal5::Open(const QString& SQL, int ResultField, int DefaultField,
                                  int DefaultOperator, pgStyle Style, const QString& OrderField) {
    Query.Close();
    Query.SQL = QStringList{QStringLiteral("SELECT * FROM ("), SQL,
                            // The server wants a name for a sub-select.
                            QStringLiteral(") PESQUISA"), kWhereMarker, kOrderMarker};
    // The order goes after the last marker, where a title click will erase it and write its own.
    if (!OrderField.isEmpty()) Query.SQL << "ORDER BY " + Quoted(OrderField.trimmed());
    return Run(ResultField, DefaultField, DefaultOperator, Style);
}

QVariant TF_PesquisaGlobal5::Run(int ResultField, int DefaultField, int DefaultOperator,
                                 pgStyle Style) {
    // Destructors run after the return value has been built, so the column is read while the query
    // is open; they also run when an exception leaves this method.
    CloseOnExit closer{Query};
    // With chave_ empty the resize handler stores nothing, so no width is recorded once the lookup
    // is over.
    struct Esquece {
        QString& chave;
        ~Esquece() { chave.clear(); }
    } esquece{chave_};
    Query.Close();
    // The key must be set before Open, since opening resets the model and AjustaColunas then looks
    // up the saved widths by it. It is taken only here, so the searches and sorts that later
    // change the SQL keep using the same widths.
    chave_ = Query.SQL.join(QLatin1Char('\n'));
    Query.Open();

    wordSearch_ = Style == pgWordSearch;
    B_Localiza->setVisible(wordSearch_);
    for (QAction* a : ToolBar1->actions())
        if (ToolBar1->widgetForAction(a) == B_Localiza) a->setVisible(wordSearch_);
    Panel1->setVisible(wordSearch_);
    Pesquisar1->setEnabled(wordSearch_);
    if (wordSearch_) {
        ComboBox1->clear();
        campos_.clear();
        for (const TField* f : Query.Fields()) {
            campos_.push_back({f->FieldName, f->ServerName, f->DataType()});
            // The combo shows the field name but carries the server name, which B_LocalizaClick
            // matches against campos_ and writes into the SQL.
            ComboBox1->addItem(f->FieldName, f->ServerName);
        }
        // The preset counts all columns of the statement, so it is applied before ROWID is taken
        // out; Qt moves the current index when an earlier item goes. With ROWID, CODE, NAME and
        // DefaultField 3, index 2 becomes 1 and NAME stays selected.
        ComboBox1->setCurrentIndex(Preset(DefaultField, ComboBox1->count()));
        for (int i = ComboBox1->count() - 1; i >= 0; --i)
            if (IsRowId(ComboBox1->itemText(i))) {
                ComboBox1->removeItem(i);
                break;
            }
        ComboBox2->setCurrentIndex(Preset(DefaultOperator, ComboBox2->count()));
    }

    // OK on an empty result counts as no pick: RowPicked is skipped and the caller gets the same
    // null variant as after a cancel.
    if (exec() != QDialog::Accepted || Query.IsEmpty()) return {};
    RowPicked();
    // RowPicked has already run, so a ResultField out of range gives a null result but keeps
    // whatever that hook gathered.
    if (ResultField < 1 || ResultField > Query.FieldCount()) return {};
    return Query.Fields()[size_t(ResultField - 1)]->Value();
}

void TF_PesquisaGlobal5::HideRowId() {
    bool changed = false;
    for (TField* f : Query.Fields())
        if (IsRowId(f->FieldName) && f->Visible) {
            f->Visible = false;
            changed = true;
        }
    // The model is told only when a column was really hidden just now, not when the field was
    // already invisible.
    if (changed) DBGrid1->model()->columnsChanged();
}

// Each column as wide as its title and its rows, none wider than two thirds
// of the grid so that one long text does not push the others out; the
// widths a user set for this lookup win.
void TF_PesquisaGlobal5::AjustaColunas() {
    TDataSetModel* m = DBGrid1->model();
    QTableView* view = DBGrid1->view();
    if (m->columnCount() == 0) return;
    // setColumnWidth triggers sectionResized; the flag keeps these computed widths from being
    // stored as the user's.
    ajustando_ = true;
    // Until the grid is visible its viewport has no final width, so the form's width less 30
    // stands in; FormShow runs this again with the real one.
    const int disponivel = view->isVisible() ? view->viewport()->width() : width() - 30;
    // With 600 available the limit is 400; below 180 the floor of 120 takes over.
    const int maximo = std::max(120, disponivel * 2 / 3);
    const QHash<QString, int> doUsuario = LargurasDoUsuario().value(chave_);
    for (int c = 0; c < m->columnCount(); ++c) {
        if (view->isColumnHidden(c)) continue;
        const QString nome = m->headerData(c, Qt::Horizontal).toString();
        const auto salva = doUsuario.find(nome);
        if (salva != doUsuario.end()) {
            view->setColumnWidth(c, *salva);
            continue;
        }
        // sizeHintForColumn is public in QAbstractItemView but protected in QTableView, hence the
        // cast; being virtual, the call still reaches the table's version.
        const int conteudo = std::max(static_cast<QAbstractItemView*>(view)->sizeHintForColumn(c),
                                      view->horizontalHeader()->sectionSizeHint(c));
        view->setColumnWidth(c, std::min(conteudo + 8, maximo));
    }
    ajustando_ = false;
}

void TF_PesquisaGlobal5::FormShow() {
    // Now the grid has its real width to share out.
    AjustaColunas();
    if (wordSearch_) {
        Word_Search->setFocus();
        // Run does not clear the word of the previous opening; selecting it lets the user type
        // over it or reuse it.
        Word_Search->selectAll();
    } else {
        DBGrid1->view()->setFocus();
    }
}

bool TF_PesquisaGlobal5::eventFilter(QObject* watched, QEvent* e) {
    if (watched == DBGrid1->view()->horizontalHeader()->viewport()) {
        // The second press of a double click arrives as its own event type, so both types must set
        // the flag.
        if (e->type() == QEvent::MouseButtonPress || e->type() == QEvent::MouseButtonDblClick)
            arrastando_ = true;
        else if (e->type() == QEvent::MouseButtonRelease)
            arrastando_ = false;
    }
    // The filter only notes the button state and passes the event on, so the header still sorts
    // and resizes.
    return TF_Form5::eventFilter(watched, e);
}

bool TF_PesquisaGlobal5::FormKeyPress(QKeyEvent* e) {
    if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter) return false;
    // Enter on the keypad carries KeypadModifier, so that one is let through; with Shift, Ctrl or
    // Alt the key is not handled here.
    if (e->modifiers() & ~Qt::KeypadModifier) return false;
    if (QApplication::focusWidget() == Word_Search)
        Localizar1->trigger();
    else
        OK1->trigger();
    return true;
}

// Replaces the previous search instead of narrowing it, then reopens the query. A single row is
// accepted at once, several leave the first one current, and none leaves the dialog open for
// another word.
void TF_PesquisaGlobal5::B_LocalizaClick() {
    const Campo* field = nullptr;
    const QString serverName = ComboBox1->currentData().toString();
    for (const Campo& c : campos_)
        if (c.ServerName == serverName) field = &c;
    const QString op = ComboBox2->currentData().toString();
    QStringList& sql = Query.SQL;
    const int where = LastLineWith(sql, kWhereMarker);
    const int order = LastLineWith(sql, kOrderMarker);
    // A combo with nothing selected gives empty data and fails these checks. They all come before
    // the first edit, so a return here leaves the statement and the rows on show as they were.
    if (!field || op.isEmpty() || where < 0 || order < where) return;

    WaitCursor wait;
    sql.erase(sql.begin() + where, sql.begin() + order);

    // The word only ever travels as the parameter; the statement's text
    // depends on the field, the operator and the case option alone.
    QString side, value = Word_Search->text();
    const QString param = ':' + kSearchParam;
    QString rhs = param;
    // Both sides are folded alike, the column by the server and the word here, so "Casa" finds
    // CASA and casa.
    if (RadioMaiuscula->isChecked()) {
        side = "Upper(" + TextSide(field->ServerName, field->Type) + ")";
        value = value.toUpper();
    } else if (RadioMinuscula->isChecked()) {
        side = "Lower(" + TextSide(field->ServerName, field->Type) + ")";
        value = value.toLower();
    } else if (IsLikeOperator(op)) {
        side = TextSide(field->ServerName, field->Type);
    } else {
        // Without case folding or a pattern the column keeps its own type, so dates compare as
        // dates and not by their dd/mm text.
        side = Quoted(field->ServerName);
        // A typed date reads as the grid shows it.
        if (field->Type == QMetaType::fromType<QDate>() ||
            field->Type == QMetaType::fromType<QDateTime>())
            rhs = "to_timestamp(" + param + ", 'DD/MM/YYYY HH24:MI:SS')::timestamp";
    }
    // Trimming must come before the wildcards are added, as spaces inside the % signs would become
    // part of the pattern.
    value = value.trimmed();

    // No escape character in patterns: a backslash is a letter like any other.
    const QString like = "LIKE " + rhs + " ESCAPE ''";
    QString condition;
    // For the word ana, CONTENDO sends %ana%, INICIADO sends ana% and FINALIZADO sends %ana.
    if (op == QLatin1String("CONTENDO")) {
        condition = like;
        value = '%' + value + '%';
    } else if (op == QLatin1String("INICIADO")) {
        condition = like;
        value = value + '%';
    } else if (op == QLatin1String("FINALIZADO")) {
        condition = like;
        value = '%' + value;
    } else {
        condition = op + ' ' + rhs;
    }
    // The marker goes back ahead of the new condition so that the next search can find and replace
    // both. A text column NOME searched in capitals gives WHERE Upper("NOME"::text) LIKE
    // :p_palavra_pesquisa ESCAPE ''.
    sql.insert(where, kWhereMarker);
    sql.insert(where + 1, "WHERE " + side + ' ' + condition);
    Query.Close();
    Query.ParamByName(kSearchParam).setAsString(value);
    Query.Open();

    if (Query.RecordCount() == 1)
        B_OKClick();
    else if (Query.RecordCount() > 1)
        Query.First();
}

void TF_PesquisaGlobal5::Localizar1Click() {
    B_LocalizaClick();
    // With the focus now on the grid, a second Enter is routed by FormKeyPress to OK1 and accepts
    // the current row.
    DBGrid1->view()->setFocus();
}

void TF_PesquisaGlobal5::B_OKClick() {
    accept();
}

void TF_PesquisaGlobal5::B_CancelaClick() {
    reject();
}

void TF_PesquisaGlobal5::DBGrid1TitleClick(const QString& fieldName) {
    const TField* f = Query.FindField(fieldName);
    // A failed search leaves the query without fields, and a title click then does nothing.
    if (!f) return;
    WaitCursor wait;
    QStringList& sql = Query.SQL;
    const int order = LastLineWith(sql, kOrderMarker);
    // Everything from the marker on is replaced, so orders do not pile up and the condition before
    // it is kept. Without a marker the clause is simply added at the end.
    if (order >= 0) sql.erase(sql.begin() + order, sql.end());
    sql << kOrderMarker << "ORDER BY " + Quoted(f->ServerName);
    Query.Close();
    Query.Open();
}

namespace doca {

namespace {

// Claims F3 from the window's shortcuts while the edit has the focus, and
// clicks the lookup button on it.
class LookupKey : public QObject {
public:
    // The edit is the parent as well as the watched object, so the filter is deleted together with
    // it.
    LookupKey(QWidget* edit, QAbstractButton* button) : QObject(edit), button_(button) {
        edit->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::ShortcutOverride && e->type() != QEvent::KeyPress) return false;
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() != Qt::Key_F3 || k->modifiers() != Qt::NoModifier) return false;
        if (e->type() == QEvent::ShortcutOverride) {
            e->accept();  // deliver it as a key press to the edit
            return true;
        }
        // The key is consumed even when the button is disabled or gone, so F3 in this edit does
        // not fall through to another handler.
        if (button_ && button_->isEnabled()) button_->click();
        return true;
    }

private:
    // The button may be destroyed before the edit; the QPointer then reads as null.
    QPointer<QAbstractButton> button_;
};

}  // namespace

void installLookupKey(QWidget* edit, QAbstractButton* button) {
    new LookupKey(edit, button);  // owned by the edit
}

}  // namespace doca
