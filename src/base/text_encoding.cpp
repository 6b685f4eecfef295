/*
 * Guesses a text's encoding from its first bytes, checking byte-order marks first and then the
 * pattern of zero bytes in the first four bytes. It names encodings for messages and decides which
 * of them a calendar may be written in.
 */
#include "base/text_encoding.h"

namespace velloran {

TextEncoding textEncoding(QByteArrayView start)
{
    using Kind = TextEncoding::Kind;
    // The UTF-32 marks are tested before the UTF-16 ones, because FF FE 00 00 also starts with FF
    // FE.
    if (start.startsWith(QByteArrayView("\xFF\xFE\0\0", 4)))  // it starts with UTF-16's mark
        return {Kind::Utf32LittleEndian, true};
    if (start.startsWith(QByteArrayView("\0\0\xFE\xFF", 4)))
        return {Kind::Utf32BigEndian, true};
    if (start.startsWith("\xFF\xFE"))
        return {Kind::Utf16LittleEndian, true};
    if (start.startsWith("\xFE\xFF"))
        return {Kind::Utf16BigEndian, true};
    // Without a mark, fewer than four bytes cannot show a zero pattern, so such a start counts as
    // UTF-8.
    if (start.size() < 4)
        return {};
    // "A" written as 41 00 00 00 matches UTF-32 little-endian, and "AB" written as 41 00 42 00
    // matches UTF-16 little-endian.
    const bool zero[4] = {start[0] == 0, start[1] == 0, start[2] == 0, start[3] == 0};
    if (!zero[0] && zero[1] && zero[2] && zero[3])
        return {Kind::Utf32LittleEndian, false};
    if (zero[0] && zero[1] && zero[2] && !zero[3])
        return {Kind::Utf32BigEndian, false};
    if (!zero[0] && zero[1] && !zero[2] && zero[3])
        return {Kind::Utf16LittleEndian, false};
    if (zero[0] && !zero[1] && zero[2] && !zero[3])
        return {Kind::Utf16BigEndian, false};
    return {};
}

bool isCalendarEncoding(const TextEncoding &encoding)
{
    // UTF-16 is accepted only with its mark; UTF-16 without one, and UTF-32 with or without one,
    // are refused.
    return encoding.isUtf8() || (!encoding.isUtf32() && encoding.byteOrderMark);
}

QString TextEncoding::name() const
{
    switch (kind) {
    case Kind::Utf8:
        // UTF-8 falls through to the final return, which also answers any other value.
        break;
    case Kind::Utf16LittleEndian:
        return QStringLiteral("UTF-16 (little-endian)");
    case Kind::Utf16BigEndian:
        return QStringLiteral("UTF-16 (big-endian)");
    case Kind::Utf32LittleEndian:
        return QStringLiteral("UTF-32 (little-endian)");
    case Kind::Utf32BigEndian:
        return QStringLiteral("UTF-32 (big-endian)");
    }
    return QStringLiteral("UTF-8");
}

QString unreadEncodingReason(const TextEncoding &encoding)
{
    return QStringLiteral("it is written in %1, which Velloran does not read (it reads UTF-8).")
        .arg(encoding.name());
}

}  // namespace velloran
