/*
 * Reads the parts of one unfolded content line: it finds the colon that starts the value while
 * skipping quoted parameters, takes out the value and named parameters, compares keywords ignoring
 * letter case, and decodes a TEXT value's escapes onto a string. Parameter lookup rests on
 * forEachParameter, and the name tests here serve the scanner's property matching.
 */
#include "calendar/reading/property_line.h"

#include <cstring>

namespace velloran {

qsizetype valueColon(QByteArrayView line)
{
    if (line.isEmpty())
        return -1;
    const char *const begin = line.data();
    const void *colon = std::memchr(begin, ':', size_t(line.size()));
    if (!colon)
        return -1;
    const qsizetype at = static_cast<const char *>(colon) - begin;
    // When no quote comes before the first colon, that colon cannot be inside quotes; otherwise
    // the line is scanned again from its start, tracking quotes.
    if (!std::memchr(begin, '"', size_t(at)))
        return at;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '"')
            quoted = !quoted;
        else if (c == ':' && !quoted)
            return i;
    }
    // A quote that is never closed hides every later colon, so the line has no value.
    return -1;
}

QByteArrayView propertyValue(QByteArrayView line)
{
    const qsizetype colon = valueColon(line);
    return colon < 0 ? QByteArrayView() : line.sliced(colon + 1);
}

std::optional<QByteArrayView> parameterValue(QByteArrayView line, QByteArrayView name)
{
    std::optional<QByteArrayView> found;
    forEachParameter(line, [&](QByteArrayView parameter, QByteArrayView value) {
        if (equalsNoCase(parameter, name))
            found = value;
        // Stops at the first match, so when a parameter is repeated, its first value wins.
        return found.has_value();
    });
    return found;
}

bool equalsNoCase(QByteArrayView text, QByteArrayView keyword)
{
    return text.size() == keyword.size() && startsWithNoCase(text, keyword);
}

bool startsWithNoCase(QByteArrayView text, QByteArrayView keyword)
{
    if (text.size() < keyword.size())
        return false;
    for (qsizetype i = 0; i < keyword.size(); ++i) {
        char c = text[i];
        // Only ASCII letters fold, which is why keywords must already be upper case.
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
        if (c != keyword[i])
            return false;
    }
    return true;
}

void appendUnescaped(std::string &out, QByteArrayView value, EscapeStyle style)
{
    const char *p = value.data();
    const char *const end = p + value.size();
    while (p < end) {
        const char *backslash = static_cast<const char *>(std::memchr(p, '\\', size_t(end - p)));
        if (!backslash) {
            out.append(p, size_t(end - p));
            return;
        }
        out.append(p, size_t(backslash - p));
        p = backslash + 1;
        // A backslash as the last byte is dropped.
        if (p == end)
            return;
        const char escaped = *p++;
        // "a\nb" gives "a b" in Text style and "a, b" in Location style; "\r" adds nothing in Text
        // style.
        switch (escaped) {
        case 'n':
        case 'N':
            out.append(style == EscapeStyle::Location ? ", " : " ");
            break;
        case 'r':
            if (style == EscapeStyle::Location)
                out.append(", ");
            break;
        default:
            out.push_back(escaped);
        }
    }
}

}  // namespace velloran
