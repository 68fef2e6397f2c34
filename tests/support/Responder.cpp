/*
 * Installs itself as the process-wide dialog responder while it lives, recording each dialog
 * before answering it.
 */
#include "support/Responder.h"

#include <QStringList>

namespace doca::test {

Responder::Responder() {
    Dialogs::clearHistory();
    Dialogs::setResponder([this](const DialogRecord& r) {
        seen_.push_back(r);
        if (!answers_.empty()) {
            ModalResult a = answers_.front();
            answers_.pop_front();
            return a;
        }
        return acceptAll(r);
    });
}

Responder::~Responder() {
    // The installed lambda captures this, so it must be removed before the object goes.
    Dialogs::setResponder({});
}

QStringList Responder::texts() const {
    QStringList out;
    for (const auto& r : seen_) out << r.text;
    return out;
}

}  // namespace doca::test
