#include "calendar/series/rule_text.h"

#include <limits>

namespace velloran {

namespace {

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Whether a run of digits stands for more than an int holds.
bool exceedsInt(QByteArrayView digits)
{
    while (digits.size() > 1 && digits.front() == '0')
        digits = digits.sliced(1);
    const QByteArray largest = QByteArray::number(std::numeric_limits<int>::max());
    return digits.size() > largest.size() ||
           (digits.size() == largest.size() && digits.toByteArray() > largest);
}

// A COUNT value as libical reads it (spaces, a sign, digits, whatever follows), with digits too
// many for an int written as the largest int, or as -1 after a minus sign.
QByteArray countInRange(QByteArrayView value)
{
    qsizetype at = 0;
    while (at < value.size() && isSpace(value[at]))
        ++at;
    const bool negative = at < value.size() && value[at] == '-';
    if (at < value.size() && (value[at] == '-' || value[at] == '+'))
        ++at;
    qsizetype end = at;
    while (end < value.size() && isDigit(value[end]))
        ++end;
    if (!exceedsInt(value.sliced(at, end - at)))
        return value.toByteArray();
    const QByteArray number =
        negative ? QByteArray("-1") : QByteArray::number(std::numeric_limits<int>::max());
    return number + value.sliced(end).toByteArray();
}

}  // namespace

QByteArray withCountInRange(QByteArrayView rule)
{
    QByteArray text;
    text.reserve(rule.size());
    qsizetype start = 0;
    while (start <= rule.size()) {
        qsizetype end = rule.indexOf(';', start);
        if (end < 0)
            end = rule.size();
        const QByteArrayView clause = rule.sliced(start, end - start);
        const qsizetype equals = clause.indexOf('=');
        if (start > 0)
            text += ';';
        if (equals >= 0 && clause.first(equals).compare("COUNT", Qt::CaseInsensitive) == 0)
            text +=
                clause.first(equals + 1).toByteArray() + countInRange(clause.sliced(equals + 1));
        else
            text += clause.toByteArray();
        start = end + 1;
    }
    return text;
}

}  // namespace velloran
