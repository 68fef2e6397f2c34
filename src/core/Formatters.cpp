/*
 * Writes and reads dates by fixed patterns, and swaps the decimal and thousands marks of a number
 * for display. The parsers split the text, let number check each piece and leave the calendar and
 * clock limits to QDate and QTime. The number display depends on one shared flag, which the date
 * functions do not use.
 */
#include "core/Formatters.h"

#include <atomic>

#include <QStringList>

namespace doca {

namespace {

// Digits only, at most maxDigits of them; -1 otherwise.
int number(QStringView s, int minDigits, int maxDigits) {
    // The callers ask for at least one digit and at most four, so an empty piece fails and v
    // cannot overflow.
    if (s.size() < minDigits || s.size() > maxDigits) return -1;
    int v = 0;
    for (QChar c : s) {
        if (c < u'0' || c > u'9') return -1;
        v = v * 10 + (c.unicode() - u'0');
    }
    return v;
}

}  // namespace

QString FormatShortDate(const QDate& date) {
    if (!date.isValid()) return {};
    return QString::asprintf("%02d/%02d/%04d", date.day(), date.month(), date.year());
}

QString FormatShortDateTime(const QDateTime& dateTime) {
    if (!dateTime.isValid()) return {};
    const QTime t = dateTime.time();
    return FormatShortDate(dateTime.date()) +
           QString::asprintf(" %02d:%02d:%02d", t.hour(), t.minute(), t.second());
}

QDate ParseShortDate(const QString& text) {
    const QStringList parts = text.trimmed().split(u'/');
    if (parts.size() != 3) return {};
    // The pieces are not trimmed, so "5 /1/2026" fails; a two-digit year fails as well.
    const int d = number(parts[0], 1, 2), m = number(parts[1], 1, 2), y = number(parts[2], 4, 4);
    if (d < 0 || m < 0 || y < 0) return {};
    return QDate(y, m, d);  // invalid for 31/02 and the like
}

QDateTime ParseShortDateTime(const QString& text) {
    const QString t = text.trimmed();
    const qsizetype blank = t.indexOf(u' ');
    const QDate date = ParseShortDate(blank < 0 ? t : t.left(blank));
    if (!date.isValid()) return {};
    // A date alone means midnight.
    if (blank < 0) return QDateTime(date, QTime(0, 0));
    // Trimmed again, so several blanks may stand between date and time.
    const QStringList parts = t.mid(blank + 1).trimmed().split(u':');
    if (parts.size() < 2 || parts.size() > 3) return {};
    // The hour may have one digit, the minutes and seconds need two: "7:05" gives 07:05:00, "7:5"
    // is invalid.
    const int h = number(parts[0], 1, 2), mi = number(parts[1], 2, 2),
              s = parts.size() == 3 ? number(parts[2], 2, 2) : 0;
    if (h < 0 || mi < 0 || s < 0) return {};
    const QTime time(h, mi, s);
    // Catches what has the right digits but is no time of day, such as "24:00".
    if (!time.isValid()) return {};
    return QDateTime(date, time);
}

namespace {
// Atomic, so it can be set and read from different threads without a lock.
std::atomic<bool> pontoDecimal{false};
}

void SetDecimalPointShown(bool point) {
    pontoDecimal = point;
}

bool DecimalPointShown() {
    return pontoDecimal;
}

QString ShownNumber(const QString& plantText) {
    if (!pontoDecimal) return plantText;
    QString s = plantText;
    // Both marks are swapped in a single pass; replacing one after the other would merge them. A
    // second call undoes the first, so convert a text only once.
    for (QChar& c : s) {
        if (c == QLatin1Char(','))
            c = QLatin1Char('.');
        else if (c == QLatin1Char('.'))
            c = QLatin1Char(',');
    }
    return s;
}

}  // namespace doca
