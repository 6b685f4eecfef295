// The date picker: its window, the day grid, month navigation, "-" with a fixed clock, and
// GetDate answered through a replaced modal runner.

#include "ui/wcalendar.h"
#include "ui/modal.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

using namespace Qt::Literals::StringLiterals;
using velloran::wCalendar;

namespace {

// Builds a moment in local time. With the default arguments it is midnight at the start of the
// day.
QDateTime local(int y, int m, int d, int h = 0, int mi = 0, int s = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, mi, s));
}

std::string iso(const QDateTime &moment)
{
    return moment.toString(Qt::ISODate).toStdString();
}

// GetDate answers seconds since the epoch as a double. The fraction is dropped before converting
// back, so comparisons hold to the second.
std::string isoOfSeconds(double seconds)
{
    return iso(QDateTime::fromSecsSinceEpoch(qint64(seconds)));
}

// Joins the texts of the two popups, e.g. "March 2025", which is the month the grid is showing.
std::string shownMonth(const wCalendar &picker)
{
    return (picker.PopupMonth->currentText() + u' ' + picker.PopupYear->currentText())
        .toStdString();
}

// Each cell as the user sees it: its day number, or "" when hidden.
std::vector<std::string> cells(const wCalendar &picker)
{
    std::vector<std::string> texts;
    // Walks the 37 day buttons in grid order, row by row from the top left.
    for (const QToolButton *button : picker.BevelButton1)
        texts.push_back(button->isHidden() ? std::string() : button->text().toStdString());
    return texts;
}

std::vector<std::string> expectedCells(int firstCell, int days)
{
    // 37 cells hold five full weeks plus two. A month starting in cell 6 with 31 days ends in cell
    // 6 + 31 − 1 = 36, the last cell. Cells given no day stay "", matching hidden buttons.
    std::vector<std::string> texts(37);
    // at throws when firstCell plus days runs past cell 36, so a wrong case fails at once instead
    // of writing out of range.
    for (int day = 1; day <= days; ++day)
        texts.at(firstCell + day - 1) = std::to_string(day);
    return texts;
}

QToolButton *dayButton(const wCalendar &picker, int day)
{
    // Only a shown button counts, so a hidden cell that still holds an old number is never
    // matched. The result is null when the day is not on the grid.
    for (QToolButton *button : picker.BevelButton1) {
        if (!button->isHidden() && button->text() == QString::number(day))
            return button;
    }
    return nullptr;
}

// Each test gets the program's modal runner back, whatever it put in its place.
class PickerTest : public ::testing::Test {
protected:
    // Runs after every test body, even after a failed assertion, so a runner replaced in one test
    // never leaks into the next.
    void TearDown() override { velloran::modalRunner() = m_savedRunner; }

    // Sets the month to display, then refreshes and shows the picker. Popups, grid and geometry
    // checks then see that month on a shown window.
    void showMonth(const QDateTime &first)
    {
        picker.whichDate = first;
        picker.update();
        picker.show();
    }

    // What the picker's clock reads.
    QDateTime clockReads = local(2024, 2, 10, 8, 5, 30);
    // Declared after clockReads, so the clock already holds a value if the picker reads it while
    // being built. The lambda reads clockReads on each call, so a test can move the clock later.
    wCalendar picker{[this] { return clockReads; }};

private:
    // Saved when the fixture is built, before any test body replaces the runner.
    velloran::ModalRunner m_savedRunner = velloran::modalRunner();
};

TEST_F(PickerTest, IsTheSmallModalWindowWithItsControlsInPlace)
{
    EXPECT_EQ(picker.windowTitle(), u"Choose a Date"_s);
    EXPECT_EQ(picker.size(), QSize(213, 229));
    EXPECT_TRUE(picker.isModal());
    EXPECT_TRUE(picker.windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(picker.windowFlags() & Qt::WindowMinMaxButtonsHint);

    EXPECT_EQ(picker.findChild<QComboBox *>(u"PopupMonth"_s), picker.PopupMonth);
    EXPECT_EQ(picker.findChild<QComboBox *>(u"PopupYear"_s), picker.PopupYear);
    EXPECT_EQ(picker.findChild<QPushButton *>(u"PushButton1"_s), picker.PushButton1);
    EXPECT_EQ(picker.findChild<QPushButton *>(u"PushButton2"_s), picker.PushButton2);
    EXPECT_EQ(picker.findChild<QPushButton *>(u"PushButton3"_s), picker.PushButton3);
    EXPECT_EQ(picker.PushButton2->text(), u"<"_s);
    EXPECT_EQ(picker.PushButton3->text(), u"-"_s);
    EXPECT_EQ(picker.PushButton1->text(), u">"_s);
    EXPECT_EQ(picker.PopupMonth->pos(), QPoint(14, 13));
    EXPECT_GE(picker.PopupMonth->width(), 90);
    EXPECT_EQ(picker.PopupYear->y(), 13);
    EXPECT_GE(picker.PopupYear->x(), 112);
    EXPECT_EQ(picker.PushButton2->geometry(), QRect(61, 200, 26, 16));
    EXPECT_EQ(picker.PushButton3->geometry(), QRect(94, 200, 26, 16));
    EXPECT_EQ(picker.PushButton1->geometry(), QRect(127, 200, 26, 16));

    // Each cell's place is 13 + 27 × column across and 61 + 23 × row down, in a grid seven columns
    // wide.
    ASSERT_EQ(picker.BevelButton1.size(), 37);
    for (int index = 0; index < 37; ++index) {
        SCOPED_TRACE(index);
        QToolButton *button = picker.BevelButton1.at(index);
        EXPECT_EQ(picker.findChild<QToolButton *>(u"BevelButton1_%1"_s.arg(index)), button);
        EXPECT_EQ(button->geometry(), QRect(13 + 27 * (index % 7), 61 + 23 * (index / 7), 24, 22));
        // Day buttons take no keyboard focus, so only the mouse picks a day.
        EXPECT_EQ(button->focusPolicy(), Qt::NoFocus);
    }

    // Resizing moves nothing.
    picker.resize(400, 400);
    // Index 36 is column 1, row 5: x = 13 + 27 = 40, y = 61 + 23 × 5 = 176. It stays there after
    // the window grows.
    EXPECT_EQ(picker.BevelButton1.at(36)->geometry(), QRect(40, 176, 24, 22));
}

TEST_F(PickerTest, OffersEveryMonthAndTheSupportedYears)
{
    ASSERT_EQ(picker.PopupMonth->count(), 12);
    EXPECT_EQ(picker.PopupMonth->itemText(0), u"January"_s);
    EXPECT_EQ(picker.PopupMonth->itemText(8), u"September"_s);
    EXPECT_EQ(picker.PopupMonth->itemText(11), u"December"_s);
    QStringList years, expected;
    for (int index = 0; index < picker.PopupYear->count(); ++index)
        years.append(picker.PopupYear->itemText(index));
    // The supported range is 1904 through 2099, 196 entries in ascending order with none skipped.
    for (int year = 1904; year <= 2099; ++year)
        expected.append(QString::number(year));
    EXPECT_EQ(years, expected);
}

TEST_F(PickerTest, MonthNamesShowWholeInTheBoxAndTheOpenList)
{
    QComboBox *box = picker.PopupMonth;
    QAbstractItemView *list = box->view();
    QStyleOptionComboBox option;
    option.initFrom(box);
    option.rect = box->rect();
    // The room for text is the edit field the style carves out inside the box, not the box's full
    // width, which also holds the frame and the arrow.
    const int textRoom =
        box->style()
            ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box)
            .width();
    const QFontMetrics metrics(box->font());
    for (int index = 0; index < 12; ++index) {
        SCOPED_TRACE(box->itemText(index).toStdString());
        const int text = metrics.horizontalAdvance(box->itemText(index));
        EXPECT_GE(textRoom, text);
        // The open list must fit the widest name plus its frame on both sides.
        EXPECT_GE(list->minimumWidth(), text + 2 * list->frameWidth());
    }
    // The year box stands beside it, inside the window.
    EXPECT_GT(picker.PopupYear->x(), box->geometry().right());
    // The year box keeps the same 13-pixel margin on the right that the grid keeps on the left.
    EXPECT_LE(picker.PopupYear->geometry().right(), picker.width() - 13);
    EXPECT_GE(picker.PopupYear->width(), picker.PopupYear->sizeHint().width());
}

// Whatever day a locale starts its week on.
TEST_F(PickerTest, WeekdayHeadingsStartOnSundayWithTheWeekendInRed)
{
    const QColor red(0xFF, 0x00, 0x02);
    const QColor blue(0x47, 0x50, 0xFF);
    const QString texts = u"SMTWTFS"_s;
    // One locale starts its week on Sunday and the other on Monday. The headings and the grid must
    // start on Sunday for both.
    for (const QLocale &locale : {QLocale(QLocale::English, QLocale::UnitedStates),
                                  QLocale(QLocale::German, QLocale::Germany)}) {
        SCOPED_TRACE(locale.name().toStdString());
        picker.setLocale(locale);
        showMonth(local(2025, 3, 1));
        ASSERT_EQ(picker.StaticText1.size(), 7);
        for (int index = 0; index < 7; ++index) {
            SCOPED_TRACE(index);
            const QLabel *label = picker.StaticText1.at(index);
            EXPECT_EQ(label->text(), QString(texts.at(index)));
            EXPECT_TRUE(label->font().bold());
            EXPECT_EQ(label->alignment(), Qt::AlignCenter);
            EXPECT_EQ(label->geometry(), QRect(13 + 27 * index, 41, 24, 16));
            // Index 0 is Sunday and index 6 is Saturday, the weekend columns.
            const QColor expected = (index == 0 || index == 6) ? red : blue;
            EXPECT_EQ(label->palette().color(QPalette::WindowText), expected);
        }
        // A 31-day month starting on a Saturday.
        EXPECT_EQ(cells(picker), expectedCells(6, 31));
    }
}

TEST_F(PickerTest, GridPlacesDay1UnderItsWeekdayAndHidesTheRest)
{
    struct Case {
        int year, month, firstCell, days;
    };
    // One picker in turn, so a cell left over from the month before shows as a fault.
    const std::vector<Case> cases{
        {2025, 3, 6, 31},  // starts on a Saturday: every cell up to 36
        {2021, 2, 1, 28},  // starts on a Monday, 28 days
        {2024, 9, 0, 30},  // starts on a Sunday
        {2000, 2, 2, 29},  // leap year although a century
        {2096, 2, 3, 29},  {2023, 2, 3, 28}, {1904, 1, 5, 31},  // first supported month
        {2099, 12, 2, 31},                                      // last supported month
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.year) + "-" + std::to_string(c.month));
        showMonth(local(c.year, c.month, 1));
        EXPECT_EQ(picker.PopupMonth->currentIndex(), c.month - 1);
        EXPECT_EQ(picker.PopupYear->currentText(), QString::number(c.year));
        EXPECT_EQ(cells(picker), expectedCells(c.firstCell, c.days));
    }
}

// "<" and ">", or Page Up and Page Down from the control that has the keyboard.
TEST_F(PickerTest, ArrowsStepMonthsAcrossYearsAndStopAtTheSupportedEnds)
{
    struct Case {
        const char *name;
        int year, month;
        bool forward;
        int expectedYear, expectedMonth;
    };
    const std::vector<Case> cases{
        {"next month", 2025, 5, true, 2025, 6},
        {"previous month", 2025, 5, false, 2025, 4},
        {"December to January", 2020, 12, true, 2021, 1},
        {"January to December", 2021, 1, false, 2020, 12},
        {"no month after December 2099", 2099, 12, true, 2099, 12},
        {"no month before January 1904", 1904, 1, false, 1904, 1},
        {"into the last year", 2098, 12, true, 2099, 1},
        {"into the first year", 1905, 1, false, 1904, 12},
    };
    for (const Case &c : cases) {
        // Each case runs twice: once clicking the arrow button, once pressing Page Down or Page Up
        // on the month popup.
        for (const bool byKey : {false, true}) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(byKey ? "key" : "click");
            // A time of day is given to show that stepping changes only year and month; the day
            // stays the 1st and the time is kept.
            showMonth(local(c.year, c.month, 1, 14, 30, 15));
            if (byKey)
                QTest::keyClick(picker.PopupMonth, c.forward ? Qt::Key_PageDown : Qt::Key_PageUp);
            else
                QTest::mouseClick(c.forward ? picker.PushButton1 : picker.PushButton2,
                                  Qt::LeftButton);
            EXPECT_EQ(iso(picker.whichDate),
                      iso(local(c.expectedYear, c.expectedMonth, 1, 14, 30, 15)));
            EXPECT_EQ(picker.PopupMonth->currentIndex(), c.expectedMonth - 1);
            EXPECT_EQ(picker.PopupYear->currentText(), QString::number(c.expectedYear));
            const QDate first(c.expectedYear, c.expectedMonth, 1);
            // dayOfWeek runs from 1 for Monday to 7 for Sunday, so % 7 puts Sunday in cell 0. For
            // January 2021 the 1st is a Friday, which gives 5.
            EXPECT_EQ(cells(picker), expectedCells(first.dayOfWeek() % 7, first.daysInMonth()));
            EXPECT_TRUE(picker.isVisible());
        }
    }
}

TEST_F(PickerTest, PopupsChooseTheMonthAndYearShown)
{
    showMonth(local(2021, 7, 1, 8, 0, 0));
    // The year is chosen first, then the month. From 1 July 2021 08:00 this gives 1 February 2096
    // 08:00, with the time of day kept.
    picker.PopupYear->setCurrentIndex(picker.PopupYear->findText(u"2096"_s));
    picker.PopupMonth->setCurrentIndex(1);
    EXPECT_EQ(iso(picker.whichDate), iso(local(2096, 2, 1, 8, 0, 0)));
    // February 2096 starts on a Wednesday, cell 3, and has 29 days in a leap year.
    EXPECT_EQ(cells(picker), expectedCells(3, 29));
}

TEST_F(PickerTest, DashShowsTheCurrentMonthFromTheClock)
{
    clockReads = local(2024, 2, 10, 8, 5, 30);
    showMonth(local(2021, 2, 1));
    // The dash jumps to the clock's month, day 1, with the clock's time of day. A clock at 10
    // February 2024 08:05:30 gives 1 February 2024 08:05:30.
    QTest::mouseClick(picker.PushButton3, Qt::LeftButton);
    EXPECT_EQ(iso(picker.whichDate), iso(local(2024, 2, 1, 8, 5, 30)));
    EXPECT_EQ(shownMonth(picker), "February 2024");
    // 1 February 2024 is a Thursday, cell 4, and the leap year gives 29 days.
    EXPECT_EQ(cells(picker), expectedCells(4, 29));
    EXPECT_TRUE(picker.isVisible());

    // A clock past 2099 is held to the last supported year with its month kept: June 2150 shows
    // June 2099.
    clockReads = local(2150, 6, 20, 12, 0, 0);
    QTest::mouseClick(picker.PushButton3, Qt::LeftButton);
    EXPECT_EQ(iso(picker.whichDate), iso(local(2099, 6, 1, 12, 0, 0)));
    EXPECT_EQ(shownMonth(picker), "June 2099");
}

TEST_F(PickerTest, GetDateAnswersTheClickedDayAtTheArgumentsTimeOfDay)
{
    std::string openedOn;
    // Stands in for the modal loop: it records the month shown, shows the dialog, clicks day 15
    // when it is on the grid, and returns the result that click left.
    velloran::modalRunner() = [&openedOn](QDialog &dialog) {
        auto &shown = static_cast<wCalendar &>(dialog);
        openedOn = shownMonth(shown);
        dialog.show();
        QToolButton *button = dayButton(shown, 15);
        if (button)
            QTest::mouseClick(button, Qt::LeftButton);
        return dialog.result();
    };
    const QDateTime argument = local(2025, 3, 10, 14, 30, 15);
    // GetDate opens the picker on the argument's month, March 2025 here.
    const double seconds = picker.GetDate(argument);
    EXPECT_EQ(openedOn, "March 2025");
    // The day comes from the click and the time of day from the argument: 15 March 2025 14:30:15.
    EXPECT_EQ(isoOfSeconds(seconds), iso(local(2025, 3, 15, 14, 30, 15)));
    EXPECT_EQ(picker.result(), QDialog::Accepted);
    EXPECT_TRUE(picker.dayPicked());
    // Picking a day accepts the dialog and hides it.
    EXPECT_FALSE(picker.isVisible());
}

TEST_F(PickerTest, GetDateAfterDashTakesTheClocksTimeOfDay)
{
    clockReads = local(2024, 2, 10, 8, 5, 30);
    velloran::modalRunner() = [](QDialog &dialog) {
        auto &shown = static_cast<wCalendar &>(dialog);
        dialog.show();
        // The dash moves to February 2024, whose 29th exists only because 2024 is a leap year.
        QTest::mouseClick(shown.PushButton3, Qt::LeftButton);
        if (QToolButton *button = dayButton(shown, 29))
            QTest::mouseClick(button, Qt::LeftButton);
        return dialog.result();
    };
    // The answer takes the clock's 08:05:30, not the argument's 23:59:59, because the dash
    // replaced the moment being edited.
    EXPECT_EQ(isoOfSeconds(picker.GetDate(local(2021, 6, 5, 23, 59, 59))),
              iso(local(2024, 2, 29, 8, 5, 30)));
}

TEST_F(PickerTest, ClosingWithoutPickingADayKeepsTheDate)
{
    enum class Close { Box, Escape };
    struct Case {
        const char *name;
        QDateTime argument;
        int steps;  // clicks on ">" (or "<" when negative) before closing
        Close close;
        std::string shownAtClose;
    };
    // Without a picked day, the answer is the argument exactly, time included. Arguments outside
    // 1904–2099 are shown clamped: 1850 shows May 1904, and November 2150 shows November 2099,
    // which one step turns into December 2099.
    const std::vector<Case> cases{
        {"at once, close box", local(2025, 3, 10, 23, 59, 59), 0, Close::Box, "March 2025"},
        {"at once, Escape", local(2025, 3, 10, 0, 0, 0), 0, Close::Escape, "March 2025"},
        {"after browsing on", local(2025, 11, 20, 9, 15, 0), 2, Close::Escape, "January 2026"},
        {"after browsing back", local(2025, 3, 10), -3, Close::Box, "December 2024"},
        {"a year before 1904", local(1850, 5, 20, 9, 0, 0), 0, Close::Escape, "May 1904"},
        {"a year after 2099", local(2150, 11, 3, 18, 45, 0), 1, Close::Box, "December 2099"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh picker per case, so the closing of one case leaves nothing behind for the next.
        wCalendar fresh([this] { return clockReads; });
        std::string shownAtClose;
        velloran::modalRunner() = [&c, &shownAtClose](QDialog &dialog) {
            auto &shown = static_cast<wCalendar &>(dialog);
            dialog.show();
            for (int i = 0; i < std::abs(c.steps); ++i)
                QTest::mouseClick(c.steps > 0 ? shown.PushButton1 : shown.PushButton2,
                                  Qt::LeftButton);
            shownAtClose = shownMonth(shown);
            if (c.close == Close::Escape)
                QTest::keyClick(&dialog, Qt::Key_Escape);
            else
                dialog.close();
            return dialog.result();
        };
        // Even for 1850, a year the picker never showed, the argument comes back unchanged.
        EXPECT_EQ(isoOfSeconds(fresh.GetDate(c.argument)), iso(c.argument));
        EXPECT_EQ(shownAtClose, c.shownAtClose);
        EXPECT_FALSE(fresh.dayPicked());
        EXPECT_FALSE(fresh.isVisible());
    }
}

// A dark palette: light text on dark grey, as a dark desktop theme gives.
QPalette darkPalette()
{
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::WindowText, QColor(0xEE, 0xEE, 0xEE));
    dark.setColor(QPalette::Button, QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::ButtonText, QColor(0xEE, 0xEE, 0xEE));
    dark.setColor(QPalette::Highlight, QColor(0x2A, 0x82, 0xDA));
    dark.setColor(QPalette::HighlightedText, Qt::black);
    return dark;
}

// Day captions take the palette's button text, so a dark theme reads light on dark; nothing
// marks today or the date being changed.
TEST_F(PickerTest, DaysFollowThePaletteAndNoDayIsMarked)
{
    clockReads = local(2025, 3, 12, 8, 0, 0);
    // Runs once with the default palette and once with the dark one, each on a new picker.
    for (const QPalette &palette : {QPalette(), darkPalette()}) {
        SCOPED_TRACE(palette.color(QPalette::Window).name().toStdString());
        wCalendar fresh([this] { return clockReads; });
        // The palette is set before GetDate, so the runner compares each day button with the
        // palette the dialog really has.
        fresh.setPalette(palette);
        velloran::modalRunner() = [](QDialog &dialog) {
            auto &shown = static_cast<wCalendar &>(dialog);
            dialog.show();
            for (int day = 1; day <= 31; ++day) {
                SCOPED_TRACE(day);
                const QToolButton *button = dayButton(shown, day);
                // March 2025 has 31 days, so dayButton finds every day from 1 to 31 here.
                EXPECT_EQ(button->palette().color(QPalette::ButtonText),
                          dialog.palette().color(QPalette::ButtonText));
                EXPECT_EQ(button->palette().color(QPalette::Button),
                          dialog.palette().color(QPalette::Button));
                EXPECT_EQ(button->font(), shown.BevelButton1.at(0)->font());
            }
            dialog.close();
            return dialog.result();
        };
        fresh.GetDate(local(2025, 3, 20, 9, 0, 0));
        // Headings stay readable: the weekend's red and the weekdays' blue, lighter on dark.
        const QColor weekday = fresh.StaticText1.at(1)->palette().color(QPalette::WindowText);
        // The weekday heading must differ from the window background by more than 60 in lightness,
        // on both palettes, so it stays readable on dark grey.
        EXPECT_GT(std::abs(weekday.lightness() - palette.color(QPalette::Window).lightness()), 60);
    }
}

// The day buttons take no keyboard focus: arrows and Enter pick nothing.
TEST_F(PickerTest, ArrowKeysAndEnterPickNoDay)
{
    const QDateTime argument = local(2025, 3, 10, 14, 30, 15);
    bool stillOpen = false;
    velloran::modalRunner() = [&stillOpen](QDialog &dialog) {
        auto &shown = static_cast<wCalendar &>(dialog);
        dialog.show();
        // The keys go to the month popup. None of them may close the dialog or pick a day.
        for (Qt::Key key : {Qt::Key_Right, Qt::Key_Left, Qt::Key_Return, Qt::Key_Enter})
            QTest::keyClick(shown.PopupMonth, key);
        stillOpen = dialog.isVisible();
        dialog.close();
        return dialog.result();
    };
    // The dialog was closed without a pick, so the argument comes back unchanged.
    EXPECT_EQ(isoOfSeconds(picker.GetDate(argument)), iso(argument));
    EXPECT_TRUE(stillOpen);
    EXPECT_FALSE(picker.dayPicked());
}

}  // namespace
