// The encoding of section values: Base64 in 76-character lines, then hex, on one line.

#include "settings/value_codec.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <gtest/gtest.h>

namespace {

using velloran::decodePreferenceValue;
using velloran::encodePreferenceValue;

TEST(ValueCodec, EncodesTheDocumentedExamples)
{
    const std::pair<const char *, const char *> cases[] = {
        {"127.0.0.1", "4D5449334C6A41754D433478"},
        {"3306", "4D7A4D774E673D3D"},
        {"0:", "4D446F3D"},
        {"", ""},
    };
    for (const auto &[value, stored] : cases) {
        EXPECT_EQ(encodePreferenceValue(QString::fromUtf8(value)), QByteArray(stored)) << value;
        EXPECT_EQ(decodePreferenceValue(stored), QString::fromUtf8(value)) << value;
    }
}

TEST(ValueCodec, AnyValueRoundTripsOnOneLine)
{
    const QString values[] = {
        QStringLiteral("pa:ss w\u00F6rd \U0001F511"),
        QStringLiteral("SELECT id\nFROM t\r\nWHERE a = '%F1%';\t"),
        QString(57, u'x'),
        QString(58, u'x'),
        QString(5000, u'\u00E9'),
        // Not a byte-order mark to drop: the value's own first character.
        QStringLiteral("\uFEFFleading mark"),
    };
    for (const QString &value : values) {
        const QByteArray line = encodePreferenceValue(value);
        EXPECT_FALSE(line.contains('\n') || line.contains('\r')) << value.size();
        EXPECT_EQ(decodePreferenceValue(line), value) << value.size();
        EXPECT_EQ(decodePreferenceValue(line.toLower()), value) << value.size();
    }
}

TEST(ValueCodec, Base64IsBrokenAfter76CharactersAsInMime)
{
    // 57 bytes are 76 Base64 characters: one Base64 line. One byte more starts a second.
    EXPECT_FALSE(QByteArray::fromHex(encodePreferenceValue(QString(57, u'x'))).contains('\n'));
    const QByteArray longer = QByteArray::fromHex(encodePreferenceValue(QString(200, u'x')));
    const QList<QByteArray> lines = longer.split('\n');
    ASSERT_EQ(lines.size(), 4);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(lines[i].size(), 76);
    EXPECT_EQ(lines[3], QByteArray(200, 'x').toBase64().mid(3 * 76));
}

TEST(ValueCodec, ReadsBase64LineBreaksOfEitherKind)
{
    const QByteArray base64 = QByteArray(60, 'y').toBase64();
    const QByteArray crlf = base64.left(76) + "\r\n" + base64.mid(76);
    EXPECT_EQ(decodePreferenceValue(crlf.toHex()), QString(60, u'y'));
}

TEST(ValueCodec, DamagedLinesReadAsEmpty)
{
    const QByteArray cases[] = {
        "4D5449334C6A41754D43347",          // odd number of digits
        "4D5449334C6A41754D4334XY",         // not hex
        "4D 5449334C6A41754D433478",        // a blank inside
        " 4D5449334C6A41754D433478",        // leading blank
        QByteArray("MTI3Lj!u").toHex(),     // not Base64
        QByteArray("MTI3LjAuMC4").toHex(),  // Base64 cut short
        QByteArray("MTI=LjAu").toHex(),     // padding in the middle
        "[mysql ]",
    };
    for (const QByteArray &line : cases)
        EXPECT_EQ(decodePreferenceValue(line), QString()) << line.constData();
}

}  // namespace
