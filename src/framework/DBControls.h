// Controls bound to a field of a query. Typing puts the query in Edit;
// the text is written into the field when the control loses the focus
// (or on UpdateRecord), then OnExit runs guarded. An Abort from OnExit
// keeps the focus in the control.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <functional>
#include <vector>

#include "framework/DataSet.h"

namespace doca {

// The binding every data-aware control holds.
class TFieldDataLink : public QObject {
    Q_OBJECT
public:
    explicit TFieldDataLink(QObject* parent) : QObject(parent) {}
    void bind(TQuery* dataset, const QString& fieldName);
    TQuery* DataSet() const { return ds_; }
    const QString& FieldName() const { return fieldName_; }
    TField* Field() const;  // nullptr when unbound or closed
    bool CanModify() const;
    // Puts the query in Edit when it browses; false when it cannot.
    bool StartEdit();
    bool Editing() const;
    // A control's first change: marks it `dirty` before Edit (whose refresh
    // must not reload the control), and when the query cannot edit, or
    // refuses with an error, clears the mark and reloads the control.
    bool BeginChange(bool& dirty, const std::function<void()>& reload);

signals:
    void refresh();          // the field's value may have changed
    void updateRequested();  // the query is posting: write pending text now

private:
    QPointer<TQuery> ds_;
    QString fieldName_;
    std::vector<QMetaObject::Connection> links_;
};

using ExitHandler = std::function<void(QWidget* sender)>;

// A line edit on a field: the field link, the first change that puts the
// query in Edit, the write on leaving and the exit handler live here once.
// Unbound, it keeps what was typed and still runs its exit handler.
class TDBLineEdit : public QLineEdit {
    Q_OBJECT
public:
    void bind(TQuery* dataset, const QString& fieldName) { link_->bind(dataset, fieldName); }
    TFieldDataLink* DataLink() const { return link_; }
    TField* Field() const { return link_->Field(); }
    ExitHandler OnExit;
    // Writes the typed text into the field when it was changed.
    void UpdateRecord();

protected:
    explicit TDBLineEdit(QWidget* parent);
    // The field's value as the control shows it.
    virtual QString fieldText(const TField& f) const = 0;
    // The typed text into the field; raises when it does not convert.
    virtual void writeField(TField& f) = 0;
    // Reloads from the field unless a change is pending (unbound: nothing).
    void load();
    // Shows `text` without counting it as typed.
    void setLoadedText(const QString& text);
    bool dirty() const { return dirty_; }
    // Counts a programmatic change as typed: the query goes into Edit.
    void markChanged();
    // Drops what was typed and shows the field's value again.
    void cancelChange();
    void focusOutEvent(QFocusEvent* e) override;

private:
    TFieldDataLink* link_;
    bool dirty_ = false;
    bool loading_ = false;
};

class TDBEdit : public TDBLineEdit {
    Q_OBJECT
public:
    explicit TDBEdit(QWidget* parent = nullptr);

protected:
    QString fieldText(const TField& f) const override;
    void writeField(TField& f) override;
    void focusInEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
};

class TDBText : public QLabel {
    Q_OBJECT
public:
    explicit TDBText(QWidget* parent = nullptr);
    void bind(TQuery* dataset, const QString& fieldName) { link_->bind(dataset, fieldName); }
    TField* Field() const { return link_->Field(); }

private:
    TFieldDataLink* link_;
};

// A date "dd/mm/yyyy" that may be empty.
class TDBDateEdit : public TDBLineEdit {
    Q_OBJECT
public:
    explicit TDBDateEdit(QWidget* parent = nullptr);
    bool IsEmpty() const;  // nothing typed
    QDate Date() const;            // null when empty or incomplete
    void setDate(const QDate& d);  // null empties

protected:
    QString fieldText(const TField& f) const override;
    void writeField(TField& f) override;
};

// A date "dd/mm/yyyy" typed into a masked edit, not bound to a field.
class TDateEdit : public TDBDateEdit {
    Q_OBJECT
public:
    explicit TDateEdit(QWidget* parent = nullptr) : TDBDateEdit(parent) {}
};

// The key field's value chosen from a list query (key field, list field).
class TDBLookupComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit TDBLookupComboBox(QWidget* parent = nullptr);
    void bind(TQuery* dataset, const QString& fieldName) { link_->bind(dataset, fieldName); }
    TField* Field() const { return link_->Field(); }
    TQuery* ListSource = nullptr;
    QString KeyField;
    QString ListField;
    // Reloads the items from ListSource (opened when closed).
    void reloadList();
    QVariant KeyValue() const;
    // Selects the item of that key (none when absent); unbound use.
    void setKeyValue(const QVariant& key);
    ExitHandler OnExit;
    void UpdateRecord();

protected:
    void focusOutEvent(QFocusEvent* e) override;
    void showPopup() override;

private:
    void load();
    TFieldDataLink* link_;
    bool dirty_ = false;
    bool loading_ = false;
};

class TDBCheckBox : public QCheckBox {
    Q_OBJECT
public:
    explicit TDBCheckBox(QWidget* parent = nullptr);
    void bind(TQuery* dataset, const QString& fieldName) { link_->bind(dataset, fieldName); }
    TField* Field() const { return link_->Field(); }
    QVariant ValueChecked = 1;
    QVariant ValueUnchecked = 0;
    ExitHandler OnExit;
    void UpdateRecord();

protected:
    void focusOutEvent(QFocusEvent* e) override;

private:
    void load();
    TFieldDataLink* link_;
    bool dirty_ = false;
    bool loading_ = false;
};

}  // namespace doca
