#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

namespace velloran {

// Reading one unfolded content line, NAME;PARAM=VALUE;...:VALUE. The value starts after the
// first ":" outside double quotes, so a quoted parameter such as ALTREP="cid:x" stays whole.
qsizetype valueColon(QByteArrayView line);  // -1 when there is none
QByteArrayView propertyName(QByteArrayView line);   // with its parameters
QByteArrayView propertyValue(QByteArrayView line);  // empty when there is no ":"

// The value of a parameter, taken whole up to the next ";" or the value's ":" (either may stand
// inside double quotes), without its enclosing quotes. Names compare ignoring letter case.
std::optional<QByteArrayView> parameterValue(QByteArrayView line, QByteArrayView name);

bool equalsNoCase(QByteArrayView text, QByteArrayView keyword);
bool startsWithNoCase(QByteArrayView text, QByteArrayView keyword);

// How a text value's escapes read: "\n" (and "\r") give a blank in a summary or description
// and ", " in a location.
enum class EscapeStyle { Text, Location };

// Appends a TEXT value with its escapes decoded in one pass: "\\" gives a backslash, "\," and
// "\;" the character, a backslash before any other character is dropped.
void appendUnescaped(QByteArray &out, QByteArrayView value, EscapeStyle style);

}  // namespace velloran
