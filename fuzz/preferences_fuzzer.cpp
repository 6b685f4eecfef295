// Reads any bytes as the preferences file and as one encoded value of it. Whatever the file
// holds, the settings come out complete and in range, and what the writer makes of them reads
// back the same; a value read from any line re-encodes to itself, and any text survives
// encoding.

#include "calendar/table/columns.h"
#include "fuzz_support.h"
#include "settings/preferences_reader.h"
#include "settings/preferences_writer.h"
#include "settings/value_codec.h"

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <cstdint>

using namespace velloran;
using vfuzz::expect;

namespace {

void checkComplete(const StoredPreferences &p)
{
    expect(p.showFlags.size() == kColumnCount, "eleven show flags");
    expect(p.hoursSeparator == u"," || p.hoursSeparator == u".", "the separator is \",\" or \".\"");
    expect(p.sortColumn >= 0 && p.sortColumn < kColumnCount, "the sorted column is a column");
    expect(p.MySQL.size() == kMySqlSettingCount, "six connection settings");
    expect(p.MySQLmatch.entries().size() == kMySqlMatchCount, "21 mapping entries");
    for (int i = 15; i <= 17; ++i)
        expect(p.MySQLmatch.entry(i).endsWith(u"::"), "extra fields end with two empty fields");
}

bool isUpperHex(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}

void checkCodec(const QByteArray &bytes)
{
    const QString read = decodePreferenceValue(bytes);
    if (!read.isEmpty()) {
        expect(bytes.size() % 2 == 0, "only whole hex bytes read as a value");
        expect(decodePreferenceValue(bytes.toLower()) == read &&
                   decodePreferenceValue(bytes.toUpper()) == read,
               "hex digits of either case");
        expect(decodePreferenceValue(encodePreferenceValue(read)) == read,
               "a value read re-encodes to itself");
    }
    const QString text = QString::fromUtf8(bytes);
    const QByteArray encoded = encodePreferenceValue(text);
    expect(std::all_of(encoded.begin(), encoded.end(), isUpperHex),
           "an encoded value is upper-case hex on one line");
    expect(encoded.isEmpty() == text.isEmpty(), "only the empty value encodes empty");
    expect(decodePreferenceValue(encoded) == text, "any text survives encoding");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const StoredPreferences read = parsePreferences(bytes);
    checkComplete(read);
    const QByteArray saved = formatPreferences(read);
    expect(parsePreferences(saved) == read, "saved settings read back the same");
    expect(formatPreferences(parsePreferences(saved)) == saved, "saving again changes nothing");
    checkCodec(bytes);
    return 0;
}
