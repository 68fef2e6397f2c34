#include "session/Database.h"

#include <atomic>
#include <vector>

#include <QCoreApplication>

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
}

pq::Connection OpenConnection(const ConnectionParams& params) {
    // SERVER NAME holds a libpq connection string or URI; user and password
    // travel as separate keywords so that no value can alter the string.
    QByteArray server = ParamValue(params.Params, QStringLiteral("SERVER NAME")).toUtf8();
    QByteArray user = ParamValue(params.Params, QStringLiteral("USER NAME")).toUtf8();
    QByteArray password = ParamValue(params.Params, QStringLiteral("PASSWORD")).toUtf8();
    std::vector<const char*> keys{"dbname"}, values{server.constData()};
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
    PGconn* raw = PQconnectdbParams(keys.data(), values.data(), 1);
    if (!raw || PQstatus(raw) != CONNECTION_OK) {
        QString msg = raw ? QString::fromUtf8(PQerrorMessage(raw)).trimmed()
                          : QStringLiteral("out of memory");
        if (raw) PQfinish(raw);
        throw pq::DbError(msg, QStringLiteral("08001"));
    }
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
    }
    return conn_;
}

void TDatabase::Close() {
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

QString MensagemOperacaoCancelada(const std::exception& e) {
    if (dynamic_cast<const Abort*>(&e)) return {};
    const auto* db = dynamic_cast<const pq::DbError*>(&e);
    return (db ? db->primary() : messageOf(e)) + "\r\r" +
           QCoreApplication::translate("doca::Database", "Operação Cancelada ...");
}

}  // namespace doca
