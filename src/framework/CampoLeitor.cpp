/*
 * Lets a group of line edits take fast keyboard-style input while refusing pastes and wiping slow
 * typing. One event filter watches each field: without permission it swallows the paste routes,
 * and the first key that carries text starts a single timer shared by the group. When the timer
 * fires, all the fields are cleared together. Permite switches the filter and the fields' own menu
 * and drop settings as one.
 */
#include "framework/CampoLeitor.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

#include "core/EventGuard.h"

namespace doca {

TCampoLeitor::TCampoLeitor(QList<QLineEdit*> campos, std::function<void()> semPermissao,
                           QObject* parent)
    : QObject(parent), campos_(std::move(campos)), semPermissao_(std::move(semPermissao)) {
    limpa_.setInterval(620);
    limpa_.setSingleShot(true);
    connect(&limpa_, &QTimer::timeout, this, [this] {
        for (QLineEdit* c : campos_) c->clear();
    });
    for (QLineEdit* c : campos_) c->installEventFilter(this);
    Permite(false);
}

void TCampoLeitor::Permite(bool permite) {
    permite_ = permite;
    for (QLineEdit* c : campos_) {
        c->setContextMenuPolicy(permite ? Qt::DefaultContextMenu : Qt::NoContextMenu);
        c->setAcceptDrops(permite);
    }
}

bool TCampoLeitor::eventFilter(QObject* watched, QEvent* e) {
    if (permite_) return false;
    switch (e->type()) {
        case QEvent::KeyPress: {
            auto* k = static_cast<QKeyEvent*>(e);
            if (k == QKeySequence::Paste ||
                (k->key() == Qt::Key_Insert && (k->modifiers() & Qt::ShiftModifier))) {
                guarded([this] {
                    QApplication::clipboard()->clear();
                    if (semPermissao_) semPermissao_();
                });
                return true;
            }
            // A running timer is not restarted: with keys at 0 ms and 500 ms, both are wiped at
            // 620 ms. Keys without text, such as the arrows, do not start it.
            if (!limpa_.isActive() && !k->text().isEmpty()) limpa_.start();
            return false;
        }
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
            // A middle click pastes the selection on X11.
            return static_cast<QMouseEvent*>(e)->button() == Qt::MiddleButton;
        case QEvent::ContextMenu:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
            return true;
        default:
            return QObject::eventFilter(watched, e);
    }
}

bool PodeFocar(QWidget* w) {
    return w && w->isVisible() && w->isEnabled() && w->window()->isVisible();
}

// The colour is read from the application's palette, not from the widget's own, so switching back
// and forth restores the normal one.
void CorCampo(QWidget* w, bool habilitado) {
    w->setEnabled(habilitado);
    QPalette p = w->palette();
    p.setColor(QPalette::Base,
               QApplication::palette().color(habilitado ? QPalette::Base : QPalette::Window));
    w->setPalette(p);
}

}  // namespace doca
