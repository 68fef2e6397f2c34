/*
 * Keeps the rows of an SQL statement as an in-memory dataset with a current record, typed fields
 * and optional cached changes. Open runs the statement; values stay in the server's result pages,
 * rows_ lists row ids in the order shown, and overlay_ holds changed or inserted values, which win
 * over the result. Edit or Insert fills an edit buffer, TField::setValue converts and checks into
 * it, and Post sends the change through applyOne at once or logs it for ApplyUpdates and
 * CommitUpdates. Moving to another record first settles an open edit, and paged queries read
 * further rows from a timer or on demand.
 */
#include "framework/DataSet.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QHash>
#include <QRegularExpression>
#include <QTime>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "core/Error.h"
#include "core/EventGuard.h"
#include "core/Formatters.h"
#include "session/U_TAVRO.h"

namespace doca {

bool isNumericType(QMetaType t) {
    switch (t.id()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Double:
        case QMetaType::Float:
        case QMetaType::Short:
        case QMetaType::UShort:
            return true;
        default:
            return false;
    }
}

namespace {

bool isIntegerType(QMetaType t) {
    return isNumericType(t) && t.id() != QMetaType::Double && t.id() != QMetaType::Float;
}

// Values of one column read twice through the same layer compare alike;
// numbers compare as numbers, whatever integer width carried them.
bool mesmoValor(const QVariant& a, const QVariant& b) {
    // Two nulls are equal, and a null differs from every value. An int 7 and a 64-bit 7 meet as
    // doubles, so a change of width is not taken for a change of data.
    if (a.isNull() || b.isNull()) return a.isNull() && b.isNull();
    if (isNumericType(a.metaType()) && isNumericType(b.metaType()))
        return a.toDouble() == b.toDouble();
    return a == b;
}

QString excedeTamanho() {
    return QCoreApplication::translate("TField", "Valor informado excede o tamanho do campo.");
}

// Limits of integer columns by their server type; a value outside is
// refused, never wrapped around to another code.
bool cabeNoInteiro(qlonglong n, Oid oid) {
    // Types without a case here pass, since the value already fits the 64-bit argument. 40000 is
    // refused for int2 and accepted for int4.
    switch (oid) {
        case 21:  // int2
            return n >= -32768 && n <= 32767;
        case 23:  // int4
        case 26:  // oid
            return n >= std::numeric_limits<qint32>::min() &&
                   n <= std::numeric_limits<qint32>::max();
        default:
            return true;
    }
}

// numeric(p, s): at most p - s digits before the decimal point.
bool cabeNoNumeric(double d, int typmod) {
    // PostgreSQL packs this modifier as ((p << 16) | s) + 4, and less than 4 means no declared
    // size. numeric(10,2) arrives as 655366: without the 4, the high half holds precision 10 and
    // the low half scale 2, so the limit is 10 to the 8th.
    if (typmod < 4) return true;
    const int precision = ((typmod - 4) >> 16) & 0xffff;
    const int scale = (typmod - 4) & 0xffff;
    const double limite = std::pow(10.0, precision - scale);
    // Rounded to the scale first, because the stored value is the rounded one: 99999999.999 in
    // numeric(10,2) becomes 100000000.00 and is refused, though as typed it lies below the limit.
    const double arredondado =
        std::round(std::fabs(d) * std::pow(10.0, scale)) / std::pow(10.0, scale);
    return arredondado < limite;
}

// "1.234,5", "1234,5" and "1234.5" all read as 1234.5.
std::optional<double> parseNumber(QString s) {
    s = s.trimmed();
    if (s.isEmpty()) return std::nullopt;
    // A dot counts as a thousands mark when a comma is present too. Alone it stays the decimal
    // point, so "1.234" reads as 1.234, and "1.234.567" does not convert.
    if (s.contains(QLatin1Char(',')) && s.contains(QLatin1Char('.'))) s.remove(QLatin1Char('.'));
    s.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    double d = s.toDouble(&ok);
    if (!ok) return std::nullopt;
    return d;
}

QDateTime parseDateText(const QString& text) {
    const QString s = text.trimmed();
    // The screen's own date form is tried before the year-first forms; text that fits none gives
    // an invalid date, which setValue refuses.
    if (QDateTime dt = ParseShortDateTime(s); dt.isValid()) return dt;
    for (const char* f : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss", "yyyy-MM-dd"}) {
        QDateTime dt = QDateTime::fromString(s, QString::fromLatin1(f));
        if (dt.isValid()) return dt;
    }
    return {};
}

QDateTime toDateTime(const QVariant& v) {
    switch (v.typeId()) {
        case QMetaType::QDateTime:
            return v.toDateTime();
        case QMetaType::QDate:
            return QDateTime(v.toDate(), QTime(0, 0));
        case QMetaType::QString:
            return parseDateText(v.toString());
        default:
            return v.toDateTime();
    }
}

// Nothing but comments and blanks: the statement runs nothing.
bool isEmptyStatement(const QString& sql) {
    // Text such as ";;" or a lone comment line counts as empty, and ExecSQL and applyOne then send
    // nothing. A block comment left open swallows the rest.
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = sql[i];
        if (c.isSpace() || c == QLatin1Char(';')) {
            ++i;
        } else if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
            while (i < n && sql[i] != QLatin1Char('\n')) ++i;
        } else if (c == QLatin1Char('/') && i + 1 < n && sql[i + 1] == QLatin1Char('*')) {
            qsizetype end = sql.indexOf(QLatin1String("*/"), i + 2);
            if (end < 0) return true;
            i = end + 2;
        } else {
            return false;
        }
    }
    return true;
}

QString notEditing() {
    return QStringLiteral("Dataset not in edit or insert mode");
}

// Rows inserted into a paged query get ids from here on, so that the pages
// read later never meet them.
constexpr int kFirstInsertedRow = 1 << 30;

// Whether a statement orders or limits its own rows: ORDER BY, LIMIT,
// OFFSET or FETCH outside parentheses, comments and quotes.
bool ordenaSuasLinhas(const QString& sql) {
    // Words are taken whole, so ORDER_ID is not mistaken for ORDER. Parentheses raise the depth,
    // so an ORDER BY in a subquery or in OVER (...) does not count.
    const qsizetype n = sql.size();
    int depth = 0;
    for (qsizetype i = 0; i < n;) {
        const QChar c = sql[i];
        const QChar next = i + 1 < n ? sql[i + 1] : QChar();
        if (c == QLatin1Char('-') && next == QLatin1Char('-')) {
            while (i < n && sql[i] != QLatin1Char('\n')) ++i;
        } else if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            const qsizetype end = sql.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? n : end + 2;
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // A doubled quote inside a literal reads as the end of one literal and the start of
            // the next, which skips the same characters.
            const qsizetype end = sql.indexOf(c, i + 1);
            i = end < 0 ? n : end + 1;
        } else if (c == QLatin1Char('$') && (next == QLatin1Char('$') || next.isLetter())) {
            qsizetype tagEnd = sql.indexOf(QLatin1Char('$'), i + 1);
            if (tagEnd < 0) return false;
            // The tag includes its dollars: after "$body$" the same text is searched for as the
            // closing mark, and "$$" is the tag with no name.
            const QString tag = sql.mid(i, tagEnd - i + 1);
            const qsizetype end = sql.indexOf(tag, tagEnd + 1);
            i = end < 0 ? n : end + tag.size();
        } else if (c == QLatin1Char('(')) {
            ++depth;
            ++i;
        } else if (c == QLatin1Char(')')) {
            --depth;
            ++i;
        } else if (c.isLetterOrNumber() || c == QLatin1Char('_')) {
            qsizetype end = i;
            while (end < n && (sql[end].isLetterOrNumber() || sql[end] == QLatin1Char('_'))) ++end;
            if (depth == 0) {
                const QString word = sql.mid(i, end - i).toUpper();
                if (word == QLatin1String("ORDER") || word == QLatin1String("LIMIT") ||
                    word == QLatin1String("OFFSET") || word == QLatin1String("FETCH"))
                    return true;
            }
            i = end;
        } else {
            ++i;
        }
    }
    return false;
}

// Inner quotes are doubled so that the name stays one identifier: a"b becomes "a""b".
QString aspas(const QString& name) {
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QLatin1String("\"\"")) +
           QLatin1Char('"');
}

}  // namespace

// ------------------------------------------------------------- formatting

QStringList LinhasSQL(const char* sql) {
    QString texto = QString::fromUtf8(sql);
    // One line break goes at each end, so a raw string literal that opens and closes on lines of
    // its own gives no blank first or last line: "\nSELECT 1\n" yields the single line SELECT 1.
    if (texto.startsWith(QLatin1Char('\n'))) texto.remove(0, 1);
    if (texto.endsWith(QLatin1Char('\n'))) texto.chop(1);
    return texto.split(QLatin1Char('\n'));
}

QString ValueToString(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return {};
    switch (v.typeId()) {
        case QMetaType::Double:
        case QMetaType::Float: {
            double d = v.toDouble();
            // Fifteen significant digits hide the residue of binary fractions: 0.1 + 0.2 prints as
            // 0,3. parseNumber reads the comma back as the decimal mark.
            QString s = QString::number(d, 'g', 15);
            s.replace(QLatin1Char('.'), QLatin1Char(','));
            return s;
        }
        case QMetaType::QDateTime: {
            QDateTime dt = v.toDateTime();
            // Midnight is taken as "no time given", so a timestamp at exactly 00:00 prints as a
            // date alone.
            if (dt.time() == QTime(0, 0)) return FormatShortDate(dt.date());
            return FormatShortDateTime(dt);
        }
        case QMetaType::QDate:
            return FormatShortDate(v.toDate());
        case QMetaType::QTime:
            return v.toTime().toString(QStringLiteral("HH:mm:ss"));
        case QMetaType::Bool:
            return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        case QMetaType::QByteArray:
            return QString::fromLatin1(v.toByteArray());
        default:
            return v.toString();
    }
}

namespace {

// Splits a format at ";" outside quotes.
QStringList sections(const QString& format) {
    QStringList out;
    QString cur;
    QChar quote;
    for (QChar c : format) {
        // The quotes stay in the section text, because formatSection has to tell literal text from
        // placeholders again.
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
            cur += c;
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
            cur += c;
        } else if (c == QLatin1Char(';')) {
            out << cur;
            cur.clear();
        } else {
            cur += c;
        }
    }
    out << cur;
    return out;
}

QString formatSection(const QString& section, double value) {
    // Literal text around the digit pattern; quoted text is literal too.
    QString prefix, suffix, pattern;
    // Text before the first placeholder is the prefix. Once literal text follows the pattern,
    // later placeholder characters count as text too. "R$ #,##0.00" splits into the prefix "R$ "
    // and the pattern "#,##0.00".
    bool seenDigit = false;
    QChar quote;
    for (qsizetype i = 0; i < section.size(); ++i) {
        QChar c = section[i];
        QString& lit = seenDigit ? suffix : prefix;
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                lit += c;
            continue;
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
            continue;
        }
        const bool placeholder = c == QLatin1Char('0') || c == QLatin1Char('#') ||
                                 c == QLatin1Char('.') || c == QLatin1Char(',');
        if (placeholder && suffix.isEmpty()) {
            seenDigit = true;
            pattern += c;
        } else {
            lit += c;
        }
    }
    if (!pattern.contains(QLatin1Char('0')) && !pattern.contains(QLatin1Char('#'))) {
        // No digit placeholder: the section is all text.
        return prefix + suffix;
    }
    // For "#,##0.00", minInt is 1, minDec and maxDec are 2, and the comma in the integer part
    // turns grouping on: 1234567.891 becomes "1234567.89" and then "1.234.567,89". Each "#" after
    // the point allows a decimal that is dropped when it is a trailing zero.
    const qsizetype point = pattern.indexOf(QLatin1Char('.'));
    const QString intPart = point < 0 ? pattern : pattern.left(point);
    const QString decPart = point < 0 ? QString() : pattern.mid(point + 1);
    const bool thousands = intPart.contains(QLatin1Char(','));
    const int minInt = int(intPart.count(QLatin1Char('0')));
    const int minDec = int(decPart.count(QLatin1Char('0')));
    const int maxDec = minDec + int(decPart.count(QLatin1Char('#')));

    // The sign is left out here; FormatFloat decides whether a minus is shown.
    QString digits = QString::number(std::fabs(value), 'f', maxDec);
    QString ip = digits, dp;
    if (qsizetype dot = digits.indexOf(QLatin1Char('.')); dot >= 0) {
        ip = digits.left(dot);
        dp = digits.mid(dot + 1);
    }
    while (dp.size() > minDec && dp.endsWith(QLatin1Char('0'))) dp.chop(1);
    // A format with no "0" before the point shows no leading zero: 0.5 in "#.##" gives ",5".
    if (ip == QLatin1String("0") && minInt == 0) ip.clear();
    while (ip.size() < minInt) ip.prepend(QLatin1Char('0'));
    if (thousands && ip.size() > 3) {
        QString grouped;
        const qsizetype n = ip.size();
        for (qsizetype i = 0; i < n; ++i) {
            // A dot goes in where the digits still to come are a multiple of three: for "1234567",
            // before positions 1 and 4.
            if (i > 0 && (n - i) % 3 == 0) grouped += QLatin1Char('.');
            grouped += ip[i];
        }
        ip = grouped;
    }
    QString out = ip;
    if (!dp.isEmpty()) out += QLatin1Char(',') + dp;
    return prefix + out + suffix;
}

}  // namespace

QString FormatFloat(const QString& format, double value) {
    if (format.isEmpty()) return ValueToString(value);
    const QStringList secs = sections(format);
    // The sections stand for positive, negative and zero. An empty or absent one falls back to the
    // first.
    if (value == 0 && secs.size() >= 3 && !secs[2].isEmpty()) return formatSection(secs[2], value);
    // No minus is added here, as the section's own text marks the sign: -5 in "0.00;(0.00)" gives
    // "(5,00)".
    if (value < 0 && secs.size() >= 2 && !secs[1].isEmpty()) return formatSection(secs[1], value);
    QString s = formatSection(secs[0], value);
    if (value < 0) {
        // No minus sign for a value that shows as zero.
        bool allZero = true;
        for (QChar c : s)
            if (c.isDigit() && c != QLatin1Char('0')) allZero = false;
        // The minus goes before the prefix: -5 in "R$ 0.00" gives "-R$ 5,00", while -0.001 gives
        // "R$ 0,00".
        if (!allZero) s.prepend(QLatin1Char('-'));
    }
    return s;
}

QString FormatDateTime(const QString& format, const QDateTime& dt) {
    if (!dt.isValid()) return {};
    if (format.isEmpty()) return ValueToString(dt);
    QString out;
    const QString f = format;
    // Decides whether "m" is a month or a minute. Separators leave the flag up, so in "dd/mm/yyyy
    // hh:mm" the second "mm" follows the hour: 5 March 2024 at 14:07 gives "05/03/2024 14:07".
    bool afterHour = false;
    auto pad = [](int v, int width) {
        return QString::number(v).rightJustified(width, QLatin1Char('0'));
    };
    for (qsizetype i = 0; i < f.size();) {
        auto run = [&](QChar c) {
            // Counts how often the letter repeats from i on, in either case; the length chooses
            // between the padded and the short form.
            qsizetype k = i;
            while (k < f.size() && f[k].toLower() == c) ++k;
            return int(k - i);
        };
        QChar c = f[i];
        QChar lc = c.toLower();
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            // Quoted text is copied without its quotes, and a quote left open takes the rest of
            // the format.
            qsizetype end = f.indexOf(c, i + 1);
            if (end < 0) end = f.size();
            out += f.mid(i + 1, end - i - 1);
            i = end + 1;
            continue;
        }
        int n = run(lc);
        if (lc == QLatin1Char('d')) {
            out += n >= 2 ? pad(dt.date().day(), 2) : QString::number(dt.date().day());
            afterHour = false;
        } else if (lc == QLatin1Char('m')) {
            if (afterHour)
                out += n >= 2 ? pad(dt.time().minute(), 2) : QString::number(dt.time().minute());
            else
                out += n >= 2 ? pad(dt.date().month(), 2) : QString::number(dt.date().month());
            afterHour = false;
        } else if (lc == QLatin1Char('y')) {
            // Three or more letters give four digits, fewer give the last two: 2024 in "yy" is
            // "24".
            out += n >= 3 ? pad(dt.date().year(), 4) : pad(dt.date().year() % 100, 2);
            afterHour = false;
        } else if (lc == QLatin1Char('h')) {
            out += n >= 2 ? pad(dt.time().hour(), 2) : QString::number(dt.time().hour());
            afterHour = true;
        } else if (lc == QLatin1Char('n')) {
            out += n >= 2 ? pad(dt.time().minute(), 2) : QString::number(dt.time().minute());
            afterHour = false;
        } else if (lc == QLatin1Char('s')) {
            out += n >= 2 ? pad(dt.time().second(), 2) : QString::number(dt.time().second());
            afterHour = false;
        } else if (lc == QLatin1Char('z')) {
            out += n >= 3 ? pad(dt.time().msec(), 3) : QString::number(dt.time().msec());
            afterHour = false;
        } else {
            out += QString(n, c);
        }
        i += n;
    }
    return out;
}

QString FormatValue(const QVariant& value, const QString& displayFormat) {
    if (!value.isValid() || value.isNull()) return {};
    if (displayFormat.isEmpty()) return ValueToString(value);
    // A format applies to dates and numbers; other types, text included, ignore it.
    switch (value.typeId()) {
        case QMetaType::QDateTime:
        case QMetaType::QDate:
            return FormatDateTime(displayFormat, toDateTime(value));
        default:
            if (isNumericType(value.metaType()))
                return FormatFloat(displayFormat, value.toDouble());
            return ValueToString(value);
    }
}

// ------------------------------------------------------------------ TField

TField::TField(TQuery* dataset, const QString& name) : FieldName(name), dataset_(dataset) {}

bool TField::IsBlob() const {
    return oid_ == 17 /* bytea */ || type_.id() == QMetaType::QByteArray;
}

QVariant TField::Value() const {
    // A field whose column is missing from the last result has index -1 and reads as null.
    return dataset_->currentValue(index_);
}
QVariant TField::OldValue() const {
    return dataset_->currentOld(index_);
}
bool TField::IsNull() const {
    return Value().isNull();
}

// Converts the input to the column's type and checks its limits before storing anything, so a
// refused value leaves the edit buffer as it was. Blank text becomes null in a column that is not
// text, and stays as typed in a text column.
void TField::setValue(const QVariant& in) {
    if (dataset_->state_ != DataSetState::Edit && dataset_->state_ != DataSetState::Insert)
        throw Error(notEditing());
    if (ReadOnly) throw Error(QStringLiteral("Field '%1' cannot be modified").arg(FieldName));
    QVariant v;
    const bool empty = !in.isValid() || in.isNull() ||
                       (in.typeId() == QMetaType::QString && in.toString().trimmed().isEmpty() &&
                        type_.id() != QMetaType::QString);
    if (!empty) {
        const int t = type_.id();
        if (isNumericType(type_)) {
            double d = 0;
            const bool typed = in.typeId() == QMetaType::QString;
            const QString text = typed ? in.toString().trimmed() : QString();
            if (typed) {
                // Digits, a sign and separators only: no exponent, no "inf".
                static const QRegularExpression plain(QStringLiteral("^[+-]?[0-9][0-9.,]*$"));
                auto p = plain.match(text).hasMatch() ? parseNumber(text) : std::nullopt;
                if (!p)
                    throw Error(
                        QCoreApplication::translate("TField", "'%1' não é um número válido.")
                            .arg(text));
                d = *p;
            } else {
                bool ok = false;
                d = in.toDouble(&ok);
                if (!ok)
                    throw Error(
                        QCoreApplication::translate("TField", "'%1' não é um número válido.")
                            .arg(in.toString()));
            }
            if (!std::isfinite(d)) throw Error(excedeTamanho());
            // Typed "2,5" is refused for an integer column, while 2.5 assigned from code is stored
            // as 3.
            if (isIntegerType(type_)) {
                // Typed text must be a whole number; a float assigned in code is rounded.
                if (typed && d != std::floor(d))
                    throw Error(
                        QCoreApplication::translate("TField", "'%1' não é um valor inteiro válido.")
                            .arg(text));
                qlonglong n = 0;
                static const QRegularExpression digits(QStringLiteral("^[+-]?[0-9]+$"));
                // Plain digits are read straight into 64 bits, because a double keeps 53 of them:
                // 9007199254740993 would come back as 9007199254740992.
                if (typed && digits.match(text).hasMatch()) {
                    bool ok = false;
                    n = text.toLongLong(&ok);
                    if (!ok) throw Error(excedeTamanho());
                } else if (in.typeId() == QMetaType::LongLong || in.typeId() == QMetaType::Int) {
                    n = in.toLongLong();
                } else {
                    // Rounding a double beyond the 64-bit range has no defined result; this bound
                    // lies just under the largest value, about 9.223e18.
                    if (std::fabs(d) >= 9.2e18) throw Error(excedeTamanho());
                    n = qlonglong(std::llround(d));
                }
                // Checked against the server's type and, when the value is held as an int, against
                // 32 bits as well, so the conversion to int below cannot cut it.
                if (!cabeNoInteiro(n, oid_) || (t == QMetaType::Int && !cabeNoInteiro(n, 23)))
                    throw Error(excedeTamanho());
                v = QVariant::fromValue(n);
                if (t == QMetaType::Int) v = QVariant(int(n));
            } else {
                if (oid_ == 1700 && !cabeNoNumeric(d, mod_)) throw Error(excedeTamanho());
                v = d;
            }
        } else if (t == QMetaType::QDateTime || t == QMetaType::QDate) {
            QDateTime dt = toDateTime(in);
            if (!dt.isValid())
                throw Error(QCoreApplication::translate("TField", "'%1' não é uma data válida.")
                                .arg(in.toString()));
            v = t == QMetaType::QDate ? QVariant(dt.date()) : QVariant(dt);
        } else if (t == QMetaType::Bool) {
            v = in.typeId() == QMetaType::QString ? QVariant(AsBooleanText(in.toString()))
                                                  : QVariant(in.toBool());
        } else if (t == QMetaType::QByteArray) {
            v = in.typeId() == QMetaType::QString ? QVariant(in.toString().toUtf8())
                                                  : QVariant(in.toByteArray());
        } else if (t == QMetaType::QString) {
            // The length limit comes from the type modifier, which is n + 4: varchar(10) arrives
            // as 14, so a text of 11 characters is refused.
            v = in.typeId() == QMetaType::QString ? in : QVariant(ValueToString(in));
            // varchar(n) and char(n): longer text is refused, never cut.
            if ((oid_ == 1043 || oid_ == 1042) && mod_ >= 4 && v.toString().size() > mod_ - 4)
                throw Error(excedeTamanho());
        } else {
            v = in;
        }
    }
    dataset_->writeField(*this, v);
}

bool TField::AsBooleanText(const QString& s) {
    // Text outside this list, blank included, reads as false.
    const QString u = s.trimmed().toUpper();
    return u == QLatin1String("TRUE") || u == QLatin1String("T") || u == QLatin1String("1") ||
           u == QLatin1String("S") || u == QLatin1String("Y");
}

QString TField::AsString() const {
    return ValueToString(Value());
}
void TField::setAsString(const QString& s) {
    setValue(s);
}

qlonglong TField::AsInteger() const {
    QVariant v = Value();
    if (v.isNull()) return 0;
    // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3. A null has already returned 0
    // above, and text that is no number raises below.
    if (v.typeId() == QMetaType::Double) return qlonglong(std::llround(v.toDouble()));
    if (v.typeId() == QMetaType::QString) {
        auto p = parseNumber(v.toString());
        if (!p) throw Error(QStringLiteral("'%1' is not a valid integer value").arg(v.toString()));
        return qlonglong(std::llround(*p));
    }
    return v.toLongLong();
}

double TField::AsFloat() const {
    QVariant v = Value();
    if (v.isNull()) return 0;
    if (v.typeId() == QMetaType::QString) {
        auto p = parseNumber(v.toString());
        if (!p)
            throw Error(
                QStringLiteral("'%1' is not a valid floating point value").arg(v.toString()));
        return *p;
    }
    return v.toDouble();
}

QDateTime TField::AsDateTime() const {
    QVariant v = Value();
    if (v.isNull()) return {};
    return toDateTime(v);
}

bool TField::AsBoolean() const {
    QVariant v = Value();
    if (v.isNull()) return false;
    if (v.typeId() == QMetaType::QString) return AsBooleanText(v.toString());
    if (isNumericType(v.metaType())) return v.toDouble() != 0;
    return v.toBool();
}

QString TField::Text() const {
    return FormatValue(Value(), DisplayFormat);
}

bool TField::Modified() const {
    // writeField sets these marks for blob columns alone, so other fields report false. The size
    // test covers a query whose marks were cleared.
    if (index_ < 0 || size_t(index_) >= dataset_->blobModified_.size()) return false;
    return dataset_->blobModified_[size_t(index_)];
}

// ------------------------------------------------------------------ TQuery

TQuery::TQuery(QObject* parent, QString databaseName)
    : QObject(parent), DatabaseName(std::move(databaseName)) {}

TQuery::~TQuery() {
    // The database holds a callback that points at this object, so the registration is taken back
    // before the object goes.
    if (registered_)
        if (TDatabase* db = FindDatabase(DatabaseName)) db->UnregisterDataset(this);
}

pq::Connection& TQuery::Connection() const {
    if (conn_) return *conn_;
    return ConnectionOf(DatabaseName);
}

QString TQuery::statementText() const {
    return SQL.join(QLatin1Char('\n'));
}

const std::vector<QString>& TQuery::nomesParametros() const {
    QString texto = statementText();
    // The SQL list can change without notice, so the names are kept along with the text they came
    // from and parsed again when it differs.
    if (texto != nomesDe_) {
        nomes_ = pq::NamedStatement(texto.toStdString()).names();
        nomesDe_ = std::move(texto);
    }
    return nomes_;
}

TParam& TQuery::ParamByName(const QString& name) {
    const QString key = name.toUpper();
    const auto& nomes = nomesParametros();
    if (std::none_of(nomes.begin(), nomes.end(),
                     [&](const QString& n) { return n.compare(key, Qt::CaseInsensitive) == 0; }))
        throw Error(QStringLiteral("Parameter '%1' not found").arg(name));
    // Values are kept under the upper-case name and outlast a change of the SQL, but a name the
    // present statement lacks was already refused above.
    auto it = params_.find(key);
    if (it == params_.end()) it = params_.emplace(key, TParam(name)).first;
    return it->second;
}

std::vector<TParam*> TQuery::Params() {
    std::vector<TParam*> out;
    for (const QString& n : nomesParametros()) {
        auto it = params_.find(n);
        if (it == params_.end()) it = params_.emplace(n, TParam(n)).first;
        out.push_back(&it->second);
    }
    return out;
}

int TQuery::ParamCount() {
    return int(Params().size());
}

void TQuery::fire(const Event& e) {
    if (e) e(*this);
}

void TQuery::setState(DataSetState s) {
    if (state_ == s) return;
    state_ = s;
    // While controls are disabled the signal is dropped; EnableControls sends the state reached by
    // then.
    if (!disabled_) emit stateChanged(s);
}

// Resets the rows, the cache, the edit buffer and the paging. The fields, the opened statement and
// state_ are left to the caller, and cached changes not yet applied are lost.
void TQuery::clearRows() {
    dropKeys();
    result_ = pq::Result();
    sourceRows_ = 0;
    nextId_ = 0;
    rows_.clear();
    baseRows_.clear();
    haveBase_ = false;
    overlay_.clear();
    log_.clear();
    cur_ = 0;
    eof_ = bof_ = true;
    editBuf_.clear();
    blobModified_.clear();
    modified_ = false;
    insertedIndex_ = -1;
    // Pages of the last open: a page timer still pending finds another generation.
    more_.clear();
    morePages_ = false;
    keyColumn_ = -1;
    lastKey_.clear();
    nextPage_ = 0;
    ++generation_;
    fetchScheduled_ = false;
    serverCount_.reset();
    serverSums_.clear();
}

pq::Params TQuery::boundParams() const {
    pq::NamedStatement st(statementText().toStdString());
    pq::Params p;
    for (const QString& n : st.names()) {
        auto it = params_.find(n);
        // A parameter that was given no value is bound as null instead of raising.
        p.set(n, it == params_.end() ? QVariant() : it->second.Value());
    }
    return p;
}

void TQuery::Open() {
    if (Active()) {
        // Changing the SQL of an open query closes it on the platform the
        // screens come from; here the next Open notices the change.
        if (statementText() == openedSql_) return;
        Close();
    }
    // Runs before the statement and the parameters are read, so a handler can still change both.
    fire(BeforeOpen);
    pq::Params p;
    const QString sqlText = statementText();
    const std::string text = sqlText.toStdString();
    pq::NamedStatement st(text);
    for (const QString& n : st.names()) {
        auto it = params_.find(n);
        p.set(n, it == params_.end() ? QVariant() : it->second.Value());
    }
    const bool paged = pagingApplies(sqlText);
    pq::Result r;
    if (paged) {
        // runPage builds its statement from these two members, so they are set before the first
        // page is read.
        openedSql_ = sqlText;
        openedParams_ = p;
        r = runPage({}, {}, Paging.PageSize);
    } else {
        r = Connection().exec(st, p);
    }
    clearRows();
    openedSql_ = sqlText;
    result_ = std::move(r);
    sourceRows_ = result_.rows();
    // Ids below sourceRows_ point into the server's result, and inserted rows are numbered from
    // nextId_ on: after 3 rows read, the first insert gets id 3. startPaging moves this start for
    // paged queries.
    nextId_ = sourceRows_;
    rows_.resize(size_t(sourceRows_));
    for (int i = 0; i < sourceRows_; ++i) rows_[size_t(i)] = i;

    // Fields keep their settings across reopens by name.
    fieldList_.clear();
    // The -1 marks a field as not yet claimed by a column. The objects are kept even when their
    // column is gone, so a TField pointer held outside still points at a field, which then reads
    // as null.
    for (auto& f : fieldStore_) f->index_ = -1;
    for (int c = 0; c < result_.columns(); ++c) {
        // Unquoted names come back in lower case here and in upper case on
        // the platform the screens were written for; quoted aliases keep theirs.
        QString name = result_.columnName(c);
        if (name == name.toLower()) name = name.toUpper();
        TField* f = nullptr;
        // Claimed fields are passed over, so two columns of the same name get a field each.
        for (auto& existing : fieldStore_)
            if (existing->index_ < 0 && existing->FieldName.compare(name, Qt::CaseInsensitive) == 0)
                f = existing.get();
        if (!f) {
            fieldStore_.push_back(std::make_unique<TField>(this, name));
            f = fieldStore_.back().get();
        }
        f->index_ = c;
        f->ServerName = result_.columnName(c);
        f->oid_ = result_.columnType(c);
        // The modifier carries the declared length or precision that setValue checks against.
        f->mod_ = PQfmod(result_.get(), c);
        f->type_ = pq::metaTypeOf(f->oid_);
        fieldList_.push_back(f);
    }
    if (paged) startPaging(result_.columnIndex(Paging.KeyField), Paging.PageSize);
    cur_ = 0;
    bof_ = true;
    eof_ = rows_.empty();
    // Set without setState, so that the signal goes out below, when rows, fields and position are
    // all in place.
    state_ = DataSetState::Browse;
    if (!registered_) {
        if (TDatabase* db = conn_ ? nullptr : FindDatabase(DatabaseName)) {
            // Lets the database close this query through the callback. A query given its own
            // connection is not registered.
            db->RegisterDataset(this, [this] { Close(); });
            registered_ = true;
        }
    }
    if (!disabled_) {
        emit stateChanged(state_);
        emit rowsReset();
        emit currentChanged(cur_);
    }
    fire(AfterOpen);
    if (!rows_.empty()) fire(AfterScroll);
    scheduleFetch();
}

// An edit in progress is dropped, not posted, and cached changes go with it. The rows are cleared
// before the signals, so listeners find the query already empty.
void TQuery::Close() {
    if (!Active()) return;
    fire(BeforeClose);
    clearRows();
    state_ = DataSetState::Inactive;
    if (registered_) {
        if (TDatabase* db = FindDatabase(DatabaseName)) db->UnregisterDataset(this);
        registered_ = false;
    }
    if (!disabled_) {
        emit stateChanged(state_);
        emit rowsReset();
    }
    fire(AfterClose);
}

void TQuery::ExecSQL() {
    const QString text = statementText();
    // Zeroed first, so an empty or failed statement does not leave the count of an earlier run.
    rowsAffected_ = 0;
    if (isEmptyStatement(text)) return;
    pq::NamedStatement st(text.toStdString());
    pq::Params p;
    for (const QString& n : st.names()) {
        auto it = params_.find(n);
        p.set(n, it == params_.end() ? QVariant() : it->second.Value());
    }
    pq::Result r = Connection().exec(st, p);
    rowsAffected_ = r.affected();
}

void TQuery::Refresh() {
    if (!Active()) return;
    // An open edit is posted before reading again. Changes that are still cached are lost, since
    // clearRows empties the cache.
    CheckBrowseMode();
    if (pagingApplies(statementText())) {
        refreshPaged();
        return;
    }
    const int keep = cur_;
    // The first column is the key in most statements: the record keeps its
    // place by it, else by number.
    const QVariant key =
        rows_.empty() || fieldList_.empty() ? QVariant() : rowValue(rows_[size_t(cur_)], 0);
    pq::NamedStatement st(statementText().toStdString());
    pq::Params p;
    for (const QString& n : st.names()) {
        auto it = params_.find(n);
        p.set(n, it == params_.end() ? QVariant() : it->second.Value());
    }
    pq::Result r = Connection().exec(st, p);
    if (r.columns() != int(fieldList_.size())) {
        // A different shape: a full reopen rebuilds the fields.
        Close();
        Open();
        return;
    }
    // The old rows go once the new result is in hand: a statement that fails has raised above and
    // left the list as it was.
    clearRows();
    openedSql_ = statementText();
    result_ = std::move(r);
    sourceRows_ = result_.rows();
    nextId_ = sourceRows_;
    rows_.resize(size_t(sourceRows_));
    for (int i = 0; i < sourceRows_; ++i) rows_[size_t(i)] = i;
    cur_ = rows_.empty() ? 0 : std::min(keep, int(rows_.size()) - 1);
    if (!key.isNull() && ValueToString(rowValue(rows_[size_t(cur_)], 0)) != ValueToString(key)) {
        const QString want = ValueToString(key);
        for (int i = 0; i < sourceRows_; ++i)
            if (ValueToString(result_.value(i, 0)) == want) {
                cur_ = i;
                break;
            }
    }
    bof_ = cur_ == 0;
    eof_ = rows_.empty();
    if (!disabled_) {
        emit rowsReset();
        emit currentChanged(cur_);
    }
}

// ------------------------------------------------------------------ paging

bool TQuery::pagingApplies(const QString& sql) const {
    // A page is read with an ORDER BY and a LIMIT of its own around the statement. One that orders
    // or limits its own rows would lose that order, so it is read whole.
    return Paging.PageSize > 0 && !Paging.KeyField.isEmpty() && !ordenaSuasLinhas(sql);
}

QVariant TQuery::sourceValue(RowId id, int field) const {
    // Finds the page by the last start not above the id. With a first page of 100 rows and later
    // pages starting at 100 and 300, id 250 lies in the page starting at 100, at offset 150. The
    // id must be below sourceRows_.
    if (more_.empty() || id < more_.front().start) return result_.value(id, field);
    auto it = std::upper_bound(more_.begin(), more_.end(), id,
                               [](int v, const Page& p) { return v < p.start; });
    --it;
    return it->rows.value(id - it->start, field);
}

// Reads rows by key instead of by offset: after "200" with limit 100 and key ID, it adds WHERE ID
// > 200 ORDER BY ID LIMIT 100, the value going as a parameter. The key has to be unique, because
// the strict comparison would skip further rows that share the last key. A limit of 0 reads to the
// end.
pq::Result TQuery::runPage(const QString& after, const QString& downTo, int limit) {
    // The statement as a table: the filter screen's WHERE and the key's
    // order apply to its output columns.
    const QString key = Paging.KeyField;
    QString text = QStringLiteral("SELECT * FROM (\n") + openedSql_ + QStringLiteral("\n) pagina__");
    pq::Params p = openedParams_;
    QStringList where;
    // A null string means no bound; an empty one is still a key to compare with.
    if (!after.isNull()) {
        where << key + (Paging.Descending ? QStringLiteral(" < ") : QStringLiteral(" > ")) +
                     QStringLiteral(":PAGINA__APOS");
        p.set(QStringLiteral("PAGINA__APOS"), after);
    }
    if (!downTo.isNull()) {
        where << key + (Paging.Descending ? QStringLiteral(" >= ") : QStringLiteral(" <= ")) +
                     QStringLiteral(":PAGINA__ATE");
        p.set(QStringLiteral("PAGINA__ATE"), downTo);
    }
    if (!where.isEmpty()) text += QStringLiteral("\n WHERE ") + where.join(QStringLiteral(" AND "));
    text += QStringLiteral("\n ORDER BY ") + key +
            (Paging.Descending ? QStringLiteral(" DESC") : QString());
    if (limit > 0) text += QStringLiteral(" LIMIT ") + QString::number(limit);
    return Connection().exec(pq::NamedStatement(text.toStdString()), p);
}

// After the first page is in result_.
void TQuery::startPaging(int keyColumn, int limit) {
    if (keyColumn < 0) throw Error(QStringLiteral("Field '%1' not found").arg(Paging.KeyField));
    keyColumn_ = keyColumn;
    nextId_ = kFirstInsertedRow;
    // The next page doubles the first, up to MaxPageSize but not below the first limit: 100 with a
    // maximum of 1000 gives 200, and with a maximum of 50 stays 100.
    nextPage_ = std::max(limit, std::min(limit * 2, Paging.MaxPageSize));
    // A full page may have more rows behind it; a shorter one was the whole result.
    morePages_ = sourceRows_ >= limit && sourceRows_ > 0;
    if (sourceRows_ > 0) {
        // No row compares as greater or smaller than a null key, so paging cannot go on from one.
        if (result_.isNull(sourceRows_ - 1, keyColumn_)) morePages_ = false;
        lastKey_ = QString::fromUtf8(QByteArrayView(result_.raw(sourceRows_ - 1, keyColumn_)));
    }
}

// A page read after the first: its rows go after every row shown. A page
// shorter than its limit was the last.
bool TQuery::appendPage(pq::Result r, int limit) {
    const int n = r.rows();
    if (limit > 0 && n < limit) morePages_ = false;
    if (n == 0) return false;
    dropKeys();
    const int first = int(rows_.size());
    // Ids continue from the rows read so far, not from the size of rows_, which also counts
    // inserted rows and lacks deleted ones.
    const RowId start = sourceRows_;
    rows_.reserve(rows_.size() + size_t(n));
    for (int i = 0; i < n; ++i) rows_.push_back(start + i);
    // The snapshot takes the new rows too, or CancelUpdates would drop them from the list.
    if (haveBase_)
        for (int i = 0; i < n; ++i) baseRows_.push_back(start + i);
    if (r.isNull(n - 1, keyColumn_)) morePages_ = false;
    // The last key is read before the result is moved into more_ on the next line.
    lastKey_ = QString::fromUtf8(QByteArrayView(r.raw(n - 1, keyColumn_)));
    more_.push_back({start, std::move(r)});
    sourceRows_ += n;
    if (rows_.size() == size_t(n)) {
        // Every row shown before was deleted: the current record is the first read now.
        cur_ = 0;
        bof_ = eof_ = false;
    }
    if (!disabled_) emit rowsAppended(first, n);
    return true;
}

bool TQuery::FetchNextPage() {
    if (!morePages_ || !Active()) return false;
    const int limit = nextPage_;
    QElapsedTimer took;
    took.start();
    pq::Result r = runPage(lastKey_, {}, limit);
    const qint64 ms = took.elapsed();
    // With SlowPageMs at 400, a page that took 500 ms halves the next one, though not below
    // PageSize; one of 150 ms doubles it up to MaxPageSize; one of 300 ms leaves it as it is.
    if (ms > Paging.SlowPageMs)
        nextPage_ = std::max(Paging.PageSize, nextPage_ / 2);
    else if (ms * 2 < Paging.SlowPageMs)
        nextPage_ = std::max(nextPage_, std::min(nextPage_ * 2, Paging.MaxPageSize));
    return appendPage(std::move(r), limit);
}

void TQuery::FetchAll() {
    if (!morePages_ || !Active()) return;
    pq::Result r = runPage(lastKey_, {}, 0);
    // Cleared after the read, so an error leaves the remaining rows still to be fetched. The limit
    // 0 tells appendPage not to judge by the page's length.
    morePages_ = false;
    appendPage(std::move(r), 0);
}

// Stops early when a page adds nothing, so the list may still be shorter than asked.
void TQuery::fetchUntil(int rows) {
    while (morePages_ && int(rows_.size()) < rows)
        if (!FetchNextPage()) break;
}

void TQuery::scheduleFetch(int delayMs) {
    // One timer at a time: a call made while one is pending does nothing.
    if (fetchScheduled_ || !morePages_) return;
    fetchScheduled_ = true;
    const quint64 generation = generation_;
    QTimer::singleShot(delayMs, this, [this, generation] {
        // A timer of an earlier open leaves without touching fetchScheduled_, which by now may
        // belong to a newer timer.
        if (generation != generation_) return;
        fetchScheduled_ = false;
        const bool ok = guarded([&] {
            if (!morePages_ || !Active()) return;
            // A statement of another screen's failed transaction is refused:
            // the page waits until that transaction ends.
            const auto st = PQtransactionStatus(Connection().raw());
            if (st == PQTRANS_INERROR || st == PQTRANS_ACTIVE) {
                // This books the next try itself, so the scheduleFetch() at the end of the timer
                // finds one pending and does nothing.
                scheduleFetch(50);
                return;
            }
            FetchNextPage();
        });
        // Listeners that ran during the fetch may have closed or reopened the query; its paging
        // state is then no longer this timer's to change.
        if (generation != generation_) return;
        // A page that failed was reported; the list keeps the rows it has.
        if (!ok) morePages_ = false;
        scheduleFetch();
    });
}

int TQuery::TotalRecordCount() {
    if (!morePages_) return RecordCount();
    // Asked once and kept until clearRows, so repeated calls cost no query.
    if (!serverCount_) {
        const QString text =
            QStringLiteral("SELECT count(*) FROM (\n") + openedSql_ + QStringLiteral("\n) pagina__");
        serverCount_ =
            Connection().exec(pq::NamedStatement(text.toStdString()), openedParams_).value(0, 0)
                .toLongLong();
    }
    // Corrects the server's count by what changed here: 1000 on the server, 200 read and 198 now
    // in the list after 3 deletes and 1 insert give 1000 - 200 + 198 = 998.
    return int(*serverCount_ - sourceRows_ + RecordCount());
}

double TQuery::TotalSum(int field) {
    double local = 0;
    for (int r = 0; r < RecordCount(); ++r) local += ValueAt(r, field).toDouble();
    if (!morePages_ || field < 0 || field >= FieldCount()) return local;
    // One sum per column is kept until clearRows; edits made here enter through the local part
    // instead.
    auto it = serverSums_.find(field);
    if (it == serverSums_.end()) {
        // The server's own spelling is needed, since the quoted name is case-sensitive and
        // FieldName may have been turned to upper case.
        const TField* f = fieldList_[size_t(field)];
        const QString text = QStringLiteral("SELECT coalesce(sum(") + aspas(f->ServerName) +
                             QStringLiteral("), 0) FROM (\n") + openedSql_ +
                             QStringLiteral("\n) pagina__");
        const double sum = Connection()
                               .exec(pq::NamedStatement(text.toStdString()), openedParams_)
                               .value(0, 0)
                               .toDouble();
        it = serverSums_.emplace(field, sum).first;
    }
    // The server's sum holds the rows read as they were read; those count as they are now.
    double read = 0;
    for (RowId id = 0; id < sourceRows_; ++id) read += sourceValue(id, field).toDouble();
    // With a server sum of 500, rows read that added up to 120 and now add up to 130, the total is
    // 500 - 120 + 130 = 510.
    return it->second - read + local;
}

// Refresh of a paged query: the first page again, and in the same go the
// rows down to the current record when it was on a later page.
void TQuery::refreshPaged() {
    const int keep = cur_;
    // The key's text is taken now, because clearRows resets both the rows and keyColumn_. It stays
    // null for an empty list or a null key, and the position then falls back to the record number.
    QString want;
    if (!rows_.empty() && keyColumn_ >= 0) {
        const RowId id = rows_[size_t(cur_)];
        // An edited or inserted row has its key in the overlay, not in the server's result.
        if (overlay_.count(id) || id >= sourceRows_) {
            const QVariant v = rowValue(id, keyColumn_);
            if (!v.isNull()) want = QString::fromUtf8(pq::toParamText(v));
        } else if (!sourceValue(id, keyColumn_).isNull()) {
            want = QString::fromUtf8(pq::toParamText(sourceValue(id, keyColumn_)));
        }
    }
    const QString sqlText = statementText();
    const pq::Params params = boundParams();
    // Set ahead of the read for runPage, which takes its statement and parameters from here.
    openedSql_ = sqlText;
    openedParams_ = params;
    pq::Result r = runPage({}, {}, Paging.PageSize);
    if (r.columns() != int(fieldList_.size())) {
        // A different shape: a full reopen rebuilds the fields.
        Close();
        Open();
        return;
    }
    clearRows();
    openedSql_ = sqlText;
    openedParams_ = params;
    result_ = std::move(r);
    sourceRows_ = result_.rows();
    rows_.resize(size_t(sourceRows_));
    for (int i = 0; i < sourceRows_; ++i) rows_[size_t(i)] = i;
    startPaging(result_.columnIndex(Paging.KeyField), Paging.PageSize);
    auto find = [&](int from) {
        for (int i = from; i < sourceRows_; ++i)
            if (!sourceValue(i, keyColumn_).isNull() &&
                QString::fromUtf8(pq::toParamText(sourceValue(i, keyColumn_))) == want)
                return i;
        return -1;
    };
    int at = want.isNull() ? -1 : find(0);
    if (at < 0 && !want.isNull() && morePages_) {
        const int from = sourceRows_;
        // Reads in one go from the end of the first page down to the wanted key, inclusive. With
        // 100 rows read and the record at row 730, that is one query of 630 rows. morePages_ stays
        // as it was, so paging goes on from there.
        pq::Result down = runPage(lastKey_, want, 0);
        ++disabled_;  // the one reset below tells the grid
        appendPage(std::move(down), 0);
        --disabled_;
        at = find(from);
    }
    // A record that is gone leaves the position at the same number, or at the last row when the
    // list became shorter.
    cur_ = at >= 0 ? at : (rows_.empty() ? 0 : std::min(keep, int(rows_.size()) - 1));
    bof_ = cur_ == 0;
    eof_ = rows_.empty();
    if (!disabled_) {
        emit rowsReset();
        emit currentChanged(cur_);
    }
    scheduleFetch();
}

// -------------------------------------------------------------- navigation

void TQuery::emitCurrent() {
    if (!disabled_) emit currentChanged(cur_);
}

// Places rows from another result into the open list at index, skipping keys already present, and
// returns how many went in. With keys 5 and 6 shown, merging 6, 7 and 8 at 0 gives 7, 8, 5, 6 and
// returns 2. Keys are compared as 64-bit integers, so the key field must be an integer column.
int TQuery::MergeRows(const pq::Result& r, const QString& keyField, int index) {
    if (!Active()) throw Error(QStringLiteral("Cannot perform this operation on a closed dataset"));
    CheckBrowseMode();
    // Columns by name, so the statement may list them in its own order.
    // One name lookup per column: this runs on every reading.
    std::vector<int> coluna(fieldList_.size(), -1);
    QHash<QString, int> porNome;
    porNome.reserve(r.columns());
    for (int c = 0; c < r.columns(); ++c) porNome.insert(r.columnName(c).toLower(), c);
    for (size_t f = 0; f < fieldList_.size(); ++f)
        coluna[f] = porNome.value(fieldList_[f]->ServerName.toLower(), -1);
    const TField& chave = FieldByName(keyField);
    const int kc = coluna[size_t(chave.Index())];
    if (kc < 0) throw Error(QStringLiteral("Field '%1' not found").arg(keyField));
    // An index out of range lands at the nearest end instead of raising.
    index = std::clamp(index, 0, int(rows_.size()));
    const int primeiro = index;
    int colocadas = 0;
    // A lookup per new row, not a pass over the rows shown.
    if (keysField_ != chave.Index()) {
        dropKeys();
        keys_.reserve(rows_.size() + size_t(r.rows()));
        for (RowId id : rows_) keys_.insert(rowValue(id, chave.Index()).toLongLong());
        keysField_ = chave.Index();
    }
    for (int i = 0; i < r.rows(); ++i) {
        const qlonglong k = r.value(i, kc).toLongLong();
        // The insertion is also the test: it fails for a key already shown and for one repeated
        // within r.
        if (!keys_.insert(k).second) continue;
        Overlay ov;
        ov.values.resize(fieldList_.size());
        for (size_t f = 0; f < fieldList_.size(); ++f)
            if (coluna[f] >= 0) ov.values[f] = r.value(i, coluna[f]);
        // Old and new values start alike, so a later edit is compared with the row as it came from
        // r.
        ov.old = ov.values;
        const RowId id = nextId_++;
        overlay_.emplace(id, std::move(ov));
        rows_.insert(rows_.begin() + index, id);
        // Kept in the snapshot as well, because CancelUpdates restores the list from it and these
        // rows are not a change to undo.
        if (haveBase_)
            baseRows_.insert(baseRows_.begin() + std::min<size_t>(size_t(index), baseRows_.size()),
                             id);
        if (!disabled_) emit rowInserted(index);
        ++index;
        ++colocadas;
    }
    // When nothing was placed, the current record stays where it is.
    if (colocadas) moveTo(primeiro);
    return colocadas;
}

void TQuery::moveTo(int index) {
    // Posts or cancels an open edit before the position changes, since the edit buffer belongs to
    // the current row. A Post that fails raises here and nothing moves.
    CheckBrowseMode();
    fire(BeforeScroll);
    const int n = int(rows_.size());
    if (n == 0) {
        bof_ = eof_ = true;
    } else {
        cur_ = std::clamp(index, 0, n - 1);
        bof_ = eof_ = false;
    }
    emitCurrent();
    fire(AfterScroll);
}

void TQuery::First() {
    if (!Active()) throw Error(QStringLiteral("Cannot perform this operation on a closed dataset"));
    moveTo(0);
    // Set after moveTo, which clears both flags whenever there are rows.
    bof_ = true;
    eof_ = rows_.empty();
}

void TQuery::Last() {
    if (!Active()) throw Error(QStringLiteral("Cannot perform this operation on a closed dataset"));
    // The last record is known once every page is in the list.
    FetchAll();
    moveTo(int(rows_.size()) - 1);
    eof_ = true;
    bof_ = rows_.empty();
}

void TQuery::Next() {
    MoveBy(1);
}
void TQuery::Prior() {
    MoveBy(-1);
}

int TQuery::MoveBy(int distance) {
    if (!Active()) throw Error(QStringLiteral("Cannot perform this operation on a closed dataset"));
    CheckBrowseMode();
    // The target index needs one row more than its number: from index 9, a move of 5 goes to index
    // 14 and needs 15 rows.
    if (distance > 0 && !eof_) fetchUntil(cur_ + distance + 1);
    fire(BeforeScroll);
    int moved = 0;
    const int n = int(rows_.size());
    if (n == 0) {
        bof_ = eof_ = true;
    } else if ((distance > 0 && !eof_) || (distance < 0 && !bof_)) {
        // The end flags come up when a move goes past an end, not on reaching it. With 3 rows and
        // the position at index 2, one more step stays there, sets eof_ and returns 0, so a loop
        // until the end visits the last row too.
        bof_ = eof_ = false;
        int target = cur_ + distance;
        if (target >= n) {
            target = n - 1;
            eof_ = true;
        } else if (target < 0) {
            target = 0;
            bof_ = true;
        }
        moved = target - cur_;
        cur_ = target;
        // A move that only met an end changes no record, so controls are not reloaded.
        if (moved) emitCurrent();
    }
    fire(AfterScroll);
    return moved;
}

void TQuery::setRecNo(int recNo) {
    if (!Active()) throw Error(QStringLiteral("Cannot perform this operation on a closed dataset"));
    // Record numbers start at 1 and positions at 0, so record 50 needs 50 rows read and is
    // position 49.
    fetchUntil(recNo);
    moveTo(recNo - 1);
}

bool TQuery::Locate(const QString& fieldNames, const QVariant& values, LocateOptions options) {
    if (!Active()) return false;
    CheckBrowseMode();
    const QStringList names = fieldNames.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    QVariantList wanted;
    if (names.size() > 1)
        wanted = values.toList();
    else
        wanted << values;
    // For several names separated by ";", the values come as a list with one entry for each name.
    if (wanted.size() != names.size())
        throw Error(QStringLiteral("Locate: values do not match the fields"));
    std::vector<TField*> fields;
    for (const QString& n : names) fields.push_back(&FieldByName(n.trimmed()));
    const auto cs = (options & loCaseInsensitive) ? Qt::CaseInsensitive : Qt::CaseSensitive;
    // Rows not read yet are read when the rows read hold no match.
    for (int r = 0;; ++r) {
        if (r >= int(rows_.size()) && morePages_) FetchAll();
        if (r >= int(rows_.size())) break;
        bool all = true;
        for (size_t k = 0; k < fields.size() && all; ++k) {
            const QVariant have = ValueAt(r, fields[k]->index_);
            const QVariant& want = wanted[qsizetype(k)];
            // A null matches a null and nothing else.
            if (have.isNull() || want.isNull()) {
                all = have.isNull() && want.isNull();
                continue;
            }
            // Numbers compare by value, so the text "10,50" finds 10.5. A partial key compares the
            // text instead: "12" finds 123.
            if (isNumericType(fields[k]->type_) && !(options & loPartialKey)) {
                auto w = want.typeId() == QMetaType::QString
                             ? parseNumber(want.toString())
                             : std::optional<double>(want.toDouble());
                all = w && *w == have.toDouble();
                continue;
            }
            const QString h = ValueToString(have), w = ValueToString(want);
            all = (options & loPartialKey) ? h.startsWith(w, cs) : h.compare(w, cs) == 0;
        }
        if (all) {
            moveTo(r);
            return true;
        }
    }
    return false;
}

TQuery::TBookmark TQuery::GetBookmark() const {
    // A bookmark is the row's id, not its position, so inserting or deleting other rows does not
    // shift it. Reopening numbers the rows afresh, and an older bookmark may then name another
    // record.
    return rows_.empty() ? -1 : rows_[size_t(cur_)];
}

bool TQuery::BookmarkValid(TBookmark b) const {
    return b >= 0 && std::find(rows_.begin(), rows_.end(), b) != rows_.end();
}

void TQuery::GotoBookmark(TBookmark b) {
    auto it = std::find(rows_.begin(), rows_.end(), b);
    if (it == rows_.end()) throw Error(QStringLiteral("Record not found"));
    moveTo(int(it - rows_.begin()));
}

TField* TQuery::FindField(const QString& name) const {
    for (TField* f : fieldList_)
        if (f->FieldName.compare(name, Qt::CaseInsensitive) == 0) return f;
    return nullptr;
}

TField& TQuery::FieldByName(const QString& name) const {
    if (TField* f = FindField(name)) return *f;
    throw Error(QStringLiteral("Field '%1' not found").arg(name));
}

// ------------------------------------------------------------------ values

QVariant TQuery::rowValue(RowId id, int field) const {
    if (field < 0) return {};
    // The overlay wins over the server's value. A row just being inserted has no overlay yet and
    // reads as null here; its values are in the edit buffer.
    if (auto it = overlay_.find(id); it != overlay_.end()) return it->second.values[size_t(field)];
    if (id < sourceRows_) return sourceValue(id, field);
    return {};
}

QVariant TQuery::oldRowValue(RowId id, int field) const {
    if (field < 0) return {};
    // An overlay without old values belongs to a row read from the server, whose result still
    // holds the original.
    if (auto it = overlay_.find(id); it != overlay_.end() && !it->second.old.empty())
        return it->second.old[size_t(field)];
    if (id < sourceRows_) return sourceValue(id, field);
    return {};
}

QVariant TQuery::currentValue(int field) const {
    if (field < 0 || !Active()) return {};
    // While editing, fields read the buffer, so code sees its own changes before Post.
    if (state_ == DataSetState::Edit || state_ == DataSetState::Insert)
        return editBuf_[size_t(field)];
    if (rows_.empty()) return {};
    return rowValue(rows_[size_t(cur_)], field);
}

QVariant TQuery::currentOld(int field) const {
    if (field < 0 || !Active() || rows_.empty()) return {};
    // A record being inserted has no earlier values.
    if (state_ == DataSetState::Insert) return {};
    return oldRowValue(rows_[size_t(cur_)], field);
}

QVariant TQuery::ValueAt(int row, int field) const {
    if (row < 0 || row >= int(rows_.size()) || field < 0 || field >= int(fieldList_.size()))
        return {};
    // The row in edit shows its buffer, so a grid displays what is being typed.
    if (row == cur_ && (state_ == DataSetState::Edit || state_ == DataSetState::Insert))
        return editBuf_[size_t(field)];
    return rowValue(rows_[size_t(row)], field);
}

QVariant TQuery::ValueAt(int row, const QString& fieldName) const {
    TField* f = FindField(fieldName);
    return f ? ValueAt(row, f->index_) : QVariant();
}

QString TQuery::TextAt(int row, int field) const {
    if (field < 0 || field >= int(fieldList_.size())) return {};
    return FormatValue(ValueAt(row, field), fieldList_[size_t(field)]->DisplayFormat);
}

bool TQuery::IsNullAt(int row, int field) const {
    return ValueAt(row, field).isNull();
}

void TQuery::writeField(TField& f, const QVariant& v) {
    editBuf_[size_t(f.index_)] = v;
    if (f.IsBlob()) blobModified_[size_t(f.index_)] = true;
    modified_ = true;
    if (!disabled_) {
        emit fieldChanged(&f);
        emit rowChanged(cur_);
    }
    // Called last, when the buffer already holds the new value, and called even while the controls
    // are disabled.
    if (f.OnChange) f.OnChange(f);
}

// ----------------------------------------------------------------- editing

void TQuery::snapshot() {
    // Only cached changes can be cancelled; without a cache rows are final.
    if (haveBase_ || !CachedUpdates) return;
    // Taken once, before the first insert or delete, and kept until CommitUpdates or
    // CancelUpdates. Later changes must not replace it, or cancelling would restore a list already
    // altered.
    baseRows_ = rows_;
    haveBase_ = true;
}

void TQuery::CheckBrowseMode() {
    if (!Active()) throw Error(QStringLiteral("Cannot perform this operation on a closed dataset"));
    if (state_ == DataSetState::Edit || state_ == DataSetState::Insert) {
        // Controls write their pending text before modified_ is tested; otherwise typed text not
        // yet in the field would be cancelled as no change.
        if (!disabled_) emit updateRecordRequested();
        if (modified_)
            Post();
        else
            Cancel();
    }
}

void TQuery::Edit() {
    if (state_ == DataSetState::Edit || state_ == DataSetState::Insert) return;
    if (!Active()) throw Error(QStringLiteral("Cannot perform this operation on a closed dataset"));
    // An empty list has no record to edit, so a new one is started.
    if (rows_.empty()) {
        Insert();
        return;
    }
    fire(BeforeEdit);
    const RowId id = rows_[size_t(cur_)];
    editBuf_.assign(fieldList_.size(), QVariant());
    // The buffer is filled before setState, whose signal makes the controls read it.
    for (size_t f = 0; f < fieldList_.size(); ++f) editBuf_[f] = rowValue(id, int(f));
    blobModified_.assign(fieldList_.size(), false);
    modified_ = false;
    setState(DataSetState::Edit);
    fire(AfterEdit);
}

void TQuery::beginInsert(bool append) {
    dropKeys();
    // Settles the record being edited and raises when the query is closed.
    CheckBrowseMode();
    fire(BeforeInsert);
    fire(BeforeScroll);
    // Must come before the new row enters rows_, or cancelling the cache would keep it.
    snapshot();
    const RowId id = nextId_++;
    // Append goes to the end of the rows read so far; Insert goes in front of the current record.
    const int index = append || rows_.empty() ? int(rows_.size()) : cur_;
    rows_.insert(rows_.begin() + index, id);
    insertedIndex_ = index;
    cur_ = index;
    bof_ = eof_ = false;
    editBuf_.assign(fieldList_.size(), QVariant());
    blobModified_.assign(fieldList_.size(), false);
    state_ = DataSetState::Insert;
    if (!disabled_) {
        emit rowInserted(index);
        emit stateChanged(state_);
        emit currentChanged(cur_);
    }
    // Cleared before OnNewRecord, so a default set there counts as a change. A record with neither
    // defaults nor typing is cancelled, not posted, when the user moves away.
    modified_ = false;
    try {
        fire(OnNewRecord);
    } catch (...) {
        // A refused new record does not stay behind half made.
        Cancel();
        throw;
    }
    fire(AfterInsert);
    fire(AfterScroll);
}

void TQuery::Append() {
    beginInsert(true);
}
void TQuery::Insert() {
    beginInsert(false);
}

void TQuery::Post() {
    if (state_ != DataSetState::Edit && state_ != DataSetState::Insert) return;
    dropKeys();
    // Post may be called directly, without CheckBrowseMode, so the controls are asked here too.
    if (!disabled_) emit updateRecordRequested();
    fire(BeforePost);
    // Checked after BeforePost, so a handler can still fill in a required value.
    for (TField* f : fieldList_)
        if (f->Required && editBuf_[size_t(f->index_)].isNull())
            throw Error(QStringLiteral("Field '%1' must have a value").arg(f->FieldName));
    const RowId id = rows_[size_t(cur_)];
    Overlay next;
    // Works on a copy, so an error in applyOne leaves the cached entry as it was.
    if (auto it = overlay_.find(id); it != overlay_.end()) next = it->second;
    if (state_ == DataSetState::Insert) {
        next.old.assign(fieldList_.size(), QVariant());
        next.status = UpdateStatus::Inserted;
    } else if (next.status != UpdateStatus::Inserted) {
        // A row inserted in the cache and edited again stays Inserted and skips this, so it is
        // still written by the insert statement.
        next.status = UpdateStatus::Modified;
    }
    next.values = editBuf_;
    if (!CachedUpdates) {
        // Written at once; a failure keeps the record in its edit state.
        applyOne(id, next);
        // Once written, the new values are the baseline for the next change and its OLD_
        // parameters.
        next.old = next.values;
        next.status = UpdateStatus::Unmodified;
        next.inCache = false;
        overlay_[id] = std::move(next);
    } else {
        if (!next.inCache) {
            // Each row enters the log once, at its first change, and ApplyUpdates follows that
            // order. Later edits replace the overlay alone.
            log_.push_back(id);
            next.inCache = true;
        }
        overlay_[id] = std::move(next);
    }
    // The row is now a real record, so a later Cancel must not remove it.
    insertedIndex_ = -1;
    editBuf_.clear();
    modified_ = false;
    setState(DataSetState::Browse);
    if (!disabled_) emit rowChanged(cur_);
    fire(AfterPost);
}

void TQuery::Cancel() {
    if (state_ != DataSetState::Edit && state_ != DataSetState::Insert) return;
    dropKeys();
    fire(BeforeCancel);
    const bool inserting = state_ == DataSetState::Insert;
    editBuf_.clear();
    modified_ = false;
    state_ = DataSetState::Browse;
    // A cancelled insert also gives up its place in the list; the row that moves up into it, or
    // else the last one, becomes current. A cancelled edit keeps its row.
    if (inserting && insertedIndex_ >= 0) {
        const int index = insertedIndex_;
        rows_.erase(rows_.begin() + index);
        insertedIndex_ = -1;
        if (!rows_.empty())
            cur_ = std::min(index, int(rows_.size()) - 1);
        else
            cur_ = 0;
        eof_ = bof_ = rows_.empty();
        if (!disabled_) emit rowRemoved(index);
    } else if (!disabled_) {
        emit rowChanged(cur_);
    }
    if (!disabled_) {
        emit stateChanged(state_);
        emit currentChanged(cur_);
    }
    fire(AfterCancel);
}

void TQuery::Delete() {
    dropKeys();
    if (state_ == DataSetState::Insert) {
        // The record was not posted yet, so deleting it is the same as cancelling it.
        Cancel();
        return;
    }
    if (!Active()) throw Error(QStringLiteral("Cannot perform this operation on a closed dataset"));
    if (rows_.empty())
        throw Error(QStringLiteral("Cannot perform this operation on an empty dataset"));
    // Typed changes are dropped, so the delete works with the values last posted.
    if (state_ == DataSetState::Edit) Cancel();
    fire(BeforeDelete);
    fire(BeforeScroll);
    const RowId id = rows_[size_t(cur_)];
    Overlay ov;
    if (auto it = overlay_.find(id); it != overlay_.end()) ov = it->second;
    // The full set of values is gathered because the delete statement may name fields without the
    // OLD_ prefix.
    if (ov.values.empty()) {
        ov.values.resize(fieldList_.size());
        for (size_t f = 0; f < fieldList_.size(); ++f) ov.values[f] = rowValue(id, int(f));
    }
    if (!CachedUpdates) {
        Overlay del = ov;
        del.status = UpdateStatus::Deleted;
        // Written before the row leaves the list, so a failed delete leaves the record in place.
        applyOne(id, del);
        overlay_.erase(id);
    } else {
        // Taken before the row is erased, so CancelUpdates can bring it back.
        snapshot();
        if (ov.status == UpdateStatus::Inserted) {
            // Never written: it simply goes away.
            overlay_.erase(id);
            log_.erase(std::remove(log_.begin(), log_.end(), id), log_.end());
        } else {
            ov.status = UpdateStatus::Deleted;
            if (!ov.inCache) {
                log_.push_back(id);
                ov.inCache = true;
            }
            // The overlay outlives the row in the list, because applyOne still needs its values
            // for the delete statement.
            overlay_[id] = std::move(ov);
        }
    }
    const int index = cur_;
    rows_.erase(rows_.begin() + index);
    if (!rows_.empty())
        cur_ = std::min(index, int(rows_.size()) - 1);
    else
        cur_ = 0;
    // Deleting the last row also sets eof_: with 3 rows and index 2, two rows remain and index 2
    // is past them. A loop that deletes until the end stops there.
    eof_ = rows_.empty() || index >= int(rows_.size());
    bof_ = rows_.empty();
    if (!disabled_) {
        emit rowRemoved(index);
        emit currentChanged(cur_);
    }
    fire(AfterDelete);
    fire(AfterScroll);
}

// ---------------------------------------------------------- cached updates

void TQuery::applyOne(RowId id, const Overlay& ov) {
    // Reached whenever a change is to be written, so a query without an update object raises
    // instead of losing it.
    if (!UpdateObject) throw Error(QStringLiteral("Cannot modify a read-only dataset"));
    const QStringList* lines = nullptr;
    switch (ov.status) {
        case UpdateStatus::Inserted:
            lines = &UpdateObject->InsertSQL;
            break;
        case UpdateStatus::Modified:
            lines = &UpdateObject->ModifySQL;
            break;
        case UpdateStatus::Deleted:
            lines = &UpdateObject->DeleteSQL;
            break;
        case UpdateStatus::Unmodified:
            return;
    }
    // No statement, or comments only: the change lives in the cache alone
    // (criteria lists and item lists use update objects like that).
    const QString text = lines->join(QLatin1Char('\n'));
    if (isEmptyStatement(text)) return;
    pq::NamedStatement st(text.toStdString());
    pq::Params p;
    for (const QString& name : st.names()) {
        // A parameter named like a field takes the new value; with the OLD_ prefix it takes the
        // value as read. The full name is tried first, so a field that is itself called OLD_X is
        // bound by its own value.
        TField* f = FindField(name);
        if (f) {
            p.set(name, ov.values[size_t(f->index_)]);
            continue;
        }
        if (name.startsWith(QLatin1String("OLD_"))) {
            if (TField* of = FindField(name.mid(4))) {
                QVariant old;
                // A server row edited for the first time has no old values in its overlay, so the
                // original comes from the result page.
                if (!ov.old.empty())
                    old = ov.old[size_t(of->index_)];
                else if (id < sourceRows_)
                    old = sourceValue(id, of->index_);
                p.set(name, old);
                continue;
            }
        }
        throw Error(QStringLiteral("Field '%1' not found").arg(name));
    }
    // The check runs before the change and holds the row's lock for it. An insert has no row to
    // lock yet.
    if (ov.status != UpdateStatus::Inserted && !UpdateObject->LockSQL.isEmpty())
        verificaLinha(id, ov);
    pq::Result r = Connection().exec(st, p);
    // An insert, update or delete that touched no row (or several) did not
    // do what the cache holds.
    const char* status = r ? PQcmdStatus(r.get()) : "";
    // The command status reads like "UPDATE 1", so the first word names the command. Others, such
    // as a SELECT, are not held to one row.
    const QByteArray cmd = QByteArray(status).split(' ').value(0);
    if ((cmd == "INSERT" || cmd == "UPDATE" || cmd == "DELETE") && r.affected() != 1)
        throw RecordChangedError();
}

QVariant TQuery::oldValueOf(RowId id, const Overlay& ov, int field) const {
    if (!ov.old.empty()) return ov.old[size_t(field)];
    if (id < sourceRows_) return sourceValue(id, field);
    return {};
}

void TQuery::verificaLinha(RowId id, const Overlay& ov) {
    const pq::NamedStatement st(UpdateObject->LockSQL.join(QLatin1Char('\n')).toStdString());
    pq::Params p;
    for (const QString& name : st.names()) {
        // Parameters are bound to the values as read, with or without the prefix, because the lock
        // must find the row by what the server still holds.
        const QString field = name.startsWith(QLatin1String("OLD_")) ? name.mid(4) : name;
        TField* f = FindField(field);
        if (!f) throw Error(QStringLiteral("Field '%1' not found").arg(name));
        p.set(name, oldValueOf(id, ov, f->index_));
    }
    pq::Result atual = LockRow(Connection(), UpdateObject->LockSQL.join(QLatin1Char('\n')), p,
                               UpdateObject->LockTimeoutMs);
    // Every column the lock reads must still hold what this record was read with.
    for (int c = 0; c < atual.columns(); ++c) {
        TField* f = FindField(atual.columnName(c));
        // A column that is not among the fields has nothing to be compared with and is passed
        // over.
        if (!f) continue;
        if (!mesmoValor(oldValueOf(id, ov, f->index_), atual.value(0, c)))
            throw RecordChangedError();
    }
}

RecordChangedError::RecordChangedError()
    : Error(QCoreApplication::translate(
          "TField",
          "O registro foi alterado ou excluído por outro usuário. Os dados foram "
          "recarregados; verifique e repita a operação.")) {}

RecordLockedError::RecordLockedError()
    : Error(QCoreApplication::translate(
          "TField",
          "O registro está em uso em outro terminal. Aguarde alguns instantes e tente "
          "novamente.")) {}

// Locks the row that sql selects, waiting for a limited time. The limit is at least 1 ms, because
// PostgreSQL takes 0 as no limit. The setting is local to the transaction and also holds for later
// statements in it.
pq::Result LockRow(pq::Connection& conn, const QString& sql, const pq::Params& params,
                   int timeoutMs) {
    // Only inside a transaction does the lock outlive the statement.
    conn.exec(R"SQL(SELECT set_config('lock_timeout', :ms, true))SQL",
              pq::Params().set("ms", QString::number(std::max(1, timeoutMs))));
    pq::Result r;
    try {
        r = conn.exec(sql.toStdString(), params);
    } catch (const pq::DbError& e) {
        // PostgreSQL reports a lock that could not be had in time by this state; other errors pass
        // on unchanged.
        if (e.sqlstate() == QLatin1String("55P03")) throw RecordLockedError();
        throw;
    }
    // No row under the given values means that it was deleted or no longer matches what was read.
    if (r.rows() == 0) throw RecordChangedError();
    return r;
}

// Edits and posts as one step: an error in the change or in the post cancels the edit and is
// passed on, so the query is not left in its edit state. An edit already open is taken over, and
// its earlier changes are then cancelled too.
void EditAndPost(TQuery& q, const std::function<void()>& set) {
    try {
        if (q.State() == DataSetState::Browse) q.Edit();
        set();
        q.Post();
    } catch (...) {
        if (q.State() == DataSetState::Edit || q.State() == DataSetState::Insert) q.Cancel();
        throw;
    }
}

void TQuery::ApplyUpdates() {
    if (!Active()) throw Error(QStringLiteral("Cannot perform this operation on a closed dataset"));
    CheckBrowseMode();
    if (log_.empty()) return;
    // The logged changes go in one transaction, so one failure undoes them all on the server. The
    // log is left as it is: after a failure the cache can be applied again, and after success
    // CommitUpdates has to follow.
    pq::inTransaction(Connection(), [this] {
        for (RowId id : log_) applyOne(id, overlay_.at(id));
    });
}

void TQuery::CommitUpdates() {
    for (RowId id : log_) {
        auto it = overlay_.find(id);
        if (it == overlay_.end()) continue;
        // The row left the list when it was deleted; with the delete written, its values are no
        // longer needed.
        if (it->second.status == UpdateStatus::Deleted) {
            overlay_.erase(it);
            continue;
        }
        // The values sent become the new baseline, so later edits are compared with them.
        it->second.old = it->second.values;
        it->second.status = UpdateStatus::Unmodified;
        it->second.inCache = false;
    }
    log_.clear();
    baseRows_.clear();
    // The next insert or delete then takes a fresh snapshot of the list as it now stands.
    haveBase_ = false;
}

void TQuery::CancelUpdates() {
    dropKeys();
    if (!Active()) return;
    // An open edit is dropped first, because its buffer and its row may not survive the restore.
    if (state_ == DataSetState::Edit || state_ == DataSetState::Insert) Cancel();
    for (RowId id : log_) {
        auto it = overlay_.find(id);
        if (it == overlay_.end()) continue;
        Overlay& ov = it->second;
        // Without old values the entry hides a server row, and erasing it lets the original show
        // again. With old values, as after an earlier commit, those are put back instead.
        if (ov.status == UpdateStatus::Inserted || ov.old.empty()) {
            overlay_.erase(it);
        } else {
            ov.values = ov.old;
            ov.status = UpdateStatus::Unmodified;
            ov.inCache = false;
        }
    }
    log_.clear();
    // Brings deleted rows back and removes inserted ones. Changes of values alone took no snapshot
    // and need none.
    if (haveBase_) rows_ = baseRows_;
    baseRows_.clear();
    haveBase_ = false;
    if (rows_.empty())
        cur_ = 0;
    else
        cur_ = std::min(cur_, int(rows_.size()) - 1);
    bof_ = eof_ = rows_.empty();
    if (!disabled_) {
        emit rowsReset();
        emit currentChanged(cur_);
    }
}

// Undoes the cached change of the current record alone. A deleted row is out of the list and
// cannot be current, so CancelUpdates is the way to bring it back.
void TQuery::RevertRecord() {
    dropKeys();
    if (!Active()) return;
    if (state_ == DataSetState::Edit || state_ == DataSetState::Insert) Cancel();
    if (rows_.empty()) return;
    const RowId id = rows_[size_t(cur_)];
    auto it = overlay_.find(id);
    if (it == overlay_.end() || !it->second.inCache) return;
    // Taken out of the log first, since ApplyUpdates expects an overlay for each id in it.
    log_.erase(std::remove(log_.begin(), log_.end(), id), log_.end());
    Overlay& ov = it->second;
    if (ov.status == UpdateStatus::Inserted) {
        overlay_.erase(it);
        const int index = cur_;
        // An insert that is undone leaves the list, and the row that follows it, or else the last
        // one, becomes current.
        rows_.erase(rows_.begin() + index);
        if (!rows_.empty())
            cur_ = std::min(index, int(rows_.size()) - 1);
        else
            cur_ = 0;
        eof_ = bof_ = rows_.empty();
        if (!disabled_) {
            emit rowRemoved(index);
            emit currentChanged(cur_);
        }
        return;
    }
    if (ov.old.empty()) {
        overlay_.erase(it);
    } else {
        ov.values = ov.old;
        ov.status = UpdateStatus::Unmodified;
        ov.inCache = false;
    }
    if (!disabled_) emit rowChanged(cur_);
}

bool TQuery::UpdatesPending() const {
    return !log_.empty();
}

UpdateStatus TQuery::UpdateStatusOf() const {
    if (rows_.empty()) return UpdateStatus::Unmodified;
    // Asked before the overlay, because a new record gets its entry there at Post.
    if (state_ == DataSetState::Insert) return UpdateStatus::Inserted;
    auto it = overlay_.find(rows_[size_t(cur_)]);
    return it == overlay_.end() ? UpdateStatus::Unmodified : it->second.status;
}

void TQuery::EnableControls() {
    // Calls nest: after two disables, the second enable brings the count to 0. Signals were
    // dropped meanwhile, so state, rows and position are all sent again.
    if (disabled_ > 0 && --disabled_ == 0) {
        emit stateChanged(state_);
        emit rowsReset();
        emit currentChanged(cur_);
    }
}

// ----------------------------------------------------------------- helpers

bool RegistroAlterado(TQuery* q) {
    if (!q || !q->Active() || q->IsEmpty()) return false;
    for (TField* f : q->Fields()) {
        // Blobs go by the mark that writeField sets, not by comparing their contents.
        if (f->IsBlob()) {
            if (f->Modified()) return true;
            continue;
        }
        switch (q->State()) {
            case DataSetState::Edit:
                // Texts are compared, so typing the same value again is no change. The old value
                // is the one last read or committed, so an earlier cached change of this record
                // counts as well.
                if (f->AsString() != ValueToString(f->OldValue())) return true;
                break;
            case DataSetState::Insert:
                // A new record counts as changed once a field holds a value, including a default
                // set by OnNewRecord.
                if (!f->IsNull()) return true;
                break;
            default:
                break;
        }
    }
    return false;
}

void SubstituiTextoSQL(TQuery* q, const QString& oldPart, const QString& newPart) {
    if (!q) return;
    ::SubstituiTextoSQL(q->SQL, oldPart, newPart);
}

}  // namespace doca
