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
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace doca::pq {

// Whether what a failed statement was doing may have reached the database
// for good. Any error but a lost connection is No; a connection lost while a
// write was in flight outside a transaction, or while COMMIT was, is Unknown.
enum class Committed { No, Unknown };

// A database error: the server's primary message and SQLSTATE, kept apart
// so that the error screen can ask the database for the text to show.
class DbError : public std::runtime_error {
public:
    DbError(const QString& primary, const QString& sqlstate, const QString& detail = {},
            Committed committed = Committed::No);
    const QString& primary() const { return primary_; }
    const QString& sqlstate() const { return sqlstate_; }
    const QString& detail() const { return detail_; }
    // Class 08 (connection exception) or a dead connection.
    bool connectionLost() const;
    Committed committed() const { return committed_; }

private:
    QString primary_, sqlstate_, detail_;
    Committed committed_ = Committed::No;
};

// SQLSTATE of a connection that could not be opened again.
inline constexpr const char kReconnectFailed[] = "08001";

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
//
// A connection the server has ended (a terminated backend, a restart) is
// noticed before a statement is sent. Outside a transaction the revive hook,
// when set, may open it again in place (reopened, replaceWith) and the statement goes
// to the new one: nothing of it had reached the server. Inside a transaction
// the statement fails, and so does every further one until the transaction's
// owner ends it: the server rolled it back and a fresh connection must not
// take its second half in autocommit. A statement that was in flight when the
// connection died is never sent again; its error tells whether it may have
// been committed.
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
    // Also true after the connection died inside a transaction that its
    // owner has not ended yet.
    bool inTransaction() const;
    QString user() const;

    // False when the server has ended the connection; reads what the server
    // sent meanwhile (its farewell), so an idle connection is told apart.
    bool alive();
    // A new connection, owned, with the options of this one (server,
    // database, user, password); no session state is carried over. Throws
    // DbError (kReconnectFailed) with libpq's reason.
    Connection reopened() const;
    // Puts `fresh` in place of this connection's handle, which is closed when
    // owned and forgotten when borrowed; the revive hook stays.
    void replaceWith(Connection&& fresh);
    // Called before a statement on a dead connection outside a transaction;
    // it reopens the connection or throws. Kept across reopen, not moves.
    using Revive = std::function<void(Connection&)>;
    void setRevive(Revive revive) { revive_ = std::move(revive); }

    // Statements sent to a server by this process, all connections: what
    // a benchmark counts as round trips.
    static quint64 roundTrips() { return roundTrips_.load(std::memory_order_relaxed); }

private:
    // Before a statement: a dead connection is revived or refused.
    void ready();
    // After a statement failed: the error, telling a loss in flight.
    DbError failure(PGresult* res, PGTransactionStatusType before, std::string_view sql);
    // A statement on a connection whose transaction died: ROLLBACK ends it, anything else fails.
    bool endsBrokenTransaction(std::string_view sql);

    static inline std::atomic<quint64> roundTrips_{0};
    PGconn* conn_ = nullptr;
    bool owned_ = false;
    // Died with a transaction open that its owner has not ended yet.
    bool broken_ = false;
    Revive revive_;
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
