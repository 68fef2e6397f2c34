/*
 * Turns a request for a standard message into a DialogRecord and brings one ModalResult back.
 * messageDlg and messageBox differ only in where the caption comes from: both go through show,
 * which offers the record to intercept first and builds a QMessageBox only when no responder took
 * it. The responder and the history are process-wide and have no lock; intercept checks the thread
 * before it touches either.
 */
#include "core/Dialogs.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include "core/Threads.h"

namespace doca {

namespace {
DialogResponder& responder() {
    static DialogResponder r;
    return r;
}
std::vector<DialogRecord>& records() {
    static std::vector<DialogRecord> h;
    return h;
}

// The flag, not the answer, tells whether a responder ran, since a responder may itself return
// None. Off the user-interface thread intercept throws, so no widget is created there.
ModalResult show(const DialogRecord& rec) {
    bool handled = false;
    ModalResult answer = Dialogs::intercept(rec, &handled);
    if (handled) return answer;

    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(rec.caption);
    box.setText(rec.text);
    switch (rec.type) {
        case MsgDlgType::Warning:
            box.setIcon(QMessageBox::Warning);
            break;
        case MsgDlgType::Error:
            box.setIcon(QMessageBox::Critical);
            break;
        case MsgDlgType::Information:
            box.setIcon(QMessageBox::Information);
            break;
        case MsgDlgType::Confirmation:
            box.setIcon(QMessageBox::Question);
            break;
        case MsgDlgType::Custom:
            box.setIcon(QMessageBox::NoIcon);
            break;
    }
    switch (rec.buttons) {
        case MsgDlgButtons::Ok:
            box.setStandardButtons(QMessageBox::Ok);
            break;
        case MsgDlgButtons::OkCancel:
            box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
            break;
        case MsgDlgButtons::YesNo:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            break;
        case MsgDlgButtons::YesNoCancel:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            break;
    }
    switch (box.exec()) {
        case QMessageBox::Ok:
            return ModalResult::Ok;
        case QMessageBox::Yes:
            return ModalResult::Yes;
        case QMessageBox::No:
            return ModalResult::No;
        case QMessageBox::Cancel:
            return ModalResult::Cancel;
        default:
            // A result that is none of the four buttons counts as Cancel, so it is never taken for
            // consent.
            return ModalResult::Cancel;
    }
}
}  // namespace

QString Dialogs::captionFor(MsgDlgType type) {
    switch (type) {
        case MsgDlgType::Warning:
            return QApplication::translate("Dialogs", "Aviso");
        case MsgDlgType::Error:
            return QApplication::translate("Dialogs", "Erro");
        case MsgDlgType::Information:
            return QApplication::translate("Dialogs", "Informação");
        case MsgDlgType::Confirmation:
            return QApplication::translate("Dialogs", "Confirmação");
        case MsgDlgType::Custom:
            break;
    }
    // Custom has no caption of its own and takes the application's name.
    return QApplication::applicationDisplayName();
}

ModalResult Dialogs::messageDlg(const QString& text, MsgDlgType type, MsgDlgButtons buttons) {
    return show({DialogKind::MessageDlg, type, captionFor(type), text, buttons});
}

ModalResult Dialogs::messageBox(const QString& text, const QString& caption, MsgDlgType type,
                                MsgDlgButtons buttons) {
    return show({DialogKind::MessageBox, type, caption, text, buttons});
}

ModalResult Dialogs::intercept(const DialogRecord& record, bool* handled) {
    *handled = false;
    // Every dialog passes here first, the test responder's too, so a
    // worker's dialog fails under test as it would on screen.
    RequireUiThread(QStringLiteral("Caixa de mensagem"));
    // An empty responder means normal running: nothing is recorded and handled stays false.
    if (!responder()) return ModalResult::None;
    // Stored before the responder runs, so the history already holds this dialog when the
    // responder looks at it, or if it throws.
    records().push_back(record);
    *handled = true;
    return responder()(record);
}

// An empty function brings the on-screen dialogs back. The history is left as it is.
void Dialogs::setResponder(DialogResponder r) {
    responder() = std::move(r);
}
bool Dialogs::hasResponder() {
    return bool(responder());
}
// Hands out the live list, not a copy: later dialogs and clearHistory change what the caller sees.
const std::vector<DialogRecord>& Dialogs::history() {
    return records();
}
void Dialogs::clearHistory() {
    records().clear();
}

// Picks an accepting button that the dialog really offers: YesNo and YesNoCancel have no OK, so
// they get Yes.
ModalResult acceptAll(const DialogRecord& r) {
    switch (r.buttons) {
        case MsgDlgButtons::Ok:
        case MsgDlgButtons::OkCancel:
            return ModalResult::Ok;
        default:
            return ModalResult::Yes;
    }
}

}  // namespace doca
