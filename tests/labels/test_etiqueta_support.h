// The label printer emulator (tools/printer) as a child process, listening
// on a free loopback port (and on a pseudo-terminal when asked), with a job
// folder of its own.
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <functional>

namespace doca::test {

class PrinterServer {
public:
    // `args`: the emulator's options (state, --silent, --drop-after, --stall);
    // `tcp`: the port (0: a free one), to stand a printer back up where it was.
    explicit PrinterServer(const QStringList& args = {}, bool withPty = false, quint16 tcp = 0) {
        proc_.setProgram(QCoreApplication::applicationDirPath() + "/../tools/printer/doca-printer");
        QStringList a = args;
        a << "--tcp" << QString::number(tcp) << "--jobs" << dir_.path() << "--timeout"
          << "600";
        if (!withPty) a << "--no-pty";
        proc_.setArguments(a);
        proc_.start();
        if (!proc_.waitForStarted(5000)) return;
        while (tcp_ == 0 || (withPty && pty_.isEmpty())) {
            if (!proc_.canReadLine() && !proc_.waitForReadyRead(5000)) break;
            const QString line = QString::fromLatin1(proc_.readLine()).trimmed();
            if (line.startsWith("TCP ")) tcp_ = line.section(':', -1).toUShort();
            if (line.startsWith("PTY ")) pty_ = line.mid(4);
        }
    }
    ~PrinterServer() {
        proc_.terminate();  // our own child only
        if (!proc_.waitForFinished(3000)) proc_.kill();
        proc_.waitForFinished(3000);
    }
    bool ok() const { return tcp_ != 0; }
    quint16 tcpPort() const { return tcp_; }
    QString port() const { return QStringLiteral("socket://127.0.0.1:%1").arg(tcp_); }
    const QString& pty() const { return pty_; }
    // Finished jobs in the order they were stored.
    QList<QByteArray> jobs() {
        lines();
        return jobs_;
    }
    // Every line the emulator printed so far.
    const QStringList& lines() {
        proc_.waitForReadyRead(0);
        while (proc_.canReadLine()) {
            const QString line = QString::fromLatin1(proc_.readLine()).trimmed();
            lines_ << line;
            if (!line.startsWith("JOB ")) continue;
            QFile f(line.mid(4));
            jobs_ << (f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>"));
        }
        return lines_;
    }
    // How many lines start with `prefix`.
    int count(const QString& prefix) {
        int n = 0;
        for (const QString& l : lines()) n += l.startsWith(prefix);
        return n;
    }
    // Writes the control file and waits until the emulator applied it.
    bool control(const QString& text) {
        const int before = count("CONTROL ok");
        QFile f(dir_.filePath("control"));
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
        f.write(text.toUtf8() + "\n");
        f.close();
        QElapsedTimer t;
        t.start();
        while (count("CONTROL ok") == before) {
            if (t.elapsed() > 5000) return false;
            proc_.waitForReadyRead(20);
        }
        return true;
    }
    QString dir() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
    QProcess proc_;
    quint16 tcp_ = 0;
    QString pty_;
    QList<QByteArray> jobs_;
    QStringList lines_;
};

// Processes events (deferred deletes too) until `done` or the time is up.
inline bool WaitUntil(const std::function<bool()>& done, int ms = 20000) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

}  // namespace doca::test
