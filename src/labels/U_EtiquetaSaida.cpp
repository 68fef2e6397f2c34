#include "labels/U_EtiquetaSaida.h"

#include <QCoreApplication>
#include <QFile>
#include <QMutex>
#include <QTcpSocket>
#include <QUrl>

namespace doca {

namespace {}  // namespace

bool ILabelOutput::SendText(const QString& text, const QString& port, QString& error) {
    if (text.trimmed().isEmpty()) return true;
    return Send(text.toUtf8() + "\r\n", port, error);
}

bool ILabelOutput::SendFile(const QString& fileName, const QString& port, QString& error) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QCoreApplication::translate("ILabelOutput",
                                            "Problemas ao acessar o arquivo de impressão") +
                QStringLiteral(" \"") + fileName + QStringLiteral("\"!");
        return false;
    }
    // The lines are joined without separators, as the printer expects one stream.
    QByteArray data;
    while (!file.atEnd()) {
        QByteArray line = file.readLine();
        while (line.endsWith('\n') || line.endsWith('\r')) line.chop(1);
        data += line;
    }
    return Send(data, port, error);
}

bool ILabelOutput::SendFileSpool(const QString&, const QString&, QString& error) {
    error = QCoreApplication::translate(
        "ILabelOutput", "Impressão pela fila de impressão do sistema não disponível.");
    return false;
}

bool DefaultLabelOutput::Send(const QByteArray& data, const QString& port, QString& error) {
    const QString failed =
        QCoreApplication::translate("ILabelOutput", "Problemas ao abrir conexão com a porta ") +
        port + QCoreApplication::translate("ILabelOutput", " da impressora !");
    if (port.startsWith(QLatin1String("socket://"), Qt::CaseInsensitive)) {
        const QUrl url(port);
        QTcpSocket socket;
        socket.connectToHost(url.host(), quint16(url.port(9100)));
        if (!socket.waitForConnected(timeoutMs_)) {
            error = failed;
            return false;
        }
        socket.write(data);
        while (socket.bytesToWrite() > 0)
            if (!socket.waitForBytesWritten(timeoutMs_)) {
                error = failed;
                return false;
            }
        socket.disconnectFromHost();
        if (socket.state() != QAbstractSocket::UnconnectedState)
            socket.waitForDisconnected(timeoutMs_);
        return true;
    }
    QFile file(port);
    if (port.isEmpty() || !file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(data) != data.size() || !file.flush()) {
        error = failed;
        return false;
    }
    return true;
}

namespace {
QMutex& outputLock() {
    static QMutex lock;
    return lock;
}
std::shared_ptr<ILabelOutput>& currentOutput() {
    static std::shared_ptr<ILabelOutput> output = std::make_shared<DefaultLabelOutput>();
    return output;
}
}  // namespace

std::shared_ptr<ILabelOutput> DefaultOutput() {
    QMutexLocker lock(&outputLock());
    return currentOutput();
}

void SetDefaultOutput(std::shared_ptr<ILabelOutput> output) {
    QMutexLocker lock(&outputLock());
    currentOutput() = output ? std::move(output) : std::make_shared<DefaultLabelOutput>();
}

}  // namespace doca
