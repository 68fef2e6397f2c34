// What every screen of the library shares: the white tool bar with flat
// speed buttons, pop-up menus whose items click the buttons, key preview
// with the Enter key moving to the next field, and the form events (create,
// show, activate, close) as virtual handlers that run guarded.
#pragma once

#include <QAction>
#include <QDialog>
#include <QFrame>
#include <QKeySequence>
#include <QMenu>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <functional>

namespace doca {

class TF_Form5 : public QDialog {
    Q_OBJECT
public:
    explicit TF_Form5(QWidget* parent = nullptr);
    ~TF_Form5() override;

    QFrame* Panel_ToolBar = nullptr;
    QWidget* Panel_TopToolBar = nullptr;
    QToolBar* ToolBar1 = nullptr;
    QFrame* Bevel_Panel = nullptr;
    // Where a screen puts its own controls (its .ui content).
    QWidget* ClientArea = nullptr;

    // The form's key events reach FormKeyPress before the focused control.
    bool KeyPreview = true;
    // The show handler; a locked edit screen takes it away for a while.
    std::function<void()> OnShow;

    // A flat speed button on the tool bar, glyph above the caption.
    // `first` puts it before the buttons already there.
    QToolButton* AddSpeedButton(const QString& name, const QString& caption, const QString& hint,
                                const QIcon& glyph = {}, bool first = false);
    // A menu item that clicks `button` (when given); its shortcut works
    // anywhere in the screen.
    QAction* AddMenuItem(QMenu* menu, const QString& name, const QString& caption,
                         const QKeySequence& shortcut = {}, QAbstractButton* button = nullptr);
    QAction* AddSeparator(QMenu* menu, const QString& name);
    QMenu* AddPopupMenu(const QString& name);
    // The style's standard glyphs, decoded once per process: screens are
    // built often and decoding the icons was most of their construction.
    static QIcon Glyph(QStyle::StandardPixmap glyph);

    // Runs the show handler as the screen does when it is shown.
    void RunShowHandler();

protected:
    virtual void FormShow() {}
    virtual void FormActivate() {}
    // Return false to keep the screen open.
    virtual bool FormClose() { return true; }
    // Enter moves to the next field (see the implementation for grids and memos).
    virtual bool FormKeyPress(QKeyEvent* e);
    virtual void RetranslateUi() {}

    void showEvent(QShowEvent* e) override;
    void cabeNaTela();
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void done(int r) override;

private:
    bool closing_ = false;
};

// The user's rights in the current program, read from the database.
struct TPermissoes {
    bool NO_Insert = false, NO_Update = false, NO_Delete = false;
};
TPermissoes LePermissoes();

// Whether a widget is a data grid (or inside one), or a multi-line memo.
bool IsDataGrid(const QWidget* w);
bool IsMemo(const QWidget* w);

}  // namespace doca
