// A named database (the platform's alias): the host's borrowed connection
// or one of our own opened from the parameter list. Datasets register here
// so that re-attaching can close them first.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <mutex>

#include "session/pq.h"

namespace doca {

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
    std::function<void(pq::Connection&)> AfterConnect;

    // Attaches a handle owned by someone else (nullptr detaches).
    void AttachHandle(PGconn* handle);
    PGconn* Handle() const { return conn_.raw(); }
    bool Connected() const { return conn_.valid(); }
    // The connection; opens one from Params when none is attached.
    pq::Connection& Connection();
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
    QString name_;
    pq::Connection conn_;
    std::map<const void*, std::function<void()>> datasets_;
};

// Alias registry, case-insensitive ("Data_Base", "DATA_BASE").
void RegisterDatabase(TDatabase* db);
void UnregisterDatabase(TDatabase* db);
TDatabase* FindDatabase(const QString& alias);
// The alias's connection; throws when the alias is unknown.
pq::Connection& ConnectionOf(const QString& alias);
inline constexpr const char kDataBase[] = "Data_Base";

}  // namespace doca
