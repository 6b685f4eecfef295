#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace velloran {

// A value of the file's [mysql] and [mysql-table] sections: its UTF-8 bytes in Base64, broken
// into lines of 76 characters, and that text as upper-case hex, so any value (line breaks,
// colons, a password) fits on one line of hex digits. An empty value gives an empty line.
QByteArray encodePreferenceValue(const QString &value);

// The reverse. Digits of either case are read; a line that is not hex, or whose bytes are not
// Base64, reads as an empty value.
QString decodePreferenceValue(QByteArrayView line);

}  // namespace velloran
