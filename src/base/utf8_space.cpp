/*
 * Measures leading and trailing white space in raw UTF-8 bytes without decoding the whole text. It
 * steps over ASCII blanks byte by byte and over 2- or 3-byte Unicode spaces sequence by sequence,
 * stopping at the first byte that starts neither.
 */
#include "base/utf8_space.h"

#include <QChar>

namespace velloran {

namespace {

bool isAsciiSpace(uchar c)
{
    // '\t' to '\r' covers bytes 9 to 13.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// Decodes the code point of a well-formed 2- or 3-byte sequence (every Unicode space is one).
char32_t decode(const uchar *p, qsizetype length)
{
    // A malformed sequence decodes to 0, which isUnicodeSpace then rejects.
    if (length == 2 && (p[0] & 0xE0) == 0xC0 && (p[1] & 0xC0) == 0x80)
        return char32_t(((p[0] & 0x1F) << 6) | (p[1] & 0x3F));
    if (length == 3 && (p[0] & 0xF0) == 0xE0 && (p[1] & 0xC0) == 0x80 && (p[2] & 0xC0) == 0x80)
        return char32_t(((p[0] & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F));
    return 0;
}

bool isUnicodeSpace(const uchar *p, qsizetype length)
{
    const char32_t code = decode(p, length);
    // Requiring at least 0x80 also rejects an overlong encoding of an ASCII character, such as C0
    // A0 for a blank.
    return code >= 0x80 && QChar::isSpace(code);
}

}  // namespace

qsizetype utf8LeadingSpace(const char *text, qsizetype size)
{
    const auto *p = reinterpret_cast<const uchar *>(text);
    qsizetype i = 0;
    while (i < size) {
        if (isAsciiSpace(p[i])) {
            ++i;
            continue;
        }
        // The lead byte fixes the length to try: E0 and above, 3 bytes; C0 to DF, 2 bytes. Below
        // C0 is ASCII that is not a blank, or a stray continuation byte, and ends the run.
        const qsizetype length = p[i] >= 0xE0 ? 3 : 2;
        if (p[i] < 0xC0 || i + length > size || !isUnicodeSpace(p + i, length))
            break;
        i += length;
    }
    return i;
}

qsizetype utf8TrailingSpace(const char *text, qsizetype size)
{
    const auto *p = reinterpret_cast<const uchar *>(text);
    qsizetype end = size;
    while (end > 0) {
        if (isAsciiSpace(p[end - 1])) {
            --end;
            continue;
        }
        bool found = false;
        // Going backwards, the sequence's start is unknown, so 2 and then 3 bytes are tried. For
        // example, "x" C2 A0 " " gives 3: the blank, then C2 A0, a no-break space.
        for (qsizetype length : {2, 3}) {
            if (end - length >= 0 && isUnicodeSpace(p + end - length, length)) {
                end -= length;
                found = true;
                break;
            }
        }
        if (!found)
            break;
    }
    return size - end;
}

}  // namespace velloran
