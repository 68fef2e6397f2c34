// The numeric edit: key filter, value reading, display and range check.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWidget>

#include "framework/NumEdit.h"
#include "session/U_Datamodule_Library.h"

namespace {

// Drives TNumEdit with made-up key events, direct texts and values, focus changes and language
// switches, and compares the text, caret, beep count, parsed value and grouped display. Key tests
// go through Type, which delivers one character straight to the edit. The focus tests need a real
// active window with a second edit to move to. The active language is state that outlives a single
// edit, so the language test puts it back when it ends.
struct KeyCase {
    const char* name;
    QString text;
    int decimals;
    int caret;  // -1 = end
    bool selectAll;
    QChar key;
    QString expected;
    int expectedCaret;  // -1 = do not check
    bool beep;
};

// Builds the key press a keyboard would send for the character. sendEvent calls the widget
// directly, so the edit needs no focus and has finished with the key when this returns.
void Type(TNumEdit& e, QChar c) {
    // For digits and punctuation Qt's key code equals the character code, so only the cases below
    // need another one.
    int key = c.unicode();
    QString text(c);
    Qt::KeyboardModifiers mods = Qt::NoModifier;
    // Backspace must be tested first: 0x08 also lies in the range 1 to 26 and would otherwise be
    // sent as Ctrl+H.
    if (c == QChar(0x08)) {
        key = Qt::Key_Backspace;
    } else if (c.unicode() >= 1 && c.unicode() <= 26) {
        // Control characters count from Ctrl+A = 1, so 0x03 becomes Ctrl+C and 0x1a becomes
        // Ctrl+Z.
        key = Qt::Key_A + c.unicode() - 1;
        mods = Qt::ControlModifier;
    } else if (c.isLetter()) {
        // Qt's letter keys use the upper case codes, so 'a' and 'A' give the same key and differ
        // only in the text.
        key = Qt::Key_A + c.toUpper().unicode() - 'A';
    }
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(&e, &press);
}

}  // namespace

TEST(NumEditTest, KeyFilter) {
    const QChar bs(0x08), ctrlC(0x03);
    // With full decimals a digit is inserted and the last one drops off: '7' behind the comma of
    // "12,50" makes "12,750", cut to "12,75". A new separator cuts the same way, "1,2345" to
    // "1,23". Minus flips the sign wherever the caret stands and moves the caret along with its
    // digit.
    const KeyCase cases[] = {
        {"decimals full, digit at the end", "12,50", 2, -1, false, '3', "12,50", 5, true},
        {"decimals full, digit inside replaces", "12,50", 2, 3, false, '7', "12,75", 4, false},
        {"backspace in full decimals deletes one", "12,50", 2, 4, false, bs, "12,0", 3, false},
        {"backspace at the end", "12,50", 2, -1, false, bs, "12,5", 4, false},
        {"copy keeps the decimals", "12,50", 2, 4, false, ctrlC, "12,50", 4, false},
        {"comma without decimals", "12", 0, -1, false, ',', "12", -1, true},
        {"full stop without decimals", "12", 0, -1, false, '.', "12", -1, true},
        {"full stop types the decimal separator", "12", 2, -1, false, '.', "12,", 3, false},
        {"new separator cuts the digits after it", "12345", 2, 1, false, ',', "1,23", 2, false},
        {"second separator jumps behind the first", "12,50", 2, 0, false, ',', "12,50", 3, false},
        {"minus on a positive value", "15", 0, 2, false, '-', "-15", 3, false},
        {"minus on a negative value", "-15", 0, 3, false, '-', "15", 2, false},
        {"minus on zero", "0", 0, 1, false, '-', "0", -1, false},
        {"minus over the whole text is typed", "15,00", 2, -1, true, '-', "-", -1, false},
        {"nothing in front of the minus", "-7", 0, 0, false, '5', "-7", -1, true},
        {"letters are refused", "12", 0, -1, false, 'a', "12", -1, true},
        {"blank is refused", "12", 0, -1, false, ' ', "12", -1, true},
        {"other control keys are refused", "12", 0, -1, false, QChar(0x1a), "12", -1, true},
        {"digit replaces a whole selection", "12,50", 2, -1, true, '9', "9", 1, false},
        {"digit in the integer part", "12,50", 2, 1, false, '3', "132,50", 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TNumEdit e;
        e.SetDecimals(c.decimals);
        e.setText(c.text);
        // The order matters: setText puts the caret at the end, and setCursorPosition drops a
        // selection, so selectAll has to come last.
        e.setCursorPosition(c.caret < 0 ? int(c.text.size()) : c.caret);
        if (c.selectAll) e.selectAll();
        Type(e, c.key);
        EXPECT_EQ(e.text(), c.expected);
        if (c.expectedCaret >= 0) {
            EXPECT_EQ(e.cursorPosition(), c.expectedCaret);
        }
        // The edit is new for each case, so the count covers this one key.
        EXPECT_EQ(e.BeepCount(), c.beep ? 1 : 0);
    }
}

TEST(NumEditTest, KeyPressHandlerRunsFirst) {
    TNumEdit e;
    e.SetDecimals(0);
    e.setText("1");
    e.setCursorPosition(1);
    // The handler gets the character by reference before the filter sees it. 'x' turned into '5'
    // is accepted although letters are refused, and a null character swallows the '9' without a
    // beep.
    e.OnKeyPress = [](QChar& k) {
        if (k == 'x') k = '5';
        if (k == '9') k = QChar();
    };
    Type(e, 'x');
    Type(e, '9');
    EXPECT_EQ(e.text(), "15");
    EXPECT_EQ(e.BeepCount(), 0);
}

TEST(NumEditTest, ValueReadWriteAndDisplay) {
    TNumEdit e;
    e.setObjectName("NumEdit1");
    // Points are dropped as thousands separators and only the first comma counts, so "1,2,3" reads
    // as 1.23. Unreadable text reads as 0, and so does the edit's own object name, in spite of the
    // digit in it.
    const std::pair<QString, double> reads[] = {
        {"1.234,56", 1234.56}, {"-7", -7},     {"abc", 0}, {"", 0}, {"-0", 0},
        {"1,2,3", 1.23},       {"NumEdit1", 0}};
    for (const auto& [text, value] : reads) {
        e.setText(text);
        EXPECT_DOUBLE_EQ(e.Value(), value) << text.toStdString();
    }

    e.SetDecimals(2);
    e.SetValue(1234567.5);
    EXPECT_EQ(e.text(), "1234567,50");
    EXPECT_EQ(e.DisplayText(), "1.234.567,50");
    e.SetShowSeparator(false);
    EXPECT_EQ(e.DisplayText(), "1234567,50");
    EXPECT_FALSE(e.grab().isNull());  // paints itself while unfocused
    e.SetShowSeparator(true);
    e.SetValue(-1234.5);
    EXPECT_EQ(e.DisplayText(), "-1.234,50");
    // Negative zero must not show a minus sign.
    e.SetValue(-0.0);
    EXPECT_EQ(e.text(), "0,00");

    // SetDecimals starts from the text, not from the number once set: two decimals have already
    // rounded 12.345 to "12,35", so a third one can only add a zero.
    e.SetValue(12.345);
    e.SetDecimals(3);
    EXPECT_EQ(e.text(), "12,350");
    e.SetDecimals(0);
    EXPECT_EQ(e.text(), "12");
}

// Gives the edit the focus in an active window, with a range of 1 to 10 and a plain line edit to
// leave to. Both edits belong to the window, which deletes them.
class NumEditFocusTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* layout = new QHBoxLayout(&window);
        edit = new TNumEdit(&window);
        edit->setObjectName("NumEdit1");
        other = new QLineEdit(&window);
        layout->addWidget(edit);
        layout->addWidget(other);
        window.show();
        window.activateWindow();
        // Activation may arrive later from the window system, and without it setFocus gives no
        // real focus, hence the bounded wait.
        for (int i = 0; i < 50 && !window.isActiveWindow(); ++i) QApplication::processEvents();
        ASSERT_TRUE(window.isActiveWindow());
        edit->SetDecimals(0);
        edit->SetMinValue(1);
        edit->SetMaxValue(10);
        edit->setFocus();
        QApplication::processEvents();
        ASSERT_TRUE(edit->hasFocus());
    }
    void Leave() {
        other->setFocus(Qt::TabFocusReason);
        // Lets the edit's reaction to losing the focus run before the caller checks who has it.
        QApplication::processEvents();
    }
    QWidget window;
    TNumEdit* edit = nullptr;
    QLineEdit* other = nullptr;
};

TEST_F(NumEditFocusTest, OutOfRangeKeepsTheFocusWithoutExit) {
    int exits = 0, outOfRange = 0;
    QObject::connect(edit, &TNumEdit::OnExit, [&] { ++exits; });
    edit->setText("11");
    Leave();
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(edit->selectedText(), "11");
    EXPECT_EQ(edit->BeepCount(), 1);
    EXPECT_EQ(exits, 0);

    // With a handler: the handler instead of the beep.
    QObject::connect(edit, &TNumEdit::OnOutOfRange, [&] { ++outOfRange; });
    // Below the minimum this time. The beep count is never reset, so it must stay at the 1 from
    // the first attempt.
    edit->setText("0");
    Leave();
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(outOfRange, 1);
    EXPECT_EQ(edit->BeepCount(), 1);
    EXPECT_EQ(exits, 0);

    // The maximum itself is allowed, so this value leaves and OnExit fires for the first time.
    edit->setText("10");
    Leave();
    EXPECT_TRUE(other->hasFocus());
    EXPECT_EQ(exits, 1);
}

TEST_F(NumEditFocusTest, NoRangeLetsAnyValueLeaveAndEnteringShowsPlainDigits) {
    // A minimum and maximum of 0 together switch the range check off; otherwise the negative value
    // below could not leave.
    edit->SetMinValue(0);
    edit->SetMaxValue(0);
    edit->SetDecimals(2);
    edit->SetValue(-98765.4);
    int exits = 0;
    QObject::connect(edit, &TNumEdit::OnExit, [&] { ++exits; });
    Leave();
    EXPECT_TRUE(other->hasFocus());
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(edit->DisplayText(), "-98.765,40");

    // Entering rewrites the text without grouping and with all its decimals, then selects it so
    // that typing replaces it.
    edit->setText("1.234,5");  // as pasted
    edit->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(edit->text(), "1234,50");
    EXPECT_EQ(edit->selectedText(), "1234,50");
}

// The separators follow the language the dispatcher switches to: a point in
// English, a comma in Portuguese and Spanish. The value never changes.
TEST(NumEditTest, SeparatorsFollowTheLanguage) {
    TsiLangDispatcher idiomas;
    // Restores language 1 however the test ends, since the other tests expect a comma. Declared
    // after the dispatcher, it is destroyed first, while its reference is still valid.
    struct Volta {
        TsiLangDispatcher& d;
        ~Volta() { d.SetActiveLanguage(1); }
    } volta{idiomas};
    QWidget janela;
    auto* layout = new QHBoxLayout(&janela);
    auto* peso = new TNumEdit(&janela);
    peso->SetDecimals(3);
    auto* outro = new QLineEdit(&janela);
    layout->addWidget(peso);
    layout->addWidget(outro);
    janela.show();
    peso->SetValue(1234.5);

    // Language 3 comes twice so the text is converted both ways. If "1234.500" were read again by
    // the comma rules, its point would be dropped and the value would become 1234500.
    const struct {
        int idioma;
        const char* texto;
        const char* mostrado;
    } casos[] = {
        {3, "1234.500", "1,234.500"},
        {2, "1234,500", "1.234,500"},
        {3, "1234.500", "1,234.500"},
        {1, "1234,500", "1.234,500"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.idioma);
        idiomas.SetActiveLanguage(c.idioma);
        QApplication::processEvents();  // the language change reaches the window
        EXPECT_EQ(peso->text(), c.texto);
        EXPECT_EQ(peso->DisplayText(), c.mostrado);
        EXPECT_DOUBLE_EQ(peso->Value(), 1234.5);
    }

    // Typed and read the English way: either key types the point; a comma
    // in the text is a thousands separator.
    idiomas.SetActiveLanguage(3);
    QApplication::processEvents();
    peso->selectAll();
    for (QChar k : QString("12,5")) Type(*peso, k);
    EXPECT_EQ(peso->text(), "12.5");
    for (QChar k : QString("75")) Type(*peso, k);
    EXPECT_EQ(peso->text(), "12.575");
    Type(*peso, '1');  // the decimals are full
    EXPECT_EQ(peso->text(), "12.575");
    EXPECT_EQ(peso->BeepCount(), 1);
    EXPECT_DOUBLE_EQ(peso->Value(), 12.575);
    peso->setText("1,234.56");
    EXPECT_DOUBLE_EQ(peso->Value(), 1234.56);
    peso->SetDecimals(0);
    // Dropping the decimals rounds, it does not cut: 1234.56 becomes 1235.
    EXPECT_EQ(peso->text(), "1235");

    // Created while English is on: a point from the start.
    TNumEdit novo;
    // No decimals were set, so "3.50" also shows that a new edit starts with two.
    novo.SetValue(3.5);
    EXPECT_EQ(novo.text(), "3.50");

    // A value typed in English is the same number back in Portuguese.
    peso->SetDecimals(2);
    // The two decimals set above must come before the typing, because with none the filter refuses
    // the point.
    peso->selectAll();
    for (QChar k : QString("7.25")) Type(*peso, k);
    idiomas.SetActiveLanguage(1);
    QApplication::processEvents();
    EXPECT_EQ(peso->text(), "7,25");
    EXPECT_DOUBLE_EQ(peso->Value(), 7.25);
}
