// The data window's sizes: every control whole from its least size up, on a small screen at
// twice the scale too; widening for wide tables only while the window has its own size and
// place; places, sizes and the Totals grouping kept for the next start.

#include "app_fixture.h"

#include "app/menu_bar.h"
#include "app/totals_window.h"
#include "settings/recent_calendars.h"
#include "ui/copying_table_view.h"
#include "ui/table_invitation.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QPushButton>
#include <QScreen>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using vtest::AppTest;

namespace {

// One event whose texts fill their columns to the widest.
const QByteArray kWideEvent =
    "BEGIN:VCALENDAR\nVERSION:2.0\nBEGIN:VEVENT\n"
    "DTSTART:20240304T090000\nDTEND:20240304T110000\n"
    "SUMMARY:Quarterly planning with the whole infrastructure team and guests\n"
    "DESCRIPTION:Agenda: capacity, budgets, the data centre move and the on-call rota for "
    "the summer\n"
    "LOCATION:Head office, second floor, the large meeting room by the stairs\n"
    "END:VEVENT\nEND:VCALENDAR\n";

// What is cut off or covered in a window: each shown control of the data window's area and of
// its group must lie whole inside its parent, and none may cover another.
QStringList clippedControls(const velloran::Window1 &window)
{
    QStringList problems;
    for (const QWidget *parent :
         {window.centralWidget(), static_cast<QWidget *>(window.GroupBox1)}) {
        QList<QWidget *> shown;
        for (QWidget *control : parent->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (control->isVisibleTo(&window) && !control->isWindow())
                shown.append(control);
        }
        for (qsizetype i = 0; i < shown.size(); ++i) {
            const QWidget *control = shown.at(i);
            if (!parent->rect().contains(control->geometry()))
                problems.append(control->objectName() + u" outside"_s);
            for (qsizetype j = i + 1; j < shown.size(); ++j) {
                // The invitation to open a calendar stands over the empty table on purpose.
                const bool overlay = control == static_cast<QWidget *>(window.tableInvitation) ||
                                     shown.at(j) == static_cast<QWidget *>(window.tableInvitation);
                if (!overlay && control->geometry().intersects(shown.at(j)->geometry()))
                    problems.append(control->objectName() + u" over "_s +
                                    shown.at(j)->objectName());
            }
        }
    }
    return problems;
}

bool inside(const QWidget &window, const QRect &area)
{
    return area.contains(window.frameGeometry());
}

std::string text(const QRect &rect)
{
    return QStringLiteral("%1,%2 %3x%4")
        .arg(rect.x())
        .arg(rect.y())
        .arg(rect.width())
        .arg(rect.height())
        .toStdString();
}

class SizesTest : public AppTest {
protected:
    void SetUp() override
    {
        screenSize = QSize(1280, 800);
        AppTest::SetUp();
    }

    QRect screenArea() { return window().screen()->availableGeometry(); }

    // What the person does to the window on screen stays through rebuilds.
    void keepsWhatThePersonDid(const std::function<void()> &personsDoing)
    {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window()));
        personsDoing();
        const QRect placed = window().geometry();
        open(writeFile(u"wide.ics"_s, kWideEvent));
        window().columnBox(0)->click();  // a rebuild
        EXPECT_EQ(window().geometry(), placed);
    }

    // The window of an area of `size`.
    void resizeArea(QSize size)
    {
        window().resize(window().size() - window().centralWidget()->size() + size);
    }
};

TEST_F(SizesTest, EveryControlIsWholeFromTheLeastSizeUp)
{
    resizeArea(QSize(1, 1));
    const QSize least = window().centralWidget()->size();
    EXPECT_GT(least.width(), 1);
    // The least size fits a small screen: 800 × 500 and the menu bar.
    EXPECT_LE(least.width(), 800);
    EXPECT_LE(window().minimumSize().height(), 480);
    for (const QSize size :
         {least, QSize(790, 400), QSize(845, 500), QSize(873, 594), QSize(1200, 700)}) {
        resizeArea(size);
        EXPECT_EQ(window().centralWidget()->size(), size);
        EXPECT_EQ(clippedControls(window()), QStringList()) << text(QRect(QPoint(), size));
        // The table shows its headings and three rows.
        EXPECT_GE(window().Listbox1->height(),
                  window().Listbox1->horizontalHeader()->sizeHint().height() + 3 * 22)
            << text(QRect(QPoint(), size));
    }
}

TEST_F(SizesTest, AtItsOwnSizeTheExportButtonsStandInTheirColumnAndNarrowerInARow)
{
    resizeArea(QSize(873, 594));
    EXPECT_EQ(window().GroupBox1->geometry(), QRect(20, 446, 833, 128));
    EXPECT_EQ(window().btnExportCSV->geometry(), QRect(700, 28, 120, 20));
    EXPECT_EQ(window().btnExportMySQL->geometry(), QRect(700, 61, 120, 20));
    EXPECT_EQ(window().btnExportExcel->geometry(), QRect(700, 94, 120, 20));
    resizeArea(QSize(790, 594));
    EXPECT_EQ(window().GroupBox1->geometry(), QRect(20, 446, 750, 128));
    EXPECT_EQ(window().btnExportCSV->geometry(), QRect(13, 94, 120, 20));
    EXPECT_EQ(window().btnExportMySQL->geometry(), QRect(141, 94, 120, 20));
    EXPECT_EQ(window().btnExportExcel->geometry(), QRect(269, 94, 120, 20));
}

TEST_F(SizesTest, AWideTableWidensTheWindowWithinTheScreen)
{
    EXPECT_EQ(window().centralWidget()->size(), QSize(873, 594));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window()));
    const QPoint place = window().pos();
    open(writeFile(u"wide.ics"_s, kWideEvent));
    // Nine tenths of the screen at most, not the screen's whole width.
    EXPECT_EQ(window().frameGeometry().width(), screenArea().width() * 9 / 10);
    EXPECT_EQ(window().pos(), place);
}

TEST_F(SizesTest, AWindowThePersonSizedKeepsItsSize)
{
    keepsWhatThePersonDid([this] { window().resize(window().size() - QSize(20, 10)); });
}

TEST_F(SizesTest, AWindowThePersonPlacedKeepsItsSizeAndPlace)
{
    keepsWhatThePersonDid([this] { window().move(window().pos() + QPoint(30, 20)); });
}

TEST_F(SizesTest, PlacesSizesAndTheGroupingAreKeptForTheNextStart)
{
    window().setGeometry(140, 90, 1000, 700);
    window().menuBar1->ViewTotals->trigger();
    velloran::TotalsWindow *totals = window().totalsWindow();
    totals->setGeometry(300, 200, 760, 520);
    totals->groupingBox->setCurrentIndex(totals->groupingBox->findText(u"Week"_s));
    restart();
    EXPECT_EQ(window().geometry(), QRect(140, 90, 1000, 700));
    // Put back where the person left it, it is the person's: a wide table leaves it so.
    open(writeFile(u"wide.ics"_s, kWideEvent));
    EXPECT_EQ(window().geometry(), QRect(140, 90, 1000, 700));
    window().menuBar1->ViewTotals->trigger();
    totals = window().totalsWindow();
    EXPECT_EQ(totals->geometry(), QRect(300, 200, 760, 520));
    EXPECT_EQ(totals->groupingBox->currentText(), u"Week"_s);

    // Kept in the program's own settings, not in ics-prefs.ini, whose lines stay as they are.
    QFile settings(velloran::programSettingsPath());
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    const QByteArray kept = settings.readAll();
    EXPECT_TRUE(kept.contains("Window1")) << kept.constData();
    EXPECT_TRUE(kept.contains("TotalsWindow")) << kept.constData();
    EXPECT_TRUE(kept.contains("grouping=Week")) << kept.constData();
}

// A 1600 × 1000 screen at twice the scale: 800 × 500 for the program.
class ScaledScreenTest : public AppTest {
protected:
    void SetUp() override
    {
        screenSize = QSize(1600, 1000);
        scaleFactor = 2;
        AppTest::SetUp();
    }
};

TEST_F(ScaledScreenTest, EveryWindowOpensInsideTheScreenWithEveryControlWhole)
{
    const QRect area = window().screen()->availableGeometry();
    ASSERT_EQ(area.size(), QSize(800, 500));
    EXPECT_TRUE(inside(window(), area)) << text(window().frameGeometry());
    EXPECT_EQ(clippedControls(window()), QStringList());
    window().menuBar1->ViewTotals->trigger();
    EXPECT_TRUE(inside(*window().totalsWindow(), area))
        << text(window().totalsWindow()->frameGeometry());
    QStringList tooLarge;
    driveDialog = [&](QDialog &dialog) {
        if (!area.contains(QRect(area.topLeft(), dialog.frameGeometry().size())))
            tooLarge.append(dialog.objectName());
    };
    app()._Preferences_Action();
    app()._HelpAboutVelloran_Action();
    EXPECT_EQ(dialogs.size(), 2);
    EXPECT_EQ(tooLarge, QStringList());
}

}  // namespace
