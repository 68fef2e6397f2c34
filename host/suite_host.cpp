// suite-host: loads libdoca.so the way the suite's desktop program does.
#include <dlfcn.h>
#include <libpq-fe.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCommandLineParser>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <memory>
#include <string>

using DBSyncFn = void (*)(void*, void*, void*);
using ExFn = void (*)(void*, std::uint8_t);
using LibExitFn = void (*)();

// The flush puts each progress line out at once even when stdout is a pipe, so the last step
// reached is still readable if the library later crashes or hangs.
static void step(const QString& text) {
    std::printf("suite-host: %s\n", text.toLocal8Bit().constData());
    std::fflush(stdout);
}

// Runs one statement with text parameters $1 to $n and tells whether it succeeded; rows it returns
// are discarded. The server's message already ends in a newline, which is why the format has none.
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
    // With no modal or active window, the loop runs to its end without a break, so the last
    // visible top-level window in Qt's list is the one grabbed.
    if (!w)
        for (QWidget* t : QApplication::topLevelWidgets())
            if (t->isVisible()) w = t;
    if (w && w->grab().save(file))
        step("screenshot of \"" + w->windowTitle() + "\" saved to " + file);
}

// Closes the screens: modal dialogs first (a message box, then the screen).
static void closeAll() {
    // Each pass closes the modal dialog now on top, which uncovers the one beneath. The limit of 5
    // ends the loop even when a dialog refuses to close and stays active.
    for (int i = 0; i < 5 && QApplication::activeModalWidget(); ++i)
        QApplication::activeModalWidget()->close();
    for (QWidget* t : QApplication::topLevelWidgets()) t->close();
    QApplication::quit();
}

// Drives the screens from a file of steps, one a line, for unattended runs
// (a test bench, a package check). Each step waits, up to 30 s, until it
// can act; a message box that comes up meanwhile is printed and closed.
//   wait NAME          until the window NAME is the active modal one (or, with
//                      none, a visible window); the next steps act on it
//   row VIEW TEXT      selects the first row of the list VIEW with a cell TEXT
//   click BUTTON       clicks BUTTON (queued: a modal screen it opens runs)
//   set EDIT TEXT      sets the text of the line edit EDIT
//   count VIEW         notes the number of rows of the list VIEW
//   rows VIEW +N       until VIEW has N rows more than noted ("rows VIEW N": N rows)
//   append FILE TEXT   appends the line TEXT to FILE
//   close              closes the window
// When the steps are done (or one failed) every screen is closed.
class Script : public QObject {
public:
    explicit Script(QStringList lines) : lines_(std::move(lines)) {
        connect(&timer_, &QTimer::timeout, this, [this] { tick(); });
    }
    // Call this before the screen opens: a modal screen keeps main inside its own event loop, and
    // the ticks are delivered there. The first step's 30 s count from here.
    void start() {
        deadline_ = QDeadlineTimer(kStepMs);
        timer_.start(50);
    }
    bool failed() const { return failed_; }

private:
    static constexpr int kStepMs = 30000;

    // A window's name and title, and with `texts` what its labels read.
    static QString describe(QWidget* w, bool texts = false) {
        if (!w) return QStringLiteral("none");
        QString d = w->objectName() + " \"" + w->windowTitle() + "\"";
        if (texts)
            for (QLabel* l : w->findChildren<QLabel*>())
                if (l->isVisible() && !l->text().trimmed().isEmpty())
                    d += " [" + l->text().simplified() + "]";
        return d;
    }

    // While a modal window is active, it alone can match. A visible window of that name behind it
    // gives null, so "wait" keeps trying until the modal one has gone.
    QWidget* window(const QString& name) const {
        if (QWidget* m = QApplication::activeModalWidget())
            return m->objectName() == name ? m : nullptr;
        for (QWidget* t : QApplication::topLevelWidgets())
            if (t->isVisible() && t->objectName() == name) return t;
        return nullptr;
    }

    template <class T>
    T* child(const QString& name) const {
        // Null when no "wait" has set a window, when that window has been destroyed, or when it
        // has no child of that type and name. The steps that need a child treat all three as not
        // ready and try again.
        return current_ ? current_->findChild<T*>(name) : nullptr;
    }

    // Runs step `line`: true when done, false to try again on the next tick.
    bool run(const QString& line) {
        // "row Lista A B" gives "row", "Lista" and "A B". Only the third part can hold spaces, so
        // window, widget and file names must be without them.
        const QString cmd = line.section(' ', 0, 0, QString::SectionSkipEmpty);
        const QString arg = line.section(' ', 1, 1, QString::SectionSkipEmpty);
        const QString rest = line.section(' ', 2, -1, QString::SectionSkipEmpty);
        if (cmd == "wait") {
            QWidget* w = window(arg);
            if (!w) return false;
            current_ = w;
            step("script: window " + describe(w));
            return true;
        }
        if (cmd == "close") {
            // With no current window there is nothing to close and the step counts as done. Steps
            // that need a child then wait for another "wait" to set a window.
            if (current_) current_->close();
            current_ = nullptr;
            return true;
        }
        if (cmd == "click") {
            auto* b = child<QAbstractButton>(arg);
            if (!b || !b->isEnabled()) return false;
            // Clicked directly, a button that opens a modal screen would hold this tick inside
            // run() with busy_ set, and the script would stop until that screen closed. Queued,
            // the click comes after the tick returns, so following steps that can act at once run
            // before it. The button as context drops the click if it is destroyed first.
            QTimer::singleShot(0, b, &QAbstractButton::click);
            return true;
        }
        if (cmd == "set") {
            auto* e = child<QLineEdit>(arg);
            if (!e || !e->isEnabled()) return false;
            // setText() emits textChanged but neither textEdited nor editingFinished, so handlers
            // tied to those two do not run. Without TEXT the edit is cleared.
            e->setText(rest);
            return true;
        }
        if (cmd == "row") {
            auto* v = child<QAbstractItemView>(arg);
            if (!v || !v->model()) return false;
            const QAbstractItemModel* m = v->model();
            // Searches row by row, left to right, for a cell whose displayed text equals TEXT
            // exactly. No match means false, not failure, since the list may still be filling.
            for (int r = 0; r < m->rowCount(); ++r)
                for (int c = 0; c < m->columnCount(); ++c)
                    if (m->index(r, c).data().toString() == rest) {
                        v->setCurrentIndex(m->index(r, c));
                        return true;
                    }
            return false;
        }
        if (cmd == "count" || cmd == "rows") {
            auto* v = child<QAbstractItemView>(arg);
            if (!v || !v->model()) return false;
            const int n = v->model()->rowCount();
            if (cmd == "count") {
                // One count is kept for the whole script, whatever the view: a second "count"
                // replaces the first.
                counted_ = n;
                return true;
            }
            // After a count of 5, "rows Lista +2" wants 7, the same as "rows Lista 7". Text that
            // is no number reads as 0, which the row count meets at once.
            const int want = rest.startsWith('+') ? counted_ + rest.mid(1).toInt() : rest.toInt();
            // The wanted number is a minimum: more rows also pass.
            if (n < want) return false;
            step(QString("script: %1 has %2 rows").arg(arg).arg(n));
            return true;
        }
        if (cmd == "append") {
            QFile f(arg);
            // Append mode creates the file if it does not exist. A failed open is tried again
            // until the step times out.
            if (!f.open(QIODevice::Append)) return false;
            f.write(rest.toUtf8() + '\n');
            return true;
        }
        // Returning true keeps tick() from trying the line again; failed_ is what ends its loop.
        fail("unknown step");
        return true;
    }

    void fail(const QString& why) {
        // Blank and comment lines stay in lines_, so pos_ + 1 is the line number in the script
        // file. It is right only while pos_ still points at the failing step.
        std::fprintf(stderr, "suite-host: script line %d \"%s\": %s; active window: %s\n", pos_ + 1,
                     qPrintable(lines_.value(pos_)), qPrintable(why),
                     qPrintable(describe(QApplication::activeModalWidget()
                                             ? QApplication::activeModalWidget()
                                             : current_.data(),
                                         true)));
        failed_ = true;
    }

    void tick() {
        // A step can set off handlers that run an event loop of their own, and the timer would
        // fire again inside it. The nested tick returns here, so the same step is not run twice.
        if (busy_) return;
        busy_ = true;
        // A message box is read and closed, whatever the step waits for.
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            // One box is handled per tick and the step waits for the next. Its deadline is not
            // renewed, so boxes that keep coming use up the same 30 s.
            step("script: message \"" + box->text() + "\"");
            box->close();
        } else {
            // Runs as many steps as can act in this tick, and stops at the first that has to wait.
            while (!failed_ && pos_ < lines_.size()) {
                const QString line = lines_[pos_].trimmed();
                // Blank lines and those starting with # count as done without reaching run().
                if (!line.isEmpty() && !line.startsWith('#') && !run(line)) {
                    // The deadline is looked at only after a failed try, so a step that can act at
                    // last still succeeds, even late.
                    if (deadline_.hasExpired()) fail("timed out");
                    break;
                }
                ++pos_;
                deadline_ = QDeadlineTimer(kStepMs);
            }
            if (failed_ || pos_ >= lines_.size()) {
                if (!failed_) step("script done");
                timer_.stop();
                // Queued so that the screens close after this tick has returned, not from inside
                // it.
                QTimer::singleShot(0, [] { closeAll(); });
            }
        }
        busy_ = false;
    }

    QStringList lines_;
    int pos_ = 0;
    int counted_ = 0;
    bool failed_ = false;
    bool busy_ = false;
    // A QPointer turns null by itself when the window is destroyed, so later steps find no window
    // instead of a dangling pointer.
    QPointer<QWidget> current_;
    QDeadlineTimer deadline_;
    QTimer timer_;
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);  // before the library is loaded
    QApplication::setApplicationName("suite-host");
    QApplication::setOrganizationName("doca");  // settings in ~/.config/doca/suite-host.conf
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
                   {"quit-after", "close the screens after this many milliseconds", "ms"},
                   {"script", "drive the screens with the steps of this file", "file"}});
    cl.process(app);

    // These arrays own the bytes that values[] points into, so they must outlive the connect call;
    // params copies them again for the session rows.
    const QByteArray server = cl.value("db").toUtf8(), user = cl.value("user").toUtf8(),
                     password = cl.value("password").toUtf8();
    const char* keys[] = {"dbname", "user", "password", "application_name", nullptr};
    // An empty password is passed as null, which libpq takes as not given, so it falls back on its
    // own sources such as PGPASSWORD or the password file.
    const char* values[] = {server.constData(), user.constData(),
                            password.isEmpty() ? nullptr : password.constData(), "suite-host",
                            nullptr};
    // The final 1 lets "dbname" hold a whole connection string. Later keywords override what it
    // says, so the user is the one from --user, or its default, even if the string names another.
    PGconn* conn = PQconnectdbParams(keys, values, 1);
    if (PQstatus(conn) != CONNECTION_OK) {
        std::fprintf(stderr, "suite-host: cannot connect: %s", PQerrorMessage(conn));
        return 1;
    }
    step("connected as " + QString::fromUtf8(PQuser(conn)));
    const QByteArray company = cl.value("company").toUtf8(), program = cl.value("program").toUtf8();
    const char* companyArg[] = {company.constData()};
    const char* programArg[] = {program.constData()};
    // Run left to right, stopping at the first failure, which exec() has already printed. The role
    // stays set on this connection, so the inserts below run under it, and the library is handed
    // the same connection.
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
    // Removes the rows of an earlier run so the names are not there twice. In LIKE the asterisks
    // are plain characters and only % is a wildcard.
    exec(conn, "delete from tavro.tavro_session where name like '*BDE*%'");
    int pos = 0;
    for (const auto& [name, value] : params) {
        // Numbering starts at 1 and follows the array: "*BDE*SERVER NAME" gets 1 and
        // "*BDE*LANGUAGE" 22. Reordering the array changes n_value.
        const QByteArray rowName = QByteArray("*BDE*") + name, n = QByteArray::number(++pos);
        const char* v[] = {rowName.constData(), value.constData(), n.constData()};
        if (!exec(conn,
                  "insert into tavro.tavro_session (name, c_value, n_value) values ($1, $2, $3)", 3,
                  v))
            return 1;
    }
    step(QString("session rows written (%1 parameters)").arg(pos));

    // Installed, the plug-in's own folder; else the build tree's.
    QString libPath = cl.value("library");
    const QDir bin(QCoreApplication::applicationDirPath());
    // The first candidate that exists wins, and a path given with --library skips both. That path
    // is not checked here; dlopen() reports it if it cannot be loaded.
    for (const QString& candidate :
         {bin.filePath(DOCA_PLUGIN_FROM_BIN_DIR "/libdoca.so"), bin.filePath("../src/libdoca.so")})
        if (libPath.isEmpty() && QFileInfo::exists(candidate)) libPath = QDir::cleanPath(candidate);
    if (libPath.isEmpty()) {
        std::fprintf(stderr, "suite-host: libdoca.so not found: give --library PATH\n");
        return 1;
    }
    // RTLD_NOW resolves the library's functions here, so a missing one is reported now and not in
    // the middle of a screen.
    void* lib = dlopen(libPath.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
        std::fprintf(stderr, "suite-host: %s\n", dlerror());
        return 1;
    }
    // dlsym() looks up by name alone and the casts are not checked, so the function types at the
    // top must match the library's exports exactly.
    auto dbSync = reinterpret_cast<DBSyncFn>(dlsym(lib, "DBSync"));
    auto exF = reinterpret_cast<ExFn>(dlsym(lib, "Ex_F_DevolucaoEntradaFisica"));
    auto libExit = reinterpret_cast<LibExitFn>(dlsym(lib, "LibExit"));
    if (!dbSync || !exF || !libExit) {
        std::fprintf(stderr, "suite-host: entry points missing in %s\n",
                     libPath.toLocal8Bit().constData());
        return 1;
    }
    step("library loaded: " + libPath);

    std::unique_ptr<Script> script;
    if (cl.isSet("script")) {
        QFile f(cl.value("script"));
        if (!f.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "suite-host: cannot read %s\n", qPrintable(f.fileName()));
            return 1;
        }
        // Empty lines are kept by the split, so the script can report line numbers of the file.
        script = std::make_unique<Script>(QString::fromUtf8(f.readAll()).split('\n'));
    }

    int rc = 0;
    try {
        dbSync(nullptr, conn, nullptr);
        step("DBSync done");
        const bool modal = !cl.isSet("non-modal");
        // The script and the timer below must be armed before exF(), which in a modal run returns
        // only once the screen has closed.
        if (script) script->start();
        if (cl.isSet("screenshot") || cl.isSet("quit-after")) {
            const int ms = cl.value("quit-after").toInt();
            const QString file = cl.value("screenshot");
            // A missing, zero or unreadable --quit-after gives 0 and so 1500 ms: --screenshot
            // alone closes the screens after 1.5 s, while --quit-after 5000 waits 5 s.
            QTimer::singleShot(ms > 0 ? ms : 1500, [file] {
                if (!file.isEmpty()) screenshot(file);
                closeAll();
            });
        }
        step(QString("Ex_F_DevolucaoEntradaFisica(%1)").arg(modal ? "modal" : "non-modal"));
        exF(nullptr, modal ? 1 : 0);
        // A non-modal call returns with the screen still open, so the event loop has to run here
        // until the last window closes.
        if (!modal) {
            QApplication::setQuitOnLastWindowClosed(true);
            app.exec();
        }
        step("screen closed");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "suite-host: the library raised: %s\n", e.what());
        // No return here: the script, the library and the connection are still shut down below in
        // the usual order.
        rc = 1;
    }
    // A failed script gives 3, even when the library also raised and rc was 1.
    if (script && script->failed()) rc = 3;
    // The order matters from here: the script's timer goes before the library, LibExit runs while
    // its code is still loaded, and the connection handed to DBSync is closed last.
    script.reset();
    libExit();
    step("LibExit done");
    dlclose(lib);
    step("library unloaded");
    PQfinish(conn);
    return rc;
}
