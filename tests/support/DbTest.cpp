/*
 * Builds and takes down the world of one database test. SetUp clones a database, opens conn on it,
 * sets the session's company and program, and then attaches the data module's Database1 to that
 * same session, so the library and the test see each other's uncommitted work. TearDown goes in
 * reverse, since Database1 uses conn's handle and conn needs the database.
 */
#include "support/DbTest.h"
#include <QDir>
#include <QSettings>
#include <QTemporaryDir>

namespace doca::test {

void DbTest::SetUp() {
    // The dock's per-terminal choices: each test starts with none.
    static QTemporaryDir ajustes;
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, ajustes.path());
    // Setting files of the previous test go here; the directory itself is reused.
    QDir(ajustes.path()).removeRecursively();
    QDir().mkpath(ajustes.path());
    db = std::make_unique<TestDb>();
    conn = pq::Connection::adopt(db->connect());
    conn.exec("CALL tavro.set_nls_parameters()");
    conn.exec("CALL tavro.pkg_tavro__set_empresa(1)");
    conn.exec("CALL tavro.pkg_tavro__set_programa('DEVOLUCAOENTRADAFISICA')");
    dm = std::make_unique<TDataModule_Library>();
    DataModule_Library = dm.get();
    dm->Database1.Params = {QString::fromStdString("SERVER NAME=" + db->conninfo()),
                            "USER NAME=postgres", "DEFAULT COMPANY=1"};
    dm->Database1.AttachHandle(conn.raw());
    dialogs = std::make_unique<Responder>();
}

void DbTest::TearDown() {
    dialogs.reset();
    // The global is cleared only while it still points at this fixture's module.
    if (DataModule_Library == dm.get()) DataModule_Library = nullptr;
    dm.reset();
    conn.reset();
    db.reset();
}

pq::Result DbTest::sql(std::string_view statement, const pq::Params& params) {
    return conn.exec(statement, params);
}

QString DbTest::scalar(std::string_view statement, const pq::Params& params) {
    auto r = conn.exec(statement, params);
    return r.rows() && !r.isNull(0, 0) ? r.text(0, 0) : QString();
}

}  // namespace doca::test
