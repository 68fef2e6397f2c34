#include "labels/U_EtiquetaSaida.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QMutex>
#include <QRegularExpression>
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
    // The system printer ports ("GENERIC", "TSPRN", "PRN") belong to the
    // print-queue routines, which this output does not have.
    const QString upper = port.trimmed().toUpper();
    if (upper == QLatin1String("GENERIC") || upper == QLatin1String("TSPRN") ||
        upper == QLatin1String("PRN")) {
        qWarning().noquote() << "label output: printing to" << port << "is not available";
        error = failed;
        return false;
    }
    // COMn and LPTn are the machine's serial and parallel ports.
    QString path = port;
    static const QRegularExpression device(QStringLiteral("^(COM|LPT)([1-9][0-9]*):?$"),
                                           QRegularExpression::CaseInsensitiveOption);
    if (const auto m = device.match(port.trimmed()); m.hasMatch()) {
        const int n = m.captured(2).toInt() - 1;
        path = (m.captured(1).toUpper() == QLatin1String("COM") ? QStringLiteral("/dev/ttyS%1")
                                                                : QStringLiteral("/dev/lp%1"))
                   .arg(n);
    }
    QFile file(path);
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
