#include "support/ModalDriver.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <memory>
#include <vector>

namespace doca::test {

namespace {

struct Waiting {
    QTimer* timer;
    std::source_location where;
};

std::vector<Waiting>& waiting() {
    static std::vector<Waiting> list;
    return list;
}

void forget(QTimer* timer) {
    auto& list = waiting();
    list.erase(std::remove_if(list.begin(), list.end(),
                              [timer](const Waiting& w) { return w.timer == timer; }),
               list.end());
    timer->stop();
    timer->deleteLater();
}

void fail(const std::source_location& where, const char* why) {
    ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line()))
        << "whenModal: no modal dialog opened " << why << "; its action never ran";
}

// A driver still waiting when its test ends fails that test, and its timer
// goes with it so that it cannot act on a dialog of the next test.
class EndOfTest : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override {
        const std::vector<Waiting> left = std::move(waiting());
        waiting().clear();
        for (const Waiting& w : left) {
            fail(w.where, "before the test ended");
            delete w.timer;
        }
    }
};

}  // namespace

void whenModal(std::function<void(QWidget*)> action, int timeoutMs, std::source_location where) {
    static const bool listening = [] {
        ::testing::UnitTest::GetInstance()->listeners().Append(new EndOfTest);
        return true;
    }();
    (void)listening;

    auto* timer = new QTimer();
    waiting().push_back({timer, where});
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout,
                     [timer, clock, action = std::move(action), timeoutMs, where] {
                         QWidget* w = QApplication::activeModalWidget();
                         // Act once the dialog is the active window, so that
                         // focus and key events reach it (or after 300 ms).
                         if (w && !w->isActiveWindow() && clock->elapsed() < 300) return;
                         if (w) {
                             forget(timer);
                             action(w);
                         } else if (clock->elapsed() > timeoutMs) {
                             forget(timer);
                             fail(where, ("within " + std::to_string(timeoutMs) + " ms").c_str());
                         }
                     });
    timer->start();
}

}  // namespace doca::test
