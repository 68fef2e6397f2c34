// Acts on the next modal widget from inside its own event loop, so tests
// can drive exec() dialogs.
#pragma once

#include <QWidget>
#include <functional>

namespace doca::test {

// Runs action(widget) once a modal widget is active (polling every 10 ms,
// giving up after timeoutMs). Call before the code that opens the dialog.
void whenModal(std::function<void(QWidget*)> action, int timeoutMs = 5000);

}  // namespace doca::test
