// The query object every screen works on: SQL as lines (so that marker
// comments can be replaced), named parameters, the rows of the last open
// kept in libpq's own buffer, a current row, an edit buffer, and cached
// updates applied through an update object. A long list can read its rows
// a page at a time (TPaging).
#pragma once

#include <QDateTime>
#include <QMetaType>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/Error.h"
#include "session/Database.h"
#include "session/U_TAVRO.h"
#include "session/pq.h"

namespace doca {

class TQuery;

enum class DataSetState { Inactive, Browse, Edit, Insert };
enum class UpdateStatus { Unmodified, Modified, Inserted, Deleted };

// Options of Locate.
enum LocateOption { loCaseInsensitive = 1, loPartialKey = 2 };
using LocateOptions = int;

// One column of a query. Properties set on a field survive a reopen of
// its query as long as the column keeps its name.
class TField {
public:
    TField(TQuery* dataset, const QString& name);

    QString FieldName;
    QString ServerName;     // the column's name as the server spells it
    QString DisplayLabel;   // the column name when empty
    QString DisplayFormat;  // ",0.000", "0.00", "dd/mm/yyyy", "Total:,0"
    int DisplayWidth = 0;
    bool Visible = true;
    bool ReadOnly = false;
    bool Required = false;
    // Runs after a value was written into the edit buffer.
    std::function<void(TField&)> OnChange;

    TQuery& DataSet() const { return *dataset_; }
    int Index() const { return index_; }
    QMetaType DataType() const { return type_; }
    bool IsBlob() const;

    // Value of the current record (the edit buffer while editing).
    QVariant Value() const;
    // Converted to the field's type; a value that does not convert and
    // any write outside Edit/Insert raise doca::Error.
    void setValue(const QVariant& v);
    QVariant OldValue() const;  // as last loaded or committed
    bool IsNull() const;
    void Clear() { setValue(QVariant()); }

    // Floats as "1234,5" (decimal comma), dates "dd/mm/yyyy" (with
    // " hh:mm:ss" when there is a time of day); null is "".
    QString AsString() const;
    void setAsString(const QString& s);
    qlonglong AsInteger() const;
    void setAsInteger(qlonglong v) { setValue(v); }
    double AsFloat() const;
    void setAsFloat(double v) { setValue(v); }
    QDateTime AsDateTime() const;
    void setAsDateTime(const QDateTime& v) { setValue(v); }
    bool AsBoolean() const;
    // The value under DisplayFormat (AsString when there is none).
    QString Text() const;
    // Blob fields: set when the value was written in this edit.
    bool Modified() const;

private:
    friend class TQuery;
    static bool AsBooleanText(const QString& s);
    TQuery* dataset_;
    int index_ = -1;
    QMetaType type_;
    Oid oid_ = 0;
    int mod_ = -1;  // the column's type modifier: numeric precision, varchar length
};

// Whether values of a field type are numbers (right-aligned, summed, compared as numbers).
bool isNumericType(QMetaType t);

// Text forms shared by fields, grids and footers. Separators are fixed
// ("." thousands, "," decimals), never the machine's locale.
QString FormatFloat(const QString& format, double value);
QString FormatDateTime(const QString& format, const QDateTime& value);
QString FormatValue(const QVariant& value, const QString& displayFormat);
QString ValueToString(const QVariant& value);  // AsString's form

// A statement written as a raw string, as the lines a dataset holds (the
// line breaks right after the opening and before the closing are dropped).
QStringList LinhasSQL(const char* sql);

// A parameter of the query's SQL.
class TParam {
public:
    explicit TParam(const QString& name = {}) : Name(name) {}
    QString Name;
    QVariant Value() const { return value_; }
    void setValue(const QVariant& v) { value_ = v; }
    void setAsInteger(qlonglong v) { value_ = v; }
    void setAsFloat(double v) { value_ = v; }
    void setAsString(const QString& v) { value_ = v; }
    void setAsDateTime(const QDateTime& v) { value_ = v; }
    qlonglong AsInteger() const { return value_.toLongLong(); }
    double AsFloat() const { return value_.toDouble(); }
    QString AsString() const { return ValueToString(value_); }
    bool IsNull() const { return value_.isNull(); }
    void Clear() { value_ = QVariant(); }

private:
    QVariant value_;
};

// Insert, modify and delete statements for cached updates. ":FIELD" binds
// the record's new value, ":OLD_FIELD" its old value. An empty statement,
// or one made of comments only, runs nothing. An INSERT, UPDATE or DELETE
// that touches other than exactly one row fails with RecordChangedError.
//
// LockSQL reads the row as it is now and locks it ("select <columns> from
// <table> where <key> = :OLD_<key> for update"). When set, a modify or a
// delete runs it first: a row that is gone, or whose columns differ from
// the values the record was read with, was changed by another user, and
// the change is refused with RecordChangedError instead of overwriting it.
// A row locked by another terminal for longer than LockTimeoutMs is
// refused with RecordLockedError.
class TUpdateSQL {
public:
    QStringList InsertSQL;
    QStringList ModifySQL;
    QStringList DeleteSQL;
    QStringList LockSQL;
    int LockTimeoutMs = 3000;
};

// The row was changed or deleted by another user since it was read.
class RecordChangedError : public Error {
public:
    RecordChangedError();
};

// The row is locked by another session (another terminal is saving it).
class RecordLockedError : public Error {
public:
    RecordLockedError();
};

// Locks the row for the rest of the open transaction, waiting at most
// timeoutMs for another session's lock (RecordLockedError after that).
// The statement selects the row by its key; no row is RecordChangedError.
pq::Result LockRow(pq::Connection& conn, const QString& sql, const pq::Params& params,
                   int timeoutMs = 3000);

// Reading a long statement a page at a time, in the order of a unique,
// never-null output column (keyset: each page starts after the last key
// read, so a row is never read twice). Open reads the first page; the rest
// come between events of the query's thread, one page per turn of its event
// loop. A page read in less than half of SlowPageMs makes the next one twice
// its size (up to MaxPageSize), a page slower than SlowPageMs halves it
// (down to PageSize): the server's plan for a large page can be much
// slower than for a small one, and no page may freeze the screen. Close
// and Open stop the reading. Operations that need a row not yet read read it
// first (Next past the rows read, Last, Locate, Refresh). A statement that
// orders or limits its own rows (ORDER BY, LIMIT, OFFSET or FETCH outside
// parentheses) is read whole, as without paging.
struct TPaging {
    int PageSize = 0;  // rows of the first page; 0 reads everything at Open
    int MaxPageSize = 4000;
    int SlowPageMs = 40;
    QString KeyField;  // an output column of the statement, as SQL spells it
    bool Descending = true;
};

class TQuery : public QObject {
    Q_OBJECT
public:
    using Event = std::function<void(TQuery&)>;

    explicit TQuery(QObject* parent = nullptr, QString databaseName = kDataBase);
    ~TQuery() override;

    QString DatabaseName;
    // The statement, one line per entry. Changes take effect at the next
    // Open, which reopens an open query whose SQL changed.
    QStringList SQL;

    // Parameters named in SQL; raises doca::Error for a name SQL lacks.
    TParam& ParamByName(const QString& name);
    // Parameters of the current SQL, in order of first appearance.
    std::vector<TParam*> Params();
    int ParamCount();

    // A connection of its own (a worker thread's) instead of the alias's.
    void setConnection(pq::Connection* conn) { conn_ = conn; }
    pq::Connection& Connection() const;

    void Open();
    void Close();
    bool Active() const { return state_ != DataSetState::Inactive; }
    void setActive(bool on) { on ? Open() : Close(); }
    // Statements without rows; RowsAffected tells how many they touched.
    void ExecSQL();
    long RowsAffected() const { return rowsAffected_; }
    // Reopens, keeping the current record (by its first column, the key in
    // most statements, else by number). Cached changes are dropped, as by Close.
    void Refresh();
    // Rows read elsewhere with this query's columns, placed from `index` on
    // as if loaded with it; a row whose `keyField` is already shown is
    // skipped. Saves reopening a long query to show a few new rows.
    // Returns how many rows were placed; the current record moves to the
    // first of them.
    int MergeRows(const pq::Result& r, const QString& keyField, int index = 0);

    TPaging Paging;
    // Pages of this open still to read.
    bool Fetching() const { return morePages_; }
    // Reads every row still to come now.
    void FetchAll();
    // Reads the next page now; false when there was none.
    bool FetchNextPage();
    // Of every row the statement lists, read or not: while pages are still
    // to come, the server counts and sums what was not read yet (once per
    // open); the rows read count as they are now, cached changes included.
    int TotalRecordCount();
    double TotalSum(int field);

    // Navigation; RecNo is 1-based (0 when empty); RecordCount counts the
    // rows read so far.
    bool IsEmpty() const { return RecordCount() == 0; }
    int RecordCount() const { return int(rows_.size()); }
    int RecNo() const { return rows_.empty() ? 0 : cur_ + 1; }
    void setRecNo(int recNo);
    void First();
    void Last();
    void Next();
    void Prior();
    int MoveBy(int distance);
    bool Eof() const { return eof_; }
    bool Bof() const { return bof_; }
    // Field names joined by ";", values a QVariantList for several fields.
    bool Locate(const QString& fieldNames, const QVariant& values, LocateOptions options = 0);
    using TBookmark = int;  // -1 is none
    TBookmark GetBookmark() const;
    bool BookmarkValid(TBookmark b) const;
    void GotoBookmark(TBookmark b);

    // Fields of the last open.
    TField& FieldByName(const QString& name) const;  // raises doca::Error
    TField* FindField(const QString& name) const;
    const std::vector<TField*>& Fields() const { return fieldList_; }
    int FieldCount() const { return int(fieldList_.size()); }

    // Editing.
    DataSetState State() const { return state_; }
    void Append();
    void Insert();
    void Edit();
    void Post();
    void Cancel();
    void Delete();
    // Posts a pending edit that changed something, else cancels it.
    void CheckBrowseMode();
    bool Modified() const { return modified_; }

    // Cached updates. Without them each Post and Delete is written at once
    // through the update object; a failure keeps the record as it was.
    bool CachedUpdates = false;
    TUpdateSQL* UpdateObject = nullptr;
    // Runs the cached changes, in the order they were made, on the query's
    // connection inside the caller's transaction (or one of its own when
    // none is open). On failure throws and leaves the cache as it was.
    void ApplyUpdates();
    void CommitUpdates();  // forgets the applied changes
    void CancelUpdates();  // restores the rows as last loaded or committed
    void RevertRecord();   // the same for the current record alone
    bool UpdatesPending() const;
    UpdateStatus UpdateStatusOf() const;  // of the current record

    // Events, fired in the platform's order.
    Event BeforeOpen, AfterOpen, BeforeClose, AfterClose;
    Event BeforeInsert, OnNewRecord, AfterInsert;
    Event BeforeEdit, AfterEdit, BeforePost, AfterPost, BeforeCancel, AfterCancel;
    Event BeforeDelete, AfterDelete, BeforeScroll, AfterScroll;

    // While disabled no signal is sent; enabling sends rowsReset.
    void DisableControls() { ++disabled_; }
    void EnableControls();
    bool ControlsDisabled() const { return disabled_ > 0; }

    // Reads of any row (0-based) without moving the current record; the
    // grid model reads through these.
    QVariant ValueAt(int row, int field) const;
    QVariant ValueAt(int row, const QString& fieldName) const;
    QString TextAt(int row, int field) const;  // under the field's DisplayFormat
    bool IsNullAt(int row, int field) const;

signals:
    void rowsReset();              // opened, closed, reloaded, restored
    void rowsAppended(int first, int count);  // a page read: rows first.. at the end
    void rowInserted(int row);     // a row appeared at this index
    void rowRemoved(int row);      // the row at this index went away
    void rowChanged(int row);      // values of a row changed
    void currentChanged(int row);  // the current record moved
    void stateChanged(doca::DataSetState state);
    void fieldChanged(doca::TField* field);  // a value written in the edit buffer
    // Post asks the bound controls to write what they hold first.
    void updateRecordRequested();

private:
    friend class TField;
    using RowId = int;  // < source rows: a row of result_; above: an inserted row
    struct Overlay {
        std::vector<QVariant> values;
        std::vector<QVariant> old;  // empty: the source row's values
        UpdateStatus status = UpdateStatus::Unmodified;
        bool inCache = false;  // in log_
    };

    void fire(const Event& e);
    void setState(DataSetState s);
    void moveTo(int index);  // with scroll events
    void emitCurrent();
    QVariant rowValue(RowId id, int field) const;
    QVariant oldRowValue(RowId id, int field) const;
    QVariant currentValue(int field) const;
    QVariant currentOld(int field) const;
    void writeField(TField& f, const QVariant& v);
    void beginInsert(bool append);
    void snapshot();
    void applyOne(RowId id, const Overlay& ov);
    QVariant oldValueOf(RowId id, const Overlay& ov, int field) const;
    void verificaLinha(RowId id, const Overlay& ov);
    void clearRows();
    QString statementText() const;
    // The statement's parameter names, parsed again only when its text changed.
    const std::vector<QString>& nomesParametros() const;
    pq::Params boundParams() const;
    // Paging.
    QVariant sourceValue(RowId id, int field) const;
    bool pagingApplies(const QString& sql) const;
    // The statement of this open wrapped: rows after `after` (none: from
    // the start), down to and including `downTo` (none: no bound), at most
    // `limit` (<= 0: all).
    pq::Result runPage(const QString& after, const QString& downTo, int limit);
    void startPaging(int keyColumn, int limit);
    bool appendPage(pq::Result r, int limit);
    void scheduleFetch(int delayMs = 0);
    void fetchUntil(int rows);  // until that many rows are read or none are left
    void refreshPaged();
    // Keys shown, for MergeRows: built once for its key field and kept up
    // by it; any other change of the rows drops it.
    void dropKeys() {
        keysField_ = -1;
        keys_.clear();
    }

    pq::Connection* conn_ = nullptr;
    DataSetState state_ = DataSetState::Inactive;
    pq::Result result_;
    int sourceRows_ = 0;
    RowId nextId_ = 0;
    std::vector<RowId> rows_;      // visible order
    std::vector<RowId> baseRows_;  // order at the last commit, kept once a change is cached
    bool haveBase_ = false;
    std::unordered_map<RowId, Overlay> overlay_;
    std::vector<RowId> log_;  // cached changes, in order
    int cur_ = 0;
    bool eof_ = true, bof_ = true;
    std::vector<QVariant> editBuf_;
    std::vector<bool> blobModified_;
    bool modified_ = false;
    int insertedIndex_ = -1;  // row index of a record being inserted
    std::vector<std::unique_ptr<TField>> fieldStore_;
    std::vector<TField*> fieldList_;
    std::map<QString, TParam> params_;
    mutable QString nomesDe_;  // the text nomes_ was parsed from
    mutable std::vector<QString> nomes_;
    long rowsAffected_ = 0;
    QString openedSql_;
    int disabled_ = 0;
    bool registered_ = false;
    int keysField_ = -1;
    std::unordered_set<qlonglong> keys_;

    // Pages after the first (result_), each with its first RowId.
    struct Page {
        int start;
        pq::Result rows;
    };
    std::vector<Page> more_;
    pq::Params openedParams_;   // bound at Open: later pages run with the same values
    bool morePages_ = false;
    int keyColumn_ = -1;
    QString lastKey_;           // text of the last key read
    int nextPage_ = 0;          // size of the next page
    quint64 generation_ = 0;    // a page timer of an earlier open finds another
    bool fetchScheduled_ = false;
    std::optional<qlonglong> serverCount_;
    std::unordered_map<int, double> serverSums_;  // by field, of every row at the server
};

// Edits the current record, lets `set` write its fields and posts; on any
// failure the edit is cancelled, so the record shows what it held, and the
// error goes on to the caller.
void EditAndPost(TQuery& q, const std::function<void()>& set);

// Whether the current record has a changed field.
bool RegistroAlterado(TQuery* q);
// SubstituiTexto on every line of the query's SQL.
using ::SubstituiTextoSQL;
void SubstituiTextoSQL(TQuery* q, const QString& oldPart, const QString& newPart);

}  // namespace doca

Q_DECLARE_METATYPE(doca::DataSetState)
