#include "framework/NumEdit.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMetaMethod>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <algorithm>

#include "core/Formatters.h"

namespace {

constexpr QChar kCtrlC(0x03), kCtrlV(0x16), kCtrlX(0x18), kBackspace(0x08);

// The character a key event types, or null for keys that type nothing
// (navigation, Enter, Tab, Escape, Delete), which the edit handles as usual.
QChar TypedChar(const QKeyEvent* e) {
    const int key = e->key();
    if (key == Qt::Key_Backspace) return kBackspace;
    switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Escape:
        case Qt::Key_Delete:
            return {};
        default:
            break;
    }
    const auto mods = e->modifiers();
    if ((mods & Qt::ControlModifier) && !(mods & Qt::AltModifier)) {
        if (key >= Qt::Key_A && key <= Qt::Key_Z) return QChar(key - Qt::Key_A + 1);
        return {};
    }
    const QString text = e->text();
    return text.isEmpty() ? QChar() : text.at(0);
}

// The decimal separator of the language chosen now.
QChar LanguageDecimal() {
    return doca::DecimalPointShown() ? QLatin1Char('.') : TNumEdit::kDecimalSeparator;
}

}  // namespace

TNumEdit::TNumEdit(QWidget* parent) : QLineEdit(parent) {
    QLineEdit::setAlignment(FAlignment);
    SetValue(0);
}

double TNumEdit::Value() const {
    const QString t = text();
    if (!t.isEmpty() && t == objectName()) return 0;
    QString digits = QStringLiteral("0");
    bool separator = false;
    for (const QChar c : t) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            digits += c;
        } else if (c == decimal_ && !separator) {
            digits += QLatin1Char('.');
            separator = true;
        }
    }
    double v = digits.toDouble();
    if (v != 0 && t.startsWith(QLatin1Char('-'))) v = -v;
    return v;
}

QString TNumEdit::FormatFixed(double value, int decimals, bool point) {
    if (value == 0) value = 0;  // no "-0,00"
    QString s = QString::number(value, 'f', decimals);
    if (!point) s.replace(QLatin1Char('.'), kDecimalSeparator);
    return s;
}

QString TNumEdit::FormatNumber(double value, int decimals, bool point) {
    QString s = FormatFixed(value, decimals, point);
    const QChar decimal = point ? QLatin1Char('.') : kDecimalSeparator;
    const QChar thousands = point ? QLatin1Char(',') : kThousandSeparator;
    int end = s.indexOf(decimal);
    if (end < 0) end = s.size();
    const int start = s.startsWith(QLatin1Char('-')) ? 1 : 0;
    for (int i = end - 3; i > start; i -= 3) s.insert(i, thousands);
    return s;
}

void TNumEdit::FollowLanguage() {
    const QChar want = LanguageDecimal();
    if (want == decimal_) return;
    // Both separators trade places, so that a pasted "1.234,5" still reads
    // 1234.5 once written "1,234.5".
    QString t = text();
    for (QChar& c : t) {
        if (c == QLatin1Char(','))
            c = QLatin1Char('.');
        else if (c == QLatin1Char('.'))
            c = QLatin1Char(',');
    }
    decimal_ = want;
    if (t != text()) {
        const int pos = cursorPosition();
        const int start = selectionStart();
        const int length = int(selectedText().size());
        setText(t);
        if (start >= 0)
            setSelection(start, length);
        else
            setCursorPosition(pos);
    }
    update();
}

void TNumEdit::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) FollowLanguage();
    QLineEdit::changeEvent(event);
}

void TNumEdit::SetValue(double value) {
    decimal_ = LanguageDecimal();
    setText(FormatFixed(value, FDecimals, decimal_ == QLatin1Char('.')));
    if (hasFocus()) selectAll();
    update();
}

void TNumEdit::SetDecimals(int decimals) {
    FDecimals = std::clamp(decimals, 0, 255);
    SetValue(Value());
}

void TNumEdit::SetAlignment(Qt::Alignment alignment) {
    if (alignment == FAlignment) return;
    FAlignment = alignment;
    QLineEdit::setAlignment(alignment);
    if (hasFocus()) selectAll();
    update();
}

void TNumEdit::SetShowSeparator(bool show) {
    if (show == FShowSeparator) return;
    FShowSeparator = show;
    update();
}

QString TNumEdit::DisplayText() const {
    // Painted in the language chosen now, even before the text follows it.
    const bool point = LanguageDecimal() == QLatin1Char('.');
    return FShowSeparator ? FormatNumber(Value(), FDecimals, point)
                          : FormatFixed(Value(), FDecimals, point);
}

bool TNumEdit::AllSelected() const {
    return hasSelectedText() && selectedText() == text();
}

void TNumEdit::Beep() {
    ++beeps_;
    QApplication::beep();
}

void TNumEdit::keyPressEvent(QKeyEvent* event) {
    FollowLanguage();
    QChar key = TypedChar(event);
    if (key.isNull()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    const QChar original = key;
    if (OnKeyPress) OnKeyPress(key);
    if (key.isNull() || !FilterKey(key)) {
        event->accept();
        return;
    }
    if (key == original) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    // A changed printable key (the decimal separator) is typed in its place.
    QKeyEvent replaced(QEvent::KeyPress, 0, Qt::NoModifier, QString(key));
    QLineEdit::keyPressEvent(&replaced);
    event->accept();
}

bool TNumEdit::FilterKey(QChar& key) {
    // 1. Either separator key types the decimal separator.
    if (key == QLatin1Char(',') || key == QLatin1Char('.')) key = decimal_;

    // 2. Digits, the separator, the sign, backspace, copy, paste and cut.
    const bool digit = key >= QLatin1Char('0') && key <= QLatin1Char('9');
    const bool allowed = digit || key == decimal_ || key == QLatin1Char('-') ||
                         key == kBackspace || key == kCtrlC || key == kCtrlV || key == kCtrlX;
    if (!allowed) {
        Beep();
        return false;
    }

    // 3. Nothing goes in front of the minus sign.
    if (Value() < 0 && cursorPosition() == 0 && !hasSelectedText() && key != QLatin1Char('-')) {
        Beep();
        return false;
    }

    // 4. No separator without decimals.
    if (key == decimal_ && FDecimals == 0) {
        Beep();
        return false;
    }

    // 5. The minus key toggles the sign, keeping the caret by its digit.
    if (key == QLatin1Char('-')) {
        if (AllSelected()) return true;
        const double v = Value();
        const int pos = cursorPosition();
        if (v > 0) {
            setText(QLatin1Char('-') + text());
            setCursorPosition(pos + 1);
        } else if (v < 0) {
            setText(text().mid(1));
            setCursorPosition(std::max(0, pos - 1));
        }
        return false;
    }

    // 6. One separator: a second one moves the caret behind the first; a new
    // one keeps at most Decimals characters after it.
    if (key == decimal_ && !AllSelected()) {
        const int idx = text().indexOf(decimal_);
        const int pos = cursorPosition();
        if (idx >= 0) {
            setCursorPosition(idx + 1);
            return false;
        }
        if (text().size() - pos > FDecimals) {
            setText(text().left(pos + FDecimals));
            setCursorPosition(pos);
        }
        return true;
    }

    // 7. Decimals are full: a digit inside them replaces the last one, at
    // the end it is refused. Only digits: backspace and the clipboard keys
    // must not cost a decimal.
    if (digit) {
        const QString t = text();
        const int idx = t.indexOf(decimal_);
        const int pos = cursorPosition();
        if (idx >= 0 && pos > idx && !hasSelectedText() && t.size() - idx - 1 >= FDecimals) {
            if (pos < t.size()) {
                setText(t.chopped(1));
                setCursorPosition(pos);
            } else {
                Beep();
                return false;
            }
        }
    }
    return true;
}

void TNumEdit::focusInEvent(QFocusEvent* event) {
    FollowLanguage();
    setText(FormatFixed(Value(), FDecimals, decimal_ == QLatin1Char('.')));
    QLineEdit::focusInEvent(event);
    selectAll();
    selectOnClick_ = event->reason() == Qt::MouseFocusReason;
}

void TNumEdit::mousePressEvent(QMouseEvent* event) {
    QLineEdit::mousePressEvent(event);
    if (selectOnClick_) selectAll();
    selectOnClick_ = false;
}

void TNumEdit::focusOutEvent(QFocusEvent* event) {
    // Switching windows or opening a menu is no exit.
    if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason) {
        QLineEdit::focusOutEvent(event);
        update();
        return;
    }
    const double v = Value();
    if ((FMaxValue == 0 && FMinValue == 0) || (FMinValue <= v && v <= FMaxValue)) {
        QLineEdit::focusOutEvent(event);
        update();
        emit OnExit();
        return;
    }
    if (isSignalConnected(QMetaMethod::fromSignal(&TNumEdit::OnOutOfRange)))
        emit OnOutOfRange();
    else
        Beep();
    selectAll();
    setFocus(Qt::OtherFocusReason);
}

void TNumEdit::paintEvent(QPaintEvent* event) {
    if (hasFocus()) {
        QLineEdit::paintEvent(event);
        return;
    }
    QPainter p(this);
    QStyleOptionFrame opt;
    initStyleOption(&opt);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &opt, &p, this);
    QRect r = style()->subElementRect(QStyle::SE_LineEditContents, &opt, this);
    r = r.marginsRemoved(textMargins());
    r.adjust(2, 0, -2, 0);  // the edit's own horizontal margin
    p.setClipRect(r);
    p.setFont(font());
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    p.drawText(r, int(FAlignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter, DisplayText());
}
