// The entry points as the host reaches them: dlopen of the built plug-in.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdint>
#include <memory>

#include "devices/Emulators.h"
#include "support/QtPrinters.h"
#include "support/TestDb.h"

using doca::test::execRaw;
using doca::test::queryValue;

namespace {

using DBSyncFn = void (*)(void*, void*, void*);
using ExFn = void (*)(void*, std::uint8_t);
using LibExitFn = void (*)();

// One load of the library, with the host's connection and session rows.
class Host {
public:
    explicit Host(const doca::test::TestDb& db) {
        conn = db.connect("operador");
        execRaw(conn, "CALL tavro.pkg_tavro__set_empresa(1)");
        lib = dlopen(DOCA_PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL);
        if (!lib) throw std::runtime_error(dlerror());
        dbSync = reinterpret_cast<DBSyncFn>(dlsym(lib, "DBSync"));
        exF = reinterpret_cast<ExFn>(dlsym(lib, "Ex_F_DevolucaoEntradaFisica"));
        libExit = reinterpret_cast<LibExitFn>(dlsym(lib, "LibExit"));
    }
    ~Host() {
        if (lib) {
            libExit();
            dlclose(lib);
        }
        PQfinish(conn);
    }
    void writeSessionRows(const std::string& language) {
        execRaw(conn,
                "insert into tavro.tavro_session (name, c_value, n_value) values "
                "('*BDE*SERVER NAME', 'dbname=x', 1), ('*BDE*USER NAME', 'operador', 2), "
                "('*BDE*PASSWORD', 'segredo', 3), ('*BDE*LANGUAGE', '" +
                    language + "', 4)");
    }
    int sessionRows() {
        return std::stoi(queryValue(conn, "select count(*) from tavro.tavro_session"));
    }

    PGconn* conn = nullptr;
    void* lib = nullptr;
    DBSyncFn dbSync = nullptr;
    ExFn exF = nullptr;
    LibExitFn libExit = nullptr;
};

QWidget* listScreen() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "F_DevolucaoEntradaFisica") return w;
    return nullptr;
}

// Closes whatever modal widget comes up, after noting what it was.
struct ModalWatch {
    QStringList seen;
    std::unique_ptr<QTimer> timer = std::make_unique<QTimer>();
    ModalWatch() {
        QObject::connect(timer.get(), &QTimer::timeout, [this] {
            if (QWidget* w = QApplication::activeModalWidget()) {
                if (auto* box = qobject_cast<QMessageBox*>(w))
                    seen << "box:" + box->text();
                else
                    seen << "screen:" + w->windowTitle();
                w->close();
            }
        });
        timer->start(20);
    }
};

TEST(Plugin, ExportsOnlyTheThreeEntryPoints) {
    QProcess nm;
    nm.start("nm", {"-D", "--defined-only", DOCA_PLUGIN_PATH});
    ASSERT_TRUE(nm.waitForFinished());
    QStringList symbols;
    for (const QString& line :
         QString::fromUtf8(nm.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts))
        symbols << line.section(' ', 2);
    symbols.sort();
    EXPECT_EQ(symbols, (QStringList{"DBSync", "Ex_F_DevolucaoEntradaFisica", "LibExit"}));
}

TEST(Plugin, HostSequenceConsumesSessionRowsAndOpensTheList) {
    doca::test::TestDb db;
    Host host(db);
    host.writeSessionRows("abc");
    host.dbSync(nullptr, host.conn, nullptr);
    EXPECT_EQ(host.sessionRows(), 0);

    ModalWatch watch;
    host.exF(nullptr, 1);  // modal: returns when closed
    host.exF(nullptr, 1);  // a second one of its own
    EXPECT_EQ(watch.seen, (QStringList{"screen:Entrada Física de Devoluções",
                                       "screen:Entrada Física de Devoluções"}));
    EXPECT_EQ(listScreen(), nullptr);  // each modal screen was freed

    host.exF(nullptr, 0);  // non-modal: returns at once, the screen stays
    QWidget* screen = listScreen();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->isVisible());

    // A second DBSync re-attaches and takes the new rows.
    host.writeSessionRows("2");
    host.dbSync(nullptr, host.conn, nullptr);
    EXPECT_EQ(host.sessionRows(), 0);
    screen->close();
}

TEST(Plugin, ModalCallRefusesAServerClockFarOff) {
    doca::test::TestDb db;
    Host host(db);
    host.dbSync(nullptr, host.conn, nullptr);
    // The process runs in UTC; the server's local time is five hours ahead.
    execRaw(host.conn, "SET TIME ZONE INTERVAL '+05:00' HOUR TO MINUTE");
    ModalWatch watch;
    host.exF(nullptr, 1);
    EXPECT_EQ(watch.seen,
              (QStringList{"box:Data/hora do servidor é muito diferente do computador local."}));
    EXPECT_EQ(listScreen(), nullptr);
    // The non-modal call makes no comparison.
    host.exF(nullptr, 0);
    ASSERT_NE(listScreen(), nullptr);
    listScreen()->close();
}

// A user whose connection died opens the list (the error screen comes up),
// the host reconnects and the session goes on to its end. Nothing that the
// library created may outlive its code: QApplication deletes the windows
// left at its destruction, after the library is gone. The child process
// (this test, filtered) runs the sequence and its whole shutdown.
TEST(Plugin, ListOpenedOnADeadConnectionLeavesNothingBehind) {
    if (!qEnvironmentVariableIsSet("DOCA_PLUGIN_CHILD")) {
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DOCA_PLUGIN_CHILD", "1");
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QCoreApplication::applicationFilePath(),
                    {"--gtest_filter=Plugin.ListOpenedOnADeadConnectionLeavesNothingBehind"});
        ASSERT_TRUE(child.waitForFinished(120000));
        const QString output = QString::fromLocal8Bit(child.readAll());
        if (child.exitStatus() == QProcess::CrashExit)
            ADD_FAILURE() << "the sequence died of signal " << child.exitCode() << ":\n"
                          << output.toStdString();
        else
            EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
        return;
    }

    doca::test::TestDb db;
    Host host(db);
    host.dbSync(nullptr, host.conn, nullptr);
    PGconn* admin = db.connect();
    // The server stays away: the library cannot open the connection again.
    doca::test::allowConnections(db, false);
    doca::test::killBackend(admin, PQbackendPID(host.conn));

    for (std::uint8_t modal : {1, 0}) {
        SCOPED_TRACE(modal ? "modal" : "non-modal");
        ModalWatch watch;
        host.exF(nullptr, modal);
        EXPECT_EQ(watch.seen, (QStringList{"screen:Mensagem"}));  // the error screen
        EXPECT_EQ(listScreen(), nullptr);
    }

    doca::test::allowConnections(db, true);
    PQfinish(admin);
    PQfinish(host.conn);
    host.conn = db.connect("operador");
    execRaw(host.conn, "CALL tavro.pkg_tavro__set_empresa(1)");
    host.dbSync(nullptr, host.conn, nullptr);
    host.exF(nullptr, 0);
    QWidget* screen = listScreen();
    ASSERT_NE(screen, nullptr);
    screen->close();
    host.libExit();
    dlclose(host.lib);
    host.lib = nullptr;

    // Names only: the widgets' own code is unmapped now.
    QStringList left;
    for (QWidget* w : QApplication::topLevelWidgets()) left << w->objectName();
    EXPECT_EQ(left, QStringList());
}

// Runs this test program again, filtered to `test`, with DOCA_PLUGIN_CHILD
// set, and fails when the child dies of a signal or fails.
void RunInChild(const char* test, const QProcessEnvironment& extra = {}) {
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DOCA_PLUGIN_CHILD", "1");
    for (const QString& k : extra.keys()) env.insert(k, extra.value(k));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {QString("--gtest_filter=") + test});
    ASSERT_TRUE(child.waitForFinished(240000));
    const QString output = QString::fromLocal8Bit(child.readAll());
    if (child.exitStatus() == QProcess::CrashExit)
        ADD_FAILURE() << "the child died of signal " << child.exitCode() << ":\n"
                      << output.toStdString();
    else
        EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
}

// The host's whole road many times in one process: load, DBSync, the list,
// a lot's header, the receiving screen with a label read from the serial
// reader, LibExit and unload. Whatever the library started (timers, queued
// calls, threads, sounds) must be gone with its code, down to the process's
// exit.
TEST(Plugin, ReceivingScreenUsedAndUnloadedManyTimesExitsCleanly) {
    if (!qEnvironmentVariableIsSet("DOCA_PLUGIN_CHILD")) {
        QTemporaryDir dir;
        const QString labels = dir.filePath("labels");
        QFile(labels).open(QIODevice::WriteOnly);
        doca::test::Emulator leitor("doca-barcode-reader", {"--watch", labels});
        ASSERT_TRUE(leitor.ok());
        QProcessEnvironment env;
        env.insert("ClientName", "DOCA01");
        env.insert("DOCA_PORT_COM2", leitor.path());
        env.insert("DOCA_PORT_COM1", dir.filePath("no-scale"));
        env.insert("DOCA_TEST_LABELS", labels);
        env.insert("TMPDIR", dir.path());
        RunInChild("Plugin.ReceivingScreenUsedAndUnloadedManyTimesExitsCleanly", env);
        return;
    }

    doca::test::TestDb db;
    PGconn* admin = db.connect();
    const auto itens = [&] {
        return std::stoi(queryValue(
            admin,
            "select count(*) from tavro_ven.item_lote_devolucao where id_lote_devolucao = 3"));
    };
    const int inicial = itens();
    int lidas = 0;
    QStringList todos;  // the messages the screens showed
    for (int vez = 1; vez <= 6; ++vez) {
        SCOPED_TRACE(vez);
        Host host(db);
        host.dbSync(nullptr, host.conn, nullptr);
        host.exF(nullptr, 0);
        QWidget* lista = listScreen();
        ASSERT_NE(lista, nullptr);
        auto* grade = lista->findChild<QTableView*>("cxGrid1DBTableView1");
        ASSERT_NE(grade, nullptr);
        QModelIndex lote;
        for (int r = 0; r < grade->model()->rowCount() && !lote.isValid(); ++r)
            for (int c = 0; c < grade->model()->columnCount(); ++c)
                if (grade->model()->index(r, c).data().toString() == "5006")
                    lote = grade->model()->index(r, 0);
        ASSERT_TRUE(lote.isValid());
        grade->setCurrentIndex(lote);

        // Drives the modal screens: the header opens the bulletin item's
        // receiving, which reads one label; messages are closed.
        enum { Cabecalho, Recepcao, Lendo, Fim } passo = Cabecalho;
        const int antes = itens();
        QElapsedTimer relogio;
        QStringList vistos;
        QTimer piloto;
        QObject::connect(&piloto, &QTimer::timeout, [&] {
            QWidget* w = QApplication::activeModalWidget();
            if (!w) return;
            if (auto* box = qobject_cast<QMessageBox*>(w)) {
                vistos << box->text();
                box->close();
                return;
            }
            const QString nome = w->objectName();
            if (nome == "F_DevolucaoEntradaFisicaDetalhe") {
                if (passo == Cabecalho) {
                    passo = Recepcao;
                    // Out of this slot: a timer does not fire inside its own slot's loop.
                    if (auto* b = w->findChild<QAbstractButton*>("b_modifica"))
                        QTimer::singleShot(0, b, &QAbstractButton::click);
                } else {
                    w->close();
                }
            } else if (nome == "F_DevolucaoEntradaFisicaDetalheProduto") {
                if (passo == Recepcao) {
                    passo = Lendo;
                    if (auto* sif = w->findChild<QLineEdit*>("Edit2")) sif->setText("1234");
                    QFile f(qEnvironmentVariable("DOCA_TEST_LABELS"));
                    f.open(QIODevice::Append);
                    f.write("10000001" + QByteArray::number(vez + 1).rightJustified(3, '0') +
                            "78912345000140020150326110101\n");
                    relogio.start();
                } else if (passo == Lendo && (itens() > antes || relogio.elapsed() > 4000)) {
                    passo = Fim;
                    w->close();
                } else if (passo == Fim) {
                    w->close();
                }
            } else {
                w->close();
            }
        });
        piloto.start(50);
        if (auto* b = lista->findChild<QAbstractButton*>("B_Altera")) b->click();
        piloto.stop();
        EXPECT_EQ(passo, Fim) << vistos.join(" | ").toStdString();
        lidas += itens() - antes;
        todos << vistos;
        lista->close();
        host.libExit();
        dlclose(host.lib);
        host.lib = nullptr;
    }
    // The readings went through the screen: the road was the real one.
    EXPECT_GT(lidas, 0) << "no reading was recorded: " << todos.join(" | ").toStdString();
    EXPECT_EQ(itens(), inicial + lidas);
    PQfinish(admin);
}

TEST(Plugin, DBSyncErrorsReachTheHost) {
    doca::test::TestDb db;
    Host host(db);
    execRaw(host.conn, "BEGIN");
    PQclear(PQexec(host.conn, "select 1/0"));  // leaves the host's transaction failed
    EXPECT_ANY_THROW(host.dbSync(nullptr, host.conn, nullptr));
    execRaw(host.conn, "ROLLBACK");
}

}  // namespace

namespace {

TEST(Plugin, UnloadWithoutLibExitCleansUp) {
    void* lib = dlopen(DOCA_PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(lib, nullptr);
    testing::internal::CaptureStderr();
    dlclose(lib);
    EXPECT_NE(
        testing::internal::GetCapturedStderr().find("Need call dxFinalize before free library!"),
        std::string::npos);
    // Loading again starts from a clean library.
    lib = dlopen(DOCA_PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(lib, nullptr);
    reinterpret_cast<LibExitFn>(dlsym(lib, "LibExit"))();
    dlclose(lib);
}

}  // namespace
