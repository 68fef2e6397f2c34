// suite-host: loads libdoca.so the way the suite's desktop program does.
#include <dlfcn.h>
#include <libpq-fe.h>

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <string>

using DBSyncFn = void (*)(void*, void*, void*);
using ExFn = void (*)(void*, std::uint8_t);
using LibExitFn = void (*)();

static void step(const QString& text) {
    std::printf("suite-host: %s\n", text.toLocal8Bit().constData());
    std::fflush(stdout);
}

static bool exec(PGconn* c, const char* sql, int n = 0, const char* const* values = nullptr) {
    PGresult* r = PQexecParams(c, sql, n, nullptr, values, nullptr, nullptr, 0);
    const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK;
    if (!ok) std::fprintf(stderr, "suite-host: %s", PQerrorMessage(c));
    PQclear(r);
    return ok;
}

// Saves the topmost visible window of ours, modal dialog first.
static void screenshot(const QString& file) {
    QWidget* w = QApplication::activeModalWidget();
    if (!w) w = QApplication::activeWindow();
    if (!w)
        for (QWidget* t : QApplication::topLevelWidgets())
            if (t->isVisible()) w = t;
    if (w && w->grab().save(file))
        step("screenshot of \"" + w->windowTitle() + "\" saved to " + file);
}

int main(int argc, char** argv) {
    QApplication app(argc, argv);  // before the library is loaded
    QApplication::setApplicationName("suite-host");
    QCommandLineParser cl;
    cl.addHelpOption();
    cl.addOptions({{"db", "libpq connection string of the suite database", "conninfo"},
                   {"user", "database user", "name", "operador"},
                   {"password", "database password", "password", ""},
                   {"company", "current company", "n", "1"},
                   {"language", "1 Portuguese, 2 Spanish, 3 English", "n", "1"},
                   {"program", "current program (user rights)", "name", "DEVOLUCAOENTRADAFISICA"},
                   {"non-modal", "open the screen without a modal loop"},
                   {"library", "path of libdoca.so", "path"},
                   {"screenshot", "save a screenshot of the screen", "file"},
                   {"quit-after", "close the screens after this many milliseconds", "ms"}});
    cl.process(app);

    const QByteArray server = cl.value("db").toUtf8(), user = cl.value("user").toUtf8(),
                     password = cl.value("password").toUtf8();
    const char* keys[] = {"dbname", "user", "password", "application_name", nullptr};
    const char* values[] = {server.constData(), user.constData(),
                            password.isEmpty() ? nullptr : password.constData(), "suite-host",
                            nullptr};
    PGconn* conn = PQconnectdbParams(keys, values, 1);
    if (PQstatus(conn) != CONNECTION_OK) {
        std::fprintf(stderr, "suite-host: cannot connect: %s", PQerrorMessage(conn));
        return 1;
    }
    step("connected as " + QString::fromUtf8(PQuser(conn)));
    const QByteArray company = cl.value("company").toUtf8(), program = cl.value("program").toUtf8();
    const char* companyArg[] = {company.constData()};
    const char* programArg[] = {program.constData()};
    if (!exec(conn, "SET ROLE tavro_user") || !exec(conn, "CALL tavro.set_nls_parameters()") ||
        !exec(conn, "CALL tavro.pkg_tavro__set_empresa($1)", 1, companyArg) ||
        !exec(conn, "CALL tavro.pkg_tavro__set_programa($1)", 1, programArg))
        return 1;

    // The connection parameters for the library, in the platform's order.
    const std::pair<const char*, QByteArray> params[] = {
        {"SERVER NAME", server},      {"USER NAME", user},
        {"NET PROTOCOL", "TNS"},      {"OPEN MODE", "READ/WRITE"},
        {"SCHEMA CACHE SIZE", "8"},   {"LANGDRIVER", "BLLT1PT0"},
        {"SQLQRYMODE", "SERVER"},     {"SQLPASSTHRU MODE", "SHARED AUTOCOMMIT"},
        {"SCHEMA CACHE TIME", "-1"},  {"MAX ROWS", "-1"},
        {"BATCH COUNT", "200"},       {"ENABLE SCHEMA CACHE", "FALSE"},
        {"SCHEMA CACHE DIR", ""},     {"ENABLE BCD", "FALSE"},
        {"ENABLE INTEGERS", "FALSE"}, {"LIST SYNONYMS", "NONE"},
        {"ROWSET SIZE", "20"},        {"BLOBS TO CACHE", "6144"},
        {"BLOB SIZE", "8192"},        {"PASSWORD", password},
        {"DEFAULT COMPANY", company}, {"LANGUAGE", cl.value("language").toUtf8()}};
    exec(conn, "delete from tavro.tavro_session where name like '*BDE*%'");
    int pos = 0;
    for (const auto& [name, value] : params) {
        const QByteArray rowName = QByteArray("*BDE*") + name, n = QByteArray::number(++pos);
        const char* v[] = {rowName.constData(), value.constData(), n.constData()};
        if (!exec(conn,
                  "insert into tavro.tavro_session (name, c_value, n_value) values ($1, $2, $3)", 3,
                  v))
            return 1;
    }
    step(QString("session rows written (%1 parameters)").arg(pos));

    QString libPath = cl.value("library");
    if (libPath.isEmpty())
        libPath = QDir(QCoreApplication::applicationDirPath()).filePath("../src/libdoca.so");
    void* lib = dlopen(libPath.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
        std::fprintf(stderr, "suite-host: %s\n", dlerror());
        return 1;
    }
    auto dbSync = reinterpret_cast<DBSyncFn>(dlsym(lib, "DBSync"));
    auto exF = reinterpret_cast<ExFn>(dlsym(lib, "Ex_F_DevolucaoEntradaFisica"));
    auto libExit = reinterpret_cast<LibExitFn>(dlsym(lib, "LibExit"));
    if (!dbSync || !exF || !libExit) {
        std::fprintf(stderr, "suite-host: entry points missing in %s\n",
                     libPath.toLocal8Bit().constData());
        return 1;
    }
    step("library loaded: " + libPath);

    int rc = 0;
    try {
        dbSync(nullptr, conn, nullptr);
        step("DBSync done");
        const bool modal = !cl.isSet("non-modal");
        if (cl.isSet("screenshot") || cl.isSet("quit-after")) {
            const int ms = cl.value("quit-after").toInt();
            const QString file = cl.value("screenshot");
            QTimer::singleShot(ms > 0 ? ms : 1500, [file] {
                if (!file.isEmpty()) screenshot(file);
                // Close modal dialogs first (a message box, then the screen).
                for (int i = 0; i < 5 && QApplication::activeModalWidget(); ++i)
                    QApplication::activeModalWidget()->close();
                for (QWidget* t : QApplication::topLevelWidgets()) t->close();
                QApplication::quit();
            });
        }
        step(QString("Ex_F_DevolucaoEntradaFisica(%1)").arg(modal ? "modal" : "non-modal"));
        exF(nullptr, modal ? 1 : 0);
        if (!modal) {
            QApplication::setQuitOnLastWindowClosed(true);
            app.exec();
        }
        step("screen closed");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "suite-host: the library raised: %s\n", e.what());
        rc = 1;
    }
    libExit();
    step("LibExit done");
    dlclose(lib);
    step("library unloaded");
    PQfinish(conn);
    return rc;
}
