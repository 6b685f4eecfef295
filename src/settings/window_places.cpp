/*
 * Keeps window places and the Totals grouping as keys of one INI file through QSettings. Every
 * read goes through readValue and every write through writeValue, which first makes the file
 * owner-only, then writes and syncs at once so a failure comes back to the caller as text.
 */
#include "settings/window_places.h"

#include "base/owner_only_file.h"

#include <QFileInfo>
#include <QSettings>

namespace velloran {

namespace {

QString placeKey(const QString &window)
{
    // The "windows/" prefix puts every window's place in one INI group, apart from the totals key;
    // a window named "main" is kept under windows/main.
    return QStringLiteral("windows/") + window;
}

const QString kGroupingKey = QStringLiteral("totals/grouping");

QVariant readValue(const QString &path, const QString &key)
{
    // A missing file is not created just to be read; it and an absent key both give an invalid
    // QVariant, which reads as an empty byte array or string.
    if (!QFileInfo::exists(path))
        return {};
    return QSettings(path, QSettings::IniFormat).value(key);
}

QString writeValue(const QString &path, const QString &key, const QVariant &value)
{
    if (const QString error = ensureOwnerOnlyFile(path); !error.isEmpty())
        return error;
    QSettings settings(path, QSettings::IniFormat);
    settings.setValue(key, value);
    // Syncing now makes status() report this write rather than a later one.
    settings.sync();
    if (settings.status() != QSettings::NoError)
        return QStringLiteral("The settings file \u201C%1\u201D cannot be written.").arg(path);
    return {};
}

}  // namespace

QByteArray readWindowPlace(const QString &path, const QString &window)
{
    return readValue(path, placeKey(window)).toByteArray();
}

QString writeWindowPlace(const QString &path, const QString &window, const QByteArray &place)
{
    return writeValue(path, placeKey(window), place);
}

QString readTotalsGrouping(const QString &path)
{
    return readValue(path, kGroupingKey).toString();
}

QString writeTotalsGrouping(const QString &path, const QString &grouping)
{
    return writeValue(path, kGroupingKey, grouping);
}

}  // namespace velloran
