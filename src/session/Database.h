// A named database (the platform's alias): the host's borrowed connection
// or one of our own opened from the parameter list. Datasets register here
// so that re-attaching can close them first.
#pragma once

#include <QString>
#include <QStringList>
#include <exception>
#include <functional>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include "session/pq.h"

namespace doca {

// "NAME=value" lines: the value of the first line named so (case-insensitive).
QString ParamValue(const QStringList& params, const QString& name);

// Runs on each connection we open ourselves, with the parameters it was opened from.
using AfterConnectHandler = std::function<void(pq::Connection&, const QStringList& params)>;

// What opening a connection of our own needs, copied on the user-interface
// thread so that a worker opens its own without touching the screens' one.
struct ConnectionParams {
    QStringList Params;
    AfterConnectHandler AfterConnect;
};

// Opens an owned connection and runs the after-connect statements on it.
// Safe on any thread; throws pq::DbError.
pq::Connection OpenConnection(const ConnectionParams& params);

// A lost connection that could not be opened again within the policy's tries.
class ReconnectError : public pq::DbError {
public:
    ReconnectError(const QString& reason, int tries)
        : pq::DbError(reason, pq::kReconnectFailed), tries_(tries) {}
    int tries() const { return tries_; }

private:
    int tries_;
};

// How often a lost connection is opened again before the operator is told;
// the waits between tries double from FirstWaitMs. Wait is replaceable by tests.
struct ReconnectPolicy {
    int Tries = 4;
    int FirstWaitMs = 250;
    std::function<void(int ms)> Wait;
};

class TDatabase {
public:
    explicit TDatabase(const QString& databaseName);
    ~TDatabase();
    TDatabase(const TDatabase&) = delete;
    TDatabase& operator=(const TDatabase&) = delete;

    const QString& DatabaseName() const { return name_; }

    // "NAME=value" lines; the host's list replaces ours in full.
    QStringList Params;
    QString ParamValue(const QString& name) const;

    // Runs only when we open a connection ourselves from Params.
    AfterConnectHandler AfterConnect;

    // Attaches a handle owned by someone else (nullptr detaches), and notes
    // its session (role, settings, company, program) to redo after a reconnect.
    void AttachHandle(PGconn* handle);

    // When the server ends the connection (a restart, a terminated backend),
    // the next statement outside a transaction opens it again: with the same
    // options, the session noted at attach redone (or, when none could be
    // noted, the after-connect statements), the workers' idle connections
    // dropped and the reconnect listeners told. The host's handle is never
    // closed: the new connection is our own.
    ReconnectPolicy Reconnect;
    // Notes the session's state again (after the library changed it).
    void CaptureSession();
    // Told after a reconnect, inside the statement that found the connection
    // dead: a listener must not run statements at once (defer to the event loop).
    int AddReconnectListener(std::function<void()> listener);
    void RemoveReconnectListener(int id);
    int Reconnections() const { return reconnections_; }
    PGconn* Handle() const { return conn_.raw(); }
    bool Connected() const { return conn_.valid(); }
    // The screens' connection; opens one from Params when none is attached.
    // User-interface thread only: a worker gets doca::Error.
    pq::Connection& Connection();
    // A copy of Params and AfterConnect for a worker (user-interface thread).
    ConnectionParams ConnectionParameters() const;
    // Opens a further connection of our own with the same parameters
    // (the after-connect statements run on it too).
    pq::Connection OpenNewConnection() const;
    void Close();

    // Datasets on this database.
    void RegisterDataset(const void* key, std::function<void()> close);
    void UnregisterDataset(const void* key);
    void CloseDatasets();
    int DatasetCount() const { return int(datasets_.size()); }

private:
    void install();
    void Revive(pq::Connection& conn);
    void RestoreSession(pq::Connection& conn);

    QString name_;
    pq::Connection conn_;
    std::map<const void*, std::function<void()>> datasets_;
    // Setting name and value, the role last; empty when none could be read.
    std::vector<std::pair<QString, QString>> session_;
    std::map<int, std::function<void()>> reconnectListeners_;
    int nextListener_ = 0;
    int reconnections_ = 0;
};

// What the operator reads when a statement failed because the connection to
// the database was lost: whether anything was recorded (nothing, or not
// known), in the user's language. Empty for any other error.
QString MensagemConexaoPerdida(const std::exception& e);

// Alias registry, case-insensitive ("Data_Base", "DATA_BASE").
void RegisterDatabase(TDatabase* db);
void UnregisterDatabase(TDatabase* db);
TDatabase* FindDatabase(const QString& alias);
// The alias's connection; throws when the alias is unknown and, like
// TDatabase::Connection, off the user-interface thread.
pq::Connection& ConnectionOf(const QString& alias);
// What a worker needs to open a connection like the alias's (user-interface
// thread); the worker then calls OpenConnection on its own thread.
ConnectionParams ConnectionParamsOf(const QString& alias);

// Told when a database is closed or destroyed (LibExit frees the data
// module), with its parameters, so that connections kept for its workers
// are closed with it. One listener; a plain function so that it can still
// be called late in the process's exit.
using DatabaseClosedListener = void (*)(const QStringList& params);
void SetDatabaseClosedListener(DatabaseClosedListener listener);
inline constexpr const char kDataBase[] = "Data_Base";

// What the operator reads when a save fails and was rolled back: the
// database's primary message (or the error's own text), then
// "Operação Cancelada ...". Empty for the silent Abort, whose check has
// already told the operator: callers rethrow it instead.
QString MensagemOperacaoCancelada(const std::exception& e);

}  // namespace doca
