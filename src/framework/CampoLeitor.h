// Fields that a keyboard-style barcode reader types into. A user without
// the right to type readings by hand can paste into them by no path (keys,
// middle click, context menu, drag and drop), and what such a user types is
// wiped 620 ms after its first key: a reader sends a whole label faster.
#pragma once

#include <QList>
#include <QObject>
#include <QTimer>
#include <functional>

class QLineEdit;
class QWidget;

namespace doca {

class TCampoLeitor : public QObject {
    Q_OBJECT
public:
    // `semPermissao` tells the user a paste was refused.
    TCampoLeitor(QList<QLineEdit*> campos, std::function<void()> semPermissao,
                 QObject* parent = nullptr);
    // The user's right to type and paste readings.
    void Permite(bool permite);
    bool Permitido() const { return permite_; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QList<QLineEdit*> campos_;
    std::function<void()> semPermissao_;
    bool permite_ = false;
    QTimer limpa_;
};

// Whether the focus can go to `w` now: shown and enabled, in a shown window.
bool PodeFocar(QWidget* w);
// An entry field enabled with the window's colour, or disabled with the menu's.
void CorCampo(QWidget* w, bool habilitado);

}  // namespace doca
