/*
 * Keeps the named databases, opens their libpq connections, brings a lost one back and words the
 * failure for the operator. Connection opens from Params when there is none, and CaptureSession
 * then notes the session's settings. When the connection is lost, the hook set by install calls
 * Revive, which opens a new one and replays those settings through RestoreSession. Connections
 * belong to the user-interface thread: a worker takes a copy of the parameters and calls
 * OpenConnection.
 */
#include "session/Database.h"

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>

#include "core/Error.h"
#include "core/EventGuard.h"
#include "core/Threads.h"

namespace doca {

namespace {
std::mutex& registryMutex() {
    static std::mutex m;
    return m;
}
std::vector<TDatabase*>& registry() {
    static std::vector<TDatabase*> r;
    return r;
}
std::atomic<DatabaseClosedListener> closedListener{nullptr};
void notifyClosed(const QStringList& params) {
    // Loaded once, so a listener cleared by another thread between the test and the call cannot
    // lead to a null call.
    if (DatabaseClosedListener l = closedListener.load()) l(params);
}
}  // namespace

void SetDatabaseClosedListener(DatabaseClosedListener listener) {
    closedListener.store(listener);
}

TDatabase::TDatabase(const QString& databaseName) : name_(databaseName) {}

TDatabase::~TDatabase() {
    UnregisterDatabase(this);
    notifyClosed(Params);
}

QString ParamValue(const QStringList& params, const QString& name) {
    for (const QString& line : params) {
        // The split is at the first '=': "SERVER NAME=host=db1 port=5432" gives "host=db1
        // port=5432". The name is trimmed but the value is not, so a password keeps its spaces.
        int eq = line.indexOf('=');
        if (eq < 0) continue;
        if (line.left(eq).trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1);
    }
    return {};
}

QString TDatabase::ParamValue(const QString& name) const {
    return doca::ParamValue(Params, name);
}

void TDatabase::AttachHandle(PGconn* handle) {
    conn_ = handle ? pq::Connection::borrow(handle) : pq::Connection();
    CaptureSession();
    // CaptureSession returns early on a null handle, without setting the hook.
    install();
}

void TDatabase::install() {
    conn_.setRevive([this](pq::Connection& c) { Revive(c); });
}

void TDatabase::CaptureSession() {
    session_.clear();
    if (!conn_.valid()) return;
    // Read without reviving: a dead handle has no session to note.
    conn_.setRevive({});
    // pg_settings does not list custom settings that no module has defined, so those are asked for
    // by name. The role is the last branch, and RestoreSession keeps that order.
    try {
        // The settings this session changed, the suite's package state that
        // the host sets (company, program, accounting session) and the role.
        const pq::Result r = conn_.exec(R"SQL(
SELECT name, current_setting(name) AS value
  FROM pg_settings
 WHERE source = 'session'
   AND name NOT LIKE 'transaction\_%'
UNION ALL
SELECT n, current_setting(n, true)
  FROM unnest(ARRAY['tavro.empresa', 'tavro.programa', 'tavro_fis.sessao_contabil']) AS n
 WHERE COALESCE(current_setting(n, true), '') <> ''
UNION ALL
SELECT 'role', current_user::text
 WHERE current_user <> session_user
)SQL");
        for (int i = 0; i < r.rows(); ++i) session_.emplace_back(r.text(i, 0), r.text(i, 1));
    } catch (const std::exception&) {
        // An empty list sends RestoreSession to the after-connect handler; half a session is not
        // kept.
        session_.clear();
    }
    // Put back after a failed read too, or a later loss would not be revived.
    install();
}

void TDatabase::RestoreSession(pq::Connection& conn) {
    if (session_.empty()) {
        if (AfterConnect) AfterConnect(conn, Params);
        return;
    }
    // The settings travel as one bound JSON text, such as [["DateStyle","ISO,
    // DMY"],["role","app"]], so no value needs quoting. The false given to set_config makes them
    // last beyond the transaction.
    QJsonArray settings;
    for (const auto& [name, value] : session_) settings.append(QJsonArray{name, value});
    conn.exec(
        R"SQL(
SELECT set_config(s.item->>0, s.item->>1, false)
  FROM json_array_elements(CAST(:settings AS json)) WITH ORDINALITY AS s(item, n)
 ORDER BY s.n
)SQL",
        {{"settings", QString::fromUtf8(QJsonDocument(settings).toJson(QJsonDocument::Compact))}});
}

void TDatabase::Revive(pq::Connection& conn) {
    // With 4 tries and 250 ms, the first try is immediate and the waits are 250, 500 and 1000 ms,
    // 1750 ms in all. Without a Wait handler the calling thread sleeps through them. A count below
    // 1 still gives one try.
    const int tries = std::max(1, Reconnect.Tries);
    int wait = std::max(0, Reconnect.FirstWaitMs);
    QString reason;
    for (int k = 1; k <= tries; ++k) {
        if (k > 1) {
            if (Reconnect.Wait)
                Reconnect.Wait(wait);
            else
                std::this_thread::sleep_for(std::chrono::milliseconds(wait));
            wait *= 2;
        }
        try {
            // The session is restored before the new connection takes the old one's place, so a
            // failure midway leaves conn as it was for the next try.
            pq::Connection fresh = conn.reopened();
            RestoreSession(fresh);
            conn.replaceWith(std::move(fresh));
        } catch (const pq::DbError& e) {
            reason = e.primary();
            continue;
        }
        ++reconnections_;
        // The workers' idle connections went with the server as well.
        notifyClosed(Params);
        // Copied because a listener may add or remove listeners, which could upset a walk over the
        // map itself.
        auto listeners = reconnectListeners_;
        for (auto& [id, listener] : listeners)
            if (listener) listener();
        return;
    }
    throw ReconnectError(reason, tries);
}

int TDatabase::AddReconnectListener(std::function<void()> listener) {
    reconnectListeners_[++nextListener_] = std::move(listener);
    return nextListener_;
}

void TDatabase::RemoveReconnectListener(int id) {
    reconnectListeners_.erase(id);
}

pq::Connection OpenConnection(const ConnectionParams& params) {
    // SERVER NAME holds a libpq connection string or URI; user and password
    // travel as separate keywords so that no value can alter the string.
    QByteArray server = ParamValue(params.Params, QStringLiteral("SERVER NAME")).toUtf8();
    QByteArray user = ParamValue(params.Params, QStringLiteral("USER NAME")).toUtf8();
    QByteArray password = ParamValue(params.Params, QStringLiteral("PASSWORD")).toUtf8();
    // These pointers lead into the byte arrays above, which must outlive the connect call.
    std::vector<const char*> keys{"dbname"}, values{server.constData()};
    // Left out when empty, so that the user in the connection string, or libpq's default, applies.
    if (!user.isEmpty()) {
        keys.push_back("user");
        values.push_back(user.constData());
    }
    if (!password.isEmpty()) {
        keys.push_back("password");
        values.push_back(password.constData());
    }
    keys.push_back("application_name");
    values.push_back("doca");
    keys.push_back(nullptr);
    values.push_back(nullptr);
    // The 1 lets libpq expand dbname as a connection string or URI; keywords after it override the
    // same ones inside it.
    PGconn* raw = PQconnectdbParams(keys.data(), values.data(), 1);
    if (!raw || PQstatus(raw) != CONNECTION_OK) {
        // The message lies inside the handle, so it is copied before PQfinish; a failed handle
        // must be finished too.
        QString msg = raw ? QString::fromUtf8(PQerrorMessage(raw)).trimmed()
                          : QStringLiteral("out of memory");
        if (raw) PQfinish(raw);
        throw pq::DbError(msg, QStringLiteral("08001"));
    }
    // Owned before the handler runs, so that a throw from it does not leak the connection.
    pq::Connection c = pq::Connection::adopt(raw);
    if (params.AfterConnect) params.AfterConnect(c, params.Params);
    return c;
}

ConnectionParams TDatabase::ConnectionParameters() const {
    RequireUiThread(QStringLiteral("Parâmetros da conexão ") + name_);
    return {Params, AfterConnect};
}

pq::Connection TDatabase::OpenNewConnection() const {
    return OpenConnection(ConnectionParameters());
}

pq::Connection& TDatabase::Connection() {
    RequireUiThread(QStringLiteral("Conexão ") + name_);
    if (!conn_.valid()) {
        conn_ = OpenNewConnection();
        // Notes what the after-connect handler set, for a reconnect to replay.
        CaptureSession();
    }
    return conn_;
}

void TDatabase::Close() {
    // Params stay, so the next call to Connection opens again. Closing the datasets is left to
    // CloseDatasets.
    conn_.reset();
    notifyClosed(Params);
}

void TDatabase::RegisterDataset(const void* key, std::function<void()> close) {
    datasets_[key] = std::move(close);
}
void TDatabase::UnregisterDataset(const void* key) {
    datasets_.erase(key);
}

void TDatabase::CloseDatasets() {
    // A closer may unregister its dataset, which would break a walk over the map.
    auto copy = datasets_;
    for (auto& [key, close] : copy)
        if (close) close();
}

void RegisterDatabase(TDatabase* db) {
    std::lock_guard lock(registryMutex());
    registry().push_back(db);
}

void UnregisterDatabase(TDatabase* db) {
    std::lock_guard lock(registryMutex());
    std::erase(registry(), db);
}

TDatabase* FindDatabase(const QString& alias) {
    std::lock_guard lock(registryMutex());
    // Searched from the newest, so a later registration of an alias hides the earlier one until it
    // is removed. The lock ends with the search: the pointer is good only while the database
    // lives.
    for (auto it = registry().rbegin(); it != registry().rend(); ++it)
        if ((*it)->DatabaseName().compare(alias, Qt::CaseInsensitive) == 0) return *it;
    return nullptr;
}

pq::Connection& ConnectionOf(const QString& alias) {
    TDatabase* db = FindDatabase(alias);
    if (!db)
        throw pq::DbError(QStringLiteral("Database alias '%1' not found").arg(alias),
                          QStringLiteral("08003"));
    return db->Connection();
}

ConnectionParams ConnectionParamsOf(const QString& alias) {
    TDatabase* db = FindDatabase(alias);
    if (!db)
        throw pq::DbError(QStringLiteral("Database alias '%1' not found").arg(alias),
                          QStringLiteral("08003"));
    return db->ConnectionParameters();
}

QString MensagemConexaoPerdida(const std::exception& e) {
    const auto* db = dynamic_cast<const pq::DbError*>(&e);
    if (!db || !db->connectionLost()) return {};
    if (const auto* r = dynamic_cast<const ReconnectError*>(db))
        return QCoreApplication::translate(
                   "doca::Database",
                   "Não foi possível restabelecer a conexão com o banco de dados após %1 "
                   "tentativas. Nada foi gravado. Verifique a rede e o servidor e tente novamente.")
            .arg(r->tries());
    // The commit may have gone through, so this text must not claim that nothing was recorded.
    if (db->committed() == pq::Committed::Unknown)
        return QCoreApplication::translate(
            "doca::Database",
            "A conexão com o banco de dados foi perdida durante a gravação: não é possível saber "
            "se ela foi concluída. Confira os dados antes de repetir a operação.");
    return QCoreApplication::translate(
        "doca::Database",
        "A conexão com o banco de dados foi perdida e a operação não foi concluída: nada foi "
        "gravado. A conexão será refeita na próxima operação; tente novamente.");
}

QString MensagemOperacaoCancelada(const std::exception& e) {
    if (dynamic_cast<const Abort*>(&e)) return {};
    const auto* db = dynamic_cast<const pq::DbError*>(&e);
    const QString cancelada =
        QCoreApplication::translate("doca::Database", "Operação Cancelada ...");
    // A text that is not empty comes from a DbError alone, so db is not null here.
    if (const QString perdida = MensagemConexaoPerdida(e); !perdida.isEmpty())
        // What may have been committed was not cancelled: say only what is known.
        return db->committed() == pq::Committed::Unknown ? perdida : perdida + "\r\r" + cancelada;
    return (db ? db->primary() : messageOf(e)) + "\r\r" + cancelada;
}

}  // namespace doca
