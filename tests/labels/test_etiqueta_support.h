// A network label printer on loopback: every connection is one job, kept
// in the order the jobs arrived.
#pragma once

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTcpServer>
#include <QTcpSocket>
#include <functional>
#include <map>
#include <memory>

namespace doca::test {

class PrinterServer {
public:
    PrinterServer() {
        server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* s = server_.nextPendingConnection()) {
                const int job = next_++;
                data_[job];
                QObject::connect(s, &QTcpSocket::readyRead,
                                 [this, s, job] { data_[job] += s->readAll(); });
                QObject::connect(s, &QTcpSocket::disconnected, [this, s, job] {
                    data_[job] += s->readAll();
                    done_.push_back(job);
                    s->deleteLater();
                });
            }
        });
    }
    QString port() const {
        return QStringLiteral("socket://127.0.0.1:%1").arg(server_.serverPort());
    }
    // Finished jobs in the order they ended.
    QList<QByteArray> jobs() const {
        QList<QByteArray> out;
        for (int j : done_) out << data_.at(j);
        return out;
    }

private:
    QTcpServer server_;
    int next_ = 0;
    std::map<int, QByteArray> data_;
    QList<int> done_;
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
