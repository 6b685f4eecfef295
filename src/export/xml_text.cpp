#include "export/xml_text.h"

#include <QtGlobal>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace velloran {

namespace {

// The bytes that may need escaping: the few XML reserves, the control characters, '_' and the
// lead byte of U+FFFE and U+FFFF.
constexpr std::array<bool, 256> kMayEscape = [] {
    std::array<bool, 256> may{};
    for (int byte = 0; byte < 0x20; ++byte)
        may[size_t(byte)] = byte != '\t' && byte != '\n' && byte != '\r';
    for (const unsigned char byte : {'&', '<', '>', '"', '_'})
        may[byte] = true;
    may[0xEF] = true;
    return may;
}();

constexpr quint64 kOnes = 0x0101010101010101;
constexpr quint64 kHighBits = 0x8080808080808080;

// Whether one of the eight bytes is below n (at most 0x80), or equal to byte: bit tricks that
// look at a word at a time.
constexpr bool hasByteBelow(quint64 bytes, unsigned n)
{
    return ((bytes - kOnes * n) & ~bytes & kHighBits) != 0;
}

constexpr bool hasByte(quint64 bytes, unsigned char byte)
{
    return hasByteBelow(bytes ^ (kOnes * byte), 1);
}

// Whether one of the eight bytes may need escaping; a tab or a line break says yes too.
bool mayEscapeOneOf(const char *eight)
{
    quint64 bytes;
    std::memcpy(&bytes, eight, sizeof bytes);
    return hasByteBelow(bytes, 0x20) || hasByte(bytes, '&') || hasByte(bytes, '<') ||
           hasByte(bytes, '>') || hasByte(bytes, '"') || hasByte(bytes, '_') ||
           hasByte(bytes, 0xEF);
}

// Where the first byte from `from` on that may need escaping is, or the end.
size_t firstToEscape(const std::string &text, size_t from)
{
    size_t at = from;
    while (at < text.size()) {
        while (at + 8 <= text.size() && !mayEscapeOneOf(text.data() + at))
            at += 8;
        const size_t end = std::min(at + 8, text.size());
        for (; at < end; ++at) {
            if (kMayEscape[static_cast<unsigned char>(text[at])])
                return at;
        }
    }
    return text.size();
}

bool isHexDigit(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// Whether the text from its start reads as Excel's escape of a character, "_x0041_".
bool readsAsEscape(std::string_view text)
{
    if (text.size() < 7 || text[1] != 'x' || text[6] != '_')
        return false;
    for (size_t at = 2; at < 6; ++at) {
        if (!isHexDigit(text[at]))
            return false;
    }
    return true;
}

void appendEscape(std::string &out, unsigned code)
{
    char escape[8];
    std::snprintf(escape, sizeof escape, "_x%04X_", code);
    out.append(escape, 7);
}

// Appends the byte at text[at] escaped; returns how many bytes of text it took.
size_t appendEscaped(std::string &out, std::string_view text, size_t at)
{
    const unsigned char byte = static_cast<unsigned char>(text[at]);
    switch (byte) {
    case '&':
        out.append("&amp;");
        return 1;
    case '<':
        out.append("&lt;");
        return 1;
    case '>':
        out.append("&gt;");
        return 1;
    case '"':
        out.append("&quot;");
        return 1;
    case '_':
        if (readsAsEscape(text.substr(at)))
            appendEscape(out, '_');
        else
            out.push_back('_');
        return 1;
    case 0xEF:
        // U+FFFE and U+FFFF: EF BF BE and EF BF BF.
        if (at + 2 < text.size() && text[at + 1] == '\xBF' &&
            (text[at + 2] == '\xBE' || text[at + 2] == '\xBF')) {
            appendEscape(out, text[at + 2] == '\xBE' ? 0xFFFE : 0xFFFF);
            return 3;
        }
        out.push_back(char(byte));
        return 1;
    case 0:
        return 1;
    default:
        if (kMayEscape[byte])
            appendEscape(out, byte);
        else
            out.push_back(char(byte));
        return 1;
    }
}

}  // namespace

void escapeXmlText(std::string &out, size_t start)
{
    const size_t first = firstToEscape(out, start);
    if (first == out.size())
        return;
    const std::string rest = out.substr(first);
    out.resize(first);
    for (size_t at = 0; at < rest.size();)
        at += appendEscaped(out, rest, at);
}

}  // namespace velloran
