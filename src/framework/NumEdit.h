// Single-line edit for numbers with a fixed number of decimals: plain
// digits while edited, thousands separators otherwise, typed keys filtered
// so that only a well-formed number goes in, and an optional range that
// keeps the focus.
//
// Separators follow the operator's language, never the machine's locale: a
// decimal comma and thousands full stops (Portuguese, Spanish, the default),
// or a decimal point and thousands commas (English), as the grids show
// numbers (core/Formatters). Only the text changes with the language; Value()
// is the same number whichever way it was written.
#pragma once

#include <QChar>
#include <QLineEdit>
#include <QString>
#include <functional>

class TNumEdit : public QLineEdit {
    Q_OBJECT
public:
    // The plant's separators, written while no language asks for a point.
    static constexpr QChar kDecimalSeparator = QLatin1Char(',');
    static constexpr QChar kThousandSeparator = QLatin1Char('.');

    explicit TNumEdit(QWidget* parent = nullptr);

    double Value() const;
    void SetValue(double value);

    int Decimals() const { return FDecimals; }
    void SetDecimals(int decimals);

    Qt::Alignment Alignment() const { return FAlignment; }
    void SetAlignment(Qt::Alignment alignment);

    bool ShowSeparator() const { return FShowSeparator; }
    void SetShowSeparator(bool show);

    double MaxValue() const { return FMaxValue; }
    double MinValue() const { return FMinValue; }
    void SetMaxValue(double v) { FMaxValue = v; }
    void SetMinValue(double v) { FMinValue = v; }

    // Runs before the key filter; setting the key to null swallows it.
    std::function<void(QChar& key)> OnKeyPress;

    // The text painted while the control does not have the focus.
    QString DisplayText() const;

    // Number formats of the control: fixed (no thousands) and number (with
    // them), with the plant's separators or, with `point`, the English ones.
    static QString FormatFixed(double value, int decimals, bool point = false);
    static QString FormatNumber(double value, int decimals, bool point = false);

    // The decimal separator the text is written with now.
    QChar DecimalSeparator() const { return decimal_; }

    int BeepCount() const { return beeps_; }

signals:
    // Leaving the control with a value in range.
    void OnExit();
    // Leaving the control with a value out of range (the focus stays).
    void OnOutOfRange();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    // Applies the filter to one typed character: false swallows it.
    bool FilterKey(QChar& key);
    bool AllSelected() const;
    void Beep();
    // Rewrites the text with the separators of the language now chosen.
    void FollowLanguage();

    Qt::Alignment FAlignment = Qt::AlignRight;
    int FDecimals = 2;
    double FMaxValue = 0;
    double FMinValue = 0;
    bool FShowSeparator = true;
    bool selectOnClick_ = false;
    int beeps_ = 0;
    QChar decimal_ = kDecimalSeparator;  // the separator the text holds
};
