// Screens, dialogs and the screen connection belong to the user-interface
// thread; a worker thread works on a connection of its own.
#pragma once

#include <QString>

namespace doca {

// True on the application's main thread, and when no application exists yet.
bool OnUiThread();

// Guards what only the user-interface thread may use: asserts in a debug
// build, raises doca::Error "<what> chamada fora da thread da interface"
// otherwise, so a worker fails loudly instead of racing the screens.
void RequireUiThread(const QString& what);

}  // namespace doca
