/*
 * Gives gtest a printer for each Qt value the tests compare, so a failed check shows the value
 * itself: texts and bytes in double quotes, dates and times in ISO form or "<invalid>", and lists
 * in brackets with ", " between items.
 */
#include "qt_printers.h"

QT_BEGIN_NAMESPACE

void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

void PrintTo(const QByteArray &bytes, std::ostream *os)
{
    *os << '"' << bytes.toStdString() << '"';
}

void PrintTo(const QDateTime &dt, std::ostream *os)
{
    *os << (dt.isValid() ? dt.toString(Qt::ISODate).toStdString() : std::string("<invalid>"));
}

void PrintTo(const QDate &date, std::ostream *os)
{
    *os << (date.isValid() ? date.toString(Qt::ISODate).toStdString() : std::string("<invalid>"));
}

void PrintTo(const QStringList &list, std::ostream *os)
{
    *os << '[';
    // The separator goes before every item but the first.
    for (qsizetype i = 0; i < list.size(); ++i)
        *os << (i ? ", " : "") << '"' << list[i].toStdString() << '"';
    *os << ']';
}

void PrintTo(const QList<int> &list, std::ostream *os)
{
    *os << '[';
    for (qsizetype i = 0; i < list.size(); ++i)
        *os << (i ? ", " : "") << list[i];
    *os << ']';
}

QT_END_NAMESPACE
