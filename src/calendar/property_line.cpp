/*
 * Reads one unfolded iCalendar content line in place, returning views into the caller's bytes
 * rather than copies, so each result lives only as long as the line does. valueColon finds the
 * first colon outside double quotes, and propertyName, propertyValue and parameterValue all slice
 * around that one position. parameterValue splits the head on semicolons outside quotes and
 * matches parameter names with startsWithNoCase. appendUnescaped decodes TEXT escapes into a
 * buffer in the style the caller picks.
 */
#include "calendar/property_line.h"

#include <cstring>

namespace velloran {

qsizetype valueColon(QByteArrayView line)
{
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const char c = line[i];
        // A quote toggles the state, so a colon inside any quoted stretch is passed over; an
        // unclosed quote hides every later colon and gives -1.
        if (c == '"')
            quoted = !quoted;
        else if (c == ':' && !quoted)
            return i;
    }
    return -1;
}

QByteArrayView propertyName(QByteArrayView line)
{
    const qsizetype colon = valueColon(line);
    // Without a colon the whole line counts as the name, so a bare line still has a name and an
    // empty value.
    return colon < 0 ? line : line.first(colon);
}

QByteArrayView propertyValue(QByteArrayView line)
{
    const qsizetype colon = valueColon(line);
    return colon < 0 ? QByteArrayView() : line.sliced(colon + 1);
}

std::optional<QByteArrayView> parameterValue(QByteArrayView line, QByteArrayView name)
{
    const QByteArrayView head = propertyName(line);
    bool quoted = false;
    qsizetype partStart = -1;  // the first parameter follows the first ";"
    // The loop runs one step past the end so the last part, which has no trailing ";", is checked
    // too; partStart stays -1 until the first ";", so the property name itself is never taken for
    // a parameter.
    for (qsizetype i = 0; i <= head.size(); ++i) {
        const bool atEnd = i == head.size();
        if (!atEnd && head[i] == '"')
            quoted = !quoted;
        if (!atEnd && (quoted || head[i] != ';'))
            continue;
        if (partStart >= 0) {
            const QByteArrayView part = head.sliced(partStart, i - partStart);
            // The "=" test right after the name stops "CNX=a" from matching "CN". Example: head
            // "ATTENDEE;CN=Ann;ROLE=X", name "CN", part "CN=Ann" gives "Ann".
            if (part.size() > name.size() && part[name.size()] == '=' &&
                startsWithNoCase(part, name)) {
                QByteArrayView value = part.sliced(name.size() + 1);
                // Each quote is stripped on its own, so a value with only a leading or only a
                // trailing quote loses just that one.
                if (value.startsWith('"'))
                    value = value.sliced(1);
                if (value.endsWith('"'))
                    value.chop(1);
                return value;
            }
        }
        partStart = i + 1;
    }
    return std::nullopt;
}

bool equalsNoCase(QByteArrayView text, QByteArrayView keyword)
{
    return text.size() == keyword.size() && startsWithNoCase(text, keyword);
}

// Only the text is upper-cased, and only ASCII a to z, so the keyword must be given in upper case
// to match.
bool startsWithNoCase(QByteArrayView text, QByteArrayView keyword)
{
    if (text.size() < keyword.size())
        return false;
    for (qsizetype i = 0; i < keyword.size(); ++i) {
        char c = text[i];
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
        if (c != keyword[i])
            return false;
    }
    return true;
}

void appendUnescaped(QByteArray &out, QByteArrayView value, EscapeStyle style)
{
    const char *p = value.data();
    const char *const end = p + value.size();
    while (p < end) {
        // memchr jumps to the next backslash, so each run of plain text is appended in a single
        // call.
        const char *backslash = static_cast<const char *>(std::memchr(p, '\\', size_t(end - p)));
        if (!backslash) {
            out.append(p, end - p);
            return;
        }
        out.append(p, backslash - p);
        p = backslash + 1;
        // A backslash that ends the value is dropped with nothing after it.
        if (p == end)
            return;
        const char escaped = *p++;
        switch (escaped) {
        case 'n':
        case 'N':
            // Example: "Room 1\nFloor 2" reads "Room 1, Floor 2" as a location and "Room 1 Floor
            // 2" as text.
            out.append(style == EscapeStyle::Location ? ", " : " ");
            break;
        case 'r':
            // "\r" adds nothing in text, so a "\r\n" pair still gives a single blank.
            if (style == EscapeStyle::Location)
                out.append(", ");
            break;
        default:
            // Covers "\\", "\," and "\;" as well as any other letter: the character is kept and
            // the backslash dropped.
            out.append(escaped);
        }
    }
}

}  // namespace velloran
