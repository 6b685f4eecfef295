// Open Recent's entries: a name, an address's server, the folder of a file whose name another
// entry shares; nothing so long that it stretches the menu.

#include "ui/recent_menu.h"

#include <QAction>
#include <QFontMetrics>

#include <gtest/gtest.h>

using velloran::RecentCalendar;
using velloran::RecentMenu;

namespace {

// Collects the captions of the menu's entries in their given order. Separators and the clear
// action are skipped, so index 0 here is the first entry passed to setEntries.
QStringList entryTexts(const RecentMenu &menu)
{
    QStringList texts;
    for (const QAction *action : menu.actions()) {
        if (!action->isSeparator() && action != menu.clearAction())
            texts.append(action->text());
    }
    return texts;
}

TEST(RecentMenu, EntriesThatShareANameAreToldApartAndLongOnesElided)
{
    RecentMenu menu;
    const QString longName =
        QStringLiteral("Project ") + QString(200, u'x') + QStringLiteral(".ics");
    // The two work.ics entries share a name, so each caption gets its folder after an em dash.
    // solo.ics is unique and stays bare. The webcal entry shows only its host; the path after the
    // host never reaches the caption.
    menu.setEntries({
        {QStringLiteral("/home/ann/clients/acme/work.ics"), QStringLiteral("work.ics")},
        {QStringLiteral("/home/ann/clients/globex/work.ics"), QStringLiteral("work.ics")},
        {QStringLiteral("/home/ann/solo.ics"), QStringLiteral("solo.ics")},
        {QStringLiteral("webcal://p01.example.com/published/SECRET"), QStringLiteral("Team")},
        {QStringLiteral("/home/ann/") + longName, longName},
    });
    const QStringList texts = entryTexts(menu);
    ASSERT_EQ(texts.size(), 5);
    EXPECT_EQ(texts.at(0), QStringLiteral("work.ics \u2014 /home/ann/clients/acme"));
    EXPECT_EQ(texts.at(1), QStringLiteral("work.ics \u2014 /home/ann/clients/globex"));
    EXPECT_EQ(texts.at(2), QStringLiteral("solo.ics"));
    EXPECT_EQ(texts.at(3), QStringLiteral("Team \u2014 p01.example.com"));
    // The 200-character name is cut short and ends in an ellipsis. Its caption must fit in 41
    // average character widths, and the whole menu must stay under 100 of them.
    EXPECT_TRUE(texts.at(4).startsWith(QStringLiteral("Project xxx")));
    EXPECT_TRUE(texts.at(4).endsWith(QStringLiteral("\u2026")));
    const QFontMetrics metrics(menu.font());
    EXPECT_LE(metrics.horizontalAdvance(texts.at(4)), 41 * metrics.averageCharWidth());
    EXPECT_LT(menu.sizeHint().width(), 100 * metrics.averageCharWidth());  // not 200 and more

    // A deep folder keeps its end.
    menu.setEntries({
        {QStringLiteral("/srv/") + QString(120, u'd') + QStringLiteral("/acme/work.ics"),
         QStringLiteral("work.ics")},
        {QStringLiteral("/tmp/work.ics"), QStringLiteral("work.ics")},
    });
    // The long folder is elided at its start, not its end. The caption therefore begins with the
    // dash and an ellipsis, and it still ends with the last folder, /acme, which is what tells the
    // two work.ics entries apart.
    const QString deep = entryTexts(menu).at(0);
    EXPECT_TRUE(deep.startsWith(QStringLiteral("work.ics \u2014 \u2026"))) << deep.toStdString();
    EXPECT_TRUE(deep.endsWith(QStringLiteral("/acme")));
}

}  // namespace
