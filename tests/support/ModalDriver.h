// Acts on the next modal widget from inside its own event loop, so tests
// can drive exec() dialogs.
#pragma once

#include <QWidget>
#include <functional>
#include <source_location>

namespace doca::test {

// Runs action(widget) once a modal widget is active (polling every 10 ms).
// Call before the code that opens the dialog. When no modal widget comes
// up within timeoutMs, or the test ends first, the test fails at the call:
// an action that never ran must not let a test pass.
void whenModal(std::function<void(QWidget*)> action, int timeoutMs = 5000,
               std::source_location where = std::source_location::current());

}  // namespace doca::test
