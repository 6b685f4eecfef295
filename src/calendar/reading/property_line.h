#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <optional>
#include <string>

namespace velloran {

// Reading one unfolded content line, NAME;PARAM=VALUE;...:VALUE. The value starts after the
// first ":" outside double quotes, so a quoted parameter such as ALTREP="cid:x" stays whole.
qsizetype valueColon(QByteArrayView line);          // -1 when there is none
QByteArrayView propertyValue(QByteArrayView line);  // empty when there is no ":"

// The value of a parameter, taken whole up to the next ";" or the value's ":" (either may stand
// inside double quotes), without its enclosing quotes. Names compare ignoring letter case.
std::optional<QByteArrayView> parameterValue(QByteArrayView line, QByteArrayView name);

// Calls visit(name, value) for each parameter in order, values as parameterValue gives them,
// until visit returns true.
template <typename Visit>
void forEachParameter(QByteArrayView line, Visit &&visit);

// Keywords are given in upper case.
bool equalsNoCase(QByteArrayView text, QByteArrayView keyword);
bool startsWithNoCase(QByteArrayView text, QByteArrayView keyword);

// How a text value's escapes read: "\n" (and "\r") give a blank in a summary or description
// and ", " in a location.
enum class EscapeStyle { Text, Location };

// Appends a TEXT value with its escapes decoded in one pass: "\\" gives a backslash, "\," and
// "\;" the character, a backslash before any other character is dropped.
void appendUnescaped(std::string &out, QByteArrayView value, EscapeStyle style);

template <typename Visit>
void forEachParameter(QByteArrayView line, Visit &&visit)
{
    const char *p = line.data();
    const char *const end = p + line.size();
    while (p < end && *p != ';' && *p != ':')
        ++p;
    while (p < end && *p == ';') {
        const char *const nameStart = ++p;
        while (p < end && *p != '=' && *p != ';' && *p != ':')
            ++p;
        if (p == end || *p != '=')
            continue;
        const QByteArrayView name(nameStart, p - nameStart);
        const char *const valueStart = ++p;
        bool quoted = false;
        for (; p < end && (quoted || (*p != ';' && *p != ':')); ++p) {
            if (*p == '"')
                quoted = !quoted;
        }
        QByteArrayView value(valueStart, p - valueStart);
        if (value.startsWith('"'))
            value = value.sliced(1);
        if (value.endsWith('"'))
            value.chop(1);
        if (visit(name, value))
            return;
    }
}

}  // namespace velloran
