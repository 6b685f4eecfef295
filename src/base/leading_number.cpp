/*
 * Reads a leading decimal number character by character, for both QString and byte texts through
 * one template. The integer forms clamp the result to int's range before truncating it.
 */
#include "base/leading_number.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace velloran {

namespace {

int codeOf(QChar c)
{
    return c.unicode();
}

int codeOf(char c)
{
    return uchar(c);
}

template <typename Text>
double leadingNumberOf(const Text &text)
{
    // Past the end, digitAt gives -1, so the digit loops stop at the end of the text without a
    // bounds check of their own.
    auto digitAt = [&text](qsizetype i) {
        int code = i < text.size() ? codeOf(text[i]) : 0;
        return code >= '0' && code <= '9' ? code - '0' : -1;
    };
    qsizetype i = 0;
    const bool negative = text.size() > 0 && codeOf(text[0]) == '-';
    if (text.size() > 0 && (codeOf(text[0]) == '-' || codeOf(text[0]) == '+'))
        ++i;
    double value = 0;
    for (; digitAt(i) >= 0; ++i)
        value = value * 10 + digitAt(i);
    // For example, "-12.5x" reads 12, then adds 5 × 0.1 after the point, and returns -12.5; ".5"
    // gives 0.5, and a lone "+" gives 0.
    if (i < text.size() && codeOf(text[i]) == '.') {
        double scale = 0.1;
        for (++i; digitAt(i) >= 0; ++i, scale /= 10)
            value += digitAt(i) * scale;
    }
    return negative ? -value : value;
}

int saturatedInt(double value)
{
    constexpr double top = std::numeric_limits<int>::max();
    constexpr double bottom = std::numeric_limits<int>::min();
    // Clamping before truncating keeps out-of-range values defined: 3e10 becomes INT_MAX, and -7.9
    // becomes -7.
    return int(std::trunc(std::clamp(value, bottom, top)));
}

}  // namespace

double leadingNumber(QStringView text)
{
    return leadingNumberOf(text);
}

int leadingInt(QStringView text)
{
    return saturatedInt(leadingNumberOf(text));
}

int leadingInt(QByteArrayView text)
{
    return saturatedInt(leadingNumberOf(text));
}

}  // namespace velloran
