/*
 * Builds the common frame of a screen, a tool bar above a client area, and turns Qt's window
 * events into virtual handlers for descendants. Showing runs the show handler, fits the window to
 * its display and queues the activation handler. While the screen is visible with KeyPreview set,
 * a filter on the application object offers key presses to FormKeyPress before the focused widget.
 * The window's close event and done() both ask FormClose, and closing_ keeps one close from asking
 * twice.
 */
#include "framework/C_Form5.h"

#include <algorithm>

#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTableView>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include "core/EventGuard.h"
#include "session/Database.h"

namespace doca {

TF_Form5::TF_Form5(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("<Inserir um Título>"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    Panel_ToolBar = new QFrame(this);
    Panel_ToolBar->setObjectName(QStringLiteral("Panel_ToolBar"));
    // Without auto-fill a child widget does not paint its palette's Window colour, and the white
    // set below would not show.
    Panel_ToolBar->setAutoFillBackground(true);
    QPalette pal = Panel_ToolBar->palette();
    pal.setColor(QPalette::Window, Qt::white);
    Panel_ToolBar->setPalette(pal);
    // As tall as its buttons need, never squeezed by a tall screen: the
    // captions under the glyphs would be cut.
    Panel_ToolBar->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* barLayout = new QVBoxLayout(Panel_ToolBar);
    barLayout->setContentsMargins(0, 0, 0, 0);
    barLayout->setSpacing(0);

    Panel_TopToolBar = new QWidget(Panel_ToolBar);
    Panel_TopToolBar->setObjectName(QStringLiteral("Panel_TopToolBar"));
    auto* topLayout = new QHBoxLayout(Panel_TopToolBar);
    topLayout->setContentsMargins(2, 2, 2, 2);
    ToolBar1 = new QToolBar(Panel_TopToolBar);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setMovable(false);
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    ToolBar1->setIconSize(QSize(16, 16));
    // A button the user may not press must look it: the caption greys out
    // with the glyph, or a user without rights sees the same bar as one with them.
    ToolBar1->setStyleSheet(QStringLiteral(
        "QToolBar { background: white; border: none; }"
        "QToolButton { color: navy; font-weight: bold; min-width: 70px; min-height: 26px; }"
        "QToolButton:disabled { color: #a0a0a0; }"));
    topLayout->addWidget(ToolBar1);
    topLayout->addStretch(1);
    barLayout->addWidget(Panel_TopToolBar);

    Bevel_Panel = new QFrame(Panel_ToolBar);
    Bevel_Panel->setObjectName(QStringLiteral("Bevel_Panel"));
    Bevel_Panel->setFrameShape(QFrame::HLine);
    Bevel_Panel->setFrameShadow(QFrame::Sunken);
    barLayout->addWidget(Bevel_Panel);
    outer->addWidget(Panel_ToolBar);

    ClientArea = new QWidget(this);
    ClientArea->setObjectName(QStringLiteral("ClientArea"));
    outer->addWidget(ClientArea, 1);

    // The virtual call is resolved when the lambda runs, so a descendant's FormShow is reached.
    // Replacing OnShow bypasses it.
    OnShow = [this] { FormShow(); };
}

TF_Form5::~TF_Form5() {
    // A screen destroyed while visible is hidden by QDialog's destructor, too late for the Hide
    // branch of event(), so the filter is removed here as well.
    qApp->removeEventFilter(this);
}

QToolButton* TF_Form5::AddSpeedButton(const QString& name, const QString& caption,
                                      const QString& hint, const QIcon& glyph, bool first) {
    auto* b = new QToolButton(ToolBar1);
    b->setObjectName(name);
    b->setText(caption);
    b->setToolTip(hint);
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);  // speed buttons never take the focus
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    if (!glyph.isNull()) b->setIcon(glyph);
    // Adding A and then B with `first` leaves them as B, A. An empty bar has no action to insert
    // before, so the button is appended.
    if (first && !ToolBar1->actions().isEmpty())
        ToolBar1->insertWidget(ToolBar1->actions().first(), b);
    else
        ToolBar1->addWidget(b);
    return b;
}

QIcon TF_Form5::Glyph(QStyle::StandardPixmap glyph) {
    // Never destroyed: icons must not outlive the application object.
    static auto* cache = new QHash<int, QIcon>();
    auto it = cache->find(int(glyph));
    if (it == cache->end())
        it = cache->insert(int(glyph), QApplication::style()->standardIcon(glyph));
    return *it;
}

QMenu* TF_Form5::AddPopupMenu(const QString& name) {
    auto* m = new QMenu(this);
    m->setObjectName(name);
    return m;
}

QAction* TF_Form5::AddMenuItem(QMenu* menu, const QString& name, const QString& caption,
                               const QKeySequence& shortcut, QAbstractButton* button) {
    auto* a = new QAction(caption, this);
    a->setObjectName(name);
    if (!shortcut.isEmpty()) {
        a->setShortcut(shortcut);
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);  // the shortcut works while the screen is active
    }
    if (menu) menu->addAction(a);
    // click() does nothing on a disabled button, so disabling the button also blocks its menu item
    // and shortcut.
    if (button) connect(a, &QAction::triggered, button, [button] { button->click(); });
    return a;
}

QAction* TF_Form5::AddSeparator(QMenu* menu, const QString& name) {
    QAction* a = menu->addSeparator();
    a->setObjectName(name);
    return a;
}

void TF_Form5::RunShowHandler() {
    if (OnShow) OnShow();
}

// A window larger than the display it opens on is fitted to it, down to
// what its layout needs, and kept on it: a dock terminal's 1366x768 screen
// must show the bottom of a tall screen.
void TF_Form5::cabeNaTela() {
    QScreen* tela = screen();
    // Offscreen there is no display to fit: its screen is a nominal 800x600.
    if (!isWindow() || !tela || QGuiApplication::platformName() == QLatin1String("offscreen"))
        return;
    const QRect area = tela->availableGeometry();
    const QSize moldura = frameGeometry().size() - size();
    // With an area of 1366x728 and a frame of 16x39, cabe is 1350x689 and a 1000x900 window
    // becomes 1000x689. The layout's minimum raises that limit when larger; a window already
    // within it keeps its size.
    const QSize cabe = (area.size() - moldura).expandedTo(minimumSizeHint());
    const QSize novo = size().boundedTo(cabe);
    if (novo != size()) resize(novo);
    const QSize total = novo + moldura;
    QPoint canto = frameGeometry().topLeft();
    // QRect::right() is left + width - 1, hence the + 1. The outer max wins when the window
    // exceeds the area, keeping its top-left corner on the display.
    canto.setX(std::max(area.left(), std::min(canto.x(), area.right() + 1 - total.width())));
    canto.setY(std::max(area.top(), std::min(canto.y(), area.bottom() + 1 - total.height())));
    if (canto != frameGeometry().topLeft()) move(canto);
}

void TF_Form5::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (KeyPreview) qApp->installEventFilter(this);
    // Spontaneous show events come from the window system, as when a minimised window is restored,
    // and must not run the show handler again.
    if (!e->spontaneous()) {
        guarded([this] { RunShowHandler(); });
        // After the show handler, and again once activated: both decide
        // which panels the screen shows.
        cabeNaTela();
        // Activation also arrives from the window system; offscreen it may not.
        QTimer::singleShot(0, this, [this] {
            if (!isVisible()) return;
            // The WindowActivate event may already have called this, so overrides must tolerate
            // several calls per showing.
            guarded([this] { FormActivate(); });
            // Applies pending layout changes first, so that the minimum size read by cabeNaTela()
            // counts the panels now shown.
            if (layout()) layout()->activate();
            cabeNaTela();
        });
    }
}

bool TF_Form5::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate) guarded([this] { FormActivate(); });
    if (e->type() == QEvent::Hide) qApp->removeEventFilter(this);
    return QDialog::event(e);
}

void TF_Form5::changeEvent(QEvent* e) {
    // The constructor does not call RetranslateUi, so a descendant sets its first texts itself, as
    // TF_Single_Form5 does.
    if (e->type() == QEvent::LanguageChange) RetranslateUi();
    QDialog::changeEvent(e);
}

void TF_Form5::closeEvent(QCloseEvent* e) {
    if (closing_) {
        QDialog::closeEvent(e);
        return;
    }
    // Starts false so that a FormClose cut short by an exception does not count as consent.
    bool ok = false;
    guarded([&] { ok = FormClose(); });
    if (!ok) {
        e->ignore();
        return;
    }
    // QDialog::closeEvent() rejects a visible dialog, which leads into done(); the flag tells it
    // that FormClose has agreed. Clearing it afterwards lets the same object be shown and closed
    // again.
    closing_ = true;
    QDialog::closeEvent(e);
    closing_ = false;
}

// Accepting or rejecting the dialog arrives here without passing closeEvent() first, so FormClose
// is asked here too. A refusal returns before QDialog::done() and the dialog stays open.
void TF_Form5::done(int r) {
    if (!closing_) {
        bool ok = false;
        guarded([&] { ok = FormClose(); });
        if (!ok) return;
    }
    closing_ = true;
    QDialog::done(r);
    closing_ = false;
}

bool TF_Form5::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::KeyPress && KeyPreview) {
        auto* w = qobject_cast<QWidget*>(watched);
        // Qt offers an unhandled key press to the parent widgets in turn, and the filter sees
        // those deliveries too. Requiring the focus widget handles the key once; the window() test
        // leaves other screens' keys alone.
        if (w && w->window() == this && w == QApplication::focusWidget()) {
            bool swallowed = false;
            guarded([&] { swallowed = FormKeyPress(static_cast<QKeyEvent*>(e)); });
            if (swallowed) return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

// The flags are denials: true means the user may not do it. COALESCE turns NULL into 0, so a right
// is withheld only on exactly 1.
TPermissoes LePermissoes() {
    auto r = ConnectionOf(kDataBase).exec(R"(
        SELECT COALESCE(tavro.pkg_tavro__get_no_insert(), 0) NO_INSERT,
               COALESCE(tavro.pkg_tavro__get_no_update(), 0) NO_UPDATE,
               COALESCE(tavro.pkg_tavro__get_no_delete(), 0) NO_DELETE
    )");
    return {r.value(0, "NO_INSERT").toInt() == 1, r.value(0, "NO_UPDATE").toInt() == 1,
            r.value(0, "NO_DELETE").toInt() == 1};
}

// The focus may be on a cell editor inside the grid, so the parents are searched up to the window.
// A null widget gives false.
bool IsDataGrid(const QWidget* w) {
    for (const QWidget* p = w; p; p = p->parentWidget()) {
        if (qobject_cast<const QAbstractItemView*>(p)) return true;
        if (p->isWindow()) break;
    }
    return false;
}

bool IsMemo(const QWidget* w) {
    return qobject_cast<const QTextEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w);
}

bool TF_Form5::FormKeyPress(QKeyEvent* e) {
    if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter) return false;
    // The keypad's Enter carries KeypadModifier, so that one is accepted; Enter with Shift, Ctrl
    // or Alt is left to the control.
    if (e->modifiers() & ~Qt::KeypadModifier) return false;
    QWidget* fw = QApplication::focusWidget();
    if (IsDataGrid(fw)) {
        // The grid's selected column moves one to the right, wrapping; the
        // key itself is left to the grid.
        QAbstractItemView* view = nullptr;
        for (QWidget* p = fw; p && !view; p = p->parentWidget())
            view = qobject_cast<QAbstractItemView*>(p);
        if (view && view->model() && view->model()->columnCount() > 0) {
            const QModelIndex cur = view->currentIndex();
            const int cols = view->model()->columnCount();
            const int row = cur.isValid() ? cur.row() : 0;
            int col = cur.isValid() ? cur.column() : -1;
            auto* table = qobject_cast<QTableView*>(view);
            // With 4 columns, column 3 steps to (3 + 1) % 4 = 0, and on to 1 if 0 is hidden.
            // Counting the steps ends the loop even when every column is hidden.
            for (int step = 0; step < cols; ++step) {
                col = (col + 1) % cols;
                if (!table || !table->isColumnHidden(col)) break;
            }
            view->setCurrentIndex(view->model()->index(row, col));
        }
        return false;
    }
    if (IsMemo(fw)) return false;
    // Returning true afterwards consumes the key, so Enter does not also press the dialog's
    // default button.
    focusNextChild();
    return true;
}

}  // namespace doca
