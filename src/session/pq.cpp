/*
 * Runs SQL text with named parameters over libpq and turns server results and errors into Qt
 * values and DbError. Connection::exec gets the text parsed into a NamedStatement, binds Params by
 * name, checks the connection with ready(), sends the statement through detail::run, and hands
 * back a Result or throws what failure() builds. Transaction puts a BEGIN in waiting that travels
 * with the first statement, so code asking whether a transaction is open must count that waiting
 * BEGIN too. When a connection dies inside a transaction, broken_ stays set and refuses statements
 * until the owner commits or rolls back.
 */
#include "session/pq.h"

#include <poll.h>

#include <QTime>
#include <array>
#include <cctype>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include "core/Error.h"
#include "session/PreparedStatements.h"

namespace doca::pq {

namespace {

// Type numbers as PostgreSQL's catalogue fixes them. They choose the Qt type on reading, and a few
// are sent with parameters to settle the type on the server.
constexpr Oid kBool = 16, kBytea = 17, kInt8 = 20, kInt2 = 21, kInt4 = 23, kOid = 26, kFloat4 = 700,
              kFloat8 = 701, kDate = 1082, kTime = 1083, kTimestamp = 1114, kTimestampTz = 1184,
              kNumeric = 1700;

bool isNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

QString upper(std::string_view s) {
    return QString::fromUtf8(s.data(), qsizetype(s.size())).toUpper();
}

// Takes the best text at hand: the server's primary message, then the whole result message, then
// the connection's own. A dead connection with no SQLSTATE gets 08006, so that connectionLost()
// recognises it. A null res is allowed and goes straight to the connection's message.
DbError errorFrom(const PGresult* res, PGconn* conn) {
    const bool lost = conn && PQstatus(conn) == CONNECTION_BAD;
    if (res) {
        const char* primary = PQresultErrorField(res, PG_DIAG_MESSAGE_PRIMARY);
        const char* state = PQresultErrorField(res, PG_DIAG_SQLSTATE);
        const char* detail = PQresultErrorField(res, PG_DIAG_MESSAGE_DETAIL);
        QString sqlstate = QString::fromUtf8(state ? state : "");
        if (lost && sqlstate.isEmpty()) sqlstate = QStringLiteral("08006");
        if (primary)
            return DbError(QString::fromUtf8(primary), sqlstate,
                           QString::fromUtf8(detail ? detail : ""));
        const char* msg = PQresultErrorMessage(res);
        if (msg && *msg) return DbError(QString::fromUtf8(msg).trimmed(), sqlstate);
    }
    QString msg = conn ? QString::fromUtf8(PQerrorMessage(conn)).trimmed() : QString();
    if (msg.isEmpty()) msg = QStringLiteral("connection lost");
    return DbError(msg, QStringLiteral("08006"));
}

// The first word of each statement of a text, upper-cased: comments, blanks
// and opening brackets skipped; statements split at semicolons outside
// quotes. Enough to tell reads from writes, which is all it is used for.
std::vector<std::string> leadingKeywords(std::string_view sql) {
    // For "(SELECT 1); UPDATE t SET a = 1" the bracket is skipped and the list is SELECT, UPDATE.
    // atStart stays true through blanks, comments and opening brackets, and anything else clears
    // it until the next semicolon.
    std::vector<std::string> words;
    bool atStart = true;
    const size_t n = sql.size();
    for (size_t i = 0; i < n;) {
        const char c = sql[i];
        if (c == '-' && i + 1 < n && sql[i + 1] == '-') {
            // Stops on the line break rather than after it; the break is then skipped as a blank.
            // atStart is untouched, so a comment ahead of a statement does not hide its first
            // word.
            const size_t j = sql.find('\n', i);
            i = j == std::string_view::npos ? n : j;
        } else if (c == '/' && i + 1 < n && sql[i + 1] == '*') {
            const size_t j = sql.find("*/", i + 2);
            i = j == std::string_view::npos ? n : j + 2;
        } else if (c == '\'' || c == '"') {
            // A doubled quote needs no case of its own: 'a;''b' reads as two strings side by side,
            // and the semicolon inside still splits nothing.
            const size_t j = sql.find(c, i + 1);
            i = j == std::string_view::npos ? n : j + 1;
            atStart = false;
        } else if (c == ';') {
            atStart = true;
            ++i;
        } else if (atStart && std::isalpha(static_cast<unsigned char>(c))) {
            std::string w;
            while (i < n && isNameChar(sql[i]))
                w += char(std::toupper(static_cast<unsigned char>(sql[i++])));
            words.push_back(std::move(w));
            atStart = false;
        } else {
            if (!std::isspace(static_cast<unsigned char>(c)) && c != '(') atStart = false;
            ++i;
        }
    }
    return words;
}

// Statements that change no data of their own (a SELECT may still call a
// routine that writes; the statements of this library that do so run
// inside transactions).
bool readsOnly(const std::string& w) {
    // A word not listed counts as a write. WITH is absent because it can head an INSERT or UPDATE,
    // so a lost WITH outside a transaction is reported as possibly committed.
    static const char* const kReads[] = {"SELECT",  "SHOW",     "VALUES", "TABLE",     "BEGIN",
                                         "START",   "ROLLBACK", "ABORT",  "SET",       "RESET",
                                         "DISCARD", "EXPLAIN",  "FETCH",  "SAVEPOINT", "RELEASE"};
    for (const char* r : kReads)
        if (w == r) return true;
    return false;
}

// PREPARE is here for PREPARE TRANSACTION, which detaches the transaction from the session as
// COMMIT does. ROLLBACK and ABORT are left out because they can never leave data committed;
// callers test for them apart.
bool endsTransaction(const std::string& w) {
    return w == "COMMIT" || w == "END" || w == "PREPARE";
}

// The server's farewell (a terminated backend, a shutdown) followed by the
// end of the stream, read on a connection that waits for nothing.
DbError lostError(PGconn* conn, Committed committed) {
    QString msg = conn ? QString::fromUtf8(PQerrorMessage(conn)).trimmed() : QString();
    if (msg.isEmpty()) msg = QStringLiteral("server closed the connection unexpectedly");
    return DbError(msg, QStringLiteral("08006"), {}, committed);
}

}  // namespace

// ---------------------------------------------------------------- DbError

DbError::DbError(const QString& primary, const QString& sqlstate, const QString& detail,
                 Committed committed)
    : std::runtime_error(primary.toStdString()),
      primary_(primary),
      sqlstate_(sqlstate),
      detail_(detail),
      committed_(committed) {}

// Class 08 holds the connection exceptions. 57P01 is the server ending the session on an
// administrator's order; it arrives as an ordinary error just before the stream closes, so it must
// count as a loss too.
bool DbError::connectionLost() const {
    return sqlstate_.startsWith(QLatin1String("08")) || sqlstate_ == "57P01";
}

// ---------------------------------------------------------- NamedStatement

NamedStatement::NamedStatement(std::string_view sql) {
    // Rewrites :name to $1, $2 and so on, copying strings, quoted names, comments and dollar
    // quotes untouched. "a::int = :id AND b = :ID" becomes "a::int = $1 AND b = $1" with the
    // single name ID. The spare 8 bytes only save a reallocation when the numbers come out longer
    // than the names.
    text_.reserve(sql.size() + 8);
    const size_t n = sql.size();
    size_t i = 0;
    // Copies from i up to end and moves i there, so each branch below has only to find where its
    // token stops.
    auto copyUntil = [&](size_t end) {
        text_.append(sql.substr(i, end - i));
        i = end;
    };
    while (i < n) {
        const char c = sql[i];
        if (c == '\'') {
            // E'...' strings take backslash escapes; plain ones only ''.
            bool escapes = i > 0 && (sql[i - 1] == 'E' || sql[i - 1] == 'e') &&
                           (i < 2 || !isNameChar(sql[i - 2]));
            // j looks for the closing quote. In 'it''s' the pair is stepped over as one; in
            // E'it\'s' the backslash takes the next character with it. Text that never closes is
            // copied to its end.
            size_t j = i + 1;
            while (j < n) {
                if (escapes && sql[j] == '\\' && j + 1 < n) {
                    j += 2;
                    continue;
                }
                if (sql[j] == '\'') {
                    if (j + 1 < n && sql[j + 1] == '\'') {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            copyUntil(std::min(n, j + 1));
        } else if (c == '"') {
            size_t j = i + 1;
            // A doubled "" belongs to the quoted name and is stepped over in twos, so the loop
            // stops only at a lone closing quote or at the end.
            while (j < n && !(sql[j] == '"' && !(j + 1 < n && sql[j + 1] == '"')))
                j += sql[j] == '"' ? 2 : 1;
            copyUntil(std::min(n, j + 1));
        } else if (c == '-' && i + 1 < n && sql[i + 1] == '-') {
            size_t j = sql.find('\n', i);
            copyUntil(j == std::string_view::npos ? n : j);
        } else if (c == '/' && i + 1 < n && sql[i + 1] == '*') {
            int depth = 1;
            size_t j = i + 2;
            while (j < n && depth > 0) {
                if (sql[j] == '/' && j + 1 < n && sql[j + 1] == '*') {
                    ++depth;
                    j += 2;
                } else if (sql[j] == '*' && j + 1 < n && sql[j + 1] == '/') {
                    --depth;
                    j += 2;
                } else {
                    ++j;
                }
            }
            copyUntil(j);
        } else if (c == '$' && (i == 0 || !isNameChar(sql[i - 1])) && i + 1 < n &&
                   !std::isdigit(static_cast<unsigned char>(sql[i + 1]))) {
            // Dollar quote: $$ or $tag$ ... same tag.
            size_t j = i + 1;
            while (j < n && isNameChar(sql[j])) ++j;
            // With $f$ ... $f$ the whole body is copied, colons included, up to the same tag.
            // Existing $1 placeholders never get here, since a digit after the dollar is ruled out
            // above.
            if (j < n && sql[j] == '$') {
                std::string_view tag = sql.substr(i, j - i + 1);
                size_t end = sql.find(tag, j + 1);
                copyUntil(end == std::string_view::npos ? n : end + tag.size());
            } else {
                // The dollar opened no quote: it alone is copied and scanning goes on right behind
                // it.
                copyUntil(i + 1);
            }
        } else if (c == ':' && i + 1 < n && sql[i + 1] == ':') {
            // Both colons of a cast go together; taken singly, the second one in "x::date" would
            // make date a parameter.
            copyUntil(i + 2);
        } else if (c == ':' && i + 1 < n && isNameChar(sql[i + 1])) {
            size_t j = i + 1;
            while (j < n && isNameChar(sql[j])) ++j;
            QString name = upper(sql.substr(i + 1, j - i - 1));
            // A name used again keeps its first number, so its value is bound and sent once
            // however often the text repeats it.
            int idx = indexOf(name);
            if (idx < 0) {
                names_.push_back(name);
                idx = int(names_.size()) - 1;
            }
            text_ += '$';
            text_ += std::to_string(idx + 1);
            i = j;
        } else {
            // A colon followed by neither a colon nor a name character, such as the one in :=,
            // also ends up here and is kept.
            text_ += c;
            ++i;
        }
    }
}

// Gives the zero-based position, one less than the number after the dollar sign, or -1 when the
// name is not there.
int NamedStatement::indexOf(const QString& name) const {
    for (size_t k = 0; k < names_.size(); ++k)
        if (names_[k].compare(name, Qt::CaseInsensitive) == 0) return int(k);
    return -1;
}

// ------------------------------------------------------------------ Params

Params::Params(std::initializer_list<std::pair<QString, QVariant>> values) {
    for (const auto& [k, v] : values) set(k, v);
}

// Names compare case-insensitively as they stand: no upper-cased copies.
Params& Params::set(const QString& name, const QVariant& value) {
    // Overwrites a name that is already there, so each name occurs once and the last value set
    // wins. The search is linear, which suits the few parameters of a statement.
    for (auto& item : items_)
        if (item.first.compare(name, Qt::CaseInsensitive) == 0) {
            item.second = value;
            return *this;
        }
    items_.emplace_back(name, value);
    return *this;
}

bool Params::contains(const QString& name) const {
    for (const auto& item : items_)
        if (item.first.compare(name, Qt::CaseInsensitive) == 0) return true;
    return false;
}

// A missing name and a name bound to null both give a null variant. Code that must tell them apart
// asks contains() first, as exec does.
QVariant Params::value(const QString& name) const {
    for (const auto& item : items_)
        if (item.first.compare(name, Qt::CaseInsensitive) == 0) return item.second;
    return {};
}

// Whole seconds without a zone: milliseconds are dropped, and the clock time is sent as it stands
// in dt.
QString formatDateTime(const QDateTime& dt) {
    return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// Reads digits at fixed positions, relying on the server's ISO date style. Text under 10
// characters, such as "infinity", gives an invalid value; a bare date gets midnight. From
// "2024-03-05 14:07:09.25" the first 19 characters are used, giving 14:07:09.
QDateTime parseDateTime(std::string_view t) {
    // "YYYY-MM-DD HH:MM:SS[.ffffff][+zz]" or "YYYY-MM-DD"
    auto num = [&](size_t pos, size_t len) {
        int v = 0;
        for (size_t k = pos; k < pos + len && k < t.size(); ++k) v = v * 10 + (t[k] - '0');
        return v;
    };
    if (t.size() < 10) return {};
    QDate d(num(0, 4), num(5, 2), num(8, 2));
    QTime tm(0, 0, 0);
    if (t.size() >= 19) tm = QTime(num(11, 2), num(14, 2), num(17, 2));
    return QDateTime(d, tm);
}

// Text form of a parameter for the server to parse. The shortest exact form is used for doubles,
// so 0.1 goes out as "0.1" and still reads back as the same double.
QByteArray toParamText(const QVariant& v) {
    switch (v.typeId()) {
        case QMetaType::QDateTime:
            return formatDateTime(v.toDateTime()).toUtf8();
        case QMetaType::QDate:
            // exec declares dates as timestamps, hence the midnight added here.
            return v.toDate().toString(QStringLiteral("yyyy-MM-dd")).toUtf8() + " 00:00:00";
        case QMetaType::QTime:
            return v.toTime().toString(QStringLiteral("HH:mm:ss")).toUtf8();
        case QMetaType::Bool:
            return v.toBool() ? "t" : "f";
        case QMetaType::Double:
        case QMetaType::Float:
            return QByteArray::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
        case QMetaType::Int:
        case QMetaType::Short:
        case QMetaType::UChar:
        case QMetaType::LongLong:
            return QByteArray::number(v.toLongLong());
        case QMetaType::QString:
            return v.toString().toUtf8();
        default:
            return v.toString().toUtf8();
    }
}

// ------------------------------------------------------------------ Result

Result::Result(PGresult* res) : res_(res, &PQclear) {}

// A Result without a PGresult, as exec returns for a ROLLBACK on a dead connection, counts as zero
// rows and zero columns. The cell accessors below make no such check, so loop bounds must come
// from here.
int Result::rows() const {
    return res_ ? PQntuples(res_.get()) : 0;
}
int Result::columns() const {
    return res_ ? PQnfields(res_.get()) : 0;
}
QString Result::columnName(int c) const {
    return QString::fromUtf8(PQfname(res_.get(), c));
}

// Finds a column whatever its letter case. With duplicate names, as a join can give, the first one
// wins; -1 means there is none.
int Result::columnIndex(const QString& name) const {
    const int n = columns();
    // Column names are plain ASCII in practice: compared in place, with no
    // string made per column (rows are read by name on every reading).
    bool ascii = true;
    for (QChar ch : name) ascii = ascii && ch.unicode() < 0x80;
    if (ascii) {
        const QByteArray chave = name.toLatin1();
        for (int c = 0; c < n; ++c)
            if (qstricmp(PQfname(res_.get(), c), chave.constData()) == 0) return c;
        return -1;
    }
    for (int c = 0; c < n; ++c)
        if (QString::fromUtf8(PQfname(res_.get(), c)).compare(name, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

Oid Result::columnType(int c) const {
    return PQftype(res_.get(), c);
}
bool Result::isNull(int r, int c) const {
    return PQgetisnull(res_.get(), r, c) != 0;
}

// The view points into the PGresult and dies with this Result. Copy the bytes, as text() does, to
// keep them longer.
std::string_view Result::raw(int r, int c) const {
    return {PQgetvalue(res_.get(), r, c), size_t(PQgetlength(res_.get(), r, c))};
}

QString Result::text(int r, int c) const {
    auto s = raw(r, c);
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// Must agree case by case with convertValue, which makes the values: a type changed in one switch
// has to change in the other, or the declared type and the value differ.
QMetaType metaTypeOf(Oid type) {
    switch (type) {
        case kBool:
            return QMetaType::fromType<bool>();
        case kBytea:
            return QMetaType::fromType<QByteArray>();
        case kInt8:
            return QMetaType::fromType<qlonglong>();
        case kInt2:
        case kInt4:
        case kOid:
            return QMetaType::fromType<int>();
        case kFloat4:
        case kFloat8:
        case kNumeric:
            return QMetaType::fromType<double>();
        case kDate:
            return QMetaType::fromType<QDate>();
        case kTime:
            return QMetaType::fromType<QTime>();
        case kTimestamp:
        case kTimestampTz:
            return QMetaType::fromType<QDateTime>();
        default:
            return QMetaType::fromType<QString>();
    }
}

// Expects the text form of a value that is not NULL; Result::value filters NULL out beforehand,
// since here it would look like an empty string and turn into 0 or false.
QVariant convertValue(Oid type, std::string_view s) {
    switch (type) {
        case kBool:
            return QVariant(!s.empty() && s[0] == 't');
        case kBytea: {
            size_t len = 0;
            // libpq allocates the decoded bytes: they are copied into the QByteArray and then
            // released with PQfreemem. The temporary std::string supplies the closing zero that
            // PQunescapeBytea needs and that a view lacks.
            unsigned char* bytes = PQunescapeBytea(
                reinterpret_cast<const unsigned char*>(std::string(s).c_str()), &len);
            QByteArray out(reinterpret_cast<const char*>(bytes), qsizetype(len));
            PQfreemem(bytes);
            return out;
        }
        case kInt8:
            return QVariant(QByteArray(s.data(), qsizetype(s.size())).toLongLong());
        case kInt2:
        case kInt4:
        case kOid:
            return QVariant(QByteArray(s.data(), qsizetype(s.size())).toInt());
        case kFloat4:
        case kFloat8:
        case kNumeric:
            return QVariant(QByteArray(s.data(), qsizetype(s.size())).toDouble());
        case kDate:
            return QVariant(parseDateTime(s).date());
        case kTime:
            return QVariant(QTime::fromString(
                QString::fromLatin1(s.data(), qsizetype(std::min<size_t>(s.size(), 8))),
                QStringLiteral("HH:mm:ss")));
        case kTimestamp:
        case kTimestampTz:
            return QVariant(parseDateTime(s));
        default:
            return QVariant(QString::fromUtf8(s.data(), qsizetype(s.size())));
    }
}

QVariant Result::value(int r, int c) const {
    // NULL becomes an invalid variant, which keeps it apart from 0 and from an empty string.
    if (isNull(r, c)) return {};
    return convertValue(columnType(c), raw(r, c));
}

QVariant Result::value(int r, const QString& column) const {
    int c = columnIndex(column);
    if (c < 0) throw DbError(QStringLiteral("Field '%1' not found").arg(column), QString());
    return value(r, c);
}

// libpq gives the count as text, and an empty text for commands that count no rows, which becomes
// 0 here.
long Result::affected() const {
    const char* s = res_ ? PQcmdTuples(res_.get()) : "";
    return s && *s ? std::strtol(s, nullptr, 10) : 0;
}

// -------------------------------------------------------------- Connection

Connection Connection::borrow(PGconn* conn) {
    Connection c;
    c.conn_ = conn;
    c.owned_ = false;
    return c;
}

Connection Connection::adopt(PGconn* conn) {
    Connection c;
    c.conn_ = conn;
    c.owned_ = true;
    return c;
}

Connection Connection::open(const std::string& conninfo) {
    PGconn* conn = PQconnectdb(conninfo.c_str());
    // PQconnectdb returns a handle even when connecting fails. The message is copied out before
    // PQfinish, which frees it along with the handle.
    if (!conn || PQstatus(conn) != CONNECTION_OK) {
        QString msg = conn ? QString::fromUtf8(PQerrorMessage(conn)).trimmed()
                           : QStringLiteral("out of memory");
        if (conn) PQfinish(conn);
        throw DbError(msg, QStringLiteral("08001"));
    }
    Connection c;
    c.conn_ = conn;
    c.owned_ = true;
    return c;
}

Connection::Connection(Connection&& o) noexcept
    : conn_(o.conn_), owned_(o.owned_), broken_(o.broken_), revive_(std::move(o.revive_)) {
    // The source gives up the handle, so its destructor cannot close the connection now held here.
    o.conn_ = nullptr;
    o.owned_ = false;
    o.broken_ = false;
}

Connection& Connection::operator=(Connection&& o) noexcept {
    if (this != &o) {
        // Closes the present connection before taking over the other. roundTrips_ is not assigned,
        // so the count goes on across a reconnection.
        reset();
        conn_ = o.conn_;
        owned_ = o.owned_;
        broken_ = o.broken_;
        revive_ = std::move(o.revive_);
        o.conn_ = nullptr;
        o.owned_ = false;
        o.broken_ = false;
    }
    return *this;
}

Connection::~Connection() {
    reset();
}

void Connection::reset() {
    if (conn_ && owned_) {
        // Must come before PQfinish, while the handle is still valid; afterwards the pointer may
        // be reused for a new connection.
        detail::forget(conn_);
        PQfinish(conn_);
    }
    conn_ = nullptr;
    owned_ = false;
    broken_ = false;
}

bool Connection::alive() {
    if (!conn_ || PQstatus(conn_) != CONNECTION_OK) return false;
    // Nothing is due on a connection between statements; what arrives is a
    // notice or the server's farewell, whose end of stream needs a second read.
    for (int k = 0; k < 4; ++k) {
        pollfd p{PQsocket(conn_), POLLIN, 0};
        if (p.fd < 0) return false;
        // A zero timeout makes this a look without waiting. Nothing to read, or a failed poll,
        // counts as alive; a real fault then shows up when the statement is sent.
        if (poll(&p, 1, 0) <= 0) return true;
        if (!PQconsumeInput(conn_)) return false;
        if (PQstatus(conn_) != CONNECTION_OK) return false;
    }
    return PQstatus(conn_) == CONNECTION_OK;
}

// Opens a second connection with the settings of this one and leaves this one as it is;
// replaceWith() does the swap. Failures carry kReconnectFailed, so callers can tell them from the
// loss that came before.
Connection Connection::reopened() const {
    if (!conn_) throw DbError(QStringLiteral("Database not connected"), kReconnectFailed);
    std::vector<QByteArray> keys, values;
    if (PQconninfoOption* opts = PQconninfo(conn_)) {
        for (PQconninfoOption* o = opts; o->keyword; ++o)
            if (o->val && *o->val) {
                // Copied because PQconninfoFree releases the originals before the new connection
                // is made.
                keys.emplace_back(o->keyword);
                values.emplace_back(o->val);
            }
        PQconninfoFree(opts);
    }
    std::vector<const char*> k, v;
    for (size_t i = 0; i < keys.size(); ++i) {
        k.push_back(keys[i].constData());
        v.push_back(values[i].constData());
    }
    // libpq finds the end of both arrays by a null entry.
    k.push_back(nullptr);
    v.push_back(nullptr);
    PGconn* fresh = PQconnectdbParams(k.data(), v.data(), 0);
    if (!fresh || PQstatus(fresh) != CONNECTION_OK) {
        const QString msg = fresh ? QString::fromUtf8(PQerrorMessage(fresh)).trimmed()
                                  : QStringLiteral("out of memory");
        if (fresh) PQfinish(fresh);
        throw DbError(msg, kReconnectFailed);
    }
    return adopt(fresh);
}

void Connection::replaceWith(Connection&& fresh) {
    // The move assignment would overwrite revive_ with that of the fresh connection, and a second
    // loss could then no longer be repaired.
    Revive keep = std::move(revive_);
    *this = std::move(fresh);
    revive_ = std::move(keep);
}

void Connection::ready() {
    if (!conn_) throw DbError(QStringLiteral("Database not connected"), QStringLiteral("08003"));
    // Read before alive(): once that finds the stream closed, libpq reports the transaction status
    // as unknown, and an open transaction could not be told from none.
    const auto tx = PQtransactionStatus(conn_);
    if (alive()) return;
    // Nothing of the coming statement reached the server.
    if (tx == PQTRANS_INTRANS || tx == PQTRANS_INERROR || tx == PQTRANS_ACTIVE) {
        // A transaction cannot be carried over to a new connection, as its earlier statements are
        // lost. It is marked broken instead of revived, so the rest of it cannot run alone and
        // commit by itself.
        broken_ = true;
        throw lostError(conn_, Committed::No);
    }
    if (!revive_) throw lostError(conn_, Committed::No);
    // A transaction whose BEGIN was not sent yet sent nothing: it begins on
    // the new connection.
    const bool beginPending = detail::dropPendingBegin(conn_);
    revive_(*this);
    // conn_ is read afresh here, because revive_ may have put another handle in its place. The
    // BEGIN is queued again so that the coming statement does not run in autocommit.
    if (beginPending) detail::beginLater(conn_);
}

// Answers for a transaction whose connection died, without asking the server. ROLLBACK succeeds
// and clears the mark; COMMIT clears it but throws, since the work is lost; any other statement
// throws and leaves the mark for the owner to clear.
bool Connection::endsBrokenTransaction(std::string_view sql) {
    const auto words = leadingKeywords(sql);
    const std::string first = words.empty() ? std::string() : words.front();
    if (first == "ROLLBACK" || first == "ABORT") {
        broken_ = false;  // the server rolled it back when the connection died
        return true;
    }
    if (endsTransaction(first)) broken_ = false;
    throw lostError(conn_, Committed::No);
}

// before is the transaction status taken ahead of sending, since afterwards a dead connection no
// longer tells. A lost UPDATE in autocommit gives Unknown, a lost SELECT gives No. Within a
// transaction a lost INSERT gives No and sets broken_, while a lost COMMIT gives Unknown and
// leaves it clear.
DbError Connection::failure(PGresult* res, PGTransactionStatusType before, std::string_view sql) {
    DbError err = errorFrom(res, conn_);
    // An ordinary SQL error passes unchanged and broken_ stays clear: the connection still works,
    // and the server itself holds the transaction in its failed state until it is ended.
    if (PQstatus(conn_) != CONNECTION_BAD && !err.connectionLost()) return err;
    const auto words = leadingKeywords(sql);
    Committed committed = Committed::No;
    bool ended = false;
    if (before == PQTRANS_IDLE) {
        // Autocommit: a write that reached the server may have been committed.
        for (const auto& w : words)
            if (!readsOnly(w)) committed = Committed::Unknown;
    } else {
        for (const auto& w : words) {
            if (endsTransaction(w)) committed = Committed::Unknown;
            if (endsTransaction(w) || w == "ROLLBACK" || w == "ABORT") ended = true;
        }
        // The transaction is gone; its owner still has to end it.
        if (!ended) broken_ = true;
    }
    return DbError(err.primary(),
                   err.sqlstate().isEmpty() ? QStringLiteral("08006") : err.sqlstate(),
                   err.detail(), committed);
}

namespace {
// Statements come from a few fixed texts: each is parsed once. Entries are
// never removed, so a reference stays valid without the lock; past the bound
// a statement is parsed on each call. (Not thread_local: a thread_local with
// a destructor would keep the library from being unloaded.)
const NamedStatement* cachedStatement(std::string_view sql) {
    static std::mutex mutex;
    static std::unordered_map<std::string, NamedStatement> cache;
    // Held through the parse as well, so two threads meeting a new text cannot both insert it. The
    // pointers returned stay good when the map grows, because unordered_map does not move its
    // elements.
    std::lock_guard lock(mutex);
    auto it = cache.find(std::string(sql));
    if (it != cache.end()) return &it->second;
    if (cache.size() >= 1024) return nullptr;
    return &cache.emplace(std::string(sql), NamedStatement(sql)).first->second;
}
}  // namespace

Result Connection::exec(std::string_view sql, const Params& params) {
    if (const NamedStatement* st = cachedStatement(sql)) return exec(*st, params);
    return exec(NamedStatement(sql), params);
}

Result Connection::exec(const NamedStatement& st, const Params& params) {
    if (!conn_) throw DbError(QStringLiteral("Database not connected"), QStringLiteral("08003"));
    // True only for a ROLLBACK, which is then finished without the server: the empty Result stands
    // for success.
    if (broken_ && endsBrokenTransaction(st.text())) return Result();
    const auto& names = st.names();
    const int n = int(names.size());
    // One allocation-free frame for the usual handful of parameters.
    constexpr size_t kInline = 16;
    const size_t count = size_t(n);
    std::array<QByteArray, kInline> textsInline;
    std::array<const char*, kInline> valuesInline{};
    std::array<int, kInline> lengthsInline{}, formatsInline{};
    std::array<Oid, kInline> typesInline{};
    std::vector<QByteArray> textsHeap;
    std::vector<const char*> valuesHeap;
    std::vector<int> lengthsHeap, formatsHeap;
    std::vector<Oid> typesHeap;
    QByteArray* texts = textsInline.data();
    const char** values = valuesInline.data();
    int* lengths = lengthsInline.data();
    int* formats = formatsInline.data();
    Oid* types = typesInline.data();
    // With 17 or more names the five pointers are turned to heap arrays, so the code below need
    // not know which storage it fills.
    if (count > kInline) {
        textsHeap.resize(count);
        valuesHeap.assign(count, nullptr);
        lengthsHeap.assign(count, 0);
        formatsHeap.assign(count, 0);
        typesHeap.assign(count, 0);
        texts = textsHeap.data();
        values = valuesHeap.data();
        lengths = lengthsHeap.data();
        formats = formatsHeap.data();
        types = typesHeap.data();
    }
    for (int k = 0; k < n; ++k) {
        // A misspelt name must not quietly become NULL: NULL is bound on purpose.
        if (!params.contains(names[size_t(k)]))
            throw doca::Error(QStringLiteral("Parameter :%1 has no value").arg(names[size_t(k)]));
        // The type stays 0 unless set below, which lets the server infer it from the context. A
        // text can thus be compared with a numeric column without a cast.
        QVariant v = params.value(names[size_t(k)]);
        if (v.isNull()) continue;  // SQL NULL
        switch (v.typeId()) {
            case QMetaType::QDateTime:
            case QMetaType::QDate:
                types[size_t(k)] = kTimestamp;
                break;
            case QMetaType::Bool:
                types[size_t(k)] = kBool;
                break;
            case QMetaType::QByteArray:
                types[size_t(k)] = kBytea;
                // Format 1 is binary: the bytes go as they are, with no escaping, and zero bytes
                // survive because the length is passed along.
                formats[size_t(k)] = 1;
                texts[size_t(k)] = v.toByteArray();
                break;
            default:
                break;
        }
        if (formats[size_t(k)] == 0) texts[size_t(k)] = toParamText(v);
        // Points into the buffer owned by texts, which must therefore stay unchanged until
        // detail::run returns.
        values[size_t(k)] = texts[size_t(k)].constData();
        lengths[size_t(k)] = int(texts[size_t(k)].size());
    }
    // Comes after the binding, so a missing parameter throws before anything is sent, and ahead of
    // reading the status, because it may swap the connection.
    ready();
    // A BEGIN still to be sent goes ahead of this statement: it runs in a transaction.
    const auto before =
        detail::beginPending(conn_) ? PQTRANS_INTRANS : PQtransactionStatus(conn_);
    int trips = 0;
    PGresult* res = detail::run(conn_, st.text(), {n, types, values, lengths, formats}, trips);
    // Added before the status is looked at, so failed statements count their trips too.
    roundTrips_.fetch_add(quint64(trips), std::memory_order_relaxed);
    const auto status = res ? PQresultStatus(res) : PGRES_FATAL_ERROR;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
        // The error copies its texts out of res, so it has to be built before PQclear frees them.
        DbError err = failure(res, before, st.text());
        if (res) PQclear(res);
        throw err;
    }
    return Result(res);
}

// Sends the text as it is: several statements may stand in it, and :name is not replaced. A script
// holding only blanks or comments gives PGRES_EMPTY_QUERY and counts as success.
void Connection::execScript(std::string_view sql) {
    if (!conn_) throw DbError(QStringLiteral("Database not connected"), QStringLiteral("08003"));
    if (broken_ && endsBrokenTransaction(sql)) return;
    ready();
    const auto before =
        detail::beginPending(conn_) ? PQTRANS_INTRANS : PQtransactionStatus(conn_);
    int trips = 0;
    PGresult* res = detail::runScript(conn_, std::string(sql), trips);
    roundTrips_.fetch_add(quint64(trips), std::memory_order_relaxed);
    const auto status = res ? PQresultStatus(res) : PGRES_FATAL_ERROR;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK && status != PGRES_EMPTY_QUERY) {
        DbError err = failure(res, before, sql);
        if (res) PQclear(res);
        throw err;
    }
    PQclear(res);
}

// Also true for a broken transaction and for a BEGIN not sent yet. libpq reports neither, and
// without them a nested Transaction would take itself for the owner.
bool Connection::inTransaction() const {
    if (!conn_) return false;
    if (broken_) return true;
    const auto st = PQtransactionStatus(conn_);
    return st == PQTRANS_INTRANS || st == PQTRANS_INERROR || st == PQTRANS_ACTIVE ||
           detail::beginPending(conn_);
}

QString Connection::user() const {
    return conn_ ? QString::fromUtf8(PQuser(conn_)) : QString();
}

// ------------------------------------------------------------- Transaction

Transaction::Transaction(Connection& conn, Ends ends) : conn_(conn), ends_(ends) {
    // Asked before the BEGIN is queued, since a queued one already counts as a transaction. Inside
    // an open one owner_ is false, and the commit and rollback of this object do nothing unless
    // Ends::AnyOpen was given.
    owner_ = !conn_.inTransaction();
    // Sent with the transaction's first statement, in its round trip.
    if (owner_) detail::beginLater(conn_.raw());
}

Transaction::~Transaction() {
    if (!done_) rollbackQuietly();
}

void Transaction::rollbackQuietly() noexcept {
    // Called from the destructor, possibly while another exception is under way; a second one
    // escaping would end the program.
    try {
        rollback();
    } catch (...) {
    }
}

bool Transaction::ends() const {
    return ends_ == Ends::AnyOpen ? conn_.inTransaction() : owner_;
}

void Transaction::commit() {
    // Set first, so that a COMMIT that throws is not followed by a ROLLBACK from the destructor.
    done_ = true;
    if (!ends()) return;
    // Nothing was sent: there is nothing to commit.
    if (detail::dropPendingBegin(conn_.raw())) return;
    conn_.execScript("COMMIT");
}

void Transaction::rollback() {
    done_ = true;
    // A nested object leaves without touching the server, so the outer transaction goes on and its
    // owner decides.
    if (!conn_.valid() || !ends()) return;
    // A transaction that sent nothing has nothing to roll back.
    if (detail::dropPendingBegin(conn_.raw())) return;
    // A connection that died outside a transaction of ours has nothing to
    // roll back; reconnecting only to say ROLLBACK would be a waste.
    if (PQstatus(conn_.raw()) == CONNECTION_BAD && !conn_.inTransaction()) return;
    // On a broken transaction this does not reach the server: execScript just clears broken_, and
    // the next statement may then revive the connection.
    conn_.execScript("ROLLBACK");
}

}  // namespace doca::pq
