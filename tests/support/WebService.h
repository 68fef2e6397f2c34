// Starts the stand-in integration service (tools/webservice) on a free
// loopback port and reads the requests it reports.
#pragma once

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <vector>

namespace doca::test {

class WebService {
public:
    // The tests check the credentials that were sent, unless they ask for
    // the service as the demo runs it (logCredentials false).
    explicit WebService(const QStringList& args = {}, bool logCredentials = true) {
        proc_.setProgram(QCoreApplication::applicationDirPath() +
                         "/../tools/webservice/doca-webservice");
        QStringList all = QStringList(args) << "--timeout"
                                            << "120";
        if (logCredentials) all << "--log-credentials";
        proc_.setArguments(all);
        proc_.start();
        if (!proc_.waitForStarted(5000)) return;
        for (int i = 0; i < 50 && !proc_.canReadLine(); ++i) proc_.waitForReadyRead(100);
        const QString line = QString::fromLatin1(proc_.readLine()).trimmed();
        if (line.startsWith("TCP ")) port_ = line.section(':', -1).toUShort();
    }
    ~WebService() {
        if (proc_.state() == QProcess::NotRunning) return;
        proc_.terminate();  // our own child only
        if (!proc_.waitForFinished(3000)) {
            proc_.kill();
            proc_.waitForFinished(3000);
        }
    }
    WebService(const WebService&) = delete;
    WebService& operator=(const WebService&) = delete;

    quint16 port() const { return port_; }
    QString url(const QString& mode, const QString& scheme = "http") const {
        return QStringLiteral("%1://127.0.0.1:%2/%3").arg(scheme).arg(port_).arg(mode);
    }

    // The requests received since the last call.
    std::vector<QJsonObject> requests() {
        proc_.waitForReadyRead(200);
        std::vector<QJsonObject> out;
        while (proc_.canReadLine()) {
            const QByteArray line = proc_.readLine().trimmed();
            if (line.startsWith("REQ "))
                out.push_back(QJsonDocument::fromJson(line.mid(4)).object());
        }
        return out;
    }

    // A loopback port with nobody listening.
    static quint16 closedPort() {
        QTcpServer s;
        s.listen(QHostAddress::LocalHost, 0);
        const quint16 p = s.serverPort();
        s.close();
        return p;
    }

private:
    QProcess proc_;
    quint16 port_ = 0;
};

}  // namespace doca::test
