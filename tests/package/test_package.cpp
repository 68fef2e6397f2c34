// The Debian packages as a plant's terminal gets them: built by cpack from
// this build tree, unpacked into a temporary root, and the unpacked
// suite-host running the unpacked plug-in against a test database, with a
// label read through the unpacked reader emulator.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <memory>

#include "support/TestDb.h"

using doca::test::queryValue;

namespace {

// Result of one child process. The code stays -1 when the program ended by a signal, for instance
// after being killed at the time limit, so a check against 0 fails without a flag of its own.
struct Ended {
    int code = -1;
    QString out, err;
};

// Runs a program to its end and collects both output streams, which QProcess buffers while it
// waits, so a talkative child does not block on a full pipe. The given environment replaces the
// inherited one whole, so callers start from systemEnvironment() and change entries.
Ended run(const QString& program, const QStringList& args, int ms = 120000,
          const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment()) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(program, args);
    Ended r;
    // Past the limit the child is killed and waited for once more, so that its exit status and
    // last output are there to read. The note goes in first, and what the program wrote to stderr
    // is appended to it.
    if (!p.waitForFinished(ms)) {
        p.kill();
        p.waitForFinished(3000);
        r.err = "did not end in time: ";
    }
    if (p.exitStatus() == QProcess::NormalExit) r.code = p.exitCode();
    r.out = QString::fromLocal8Bit(p.readAllStandardOutput());
    r.err += QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}

// Both outputs go in through one two-argument arg() call: with chained calls, a %3 printed by the
// program would itself be taken for a placeholder.
std::string show(const Ended& r) {
    return QString("exit %1\n--- stdout\n%2--- stderr\n%3")
        .arg(r.code)
        .arg(r.out, r.err)
        .toStdString();
}

// The packages, built once for the whole program and unpacked side by side
// into one root, as apt would install them.
class Package : public ::testing::Test {
protected:
    // Runs once, before the first test of the suite. It stops at the first obstacle and leaves the
    // reason in skip_ or failure_, which SetUp() then turns into a skip or a failure of each test.
    static void SetUpTestSuite() {
        for (const char* tool : {"dpkg-deb", "dpkg-shlibdeps"})
            if (QStandardPaths::findExecutable(tool).isEmpty()) {
                skip_ = QString(
                            "%1 is missing (Debian package %2): the packages cannot be built "
                            "or unpacked here")
                            .arg(tool, tool == QString("dpkg-deb") ? "dpkg" : "dpkg-dev");
                return;
            }
        // The directory and all it holds are deleted with this object. On the skip path it is not
        // created, so root() must not be called there.
        dir_ = std::make_unique<QTemporaryDir>();
        const QString out = dir_->filePath("out");
        const Ended arch = run("dpkg", {"--print-architecture"});
        arch_ = arch.out.trimmed();
        const Ended cpack =
            run("cpack", {"--config", DOCA_BUILD_DIR "/CPackConfig.cmake", "-B", out});
        if (cpack.code != 0) {
            failure_ = "cpack failed: " + show(cpack);
            return;
        }
        // The order of the names fixes the positions in debs_: field() takes 0 for doca and 1 for
        // doca-tools.
        for (const char* name : {"doca", "doca-tools"}) {
            const QString deb = QString("%1/%2_%3_%4.deb").arg(out, name, DOCA_VERSION, arch_);
            debs_ << deb;
            const Ended x = run("dpkg-deb", {"-x", deb, root()});
            if (x.code != 0) {
                failure_ = "dpkg-deb -x " + deb.toStdString() + ": " + show(x);
                return;
            }
        }
    }
    static void TearDownTestSuite() { dir_.reset(); }

    void SetUp() override {
        if (!skip_.isEmpty()) GTEST_SKIP() << skip_.toStdString();
        ASSERT_EQ(failure_, "");
    }

    static QString root() { return dir_->filePath("root"); }
    static QString field(int deb, const QString& name) {
        return run("dpkg-deb", {"-f", debs_[deb], name}).out.trimmed();
    }

    // Static because GoogleTest makes a new fixture object for each test, while the build and the
    // unpacking are done once.
    static inline QString skip_;
    static inline std::string failure_;
    static inline std::unique_ptr<QTemporaryDir> dir_;
    static inline QString arch_;
    static inline QStringList debs_;  // doca, doca-tools
};

TEST_F(Package, FilesAndFieldsAreWhereDebianWantsThem) {
    // The path is relative to /usr. On amd64 it must begin with lib/x86_64-linux-gnu; for other
    // architectures the check below asks for lib/ alone.
    const QString plugin = DOCA_PLUGIN_INSTALL_DIR;
    for (const QString& f :
         {"/usr/" + plugin + "/libdoca.so", QString("/usr/share/doca/Ok.wav"),
          QString("/usr/share/doca/Erro.wav"), QString("/usr/share/doc/doca/copyright"),
          QString("/usr/share/doc/doca/changelog.gz"), QString("/usr/bin/suite-host"),
          QString("/usr/bin/doca-barcode-reader"), QString("/usr/bin/doca-scale"),
          QString("/usr/bin/doca-rfid-antenna"), QString("/usr/bin/doca-printer"),
          QString("/usr/bin/doca-webservice"), QString("/usr/share/doc/doca-tools/copyright"),
          QString("/usr/share/man/man1/suite-host.1.gz")})
        EXPECT_TRUE(QFileInfo::exists(root() + f)) << f.toStdString();
    // The plug-in is loaded, not linked: it sits in a folder of its own.
    EXPECT_TRUE(plugin.startsWith("lib/" + QString(arch_ == "amd64" ? "x86_64-linux-gnu" : "")))
        << plugin.toStdString();

    EXPECT_EQ(field(0, "Package"), "doca");
    EXPECT_EQ(field(0, "Version"), DOCA_VERSION);
    // The entries are separated by a comma and a space. The translations package must stand there
    // without a version, since the whole entry is compared; the libraries are matched by name plus
    // a space, so a version has to follow and a longer name with the same beginning does not pass.
    const QStringList depends = field(0, "Depends").split(", ");
    EXPECT_TRUE(depends.contains("qt6-translations-l10n")) << depends.join(", ").toStdString();
    // dpkg-shlibdeps saw the libraries.
    for (const QString lib : {"libqt6widgets6", "libpq5", "libcups2"})
        EXPECT_TRUE(std::any_of(depends.begin(), depends.end(),
                                [&](const QString& d) { return d.startsWith(lib + " "); }))
            << lib.toStdString() << " not in " << depends.join(", ").toStdString();
    EXPECT_EQ(field(1, "Package"), "doca-tools");
    EXPECT_TRUE(field(1, "Depends").startsWith(QString("doca (= %1)").arg(DOCA_VERSION)))
        << field(1, "Depends").toStdString();

    // Nothing installed carries a path of the machine that built it.
    QStringList carriers;
    QDirIterator it(root(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        // The raw bytes are searched, so a path compiled into a binary is found as well as one in
        // a text file. The build directory is looked for separately because it may lie outside the
        // source tree.
        if (bytes.contains(DOCA_SOURCE_DIR) || bytes.contains(DOCA_BUILD_DIR))
            carriers << f.fileName().mid(root().size());
    }
    EXPECT_EQ(carriers, QStringList());
}

// Errors and warnings fail a package; the informational tags left are
// explained in the README.
TEST_F(Package, LintianFindsNoErrorOrWarning) {
    if (QStandardPaths::findExecutable("lintian").isEmpty())
        GTEST_SKIP() << "lintian is missing (Debian package lintian)";
    // With --fail-on the exit code tells whether an error or warning was found; both packages are
    // checked in one call, and the tags appear in the failure text.
    const Ended l = run("lintian", QStringList{"--fail-on", "error,warning"} + debs_);
    EXPECT_EQ(l.code, 0) << show(l);
}

// The unpacked host loads the unpacked plug-in by itself (no --library),
// opens the lot list, and a label read through the unpacked reader emulator
// records an item; the plug-in took its sound from the unpacked data and
// found Qt's Portuguese texts.
TEST_F(Package, UnpackedHostRecordsALabelReadThroughTheReader) {
    doca::test::TestDb db;
    PGconn* admin = db.connect();
    // Counts the items of lot 3 over a connection of the test's own, before and after the host
    // runs, so the result does not depend on how many the database starts with.
    const auto itens = [&] {
        return std::stoi(queryValue(admin,
                                    "select count(*) from tavro_ven.item_lote_devolucao "
                                    "where id_lote_devolucao = 3"));
    };
    const int antes = itens();

    QTemporaryDir work;
    const QString labels = work.filePath("labels");
    QFile(labels).open(QIODevice::WriteOnly);
    QProcess reader;
    reader.start(root() + "/usr/bin/doca-barcode-reader", {"--watch", labels, "--timeout", "120"});
    ASSERT_TRUE(reader.waitForStarted(5000));
    // Waits up to 50 times 100 ms, about 5 s, for the first line. It has the form "PTY path", and
    // the path after the first four characters becomes the port COM2 below.
    for (int i = 0; i < 50 && !reader.canReadLine(); ++i) reader.waitForReadyRead(100);
    const QString pty = QString::fromLatin1(reader.readLine()).trimmed();
    ASSERT_TRUE(pty.startsWith("PTY ")) << pty.toStdString();

    const QString script = work.filePath("script");
    QFile s(script);
    ASSERT_TRUE(s.open(QIODevice::WriteOnly));
    // Goes from the lot list through two further windows, appends the label to the file the
    // emulator watches, and closes the three windows in reverse order so that the host can end.
    // The placeholder %1 is that file's path.
    s.write(QString("wait F_DevolucaoEntradaFisica\n"
                    "row cxGrid1DBTableView1 5006\n"
                    "click B_Altera\n"
                    "wait F_DevolucaoEntradaFisicaDetalhe\n"
                    "click b_modifica\n"
                    "wait F_DevolucaoEntradaFisicaDetalheProduto\n"
                    "set Edit2 1234\n"
                    "count cxGrid1DBTableView1\n"
                    "append %1 1000000100278912345000140020150326110101\n"
                    "rows cxGrid1DBTableView1 +1\n"
                    "close\n"
                    "wait F_DevolucaoEntradaFisicaDetalhe\n"
                    "close\n"
                    "wait F_DevolucaoEntradaFisica\n"
                    "close\n")
                .arg(labels)
                .toUtf8());
    s.close();

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ClientName", "DOCA01");
    env.insert("DOCA_PORT_COM2", pty.mid(4));
    env.insert("DOCA_PORT_COM1", work.filePath("no-scale"));
    env.insert("TMPDIR", work.path());
    env.insert("XDG_CONFIG_HOME", work.filePath("config"));  // no settings of the caller's
    env.insert("DOCA_CONFIG_DIR", work.filePath("config"));
    env.insert("QT_LOGGING_RULES", "doca.data.info=true");
    // A library path inherited from the caller could make the host pick up libraries from
    // elsewhere than the unpacked tree.
    env.remove("LD_LIBRARY_PATH");
    const Ended host = run(
        root() + "/usr/bin/suite-host",
        {"--db", QString::fromStdString(db.conninfo()), "--user", "operador", "--script", script},
        90000, env);
    reader.terminate();
    reader.waitForFinished(3000);

    ASSERT_EQ(host.code, 0) << show(host);
    // The full path is compared, which tells the unpacked plug-in from one installed on the
    // machine.
    EXPECT_TRUE(host.out.contains("library loaded: " + root() +
                                  "/usr/" DOCA_PLUGIN_INSTALL_DIR "/libdoca.so"))
        << show(host);
    EXPECT_TRUE(host.out.contains(
        "script: window F_DevolucaoEntradaFisica \"Entrada Física de Devoluções\""))
        << show(host);
    EXPECT_TRUE(host.out.contains("script done")) << show(host);
    EXPECT_EQ(itens(), antes + 1) << show(host);
    // The box number is the first eleven digits of the label: 10000001002 from 1000000100278912
    // and so on.
    EXPECT_EQ(queryValue(admin,
                         "select count(*) from tavro_ven.item_lote_devolucao "
                         "where id_lote_devolucao = 3 and numero_caixa = 10000001002"),
              "1");
    // The confirmation sound from the unpacked data, Qt's texts in Portuguese.
    EXPECT_TRUE(host.err.contains("doca.data: Ok.wav: " + root() + "/usr/share/doca/Ok.wav"))
        << show(host);
    EXPECT_TRUE(host.err.contains(QRegularExpression("doca.data: Qt's texts: \\S*qtbase_pt_BR.qm")))
        << show(host);
    PQfinish(admin);
}

// The Spanish texts travel inside the plug-in.
TEST_F(Package, UnpackedPluginSpeaksSpanish) {
    doca::test::TestDb db;
    QTemporaryDir work;
    const QString script = work.filePath("script");
    QFile s(script);
    ASSERT_TRUE(s.open(QIODevice::WriteOnly));
    s.write("wait F_DevolucaoEntradaFisica\nclose\n");
    s.close();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_CONFIG_HOME", work.filePath("config"));
    env.insert("QT_LOGGING_RULES", "doca.data.info=true");
    // Language 2 is expected to bring the Spanish window title. No label is read, so neither a
    // reader nor port settings are needed.
    const Ended host = run(root() + "/usr/bin/suite-host",
                           {"--db", QString::fromStdString(db.conninfo()), "--user", "operador",
                            "--language", "2", "--script", script},
                           60000, env);
    ASSERT_EQ(host.code, 0) << show(host);
    EXPECT_TRUE(host.out.contains(
        "script: window F_DevolucaoEntradaFisica \"Entrada Física de Devoluciones\""))
        << show(host);
    EXPECT_TRUE(host.err.contains(QRegularExpression("doca.data: Qt's texts: \\S*qtbase_es.qm")))
        << show(host);
}

}  // namespace
