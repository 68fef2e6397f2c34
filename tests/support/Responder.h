// Records every dialog the library shows and answers it: from a queue of
// answers when one is given, else by accepting (OK / Yes).
#pragma once

#include <QString>
#include <deque>
#include <vector>

#include "core/Dialogs.h"

namespace doca::test {

class Responder {
public:
    Responder();
    ~Responder();
    Responder(const Responder&) = delete;
    Responder& operator=(const Responder&) = delete;

    void answer(ModalResult r) { answers_.push_back(r); }
    const std::vector<DialogRecord>& seen() const { return seen_; }
    QString lastText() const { return seen_.empty() ? QString() : seen_.back().text; }
    QStringList texts() const;
    void clear() { seen_.clear(); }

private:
    std::deque<ModalResult> answers_;
    std::vector<DialogRecord> seen_;
};

}  // namespace doca::test
