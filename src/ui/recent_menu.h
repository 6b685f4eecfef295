#pragma once

#include "settings/recent_calendars.h"

#include <QMenu>

namespace velloran {

// File > Open Recent: the calendars opened lately, latest first, the first nine on Ctrl+1 to
// Ctrl+9, then "Clear Menu". A file that is no longer there is shown greyed; every entry's
// tooltip says where it is (an address only by its host). An entry shows its name, and an
// address its server, a file its folder when another entry has the same name; both are elided,
// so that a long one never stretches the menu.
class RecentMenu : public QMenu {
    Q_OBJECT

public:
    explicit RecentMenu(QWidget *parent = nullptr);

    void setEntries(const QList<RecentCalendar> &entries);
    QAction *clearAction() const { return m_clear; }

Q_SIGNALS:
    void chosen(const QString &location);
    void clearRequested();

private:
    void rebuild();
    QString entryText(const RecentCalendar &entry, bool nameShared) const;

    QList<RecentCalendar> m_entries;
    QAction *m_clear = nullptr;
};

}  // namespace velloran
