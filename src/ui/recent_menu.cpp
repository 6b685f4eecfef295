#include "ui/recent_menu.h"

#include "net/calendar_address.h"

#include <QFileInfo>
#include <QUrl>

namespace velloran {

namespace {

constexpr int kShortcutCount = 9;

QString entryText(const RecentCalendar &entry)
{
    QString text = entry.title;
    if (isWebAddress(entry.location))
        text += QStringLiteral(" \u2014 ") + QUrl(entry.location.trimmed()).host();
    return text.replace(u'&', QStringLiteral("&&"));
}

}  // namespace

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
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        const RecentCalendar &entry = m_entries.at(i);
        const bool web = isWebAddress(entry.location);
        QAction *action = addAction(entryText(entry));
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
