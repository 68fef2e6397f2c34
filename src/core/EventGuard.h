// Every handler that a widget signal, timer, port or socket calls runs
// inside guarded(): a check that already told the user ends it with the
// silent Abort; anything else goes to the installed handler (the error
// screen). No exception reaches Qt's event loop or the host.
#pragma once

#include <concepts>
#include <exception>
#include <functional>
#include <utility>

namespace doca {

// Ends an event quietly after its own message was shown.
struct Abort : std::exception {
    const char* what() const noexcept override { return "Operation aborted"; }
};

[[noreturn]] inline void abortEvent() {
    throw Abort();
}

using ExceptionHandler = std::function<void(const std::exception&)>;

// The error screen installs itself here; the default shows the text in a
// standard error dialog.
void setExceptionHandler(ExceptionHandler handler);
void handleException(const std::exception& e) noexcept;
void handleCurrentException() noexcept;

template <class F>
bool guarded(F&& f) noexcept {
    try {
        std::forward<F>(f)();
        return true;
    } catch (const Abort&) {
        return false;
    } catch (...) {
        handleCurrentException();
        return false;
    }
}

// Wraps a slot so that it runs guarded: connect(b, &QPushButton::clicked, this,
// guard([this]{...}));
template <class F>
auto guard(F f) {
    // Constrained so that Qt can tell how many signal arguments it takes.
    return [f = std::move(f)]<class... A>(A && ... args) mutable requires std::invocable<F&, A...> {
        guarded([&] { f(std::forward<A>(args)...); });
    };
}

}  // namespace doca
