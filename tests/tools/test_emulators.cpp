// The device emulators as the plant's tester meets them: their options, and
// everything they send reaching the program on the other end before they
// stop.
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>

namespace {

// The path starts from the test binary's directory, so the tests do not depend on the working
// directory.
QString tool(const QString& name) {
    return QCoreApplication::applicationDirPath() + "/../tools/devices/" + name;
}

// A code of -1 stands for a program that did not end in time or crashed, so it cannot be mistaken
// for a normal exit code.
struct Ended {
    int code = -1;
    QString out, err;
};

Ended run(const QString& name, const QStringList& args) {
    QProcess p;
    p.start(tool(name), args);
    Ended r;
    // A program still running after 5 s is killed and reported with empty output, so one that
    // hangs cannot hold up the suite.
    if (!p.waitForFinished(5000)) {
        p.kill();
        p.waitForFinished(1000);
        return r;
    }
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromLocal8Bit(p.readAllStandardOutput());
    r.err = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}

TEST(Emulators, HelpPrintsTheUsageAndBadOptionsAreRefused) {
    const QStringList tools = {"doca-scale", "doca-barcode-reader", "doca-rfid-antenna"};
    for (const QString& t : tools) {
        SCOPED_TRACE(t.toStdString());
        const Ended help = run(t, {"--help"});
        EXPECT_EQ(help.code, 0);
        EXPECT_TRUE(help.out.startsWith("usage: " + t)) << help.out.toStdString();
        EXPECT_TRUE(help.err.isEmpty());

        struct Bad {
            QStringList args;
            QString why;
        };
        // The first two cases add a well-formed --timeout, so the error has to name the other
        // argument. In the third, the missing value is itself the error.
        for (const Bad& b :
             std::vector<Bad>{{{"--bogus", "--timeout", "1"}, "unknown option --bogus"},
                              {{"stray", "--timeout", "1"}, "unknown option stray"},
                              {{"--timeout"}, "--timeout needs a value"}}) {
            const Ended r = run(t, b.args);
            EXPECT_EQ(r.code, 2) << b.args.join(' ').toStdString();
            EXPECT_TRUE(r.out.isEmpty()) << "started anyway: " << r.out.toStdString();
            // A refusal goes to stderr with code 2, the reason on the first line and the usage
            // after it; requested help goes to stdout with code 0.
            EXPECT_TRUE(r.err.startsWith(b.why + "\nusage: " + t)) << r.err.toStdString();
        }
    }
    // The antenna lives on the network only.
    const Ended r = run("doca-rfid-antenna", {"--tags", "E1"});
    EXPECT_EQ(r.code, 2);
    EXPECT_TRUE(r.err.contains("usage: doca-rfid-antenna --tcp PORT"));
}

// Reads the emulator's pseudo-terminal until it has stopped and nothing
// more arrives.
QByteArray readUntilStopped(QProcess& p) {
    p.waitForReadyRead(3000);
    const QString first = QString::fromLatin1(p.readLine()).trimmed();
    // Problems are returned as the bytes read, so the caller's comparison fails and prints the
    // reason.
    if (!first.startsWith("PTY ")) return "no PTY line: " + first.toLatin1();
    // The path follows the four characters of "PTY ". O_NOCTTY keeps the terminal from becoming
    // this process's controlling terminal, and O_NONBLOCK keeps read from hanging.
    const int fd = ::open(first.mid(4).toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return "cannot open " + first.toLatin1();
    QByteArray got;
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 8000) {
        pollfd pf{fd, POLLIN, 0};
        const int n = poll(&pf, 1, 100);
        if (n > 0 && (pf.revents & POLLIN)) {
            char buf[256];
            const ssize_t k = ::read(fd, buf, sizeof buf);
            if (k > 0) {
                got.append(buf, k);
                // After a successful read the loop polls again without looking at the process, so
                // bytes still buffered when the emulator stops are collected first.
                continue;
            }
        }
        // Reached only when a round brought no data. No event loop runs here, so
        // waitForFinished(0) is what lets QProcess notice the exit.
        if (p.state() == QProcess::NotRunning || p.waitForFinished(0)) break;
    }
    ::close(fd);
    // The caller reads the exit code next, which is valid only once the process has finished.
    p.waitForFinished(3000);
    return got;
}

TEST(Emulators, TheLastReadingArrivesBeforeTheEmulatorStops) {
    struct Case {
        QString name;
        QStringList args;
        QByteArray expected;
    };
    // The scale sends three frames between bytes 0x02 and 0x03: one M for --moving 1, then two S
    // for --stable 2, with --weights 4 appearing as 004000. The reader ends each of its three
    // labels with a carriage return and line feed. Losing the last frame or label would shorten
    // the result.
    const std::vector<Case> cases = {
        {"doca-scale",
         {"--count", "3", "--interval", "20", "--weights", "4", "--moving", "1", "--stable", "2"},
         "\x02M002000\x03\x02S004000\x03\x02S004000\x03"},
        {"doca-barcode-reader",
         {"--labels", "111,222,333", "--interval", "20", "--settle", "0", "--linger", "0"},
         "111\r\n222\r\n333\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        QProcess p;
        p.start(tool(c.name), QStringList(c.args) << "--timeout"
                                                  << "10");
        ASSERT_TRUE(p.waitForStarted(3000));
        EXPECT_EQ(readUntilStopped(p), c.expected);
        EXPECT_EQ(p.exitCode(), 0);
    }
}

// The demo's reader: lines appended to the watched file while a program
// holds the port become labels; what the file held before, blank lines and
// a line still being written do not.
TEST(Emulators, TheReaderSendsLinesAppendedToTheWatchedFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath("labels");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Written before the reader starts, so this is the old content that must not come out as a
    // label.
    f.write("old\n");
    // The flush hands the line to the system; left in QFile's buffer it would be invisible to the
    // other process.
    f.flush();
    QProcess p;
    p.start(tool("doca-barcode-reader"), {"--watch", path, "--settle", "0", "--timeout", "10"});
    ASSERT_TRUE(p.waitForStarted(3000));
    p.waitForReadyRead(3000);
    const QString first = QString::fromLatin1(p.readLine()).trimmed();
    ASSERT_TRUE(first.startsWith("PTY ")) << first.toStdString();
    // Opened before anything is appended, because lines count only while a program holds the port.
    const int fd = ::open(first.mid(4).toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(fd, 0);
    QByteArray got;
    // Reads for the full time even after data has come, so that an unwanted extra label is caught
    // as well.
    auto readFor = [&](int ms) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) {
            pollfd pf{fd, POLLIN, 0};
            if (poll(&pf, 1, 50) > 0 && (pf.revents & POLLIN)) {
                char buf[256];
                const ssize_t k = ::read(fd, buf, sizeof buf);
                if (k > 0) got.append(buf, k);
            }
        }
    };
    readFor(300);
    // Three cases in one write: a label with leading spaces and a carriage return to trim, a blank
    // line to skip, and "30" without its line end, which must wait.
    f.write("  1000000100178912345000140020150326110101\r\n\n30");
    f.flush();
    readFor(300);
    // Completes the pending line: "30" and "00" must arrive as the single label 3000.
    f.write("00\n");
    f.flush();
    readFor(500);
    EXPECT_EQ(got, "1000000100178912345000140020150326110101\r\n3000\r\n");
    ::close(fd);
    p.terminate();
    p.waitForFinished(3000);
}

// The demo's antenna: a line appended to the watched file is a tag near it,
// sent in its delimiters to the connected terminal.
TEST(Emulators, TheAntennaSendsTagsAppendedToTheWatchedFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath("tags");
    QProcess p;
    // Port 0 lets the system choose a free one; the emulator's first line tells which. The watched
    // file does not exist yet at this point.
    p.start(tool("doca-rfid-antenna"), {"--tcp", "0", "--watch", path, "--timeout", "10"});
    ASSERT_TRUE(p.waitForStarted(3000));
    p.waitForReadyRead(3000);
    const QString first = QString::fromLatin1(p.readLine()).trimmed();
    ASSERT_TRUE(first.startsWith("TCP 127.0.0.1:")) << first.toStdString();
    QTcpSocket terminal;
    terminal.connectToHost(QHostAddress::LocalHost, first.section(':', 1).toUShort());
    ASSERT_TRUE(terminal.waitForConnected(3000));
    QThread::msleep(200);  // connected before the tag comes near
    QFile f(path);
    // Opening for append creates the file, so the antenna must pick up one that appears after its
    // start.
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write("E2003412012345678\n");
    f.flush();
    QByteArray got;
    QElapsedTimer t;
    t.start();
    // TCP may deliver the tag in pieces, so reading goes on until its line end arrives or 3 s have
    // passed.
    while (!got.contains('\n') && t.elapsed() < 3000)
        if (terminal.waitForReadyRead(100)) got += terminal.readAll();
    EXPECT_EQ(got, "#E2003412012345678#\r\n");
    p.terminate();
    p.waitForFinished(3000);
}

}  // namespace
