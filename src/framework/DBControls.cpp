/*
 * Ties line edits, labels, combo boxes and check boxes to one field of a query. Each control holds
 * a TFieldDataLink, which turns the query's signals into refresh (reload the control) and
 * updateRequested (write pending text). A user's change goes through BeginChange, which puts the
 * query in Edit; line edits then hold the text until UpdateRecord, while the combo and the check
 * box write at once. The dirty_ flag keeps a reload from overwriting a change not yet written.
 * Leaving an input control runs its write and its exit handler through runExit.
 */
#include "framework/DBControls.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QTimer>

#include "core/Error.h"
#include "core/Formatters.h"
#include "core/EventGuard.h"

namespace doca {

namespace {

bool editing(TQuery* q) {
    return q && (q->State() == DataSetState::Edit || q->State() == DataSetState::Insert);
}

// After a failed exit the control takes the focus back once the focus
// change that left it has finished.
void refocus(QWidget* w) {
    // The widget is the timer's context, so the call is dropped if the widget is destroyed first.
    QTimer::singleShot(0, w, [w] { w->setFocus(Qt::OtherFocusReason); });
}

// Another window coming up (a message, a pop-up) does not leave the
// control: its exit runs only when the focus moves within the screen.
bool leavesControl(const QFocusEvent* e) {
    return e->reason() != Qt::ActiveWindowFocusReason && e->reason() != Qt::PopupFocusReason;
}

// Runs the exit handler guarded; false when it refused.
bool runExit(QWidget* w, const std::function<void()>& write, const ExitHandler& onExit) {
    // Noted inside the lambda because guarded hands back only success or failure, not the error.
    bool semConexao = false;
    const bool ok = guarded([&] {
        try {
            write();
            if (onExit) onExit(w);
        } catch (const pq::DbError& e) {
            semConexao = e.connectionLost();
            throw;
        }
    });
    // Without a connection no exit can ever pass: holding the focus would
    // trap the operator in the control.
    if (!ok && !semConexao) refocus(w);
    return ok;
}

}  // namespace

// ---------------------------------------------------------- TFieldDataLink

void TFieldDataLink::bind(TQuery* dataset, const QString& fieldName) {
    // The old query's connections go first; left in place, they would keep reloading this control
    // after it was bound elsewhere.
    for (auto& c : links_) disconnect(c);
    links_.clear();
    ds_ = dataset;
    fieldName_ = fieldName;
    if (dataset) {
        auto r = [this] { emit refresh(); };
        links_.push_back(connect(dataset, &TQuery::rowsReset, this, r));
        links_.push_back(connect(dataset, &TQuery::currentChanged, this, r));
        links_.push_back(connect(dataset, &TQuery::stateChanged, this, r));
        links_.push_back(connect(dataset, &TQuery::fieldChanged, this, [this](TField* f) {
            // Changes of other fields are ignored, so writing one field does not reload the
            // controls of the rest.
            if (f && f->FieldName.compare(fieldName_, Qt::CaseInsensitive) == 0) emit refresh();
        }));
        links_.push_back(connect(dataset, &TQuery::updateRecordRequested, this,
                                 [this] { emit updateRequested(); }));
    }
    // Sent on unbinding too, so that a label or a check box empties instead of showing the last
    // record.
    emit refresh();
}

TField* TFieldDataLink::Field() const {
    if (!ds_ || !ds_->Active()) return nullptr;
    return ds_->FindField(fieldName_);
}

bool TFieldDataLink::CanModify() const {
    TField* f = Field();
    return f && !f->ReadOnly;
}

bool TFieldDataLink::Editing() const {
    return editing(ds_);
}

bool TFieldDataLink::StartEdit() {
    if (!CanModify()) return false;
    if (!editing(ds_)) ds_->Edit();
    // The state is asked again because Edit on an empty query goes to Insert, and both states
    // count as editing.
    return editing(ds_);
}

bool TFieldDataLink::BeginChange(bool& dirty, const std::function<void()>& reload) {
    dirty = true;
    bool started = false;
    try {
        started = StartEdit();
    } catch (...) {
        // The mark is cleared before the reload: load() returns early while a change is marked and
        // the query is editing.
        dirty = false;
        reload();
        throw;
    }
    if (!started) {
        dirty = false;
        reload();
    }
    return started;
}

// ------------------------------------------------------------- TDBLineEdit

TDBLineEdit::TDBLineEdit(QWidget* parent) : QLineEdit(parent), link_(new TFieldDataLink(this)) {
    connect(link_, &TFieldDataLink::refresh, this, [this] { load(); });
    connect(link_, &TFieldDataLink::updateRequested, this, [this] { UpdateRecord(); });
    connect(this, &QLineEdit::textEdited, this, guard([this](const QString&) {
                if (loading_ || dirty_ || !link_->DataSet()) return;
                link_->BeginChange(dirty_, [this] { load(); });
            }));
}

void TDBLineEdit::load() {
    if (!link_->DataSet()) return;
    // A mark that outlived the edit state (the query posted or cancelled meanwhile) no longer
    // protects the text, and the field's value replaces it.
    if (dirty_ && link_->Editing()) return;
    dirty_ = false;
    TField* f = link_->Field();
    setLoadedText(f ? fieldText(*f) : QString());
}

void TDBLineEdit::setLoadedText(const QString& text) {
    loading_ = true;
    setText(text);
    loading_ = false;
}

void TDBLineEdit::markChanged() {
    if (dirty_ || !link_->DataSet()) return;
    dirty_ = true;
    if (!link_->StartEdit()) dirty_ = false;
}

void TDBLineEdit::cancelChange() {
    // Cleared first, or load() would keep the typed text.
    dirty_ = false;
    load();
}

void TDBLineEdit::UpdateRecord() {
    if (!dirty_) return;
    TField* f = link_->Field();
    // With the query out of its edit state the text has nowhere to go, so the mark is dropped
    // without an error.
    if (!f || !link_->Editing()) {
        dirty_ = false;
        return;
    }
    writeField(*f);  // a text that does not convert raises and stays dirty
    dirty_ = false;
}

void TDBLineEdit::focusOutEvent(QFocusEvent* e) {
    QLineEdit::focusOutEvent(e);
    // After a passed exit the value is loaded again, because a TDBEdit without focus shows the
    // formatted text: "1234,5" with the format "#,##0.00" turns into "1.234,50". A refused exit
    // leaves the typed text in place.
    if (leavesControl(e) &&
        runExit(
            this, [this] { UpdateRecord(); }, OnExit) &&
        !dirty_)
        load();
}

// ----------------------------------------------------------------- TDBEdit

TDBEdit::TDBEdit(QWidget* parent) : TDBLineEdit(parent) {}

QString TDBEdit::fieldText(const TField& f) const {
    // The raw value while typing, the formatted text otherwise.
    return hasFocus() ? f.AsString() : f.Text();
}

void TDBEdit::writeField(TField& f) {
    f.setAsString(text());
}

void TDBEdit::focusInEvent(QFocusEvent* e) {
    QLineEdit::focusInEvent(e);
    // The focus is already here, so this load swaps the formatted text for the raw value to type
    // over.
    if (!dirty()) load();
}

void TDBEdit::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape && dirty() && DataLink()->DataSet()) {
        // Escape gives back the field's value.
        cancelChange();
        // Accepting the key keeps it from the enclosing window. With nothing pending, Escape
        // follows the normal route below.
        e->accept();
        return;
    }
    QLineEdit::keyPressEvent(e);
}

// ----------------------------------------------------------------- TDBText

TDBText::TDBText(QWidget* parent) : QLabel(parent), link_(new TFieldDataLink(this)) {
    connect(link_, &TFieldDataLink::refresh, this, [this] {
        TField* f = link_->Field();
        setText(f ? f->Text() : QString());
    });
}

// ------------------------------------------------------------- TDBDateEdit

TDBDateEdit::TDBDateEdit(QWidget* parent) : TDBLineEdit(parent) {
    setInputMask(QStringLiteral("99/99/9999"));
}

bool TDBDateEdit::IsEmpty() const {
    // With the mask, text() keeps the separators: an untouched edit reads "//", so they are
    // removed before the test.
    QString digits = text();
    digits.remove(QLatin1Char('/'));
    return digits.trimmed().isEmpty();
}

QDate TDBDateEdit::Date() const {
    return ParseShortDate(text());
}

void TDBDateEdit::setDate(const QDate& d) {
    setLoadedText(FormatShortDate(d));
    markChanged();
}

QString TDBDateEdit::fieldText(const TField& f) const {
    const QDateTime dt = f.AsDateTime();
    return dt.isValid() ? FormatShortDate(dt.date()) : QString();
}

void TDBDateEdit::writeField(TField& f) {
    QString digits = text();
    digits.remove(QLatin1Char('/'));
    // Tested before parsing, because an empty edit means null and would otherwise be refused as an
    // invalid date.
    if (digits.trimmed().isEmpty()) {
        f.Clear();
        return;
    }
    const QDate d = Date();
    if (!d.isValid())
        throw Error(QCoreApplication::translate("TField", "'%1' não é uma data válida.")
                        .arg(text().trimmed()));
    // The time is written as midnight. Text that was not changed does not come here, so a stored
    // time survives a mere pass through the control.
    f.setValue(QDateTime(d, QTime(0, 0)));
}

// ------------------------------------------------------- TDBLookupComboBox

TDBLookupComboBox::TDBLookupComboBox(QWidget* parent)
    : QComboBox(parent), link_(new TFieldDataLink(this)) {
    setEditable(false);
    connect(link_, &TFieldDataLink::refresh, this, [this] { load(); });
    connect(this, qOverload<int>(&QComboBox::activated), this, guard([this](int index) {
                // The activated signal comes from the user's choices, not from setCurrentIndex.
                // Unbound, BeginChange returns false and load() leaves the choice alone.
                if (loading_ || !link_->BeginChange(dirty_, [this] { load(); })) return;
                if (TField* f = link_->Field())
                    f->setValue(index < 0 ? QVariant() : itemData(index));
                // The mark stays up during setValue, whose fieldChanged signal would otherwise
                // reload the control midway.
                dirty_ = false;
            }));
}

void TDBLookupComboBox::reloadList() {
    loading_ = true;
    clear();
    if (ListSource) {
        if (!ListSource->Active()) ListSource->Open();
        TField& key = ListSource->FieldByName(KeyField);
        TField& text = ListSource->FieldByName(ListField.isEmpty() ? KeyField : ListField);
        for (int r = 0; r < ListSource->RecordCount(); ++r)
            addItem(ListSource->TextAt(r, text.Index()), ListSource->ValueAt(r, key.Index()));
    }
    loading_ = false;
    // Clearing the items lost the selection, so the field's key is looked up again among the new
    // ones.
    load();
}

QVariant TDBLookupComboBox::KeyValue() const {
    return currentIndex() < 0 ? QVariant() : currentData();
}

void TDBLookupComboBox::setKeyValue(const QVariant& key) {
    int found = -1;
    if (!key.isNull()) {
        // Keys are compared as text, so an int 5 matches a 64-bit 5. An absent or null key leaves
        // -1, which selects nothing.
        const QString want = ValueToString(key);
        for (int i = 0; i < count() && found < 0; ++i)
            if (ValueToString(itemData(i)) == want) found = i;
    }
    setCurrentIndex(found);
}

void TDBLookupComboBox::load() {
    if (dirty_ && link_->Editing()) return;
    dirty_ = false;
    loading_ = true;
    // Unbound, the choice is the user's alone.
    if (link_->DataSet()) {
        TField* f = link_->Field();
        setKeyValue(f ? f->Value() : QVariant());
    }
    loading_ = false;
}

void TDBLookupComboBox::UpdateRecord() {
    // The key is written when chosen; nothing waits for the exit.
    dirty_ = false;
}

void TDBLookupComboBox::showPopup() {
    // The list is read at the first opening; while it stays empty, each opening tries again.
    if (count() == 0) guarded([this] { reloadList(); });
    QComboBox::showPopup();
}

void TDBLookupComboBox::focusOutEvent(QFocusEvent* e) {
    QComboBox::focusOutEvent(e);
    if (leavesControl(e))
        runExit(
            this, [this] { UpdateRecord(); }, OnExit);
}

// ------------------------------------------------------------- TDBCheckBox

TDBCheckBox::TDBCheckBox(QWidget* parent) : QCheckBox(parent), link_(new TFieldDataLink(this)) {
    connect(link_, &TFieldDataLink::refresh, this, [this] { load(); });
    connect(this, &QAbstractButton::clicked, this, guard([this](bool on) {
                if (loading_ || !link_->BeginChange(dirty_, [this] { load(); })) return;
                if (TField* f = link_->Field()) f->setValue(on ? ValueChecked : ValueUnchecked);
                dirty_ = false;
            }));
}

void TDBCheckBox::load() {
    if (dirty_ && link_->Editing()) return;
    dirty_ = false;
    loading_ = true;
    TField* f = link_->Field();
    // A null, or a value other than ValueChecked, shows as unchecked.
    setChecked(f && !f->IsNull() && f->AsString() == ValueToString(ValueChecked));
    loading_ = false;
}

void TDBCheckBox::UpdateRecord() {
    dirty_ = false;
}

void TDBCheckBox::focusOutEvent(QFocusEvent* e) {
    QCheckBox::focusOutEvent(e);
    if (leavesControl(e))
        runExit(
            this, [this] { UpdateRecord(); }, OnExit);
}

}  // namespace doca
