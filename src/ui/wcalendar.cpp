/*
 * A modal date picker that shows one month at a time. It has month and year pop-ups, seven weekday
 * headings, a grid of day buttons and buttons for the previous month, the current month and the
 * next month. whichDate holds the first of the shown month, and update() redraws everything from
 * it. The pop-ups' handlers rebuild whichDate and call update(). The arrow buttons and Page keys
 * only move the pop-ups' indexes, which in turn fires those handlers. GetDate() runs the window
 * and returns seconds since the epoch.
 */
#include "ui/wcalendar.h"

#include "calendar/table/date_range.h"
#include "calendar/time/date_time.h"
#include "ui/modal.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QToolButton>

#include <algorithm>
#include <initializer_list>

using namespace Qt::Literals::StringLiterals;

#include <utility>

namespace velloran {

namespace {

// Five full weeks plus two cells: a 31-day month that starts on a Saturday needs 6 empty cells and
// 31 day cells, 37 in all.
constexpr int kCells = 37;

// The same time of day on another day; parts out of range carry over.
QDateTime withDate(const QDateTime &moment, int year, int month, int day)
{
    const QTime time = moment.time();
    return makeDateTime(year, month, day, time.hour(), time.minute(), time.second());
}

QDateTime firstOfMonth(const QDateTime &moment)
{
    // An invalid moment stays invalid, and update() later replaces it with the clock's month.
    if (!moment.isValid())
        return {};
    return withDate(moment, moment.date().year(), moment.date().month(), 1);
}

// The same hue, light enough to read on a dark window.
QColor towardWhite(const QColor &colour)
{
    // Each channel moves 45% of the way to 255: 100 becomes 100 + 155*45/100 = 169, 0 becomes 114
    // and 255 stays 255.
    const auto lighter = [](int part) { return part + (255 - part) * 45 / 100; };
    return QColor(lighter(colour.red()), lighter(colour.green()), lighter(colour.blue()));
}

template <typename Control>
Control *place(QWidget *parent, const QString &name, const QRect &geometry)
{
    // The parent owns the new control.
    auto *control = new Control(parent);
    control->setObjectName(name);
    control->setGeometry(geometry);
    return control;
}

}  // namespace

wCalendar::wCalendar(Clock clock, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint),
      m_clock(std::move(clock))
{
    setObjectName(u"wCalendar"_s);
    setWindowTitle(u"Choose a Date"_s);
    setModal(true);
    resize(213, 229);

    const QFont geneva(u"Geneva"_s, 10);
    QFont system = font();
    system.setPointSize(10);

    PopupMonth = place<QComboBox>(this, u"PopupMonth"_s, {14, 13, 90, 16});
    PopupMonth->setFont(geneva);
    PopupMonth->addItems({u"January"_s, u"February"_s, u"March"_s, u"April"_s, u"May"_s, u"June"_s,
                          u"July"_s, u"August"_s, u"September"_s, u"October"_s, u"November"_s,
                          u"December"_s});
    // The open list fits the longest month name, though the closed box is narrower.
    QAbstractItemView *months = PopupMonth->view();
    // The width of the widest name, plus both frames and a scroll bar, so that no name is cut even
    // when the list scrolls.
    months->setMinimumWidth(months->sizeHintForColumn(0) + 2 * months->frameWidth() +
                            months->style()->pixelMetric(QStyle::PM_ScrollBarExtent));

    PopupYear = place<QComboBox>(this, u"PopupYear"_s, {112, 13, 79, 16});
    PopupYear->setFont(geneva);
    // Item i holds year kFirstYear + i, and update() relies on that when it sets the index.
    PopupYear->clear();
    for (int year = kFirstYear; year <= kLastYear; ++year)
        PopupYear->addItem(QString::number(year));
    // This call must come after both pop-ups are filled, because their size hints depend on their
    // items.
    fitPopups();

    // The week starts on Sunday, matching the weekday numbering in update().
    const QString headings = u"SMTWTFS"_s;
    QFont bold = geneva;
    bold.setBold(true);
    for (int index = 0; index < 7; ++index) {
        auto *label =
            place<QLabel>(this, u"StaticText1_%1"_s.arg(index), {13 + 27 * index, 41, 24, 16});
        label->setText(headings.at(index));
        label->setFont(bold);
        label->setAlignment(Qt::AlignCenter);
        StaticText1.append(label);
    }

    for (int index = 0; index < kCells; ++index) {
        auto *button = place<QToolButton>(this, u"BevelButton1_%1"_s.arg(index),
                                          {13 + 27 * (index % 7), 61 + 23 * (index / 7), 24, 22});
        button->setFont(geneva);
        // Day buttons never take focus, so keys reach the pop-ups, the navigation buttons or the
        // dialog.
        button->setFocusPolicy(Qt::NoFocus);
        // Each lambda captures its own cell index.
        connect(button, &QToolButton::clicked, this, [this, index] { BevelButton1_Action(index); });
        BevelButton1.append(button);
    }

    // Enter must not flip the month: none of the navigation buttons is a default button.
    PushButton2 = place<QPushButton>(this, u"PushButton2"_s, {61, 200, 26, 16});
    PushButton2->setText(u"<"_s);
    PushButton2->setFont(system);
    PushButton2->setAutoDefault(false);
    PushButton3 = place<QPushButton>(this, u"PushButton3"_s, {94, 200, 26, 16});
    PushButton3->setText(u"-"_s);
    PushButton3->setFont(geneva);
    PushButton3->setAutoDefault(false);
    PushButton1 = place<QPushButton>(this, u"PushButton1"_s, {127, 200, 26, 16});
    PushButton1->setText(u">"_s);
    PushButton1->setFont(system);
    PushButton1->setAutoDefault(false);

    // Page Up and Page Down turn the month whichever control has the focus.
    for (QWidget *control : std::initializer_list<QWidget *>{PopupMonth, PopupYear, PushButton1,
                                                             PushButton2, PushButton3})
        control->installEventFilter(this);

    // These fire when the navigation buttons change the indexes too, so the handlers do all the
    // redrawing.
    connect(PopupMonth, &QComboBox::currentIndexChanged, this, &wCalendar::PopupMonth_Change);
    connect(PopupYear, &QComboBox::currentIndexChanged, this, &wCalendar::PopupYear_Change);
    connect(PushButton1, &QPushButton::clicked, this, &wCalendar::PushButton1_Action);
    connect(PushButton2, &QPushButton::clicked, this, &wCalendar::PushButton2_Action);
    connect(PushButton3, &QPushButton::clicked, this, &wCalendar::PushButton3_Action);
}

// The month pop-up grows to show every name whole, and the year pop-up gives up the room it can
// spare, so that both keep their right edge where the font allows.
void wCalendar::fitPopups()
{
    // The pop-up only grows, never shrinks below the width it was placed with.
    const int monthWidth = std::max(PopupMonth->width(), PopupMonth->sizeHint().width());
    PopupMonth->resize(monthWidth, PopupMonth->height());
    const QRect year = PopupYear->geometry();
    // geometry().right() is the last pixel inside the box, so the gap is 9 pixels wide.
    const int yearLeft = std::max(year.left(), PopupMonth->geometry().right() + 9);
    // The pop-up keeps its old right edge where that leaves room, and is never narrower than its
    // size hint.
    const int yearWidth = std::max(year.right() + 1 - yearLeft, PopupYear->sizeHint().width());
    PopupYear->setGeometry(yearLeft, year.top(), yearWidth, year.height());
    // The margin is measured from the old right edge. With a width of 213 and the year box ending
    // at 191, it is 22; if the box now ends at 200, the window widens to 222.
    const int rightMargin = width() - (year.right() + 1);
    if (yearLeft + yearWidth + rightMargin > width())
        resize(yearLeft + yearWidth + rightMargin, height());
}

double wCalendar::GetDate(const QDateTime &date)
{
    // Cleared on each call, so a pick from an earlier call is not reused.
    m_dayPicked = false;
    // Only the month is shown, and the day is dropped.
    whichDate = firstOfMonth(date);
    update();
    showModal(*this);
    // If the window closes without a pick, the date passed in comes back unchanged, not the first
    // of its month.
    return double((m_dayPicked ? whichDate : date).toSecsSinceEpoch());
}

void wCalendar::update()
{
    // A date without a year in the pop-up (a clock far off, a range edited by hand) shows the
    // nearest supported year rather than an unselectable one.
    if (!whichDate.isValid())
        whichDate = firstOfMonth(m_clock());
    const QDate shown = whichDate.date();
    // The year is clamped to the pop-up's range: a year past kLastYear is shown as kLastYear.
    const int year = std::clamp(shown.year(), kFirstYear, kLastYear);
    if (year != shown.year())
        whichDate = withDate(whichDate, year, shown.month(), 1);

    const int month = whichDate.date().month();
    {
        // The handlers would only set the same month and year again.
        const QSignalBlocker monthBlocker(PopupMonth);
        const QSignalBlocker yearBlocker(PopupYear);
        // Month m is item m - 1.
        PopupMonth->setCurrentIndex(month - 1);
        PopupYear->setCurrentIndex(year - kFirstYear);
    }

    // Redone on each update, since the palette may have changed since the last opening.
    showHeadingColours();
    const int days = QDate(year, month, 1).daysInMonth();
    // dayOfWeek() counts Monday as 1 and Sunday as 7, so % 7 + 1 gives Sunday 1 through Saturday
    // 7. A month starting on a Wednesday gets 4.
    const int weekday = QDate(year, month, 1).dayOfWeek() % 7 + 1;  // 1 = Sunday
    for (int index = 0; index < kCells; ++index) {
        // The first of the month falls in cell weekday - 1. With weekday 4, cell 3 holds day 1 (3
        // - 4 + 2), and cells 0 to 2 stay hidden.
        const int day = index - weekday + 2;
        QToolButton *button = BevelButton1.at(index);
        const bool inMonth = day >= 1 && day <= days;
        if (inMonth)
            button->setText(QString::number(day));
        button->setVisible(inMonth);
    }
}

// Sunday and Saturday in red, the other days in blue, lighter on a dark window.
void wCalendar::showHeadingColours()
{
    const bool dark = palette().color(QPalette::Window).lightness() < 128;
    for (int index = 0; index < 7; ++index) {
        QLabel *label = StaticText1.at(index);
        const bool weekend = index == 0 || index == 6;
        const QColor colour = weekend ? QColor(0xFF, 0x00, 0x02) : QColor(0x47, 0x50, 0xFF);
        QPalette headingPalette = label->palette();
        headingPalette.setColor(QPalette::WindowText, dark ? towardWhite(colour) : colour);
        label->setPalette(headingPalette);
    }
}

bool wCalendar::turnMonth(const QKeyEvent &event)
{
    // Any modifier except the keypad one means the key is not for turning the month.
    if ((event.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    // Page Up goes to the previous month and Page Down to the next.
    if (event.key() == Qt::Key_PageUp)
        PushButton2_Action();
    else if (event.key() == Qt::Key_PageDown)
        PushButton1_Action();
    else
        return false;
    return true;
}

void wCalendar::keyPressEvent(QKeyEvent *event)
{
    if (!turnMonth(*event))
        QDialog::keyPressEvent(event);
}

bool wCalendar::eventFilter(QObject *watched, QEvent *event)
{
    // The key is consumed, so the focused pop-up does not also change its item.
    if (event->type() == QEvent::KeyPress && turnMonth(*static_cast<QKeyEvent *>(event)))
        return true;
    return QDialog::eventFilter(watched, event);
}

void wCalendar::PopupMonth_Change(int index)
{
    // An index of -1 comes from a pop-up with no current item.
    if (index < 0)
        return;
    const QDate shown = whichDate.date();
    whichDate = withDate(whichDate, shown.year(), index + 1, shown.day());
    // update() redraws the grid for the new month.
    update();
}

void wCalendar::PopupYear_Change(int index)
{
    if (index < 0)
        return;
    const QDate shown = whichDate.date();
    // The year is read from the item's text.
    whichDate = withDate(whichDate, PopupYear->itemText(index).toInt(), shown.month(), shown.day());
    update();
}

void wCalendar::BevelButton1_Action(int index)
{
    if (index < 0 || index >= BevelButton1.size())
        return;
    const QDate shown = whichDate.date();
    // The button's text is its day number, and the time of day is kept.
    whichDate =
        withDate(whichDate, shown.year(), shown.month(), BevelButton1.at(index)->text().toInt());
    m_dayPicked = true;
    // The flag is set before accept(), because GetDate reads it once the window has closed.
    accept();
}

void wCalendar::PushButton1_Action()
{
    const int month = PopupMonth->currentIndex() + 1;
    const int year = PopupYear->currentText().toInt();
    // December moves to January of the next year, except in kLastYear, where nothing happens. The
    // year changes first, so update() runs twice.
    if (month == 12 && year < kLastYear) {
        PopupYear->setCurrentIndex(PopupYear->currentIndex() + 1);
        PopupMonth->setCurrentIndex(0);
    } else if (month < 12) {
        // Item indexes start at 0, so index m is the month after m: March (3) selects April.
        PopupMonth->setCurrentIndex(month);
    }
}

void wCalendar::PushButton2_Action()
{
    const int month = PopupMonth->currentIndex() + 1;
    const int year = PopupYear->currentText().toInt();
    // January moves to December of the year before, except in kFirstYear, where nothing happens.
    if (month == 1 && year > kFirstYear) {
        PopupYear->setCurrentIndex(PopupYear->currentIndex() - 1);
        PopupMonth->setCurrentIndex(11);
    } else if (month > 1) {
        // March (3) selects item 1, February.
        PopupMonth->setCurrentIndex(month - 2);
    }
}

void wCalendar::PushButton3_Action()
{
    // The "-" button shows the clock's current month. update() sets both pop-ups with their
    // signals blocked.
    whichDate = firstOfMonth(m_clock());
    update();
}

}  // namespace velloran
