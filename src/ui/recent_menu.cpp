#include "ui/recent_menu.h"

#include "net/calendar_address.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHash>
#include <QUrl>

namespace velloran {

namespace {

constexpr int kShortcutCount = 9;
// The widest an entry's name and its place may be, in average characters of the menu's font.
constexpr int kNameWidth = 40;
constexpr int kPlaceWidth = 36;

// Where an entry is, shown beside its name: an address's server, or the folder of a file whose
// name another entry shares.
QString entryPlace(const RecentCalendar &entry, bool nameShared)
{
    if (isWebAddress(entry.location))
        return QUrl(entry.location.trimmed()).host();
    if (!nameShared)
        return {};
    return QDir::toNativeSeparators(QFileInfo(entry.location).absolutePath());
}

}  // namespace

QString RecentMenu::entryText(const RecentCalendar &entry, bool nameShared) const
{
    const QFontMetrics metrics(font());
    const int character = metrics.averageCharWidth();
    QString text = metrics.elidedText(entry.title, Qt::ElideRight, kNameWidth * character);
    // The end of a folder tells files apart better than its start.
    if (const QString place = entryPlace(entry, nameShared); !place.isEmpty())
        text += QStringLiteral(" \u2014 ") +
                metrics.elidedText(place, Qt::ElideLeft, kPlaceWidth * character);
    return text.replace(u'&', QStringLiteral("&&"));
}

RecentMenu::RecentMenu(QWidget *parent) : QMenu(QStringLiteral("Open &Recent"), parent)
{
    setObjectName(QStringLiteral("FileOpenRecent"));
    setToolTipsVisible(true);
    // A file may have gone since the menu was built.
    connect(this, &QMenu::aboutToShow, this, &RecentMenu::rebuild);
    rebuild();
}

void RecentMenu::setEntries(const QList<RecentCalendar> &entries)
{
    m_entries = entries;
    rebuild();
}

void RecentMenu::rebuild()
{
    clear();
    QHash<QString, int> names;
    for (const RecentCalendar &entry : std::as_const(m_entries))
        ++names[entry.title];
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        const RecentCalendar &entry = m_entries.at(i);
        const bool web = isWebAddress(entry.location);
        QAction *action = addAction(entryText(entry, names.value(entry.title) > 1));
        action->setToolTip(web ? shownAddress(entry.location) : entry.location);
        action->setEnabled(web || QFileInfo::exists(entry.location));
        if (i < kShortcutCount)
            action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_1 + i)));
        connect(action, &QAction::triggered, this,
                [this, location = entry.location] { Q_EMIT chosen(location); });
    }
    addSeparator();
    m_clear = addAction(QStringLiteral("Clear Menu"));
    m_clear->setObjectName(QStringLiteral("FileOpenRecentClear"));
    m_clear->setEnabled(!m_entries.isEmpty());
    connect(m_clear, &QAction::triggered, this, &RecentMenu::clearRequested);
    setEnabled(true);
}

}  // namespace velloran
