// Starts one of our device emulators (tools/devices) as a child process and
// reads the endpoint it announces: a pseudo-terminal path or a loopback port.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

namespace doca::test {

class Emulator {
public:
    Emulator(const QString& program, const QStringList& args) {
        const QString path =
            QCoreApplication::applicationDirPath() + "/../tools/devices/" + program;
        proc_.setProgram(path);
        proc_.setArguments(QStringList(args) << "--timeout"
                                             << "60");
        proc_.setProcessChannelMode(QProcess::SeparateChannels);
        proc_.start();
        if (!proc_.waitForStarted(5000)) return;
        for (int i = 0; i < 50 && !proc_.canReadLine(); ++i) proc_.waitForReadyRead(100);
        const QString line = QString::fromLatin1(proc_.readLine()).trimmed();
        if (line.startsWith("PTY ")) path_ = line.mid(4);
        if (line.startsWith("TCP ")) port_ = line.section(':', -1).toUShort();
    }
    ~Emulator() {
        if (proc_.state() == QProcess::NotRunning) return;
        proc_.terminate();  // SIGTERM to our own child only
        if (!proc_.waitForFinished(3000)) {
            proc_.kill();
            proc_.waitForFinished(3000);
        }
    }
    Emulator(const Emulator&) = delete;
    Emulator& operator=(const Emulator&) = delete;

    bool ok() const { return !path_.isEmpty() || port_ != 0; }
    const QString& path() const { return path_; }  // pseudo-terminal
    quint16 port() const { return port_; }         // loopback TCP
    QProcess& process() { return proc_; }

private:
    QProcess proc_;
    QString path_;
    quint16 port_ = 0;
};

// Runs the event loop until cond() holds or ms pass.
template <class F>
bool waitFor(F cond, int ms = 5000) {
    QElapsedTimer t;
    t.start();
    while (!cond() && t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return cond();
}

// Points the temporary directory (port settings files) at a fresh folder.
class TempDirGuard {
public:
    TempDirGuard() : old_(qgetenv("TMPDIR")) { qputenv("TMPDIR", dir_.path().toLocal8Bit()); }
    ~TempDirGuard() { qputenv("TMPDIR", old_); }
    QString path() const { return dir_.path(); }

private:
    QTemporaryDir dir_;
    QByteArray old_;
};

}  // namespace doca::test
