// Lets gtest print Qt values in failure messages.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <ostream>

// gtest finds a printer by argument-dependent lookup, so these must sit in the namespace of the Qt
// types.
QT_BEGIN_NAMESPACE
inline std::ostream& operator<<(std::ostream& os, const QString& s) {
    return os << s.toStdString();
}
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QStringList& l, std::ostream* os) {
    *os << '{';
    // The first item gets no separator: two items print as {"a", "b"}.
    for (qsizetype i = 0; i < l.size(); ++i)
        *os << (i ? ", " : "") << '"' << l[i].toStdString() << '"';
    *os << '}';
}
// A null variant prints as nothing.
inline void PrintTo(const QVariant& v, std::ostream* os) {
    *os << v.toString().toStdString();
}
QT_END_NAMESPACE
