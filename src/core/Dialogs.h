// One way to show every standard message, so that tests can record and
// answer them without a person.
#pragma once

#include <QString>
#include <functional>
#include <vector>

class QWidget;

namespace doca {

enum class MsgDlgType { Warning, Error, Information, Confirmation, Custom };
enum class MsgDlgButtons { Ok, OkCancel, YesNo, YesNoCancel };

// Values as the platform numbers them, so stored comparisons keep working.
enum class ModalResult { None = 0, Ok = 1, Cancel = 2, Yes = 6, No = 7 };

enum class DialogKind { MessageDlg, MessageBox, MensagemPadrao, Other };

struct DialogRecord {
    DialogKind kind = DialogKind::MessageDlg;
    MsgDlgType type = MsgDlgType::Information;
    QString caption;
    QString text;
    MsgDlgButtons buttons = MsgDlgButtons::Ok;
};

using DialogResponder = std::function<ModalResult(const DialogRecord&)>;

class Dialogs {
public:
    // Standard message dialog: caption from its type, icon, buttons.
    static ModalResult messageDlg(const QString& text, MsgDlgType type, MsgDlgButtons buttons);
    // Information box with a caption of the caller's.
    static ModalResult messageBox(const QString& text, const QString& caption, MsgDlgType type,
                                  MsgDlgButtons buttons = MsgDlgButtons::Ok);
    // For dialogs of other units: records the call and returns the answer
    // of the responder when one is installed, or shows nothing and returns
    // ModalResult::None so that the caller shows its own widget.
    static ModalResult intercept(const DialogRecord& record, bool* handled);

    // Tests install a responder; every dialog is then recorded and answered
    // by it instead of being shown.
    static void setResponder(DialogResponder responder);
    static bool hasResponder();
    static const std::vector<DialogRecord>& history();
    static void clearHistory();

    static QString captionFor(MsgDlgType type);
};

// Default answer for a responder: OK, Yes, whatever accepts.
ModalResult acceptAll(const DialogRecord& r);

}  // namespace doca
