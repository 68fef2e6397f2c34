// The library's short date "dd/mm/yyyy" (and with the time of day), written
// and read the same way whatever the machine's locale.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

namespace doca {

QString FormatShortDate(const QDate& date);              // "15/12/2026"; "" when invalid
QString FormatShortDateTime(const QDateTime& dateTime);  // "15/12/2026 07:05:00"; "" when invalid

// "15/12/2026", also "5/1/2026"; surrounding blanks ignored. Invalid otherwise.
QDate ParseShortDate(const QString& text);
// A short date, optionally followed by "hh:mm" or "hh:mm:ss". Invalid otherwise.
QDateTime ParseShortDateTime(const QString& text);

// Numbers shown in grids and number-entry fields follow the operator's
// language: a decimal comma (Portuguese, Spanish) or a decimal point
// (English). The stored text is always the plant's format; only what the
// operator reads and types is switched.
void SetDecimalPointShown(bool point);
bool DecimalPointShown();
// "1.234,500" as the language shows it ("1,234.500" with a decimal point).
QString ShownNumber(const QString& plantText);

}  // namespace doca
