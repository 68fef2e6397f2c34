// Thin RAII layer over libpq: connections (owned or borrowed), results,
// named ":param" statements bound for real, and transactions that know
// whether one is already open.
#pragma once

#include <libpq-fe.h>

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace doca::pq {

// A database error: the server's primary message and SQLSTATE, kept apart
// so that the error screen can ask the database for the text to show.
class DbError : public std::runtime_error {
public:
    DbError(const QString& primary, const QString& sqlstate, const QString& detail = {});
    const QString& primary() const { return primary_; }
    const QString& sqlstate() const { return sqlstate_; }
    const QString& detail() const { return detail_; }
    // Class 08 (connection exception) or a dead connection.
    bool connectionLost() const;

private:
    QString primary_, sqlstate_, detail_;
};

// A statement with ":name" parameters rewritten to "$n". One name used
// twice is one value; names compare case-insensitively (":Chave" is
// ":CHAVE"). Quotes, dollar quotes, comments and "::" casts are skipped.
class NamedStatement {
public:
    explicit NamedStatement(std::string_view sql);
    const std::string& text() const { return text_; }  // with $n
    // Upper-cased names in $n order.
    const std::vector<QString>& names() const { return names_; }
    int indexOf(const QString& name) const;  // 0-based, -1 when absent

private:
    std::string text_;
    std::vector<QString> names_;
};

// Parameter values by name. A null QVariant (or a QVariant of a null
// QString/QDateTime) is SQL NULL; a statement's name with no value at all
// is refused by exec (doca::Error naming it), so NULL is always explicit. Integers, floats and
// texts travel as text of unknown type so the server infers the type from context (a procedure
// taking "integer" accepts them); date-times travel as "YYYY-MM-DD HH:MM:SS" timestamps, booleans
// as bool, byte arrays as bytea.
class Params {
public:
    Params() = default;
    Params(std::initializer_list<std::pair<QString, QVariant>> values);
    Params& set(const QString& name, const QVariant& value);
    bool contains(const QString& name) const;
    QVariant value(const QString& name) const;  // invalid QVariant when absent
    const std::vector<std::pair<QString, QVariant>>& items() const { return items_; }
    void clear() { items_.clear(); }

private:
    std::vector<std::pair<QString, QVariant>> items_;
};

// Values as the server writes them in text form.
QByteArray toParamText(const QVariant& v);
QString formatDateTime(const QDateTime& dt);  // "YYYY-MM-DD HH:MM:SS"
QDateTime parseDateTime(std::string_view text);

// A query result, shared cheaply; rows stay in libpq's buffer.
class Result {
public:
    Result() = default;
    explicit Result(PGresult* res);

    int rows() const;
    int columns() const;
    QString columnName(int c) const;
    int columnIndex(const QString& name) const;  // case-insensitive, -1 when absent
    Oid columnType(int c) const;
    bool isNull(int r, int c) const;
    std::string_view raw(int r, int c) const;  // text form as sent
    QString text(int r, int c) const;
    // Typed by column: integers qlonglong, numeric and floats double,
    // timestamps QDateTime, dates QDate, bool, bytea QByteArray, else QString;
    // SQL NULL is a null (invalid) QVariant; columnType() still tells the type.
    QVariant value(int r, int c) const;
    QVariant value(int r, const QString& column) const;
    long affected() const;  // rows touched by INSERT/UPDATE/DELETE
    PGresult* get() const { return res_.get(); }
    explicit operator bool() const { return res_ != nullptr; }

private:
    std::shared_ptr<PGresult> res_;
};

QMetaType metaTypeOf(Oid type);
QVariant convertValue(Oid type, std::string_view text);

// One connection. Borrowed handles (the host's) are never closed here.
class Connection {
public:
    Connection() = default;
    static Connection borrow(PGconn* conn);
    static Connection adopt(PGconn* conn);                // takes ownership
    static Connection open(const std::string& conninfo);  // throws DbError
    Connection(Connection&&) noexcept;
    Connection& operator=(Connection&&) noexcept;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection();

    PGconn* raw() const { return conn_; }
    bool valid() const { return conn_ != nullptr; }
    bool owned() const { return owned_; }
    void reset();  // closes an owned handle, forgets a borrowed one

    Result exec(std::string_view sql, const Params& params = {});
    Result exec(const NamedStatement& st, const Params& params);
    // Several statements, no parameters (scripts, SET, CALL without values).
    void execScript(std::string_view sql);
    bool inTransaction() const;
    QString user() const;

    // Statements sent to a server by this process, all connections: what
    // a benchmark counts as round trips.
    static quint64 roundTrips() { return roundTrips_.load(std::memory_order_relaxed); }

private:
    static inline std::atomic<quint64> roundTrips_{0};
    PGconn* conn_ = nullptr;
    bool owned_ = false;
};

// BEGIN when no transaction is open; otherwise joins the open one and
// leaves its end to whoever began it. Rolls back on destruction unless
// committed. With Ends::AnyOpen, commit and rollback end whatever
// transaction is open at that moment, whoever began it (the shared
// connection's save, which commits everything pending).
class Transaction {
public:
    enum class Ends { Own, AnyOpen };
    explicit Transaction(Connection& conn, Ends ends = Ends::Own);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();
    void rollback();
    // Rolls back, ignoring a failure: on a lost connection there is
    // nothing left to roll back, and the caller's own error matters more.
    void rollbackQuietly() noexcept;
    bool owner() const { return owner_; }

private:
    // Whether this object issues the COMMIT or ROLLBACK now.
    bool ends() const;

    Connection& conn_;
    Ends ends_ = Ends::Own;
    bool owner_ = false;
    bool done_ = false;
};

// Runs `work` in a Transaction (joining one already open, as Transaction does):
// commits when it returns; on any exception rolls back quietly and rethrows.
template <class Work>
decltype(auto) inTransaction(Connection& conn, Work&& work,
                             Transaction::Ends ends = Transaction::Ends::Own) {
    Transaction tx(conn, ends);
    try {
        if constexpr (std::is_void_v<std::invoke_result_t<Work>>) {
            std::forward<Work>(work)();
            tx.commit();
        } else {
            decltype(auto) result = std::forward<Work>(work)();
            tx.commit();
            return result;
        }
    } catch (...) {
        // The caller's error matters more than a failed rollback.
        tx.rollbackQuietly();
        throw;
    }
}

}  // namespace doca::pq
