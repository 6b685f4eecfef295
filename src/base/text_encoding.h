#pragma once

#include <QByteArrayView>
#include <QString>

namespace velloran {

// What a text file's first bytes show it is written in. UTF-16 and UTF-32 are known by their
// byte-order mark, or without one by the zero bytes around the first character (every file the
// program reads starts with a letter, a digit or a blank); anything else counts as UTF-8.
struct TextEncoding {
    enum class Kind { Utf8, Utf16LittleEndian, Utf16BigEndian, Utf32LittleEndian, Utf32BigEndian };
    Kind kind = Kind::Utf8;
    bool byteOrderMark = false;

    bool isUtf8() const { return kind == Kind::Utf8; }
    bool isUtf32() const { return kind == Kind::Utf32LittleEndian || kind == Kind::Utf32BigEndian; }
    // "UTF-16 (little-endian)", ... for messages.
    QString name() const;
};

TextEncoding textEncoding(QByteArrayView start);

// Whether a calendar in this encoding is read: UTF-8, and UTF-16 with a byte-order mark.
bool isCalendarEncoding(const TextEncoding &encoding);

// The reason given for a text in an encoding that is not read: "it is written in UTF-32
// (big-endian), which Velloran does not read (it reads UTF-8)."
QString unreadEncodingReason(const TextEncoding &encoding);

}  // namespace velloran
