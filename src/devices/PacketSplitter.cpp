#include "devices/PacketSplitter.h"

#include <QIODevice>

#include "core/EventGuard.h"

namespace doca {

PacketSplitter::PacketSplitter(QObject* parent) : QObject(parent) {}

void PacketSplitter::setStartString(const QString& s) {
    start_ = s.toLatin1();
}
void PacketSplitter::setStopString(const QString& s) {
    stop_ = s.toLatin1();
}
QString PacketSplitter::startString() const {
    return QString::fromLatin1(start_);
}
QString PacketSplitter::stopString() const {
    return QString::fromLatin1(stop_);
}

void PacketSplitter::setDevice(QIODevice* device) {
    if (conn_) disconnect(conn_);
    device_ = device;
    resetBuffer();
    if (device) conn_ = connect(device, &QIODevice::readyRead, this, [this] { readDevice(); });
}

void PacketSplitter::readDevice() {
    guarded([this] {
        // A device does not signal readyRead again inside its own slot: what
        // came while a packet's handler ran (a message open) is read here.
        while (device_ && device_->bytesAvailable() > 0) feed(device_->readAll());
    });
}

void PacketSplitter::resetBuffer() {
    buffer_.clear();
    inPacket_ = false;
}

void PacketSplitter::feed(const QByteArray& bytes) {
    buffer_.append(bytes);
    // A packet handler that lets events run may bring more bytes here: they
    // wait in the buffer for the running loop instead of recursing.
    if (feeding_) return;
    feeding_ = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{feeding_};
    for (;;) {
        if (!inPacket_) {
            if (start_.isEmpty()) {
                inPacket_ = true;
            } else {
                const qsizetype at = buffer_.indexOf(start_);
                if (at < 0) {
                    // Keep what could still be the beginning of a start text.
                    const qsizetype keep = std::min<qsizetype>(buffer_.size(), start_.size() - 1);
                    buffer_.remove(0, buffer_.size() - keep);
                    return;
                }
                buffer_.remove(0, at);
                inPacket_ = true;
            }
        }
        if (buffer_.isEmpty()) return;
        const qsizetype body = start_.size();  // the buffer begins with the start text
        QByteArray packet;
        if (!stop_.isEmpty()) {
            const qsizetype end = buffer_.indexOf(stop_, body);
            if (end < 0) {
                if (buffer_.size() > maxBuffer_) resetBuffer();
                return;
            }
            packet = include_ ? buffer_.left(end + stop_.size()) : buffer_.mid(body, end - body);
            buffer_.remove(0, end + stop_.size());
        } else if (size_ > 0) {
            if (buffer_.size() - body < size_) return;
            packet = include_ ? buffer_.left(body + size_) : buffer_.mid(body, size_);
            buffer_.remove(0, body + size_);
        } else {
            if (buffer_.size() <= body) return;
            packet = include_ ? buffer_ : buffer_.mid(body);
            buffer_.clear();
        }
        inPacket_ = false;
        emit Packet(QString::fromLatin1(packet));
        if (buffer_.isEmpty()) return;
    }
}

}  // namespace doca
