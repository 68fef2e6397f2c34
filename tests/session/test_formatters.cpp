/*
 * Checks that the short date and date-time helpers write and read day/month/year text by
 * themselves, and that text which is not a full, real date comes back invalid.
 */
#include <gtest/gtest.h>

#include <QLocale>

#include "core/Formatters.h"

namespace {

TEST(ShortDate, WritesAndReadsDayMonthYearWhateverTheLocale) {
    // The United States locale puts the month first, so a formatter that leaned on the default
    // would give 01/05/2026 here.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const QDateTime when(QDate(2026, 1, 5), QTime(7, 5, 9));
    EXPECT_EQ(doca::FormatShortDate(when.date()), "05/01/2026");
    EXPECT_EQ(doca::FormatShortDateTime(when), "05/01/2026 07:05:09");
    EXPECT_EQ(doca::FormatShortDate(QDate()), "");
    QLocale::setDefault(QLocale::c());

    const struct {
        const char* text;
        QDateTime expected;  // invalid: refused
    } cases[] = {
        {"05/01/2026", QDateTime(QDate(2026, 1, 5), QTime(0, 0))},
        {" 5/1/2026 ", QDateTime(QDate(2026, 1, 5), QTime(0, 0))},
        {"05/01/2026 07:05", QDateTime(QDate(2026, 1, 5), QTime(7, 5))},
        {"05/01/2026 07:05:09", when},
        {"31/02/2026", {}},
        {"05/01/26", {}},
        {"2026-01-05", {}},
        {"05/01/2026 25:00", {}},
        {"05/01/2026 7", {}},
        {"", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(doca::ParseShortDateTime(c.text), c.expected) << c.text;
        // A text with a colon carries a time and is left to the date-time parser alone.
        if (!QString(c.text).contains(':')) {
            EXPECT_EQ(doca::ParseShortDate(c.text), c.expected.date()) << c.text;
        }
    }
}

}  // namespace
