/*
 * Compares the calling thread with the one the application object lives in, and turns a mismatch
 * into an assertion or, where assertions are compiled out, an Error.
 */
#include "core/Threads.h"

#include <QCoreApplication>
#include <QThread>

#include "core/Error.h"

namespace doca {

bool OnUiThread() {
    const QCoreApplication* app = QCoreApplication::instance();
    return !app || QThread::currentThread() == app->thread();
}

void RequireUiThread(const QString& what) {
    if (OnUiThread()) return;
    const QString message = what + QStringLiteral(" chamada fora da thread da interface");
    Q_ASSERT_X(false, "RequireUiThread", qPrintable(message));
    throw Error(message);
}

}  // namespace doca
