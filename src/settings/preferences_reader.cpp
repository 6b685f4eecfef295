#include "settings/preferences_reader.h"

#include "base/file_kind.h"
#include "base/leading_number.h"
#include "base/text_encoding.h"
#include "calendar/limits.h"
#include "calendar/table/columns.h"
#include "calendar/table/decimal_separator.h"
#include "settings/preferences_writer.h"
#include "settings/value_codec.h"

#include <QDir>
#include <QFile>

namespace velloran {

namespace {

// Lines of a text, ended by LF, CR LF or CR.
class LineReader {
public:
    explicit LineReader(QByteArrayView text) : m_text(text) {}

    bool atEnd() const { return m_position >= m_text.size(); }

    // The next line, or an empty one when the text has ended.
    QByteArrayView next()
    {
        const qsizetype start = m_position;
        qsizetype end = start;
        while (end < m_text.size() && m_text[end] != '\n' && m_text[end] != '\r')
            ++end;
        m_position = end;
        if (end < m_text.size()) {
            m_position = end + 1;
            if (m_text[end] == '\r' && m_position < m_text.size() && m_text[m_position] == '\n')
                ++m_position;
        }
        return m_text.sliced(start, end - start);
    }

private:
    QByteArrayView m_text;
    qsizetype m_position = 0;
};

QString readError(const QString &path, const QString &reason)
{
    return QStringLiteral("Could not read the preferences from %1: %2")
        .arg(QDir::toNativeSeparators(path), reason);
}

}  // namespace

StoredPreferences parsePreferences(QByteArrayView text)
{
    if (text.startsWith("\xEF\xBB\xBF"))  // a byte-order mark left by a text editor
        text = text.sliced(3);
    LineReader lines(text);
    StoredPreferences preferences;

    const QString flags = QString::fromUtf8(lines.next());
    // An empty (or missing) first line holds no flags, and a missing flag means shown.
    preferences.showFlags = parseShowFlags(flags.isEmpty() ? newShowFlagsLine() : flags);

    preferences.hoursSeparator =
        QChar::fromLatin1(decimalSeparator(QString::fromUtf8(lines.next())));

    const QByteArrayView sortAndPreset = lines.next();
    const qsizetype dot = sortAndPreset.indexOf('.');
    preferences.sortColumn = leadingInt(sortAndPreset.first(dot < 0 ? sortAndPreset.size() : dot));
    if (preferences.sortColumn < 0 || preferences.sortColumn >= kColumnCount)
        preferences.sortColumn = 0;
    // Exactly two parts give the preset; "5" or "2.1.1" give preset 0.
    const QByteArrayView afterDot = dot < 0 ? QByteArrayView() : sortAndPreset.sliced(dot + 1);
    preferences.dateRange = dot >= 0 && !afterDot.contains('.') ? leadingInt(afterDot) : 0;

    // From line 4 on, only section lines count. The line read last is never interpreted: a
    // saved file's last line is the empty one after the final entry. A list that is full
    // ignores further entries, so surplus lines and repeated sections change nothing.
    enum class Section { None, Connection, Mapping } section = Section::None;
    QStringList mapping;
    QByteArrayView current = lines.next();
    while (!lines.atEnd() &&
           (preferences.MySQL.size() < kMySqlSettingCount || mapping.size() < kMySqlMatchCount)) {
        if (current == "[mysql]")
            section = Section::Connection;
        else if (current == "[mysql-table]")
            section = Section::Mapping;
        else if (section == Section::Connection && preferences.MySQL.size() < kMySqlSettingCount)
            preferences.MySQL.append(decodePreferenceValue(current));
        else if (section == Section::Mapping && mapping.size() < kMySqlMatchCount)
            mapping.append(decodePreferenceValue(current));
        current = lines.next();
    }

    while (preferences.MySQL.size() < kMySqlSettingCount)
        preferences.MySQL.append(QString());
    preferences.MySQLmatch = ColumnMapping::fromFile(mapping);
    return preferences;
}

PreferencesRead readPreferencesFile(const QString &path, MissingFile whenMissing)
{
    const QByteArray newFile = newPreferencesFileText();
    const FileKind kind = fileKind(path);
    if (kind.kind == FileKind::Kind::Unreachable) {
        QString error;
        if (whenMissing == MissingFile::Create)
            error = writePreferencesBytes(path, newFile);
        return {parsePreferences(newFile), error};
    }
    if (!kind.isRegularFile())
        return {parsePreferences(newFile), readError(path, QStringLiteral("it is not a file"))};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {parsePreferences(newFile), readError(path, file.errorString())};
    const QByteArray text = file.read(kLargestSettingsFile);
    if (file.error() != QFileDevice::NoError)
        return {parsePreferences(newFile), readError(path, file.errorString())};
    // Read as UTF-8, a file saved as UTF-16 by an editor would give the defaults without a word.
    if (const TextEncoding encoding = textEncoding(text); !encoding.isUtf8())
        return {parsePreferences(newFile), readError(path, unreadEncodingReason(encoding))};
    return {parsePreferences(text), {}};
}

}  // namespace velloran
