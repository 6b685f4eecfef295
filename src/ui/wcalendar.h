#pragma once

#include <QDateTime>
#include <QDialog>
#include <QList>

#include "ui/clock.h"

class QComboBox;
class QLabel;
class QPushButton;
class QToolButton;

namespace velloran {

// The date picker: a month and a year pop-up over a grid of day buttons. GetDate shows it
// modally and answers the picked day; the caller creates a fresh window for every question.
// Closing it without picking a day (Escape, the close box) keeps the date it was given: the
// range of the table never moves unless a day was picked. Page Up and Page Down turn the month as
// "<" and ">" do.
class wCalendar : public QDialog {
    Q_OBJECT

public:
    // The clock stands behind "-" and a date without a year in the pop-up.
    explicit wCalendar(Clock clock, QWidget *parent = nullptr);

    // Shows the month of date and returns the total seconds of the picked day, keeping date's
    // time of day. Closing the window instead answers date itself, unchanged.
    double GetDate(const QDateTime &date);
    // Whether the last GetDate ended with a day picked.
    bool dayPicked() const { return m_dayPicked; }

    QComboBox *PopupMonth = nullptr;
    QComboBox *PopupYear = nullptr;
    QList<QLabel *> StaticText1;         // weekday headings, Sunday first
    QList<QToolButton *> BevelButton1;   // day cells, seven to a row, Sunday first
    QPushButton *PushButton2 = nullptr;  // "<"
    QPushButton *PushButton3 = nullptr;  // "-"
    QPushButton *PushButton1 = nullptr;  // ">"

    // The picker's working date: day 1 of the month shown until a day is picked.
    QDateTime whichDate;

public Q_SLOTS:
    void update();
    void PopupMonth_Change(int index);
    void PopupYear_Change(int index);
    void BevelButton1_Action(int index);
    void PushButton1_Action();
    void PushButton2_Action();
    void PushButton3_Action();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fitPopups();
    // Page Up or Page Down: the month before or after, as "<" or ">".
    bool turnMonth(const QKeyEvent &event);
    void showHeadingColours();

    Clock m_clock;
    bool m_dayPicked = false;
};

}  // namespace velloran
