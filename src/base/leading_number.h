#pragma once

#include <QByteArrayView>
#include <QStringView>

namespace velloran {

// The number at the start of a text: an optional sign, digits, an optional decimal point and
// digits. A text that does not start with a number counts as 0.
double leadingNumber(QStringView text);
// The same, truncated to an integer (saturating instead of overflowing).
int leadingInt(QStringView text);
int leadingInt(QByteArrayView text);

}  // namespace velloran
