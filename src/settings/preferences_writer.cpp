#include "settings/preferences_writer.h"

#include "base/file_kind.h"
#include "base/text_encoding.h"
#include "calendar/table/columns.h"
#include "calendar/table/decimal_separator.h"
#include "settings/value_codec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace velloran {

namespace {

QString saveError(const QString &path, const QString &reason)
{
    return QStringLiteral("Could not save the preferences to %1: %2")
        .arg(QDir::toNativeSeparators(path), reason);
}

// Why the file at path must not be replaced: one that an editor saved as UTF-16 is not read (the
// program runs on defaults), and replacing it with them would lose the settings it holds.
QString keptFileReason(const QString &path)
{
    if (!fileKind(path).isRegularFile())
        return {};
    QFile existing(path);
    if (!existing.open(QIODevice::ReadOnly))
        return {};
    const TextEncoding encoding = textEncoding(existing.read(4));
    if (encoding.isUtf8())
        return {};
    QString reason = unreadEncodingReason(encoding);
    reason.chop(1);
    return reason + QStringLiteral(", and it is left as it is.");
}

}  // namespace

QByteArray formatPreferences(const StoredPreferences &preferences)
{
    QByteArray text;
    text += formatShowFlags(preferences.showFlags.mid(0, kColumnCount)).toUtf8() + '\n';
    // Only "," and "." are separators; anything else would read back as "," and a line break
    // in it would shift every later line.
    text += decimalSeparator(preferences.hoursSeparator);
    text += '\n';
    text += QByteArray::number(preferences.sortColumn) + '.' +
            QByteArray::number(preferences.dateRange) + '\n';
    text += '\n';
    text += "[mysql]\n";
    for (int i = 0; i < kMySqlSettingCount; ++i)
        text += encodePreferenceValue(preferences.MySQL.value(i)) + '\n';
    text += "[mysql-table]\n";
    for (const QString &entry : preferences.MySQLmatch.entries())
        text += encodePreferenceValue(entry) + '\n';
    text += '\n';
    return text;
}

QByteArray newPreferencesFileText()
{
    return newShowFlagsLine().toUtf8() + "\n,\n0.0\n\n";
}

QString writePreferencesBytes(const QString &path, const QByteArray &bytes)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        return saveError(path, QStringLiteral("the folder %1 cannot be created")
                                   .arg(QDir::toNativeSeparators(folder)));
    if (const QString reason = keptFileReason(path); !reason.isEmpty())
        return saveError(path, reason);
    // Written beside the old file and renamed over it, so a failure or a crash never leaves a
    // half-written file.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return saveError(path, file.errorString());
    // The file holds the database password in reversible form: the owner alone may read it.
    // Set before anything is written, so no copy of the content is ever readable by others.
    if (!file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return saveError(path, reason);
    }
    // Flushed first: a write that fails while commit() flushes goes unnoticed, and a file cut
    // short would take the place of the whole one.
    if (file.write(bytes) != bytes.size() || !file.flush() || !file.commit())
        return saveError(path, file.errorString());
    return {};
}

QString writePreferencesFile(const QString &path, const StoredPreferences &preferences)
{
    return writePreferencesBytes(path, formatPreferences(preferences));
}

}  // namespace velloran
