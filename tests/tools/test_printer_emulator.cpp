// The label printer emulator behaves as a label printer for whoever follows
// a job to the paper: printing takes time per label, its status reply tells
// what is left and every fault, a fault keeps the labels not printed until it
// clears or ~JA cancels them, replies can come late, in pieces or not at all,
// and its job files go on from the last run.
#include <gtest/gtest.h>
#include <sys/socket.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>

#include "labels/U_ImpressaoEtiquetas.h"

namespace {

class Printer {
public:
    Printer(const QString& jobs, const QStringList& args) : jobs_(jobs) {
        proc_.setProgram(QCoreApplication::applicationDirPath() + "/../tools/printer/doca-printer");
        proc_.setArguments(QStringList(args) << "--tcp"
                                             << "0"
                                             << "--no-pty"
                                             << "--no-png"
                                             << "--jobs" << jobs << "--timeout"
                                             << "60");
        proc_.start();
        if (proc_.waitForStarted(5000)) port_ = waitLine("TCP ").section(':', -1).toUShort();
    }
    ~Printer() {
        proc_.terminate();  // our own child only
        if (!proc_.waitForFinished(3000)) proc_.kill();
    }
    quint16 port() const { return port_; }

    // The next line starting with `prefix` (empty after 5 s).
    QString waitLine(const QString& prefix, int ms = 5000) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) {
            while (proc_.canReadLine()) {
                const QString l = QString::fromLatin1(proc_.readLine()).trimmed();
                seen_ << l;
                if (l.startsWith(prefix)) return l;
            }
            proc_.waitForReadyRead(20);
        }
        return {};
    }
    bool saw(const QString& prefix) {
        proc_.waitForReadyRead(0);
        while (proc_.canReadLine()) seen_ << QString::fromLatin1(proc_.readLine()).trimmed();
        for (const QString& l : seen_)
            if (l.startsWith(prefix)) return true;
        return false;
    }
    bool control(const QString& text) {
        QFile f(jobs_ + "/control");
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
        f.write(text.toUtf8() + "\n");
        f.close();
        return !waitLine("CONTROL ok").isEmpty();
    }
    // One job on a connection of its own; `reset`: the host drops it.
    void send(const QByteArray& bytes, bool reset = false) {
        QTcpSocket s;
        s.connectToHost("127.0.0.1", port_);
        if (!s.waitForConnected(3000)) return;
        s.write(bytes);
        s.waitForBytesWritten(3000);
        if (reset) {
            QThread::msleep(150);  // what was sent is read first
            // An abortive close: the printer sees the connection reset.
            linger l{1, 0};
            setsockopt(int(s.socketDescriptor()), SOL_SOCKET, SO_LINGER, &l, sizeof l);
            s.abort();
            return;
        }
        s.disconnectFromHost();
        if (s.state() != QAbstractSocket::UnconnectedState) s.waitForDisconnected(3000);
    }
    doca::StatusImpressora status() { return doca::LeStatusImpressora("127.0.0.1", port_); }

private:
    QString jobs_;
    QProcess proc_;
    quint16 port_ = 0;
    QStringList seen_;
};

QStringList files(const QString& dir) {
    return QDir(dir).entryList({"job-*.prn"}, QDir::Files, QDir::Name);
}

TEST(PrinterEmulator, JobFilesGoOnFromTheLastRunAndCutJobsAreMarked) {
    QTemporaryDir dir;
    {
        Printer p(dir.path(), {});
        ASSERT_NE(p.port(), 0);
        p.send("^XA^FDum^FS^XZ");
        EXPECT_FALSE(p.waitLine("JOB ").isEmpty());
        p.send("~HS");  // a status request alone is no job
        p.send("^XA^FDdois^FS^XZ", true);
        EXPECT_TRUE(p.waitLine("JOB ").endsWith("job-0002-cut.prn"));
    }
    Printer p(dir.path(), {"--drop-after", "6"});
    ASSERT_NE(p.port(), 0);
    p.send("^XA^FDtres^FS^XZ");
    EXPECT_TRUE(p.waitLine("JOB ").endsWith("job-0003-cut.prn"));
    EXPECT_EQ(files(dir.path()),
              (QStringList{"job-0001.prn", "job-0002-cut.prn", "job-0003-cut.prn"}));
}

TEST(PrinterEmulator, AFaultHalfWayKeepsTheRestUntilItClearsOrIsCancelled) {
    QTemporaryDir dir;
    Printer p(dir.path(), {"--print-ms", "60", "--fault-after", "1", "--fault", "paper-out"});
    ASSERT_NE(p.port(), 0);
    p.send("^XA^FDa^FS^PQ3^XZ^XA^FDb^FS^XZ");
    ASSERT_FALSE(p.waitLine("JOB ").isEmpty());
    // While it prints: the batch in progress and the format waiting.
    doca::StatusImpressora st = p.status();
    ASSERT_TRUE(st.respondeu);
    EXPECT_EQ(st.formatosNoBuffer + (st.etiquetasRestantes > 0 ? 1 : 0), 2);
    ASSERT_FALSE(p.waitLine("FAULT after 1").isEmpty());
    st = p.status();
    EXPECT_TRUE(st.semPapel);
    EXPECT_EQ(st.etiquetasRestantes, 2);
    EXPECT_EQ(st.formatosNoBuffer, 1);
    ASSERT_TRUE(p.control("state ready"));
    EXPECT_FALSE(p.waitLine("DONE ").isEmpty());
    st = p.status();
    EXPECT_EQ(st.formatosNoBuffer + st.etiquetasRestantes, 0);

    // Again, and cancelled this time: nothing more comes out.
    ASSERT_TRUE(p.control("fault-after 1\nfault head-open"));
    p.send("^XA^FDc^FS^PQ3^XZ");
    ASSERT_FALSE(p.waitLine("FAULT after 1").isEmpty());
    EXPECT_TRUE(p.status().cabecaAberta);
    p.send("~JA");
    EXPECT_EQ(p.waitLine("CANCELLED"), "CANCELLED 2");
    ASSERT_TRUE(p.control("state ready"));
    QThread::msleep(300);
    EXPECT_FALSE(p.saw("DONE " + dir.path() + "/job-0002.prn"));
    EXPECT_EQ(p.status().etiquetasRestantes, 0);
}

TEST(PrinterEmulator, RepliesLateInPiecesFlaggedOnceOrNotAtAll) {
    const doca::TemposLimiteImpressora antes = doca::temposLimiteImpressora();
    doca::TemposLimiteImpressora curto = antes;
    curto.respostaMs = 800;
    doca::setTemposLimiteImpressora(curto);
    struct Volta {
        doca::TemposLimiteImpressora t;
        ~Volta() { doca::setTemposLimiteImpressora(t); }
    } volta{antes};
    QTemporaryDir dir;
    Printer p(dir.path(), {"--delay-ms", "200", "--split"});
    ASSERT_NE(p.port(), 0);
    QElapsedTimer t;
    t.start();
    EXPECT_TRUE(p.status().respondeu);
    EXPECT_GE(t.elapsed(), 200);
    // Every flag of the reply lands where the printer language puts it.
    ASSERT_TRUE(p.control(
        "delay-ms 0\nsplit off\nstate paper-out,paused,buffer-full,partial-format,under-temp,"
        "over-temp,head-open,ribbon-out"));
    doca::StatusImpressora st = p.status();
    EXPECT_TRUE(st.semPapel && st.pausada && st.bufferCheio && st.formatoParcial &&
                st.subTemperatura && st.sobreTemperatura && st.cabecaAberta && st.semRibbon);
    // Out of media and silent about it: no reply at all.
    ASSERT_TRUE(p.control("state ribbon-out\nsilent-on-fault on"));
    EXPECT_FALSE(p.status().respondeu);
    // A fault on one reply only, then a reset of one connection.
    ASSERT_TRUE(p.control("state ready\nsilent-on-fault off\nfault-next paper-out"));
    EXPECT_TRUE(p.status().semPapel);
    EXPECT_FALSE(p.status().semPapel);
    ASSERT_TRUE(p.control("reset-next on"));
    EXPECT_FALSE(p.status().respondeu);
    EXPECT_TRUE(p.status().respondeu);
}

}  // namespace
