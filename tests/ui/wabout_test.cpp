// The About window: its texts, its link and the three ways it closes.

#include "ui/wabout.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QVersionNumber>

#include <gtest/gtest.h>

#include <memory>

namespace velloran {
namespace {

// The version the window names: major and minor of the version the build was configured with.
QString shownVersion()
{
    // The build hands the project version in as a string macro. Only its major and minor parts are
    // kept, so a version 1.4.2 is expected to show as 1.4.
    const QVersionNumber project =
        QVersionNumber::fromString(QStringLiteral(VELLORAN_PROJECT_VERSION));
    return QVersionNumber(project.majorVersion(), project.minorVersion()).toString();
}

// A shown About window that remembers the URLs it was asked to open instead of opening them.
// Like the program's About command, the test owns the window; closing only hides it.
struct ShownAbout {
    // The default day pins the clock to noon on one fixed date, so a test reads a known year
    // unless it passes another day.
    explicit ShownAbout(QDate day = QDate(2026, 3, 14))
        : today(day), window(std::make_unique<wAbout>([this] {
              return QDateTime(today, {12, 0});
          }))
    {
        // openUrl is replaced before the window is shown, so a click records the URL instead of
        // opening anything.
        window->openUrl = [this](const QUrl &url) { opened.append(url); };
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    // Closing only hides the window, so hidden is the test for closed.
    bool closed() const { return window->isHidden(); }

    QDate today;  // what the window's clock reads
    std::unique_ptr<wAbout> window;
    QList<QUrl> opened;
};

TEST(AboutWindow, HeadingHasTheVersionAndEndsWithTheYearOfOpening)
{
    struct Case {
        QDate day;
        QString notice;
    };
    // After the first year, the notice runs as a range with an en dash. When the window opens in
    // 2024 itself, the notice is "© 2024 " with a trailing space, which a range such as "©
    // 2024–2026" would not contain.
    for (const Case &c : {Case{QDate(2026, 1, 1), QStringLiteral("\u00A9 2024\u20132026")},
                          Case{QDate(2031, 12, 31), QStringLiteral("\u00A9 2024\u20132031")},
                          Case{QDate(2024, 6, 1), QStringLiteral("\u00A9 2024 ")}}) {
        SCOPED_TRACE(c.day.toString(Qt::ISODate).toStdString());
        ShownAbout shown(c.day);
        // heading is static and takes the day, so its stored form can be checked apart from what
        // the label shows.
        const QString stored = wAbout::heading(c.day);
        EXPECT_TRUE(stored.startsWith(QStringLiteral("Velloran v%1\r\r").arg(shownVersion())))
            << stored.toStdString();
        EXPECT_TRUE(stored.contains(c.notice)) << stored.toStdString();
        // The two carriage returns are the pair after the version line, so the rest of the heading
        // holds none.
        EXPECT_EQ(stored.count(QLatin1Char('\r')), 2);
        // Shown as lines: the label breaks at line feeds only.
        EXPECT_EQ(shown.window->Label1->text(),
                  QString(stored).replace(QLatin1Char('\r'), QLatin1Char('\n')));
    }
}

TEST(AboutWindow, TheYearIsAskedAgainEachTimeTheWindowOpens)
{
    ShownAbout shown(QDate(2026, 12, 31));
    shown.window->hide();
    // The window was only hidden. The clock now crosses New Year before the window is shown again,
    // so the heading must be rebuilt on show to read 2027.
    shown.today = QDate(2027, 1, 1);
    shown.window->show();
    EXPECT_TRUE(shown.window->Label1->text().contains(QStringLiteral("2024\u20132027")));
}

TEST(AboutWindow, IntroductionKeepsItsLinesAndEmptyLines)
{
    const QString expected = QStringLiteral(
        "Display .ics-files exported\r\n"
        "from iCal or BusyCal or ...\r\n"
        "\r\n"
        "Drag or drop a .ics file on its icon, its open window or choose Open... from the "
        "File-menu.\r\n"
        "\r\n"
        "Hide/Show columns and then:\r\n"
        "- copy and paste the data into an invoice or spreadsheet, or\r\n"
        "- export the data into a CSV, or\r\n"
        "- export the data into a MySQL table.");
    ShownAbout shown;
    // The stored introduction uses CR LF line ends and keeps its empty lines. The label shows the
    // same text with plain line feeds.
    EXPECT_EQ(wAbout::introduction(), expected);
    EXPECT_EQ(shown.window->StaticText1->text(),
              QString(expected).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

TEST(AboutWindow, WebPageLinkOpensTheDownloadPageAndKeepsTheWindow)
{
    ShownAbout shown;
    const QUrl page = shown.window->webPage;
    // The address is the build-time server macro followed by a fixed path.
    EXPECT_EQ(page.toString(), QStringLiteral(VELLORAN_DOWNLOAD_SERVER "/downloads/velloran/"));
    EXPECT_TRUE(page.isValid());

    // Clicking the link label passes the page to openUrl exactly once and leaves the window open.
    QTest::mouseClick(shown.window->StaticText2, Qt::LeftButton);
    EXPECT_EQ(shown.opened, QList<QUrl>{page});
    ASSERT_FALSE(shown.closed());
    EXPECT_TRUE(shown.window->isVisible());
}

TEST(AboutWindow, ClosesOnCloseAndOnTheBlankAreaButNotOnItsControls)
{
    {
        ShownAbout shown;
        QTest::mouseClick(shown.window->PushButton1, Qt::LeftButton);
        EXPECT_TRUE(shown.closed());
    }
    {
        ShownAbout shown;
        // The point 450,300 lies right of the placard, below the link and above Close, so it is
        // outside every control. A click there closes the window and opens nothing.
        QTest::mouseClick(shown.window.get(), Qt::LeftButton, {}, QPoint(450, 300));
        EXPECT_TRUE(shown.closed());
        EXPECT_TRUE(shown.opened.isEmpty());
    }
    {
        ShownAbout shown;
        // Clicks at 5,5 inside each of these controls must leave the window shown. Only the blank
        // area and Close close it.
        for (QWidget *control : {static_cast<QWidget *>(shown.window->Label1),
                                 static_cast<QWidget *>(shown.window->StaticText1),
                                 static_cast<QWidget *>(shown.window->Canvas1),
                                 static_cast<QWidget *>(shown.window->Placard1)})
            QTest::mouseClick(control, Qt::LeftButton, {}, QPoint(5, 5));
        ASSERT_FALSE(shown.closed());
        EXPECT_TRUE(shown.window->isVisible());
    }
}

TEST(AboutWindow, LayoutAndLook)
{
    ShownAbout shown;
    wAbout &w = *shown.window;
    EXPECT_EQ(w.size(), QSize(555, 427));
    // Equal minimum and maximum sizes keep the window from being resized.
    EXPECT_EQ(w.minimumSize(), w.maximumSize());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("About"));
    EXPECT_FALSE(w.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));

    auto inWindow = [&w](const QWidget *control) {
        return QRect(control->mapTo(&w, QPoint(0, 0)), control->size());
    };
    // Label1 is a child of Placard1, so mapping it to the window adds the placard's origin. The
    // label sits at 20,20 inside the placard, which gives 40,41 in the window.
    EXPECT_EQ(inWindow(w.Placard1), QRect(20, 21, 356, 320));
    EXPECT_EQ(inWindow(w.Label1), QRect(40, 41, 316, 74));
    EXPECT_EQ(inWindow(w.StaticText1), QRect(38, 127, 318, 195));
    EXPECT_EQ(w.Label1->parentWidget(), w.Placard1);
    EXPECT_EQ(inWindow(w.Canvas1), QRect(398, 20, 128, 128));
    EXPECT_EQ(inWindow(w.StaticText2), QRect(398, 171, 130, 19));
    EXPECT_EQ(inWindow(w.PushButton1), QRect(448, 385, 80, 20));

    // deviceIndependentSize divides by the pixmap's device pixel ratio, so a high-density image
    // still counts as 128 by 128.
    EXPECT_EQ(w.Canvas1->pixmap().deviceIndependentSize().toSize(), QSize(128, 128));
    EXPECT_EQ(w.StaticText2->text(), QStringLiteral("Velloran web page"));
    EXPECT_TRUE(w.StaticText2->font().underline());
    EXPECT_EQ(w.StaticText2->palette().color(QPalette::WindowText), QColor(0x00, 0x00, 0xFF));
    EXPECT_EQ(w.StaticText2->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(w.Label1->palette().color(QPalette::WindowText), QColor(0x3F, 0x3F, 0x3F));
    // Close is not the default button and does not become one when it takes focus.
    EXPECT_FALSE(w.PushButton1->isDefault());
    EXPECT_FALSE(w.PushButton1->autoDefault());
}

}  // namespace
}  // namespace velloran
