#include "support/ModalDriver.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <memory>

namespace doca::test {

void whenModal(std::function<void(QWidget*)> action, int timeoutMs) {
    auto* timer = new QTimer();
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout,
                     [timer, clock, action = std::move(action), timeoutMs] {
                         QWidget* w = QApplication::activeModalWidget();
                         // Act once the dialog is the active window, so that
                         // focus and key events reach it (or after 300 ms).
                         if (w && !w->isActiveWindow() && clock->elapsed() < 300) return;
                         if (w) {
                             timer->stop();
                             timer->deleteLater();
                             action(w);
                         } else if (clock->elapsed() > timeoutMs) {
                             timer->stop();
                             timer->deleteLater();
                         }
                     });
    timer->start();
}

}  // namespace doca::test
