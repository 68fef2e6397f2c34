// Cuts the byte stream of a serial port (or any stream) into packets that
// begin with a start text and end with a stop text. Partial reads wait in a
// buffer; one read may hold several packets.
#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QObject>
#include <QPointer>
#include <QString>

namespace doca {

class PacketSplitter : public QObject {
    Q_OBJECT
public:
    explicit PacketSplitter(QObject* parent = nullptr);

    // Texts are matched byte for byte (Latin-1). Empty start: a packet
    // begins at once; empty stop and Size 0: whatever arrived is a packet.
    void setStartString(const QString& s);
    void setStopString(const QString& s);
    QString startString() const;
    QString stopString() const;
    // Fixed packet length when no stop text is set (0 = none).
    void setSize(int size) { size_ = size < 0 ? 0 : size; }
    int size() const { return size_; }
    // Whether packets keep their start and stop texts.
    void setIncludeStrings(bool on) { include_ = on; }
    bool includeStrings() const { return include_; }
    // A packet that never ends is dropped once the buffer exceeds this.
    void setMaxBufferSize(int bytes) { maxBuffer_ = bytes; }

    // Reads every readyRead of the device; nullptr unbinds.
    void setDevice(QIODevice* device);
    QIODevice* device() const { return device_; }

    // Feeds received bytes; emits one Packet per complete packet.
    void feed(const QByteArray& bytes);
    // Forgets buffered bytes.
    void resetBuffer();
    int buffered() const { return int(buffer_.size()); }

signals:
    void Packet(const QString& str);

private:
    void readDevice();

    QByteArray start_, stop_, buffer_;
    int size_ = 0;
    int maxBuffer_ = 64 * 1024;
    bool include_ = false;
    bool inPacket_ = false;
    bool feeding_ = false;
    QPointer<QIODevice> device_;
    QMetaObject::Connection conn_;
};

}  // namespace doca
