// Where a label worker sends what it prints. The port printing routines
// plug in here; the default below reaches a file or device path or a
// network printer ("socket://host:port").
#pragma once

#include <QByteArray>
#include <QString>
#include <memory>

namespace doca {

struct ILabelOutput {
    virtual ~ILabelOutput() = default;
    // Raw bytes to a port. False with `error` set when they did not go.
    virtual bool Send(const QByteArray& data, const QString& port, QString& error) = 0;
    // A label text to a port: nothing when blank, else its UTF-8 bytes and a line end.
    virtual bool SendText(const QString& text, const QString& port, QString& error);
    // A print file to a port.
    virtual bool SendFile(const QString& fileName, const QString& port, QString& error);
    // A print file into the system print queue of a printer (empty: the default one).
    virtual bool SendFileSpool(const QString& fileName, const QString& printer, QString& error);
};

class DefaultLabelOutput : public ILabelOutput {
public:
    explicit DefaultLabelOutput(int timeoutMs = 5000) : timeoutMs_(timeoutMs) {}
    bool Send(const QByteArray& data, const QString& port, QString& error) override;

private:
    int timeoutMs_;
};

// The output new workers use unless they are given one.
std::shared_ptr<ILabelOutput> DefaultOutput();
void SetDefaultOutput(std::shared_ptr<ILabelOutput> output);

}  // namespace doca
