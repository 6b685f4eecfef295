#pragma once

#include "settings/recent_calendars.h"

#include <QWidget>

#include <optional>

class QAbstractScrollArea;

class QLabel;
class QPushButton;

namespace velloran {

// What stands in an empty table before a calendar is open: how to open or drop one, and a
// button for the calendar opened last. It lies over the table's rows while the table is
// disabled, and goes when the table has a calendar to show.
class TableInvitation : public QWidget {
    Q_OBJECT

public:
    explicit TableInvitation(QAbstractScrollArea *table);

    // The calendar the button opens; none hides the button.
    void setLatest(const std::optional<RecentCalendar> &latest);

    QLabel *text;
    QPushButton *btnOpenLatest;

Q_SIGNALS:
    void latestChosen(const QString &location);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void follow();

    QAbstractScrollArea *m_table;
    QString m_latest;
};

}  // namespace velloran
