#include "settings/value_codec.h"

#include <QStringDecoder>

#include <algorithm>

namespace velloran {

namespace {

constexpr qsizetype kBase64LineLength = 76;

bool isHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

}  // namespace

QByteArray encodePreferenceValue(const QString &value)
{
    const QByteArray base64 = value.toUtf8().toBase64();
    QByteArray wrapped;
    wrapped.reserve(base64.size() + base64.size() / kBase64LineLength);
    for (qsizetype start = 0; start < base64.size(); start += kBase64LineLength) {
        if (start > 0)
            wrapped.append('\n');
        wrapped.append(
            QByteArrayView(base64).sliced(start, qMin(kBase64LineLength, base64.size() - start)));
    }
    return wrapped.toHex().toUpper();
}

QString decodePreferenceValue(QByteArrayView line)
{
    // fromHex() and fromBase64() skip what they do not understand; a damaged line must not
    // turn into a different, plausible value, so both are checked strictly first.
    if (line.size() % 2 != 0 || !std::all_of(line.begin(), line.end(), isHexDigit))
        return {};
    QByteArray base64 = QByteArray::fromHex(line.toByteArray());
    base64.removeIf([](char c) { return c == '\n' || c == '\r'; });
    // Qt also takes unpadded Base64; a value cut short must not read as its first part.
    if (base64.size() % 4 != 0)
        return {};
    const auto decoded =
        QByteArray::fromBase64Encoding(base64, QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return {};
    // A value may start with U+FEFF, which fromUtf8() would take for a byte-order mark and drop.
    // Stateless: a sequence cut short at the end still reads as U+FFFD, as fromUtf8() has it.
    QStringDecoder toText(QStringConverter::Utf8, QStringConverter::Flag::Stateless |
                                                      QStringConverter::Flag::ConvertInitialBom);
    return toText(*decoded);
}

}  // namespace velloran
