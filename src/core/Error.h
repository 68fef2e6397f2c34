#pragma once

#include <QString>
#include <stdexcept>

namespace doca {

// An error raised by the library itself with a text for the user.
class Error : public std::runtime_error {
public:
    explicit Error(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const { return message_; }

private:
    QString message_;
};

// The user text of any exception.
inline QString messageOf(const std::exception& e) {
    return QString::fromUtf8(e.what());
}

}  // namespace doca
