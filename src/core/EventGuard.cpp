/*
 * Keeps one process-wide handler and passes exceptions to it, or to the standard error dialog
 * while none is set.
 */
#include "core/EventGuard.h"

#include <QCoreApplication>
#include <QString>
#include <cstdio>

#include "core/Dialogs.h"

namespace doca {

namespace {
ExceptionHandler& handlerRef() {
    static ExceptionHandler h;
    return h;
}
}  // namespace

void setExceptionHandler(ExceptionHandler handler) {
    handlerRef() = std::move(handler);
}

void handleException(const std::exception& e) noexcept {
    try {
        if (handlerRef()) {
            handlerRef()(e);
            return;
        }
        Dialogs::messageDlg(QString::fromUtf8(e.what()), MsgDlgType::Error, MsgDlgButtons::Ok);
    } catch (...) {
        // The handler or the dialog failed too; stderr is the last resort, because nothing may
        // leave a noexcept function.
        std::fputs("doca: error while reporting an error\n", stderr);
    }
}

void handleCurrentException() noexcept {
    try {
        // Rethrows to learn the type, so call this only inside a catch block: with no current
        // exception, throw ends the program.
        throw;
    } catch (const Abort&) {
    } catch (const std::exception& e) {
        handleException(e);
    } catch (...) {
        handleException(std::runtime_error(
            QCoreApplication::translate("doca::EventGuard", "Erro desconhecido.").toStdString()));
    }
}

}  // namespace doca
