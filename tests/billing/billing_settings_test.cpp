// The billing settings in velloran.ini: kept and read back as they were, bad rules refused with
// their reason and never written, the file's other settings and ics-prefs.ini left alone.

#include "billing/billing_settings.h"
#include "settings/recent_calendars.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "support/qt_printers.h"

using namespace Qt::Literals::StringLiterals;
using namespace velloran;

namespace {

// Each test calls this builder afresh, so the written and the expected settings are equal values.
// Rule 1 sets every field. Rule 2 keeps the defaults except for its client, filter and billable
// flag.
BillingSettings someSettings()
{
    BillingRule support{u"Acme"_s,
                        u"summary:\"acme support\" -internal"_s,
                        10050,
                        u"EUR"_s,
                        {15, RoundingMode::Nearest},
                        30,
                        480,
                        true};
    // The client's semicolon, quotes and "ü" must survive the ini file's quoting. The same text
    // comes back inside the "Rule 2 (...)" reasons of the next test.
    BillingRule rest;
    rest.client = u"Zürich AG; \"quoted\""_s;
    rest.filter = u"location:zürich"_s;
    rest.billable = false;
    return {u"Ann Smith, Consulting"_s, {support, rest}};
}

TEST(BillingSettings, RulesAndNameComeBackAsTheyWereKeptBesideTheRecentList)
{
    const QTemporaryDir folder;
    const QString path = folder.filePath(u"config/velloran.ini"_s);
    const QList<RecentCalendar> recent = {{u"/home/ann/work.ics"_s, u"work"_s}};
    // The recent list is written first, so the billing write has to keep it. An empty string is
    // how both writers report success.
    ASSERT_EQ(writeRecentCalendars(path, recent), QString());
    ASSERT_EQ(writeBillingSettings(path, someSettings()), QString());

    const BillingSettingsRead read = readBillingSettings(path);
    EXPECT_EQ(read.problems, QStringList());
    EXPECT_TRUE(read.settings == someSettings());
    EXPECT_EQ(readRecentCalendars(path), recent);
    // The mask 0x0077 covers the group and other permission bits of QFileDevice::Permissions, so
    // every one of them must be clear.
    EXPECT_EQ(QFileInfo(path).permissions() & 0x0077, 0) << "readable by the owner alone";
    // ics-prefs.ini lies in the same config folder, yet these writes must not create it.
    EXPECT_FALSE(QFileInfo::exists(folder.filePath(u"config/ics-prefs.ini"_s)));

    // Fewer rules replace the list whole; the recent list keeps its place.
    BillingSettings fewer = someSettings();
    // Writing one rule where two were stored must leave no stray rule 2 behind.
    fewer.rules.removeLast();
    ASSERT_EQ(writeBillingSettings(path, fewer), QString());
    EXPECT_TRUE(readBillingSettings(path).settings == fewer);
    EXPECT_EQ(readRecentCalendars(path), recent);
    // A file that does not exist reads as default settings.
    EXPECT_TRUE(readBillingSettings(folder.filePath(u"none.ini"_s)).settings == BillingSettings{});
}

TEST(BillingSettings, ABadRuleIsRefusedWithItsReasonAndNothingIsWritten)
{
    const QTemporaryDir folder;
    const QString path = folder.filePath(u"velloran.ini"_s);
    ASSERT_EQ(writeBillingSettings(path, someSettings()), QString());
    // The bytes are taken before any bad write, so the loop can compare the whole file and not
    // only the parsed settings.
    const QByteArray before = [&] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    // Each pair holds a change to the second rule and the exact reason expected. Rules are counted
    // from 1 and named by their client.
    for (const auto &[change, reason] :
         {std::pair<void (*)(BillingRule &), const char *>(
              [](BillingRule &r) { r.rate = -100; },
              "Rule 2 (Zürich AG; \"quoted\"): The rate "
              "cannot be negative."),
          std::pair<void (*)(BillingRule &), const char *>(
              [](BillingRule &r) { r.filter = u"location:\"zürich"_s; },
              "Rule 2 (Zürich AG; \"quoted\"): A quote is not closed.")}) {
        BillingSettings bad = someSettings();
        // The name changes too, so writing even the good part of a refused change would alter the
        // bytes.
        bad.yourName = u"Someone else"_s;
        change(bad.rules[1]);
        EXPECT_EQ(writeBillingSettings(path, bad), QString::fromUtf8(reason));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), before);
    }
}

TEST(BillingSettings, ARuleEditedByHandThatCannotBeUsedIsLeftOutAndNamed)
{
    const QTemporaryDir folder;
    const QString path = folder.filePath(u"velloran.ini"_s);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The rules are hand-written in the indexed array form that size=4 closes. Rule 1 can be used.
    // Rule 2 has a negative rate, rule 3 a fractional one, and rule 4 an unreadable rounding.
    file.write(
        "[billing_rules]\n"
        "1\\client=Acme\n1\\filter=acme\n1\\rate=8500\n1\\rounding=15\n"
        "2\\client=Globex\n2\\filter=globex\n2\\rate=-1\n"
        "3\\client=Initech\n3\\rate=85.50\n"
        "4\\client=Hooli\n4\\rounding=7:up\n"
        "size=4\n");
    file.close();
    const BillingSettingsRead read = readBillingSettings(path);
    ASSERT_EQ(read.settings.rules.size(), 1);
    // A bare "15" reads as 15 minutes rounded up.
    EXPECT_EQ(read.settings.rules[0].rounding, (Rounding{15, RoundingMode::Up}));
    EXPECT_EQ(read.settings.rules[0].rate, 8500);
    // There is one reason per rule left out, in file order. Each keeps its number from the file,
    // so the kept rule does not renumber them.
    EXPECT_EQ(read.problems, (QStringList{u"Rule 2 (Globex): The rate cannot be negative."_s,
                                          u"Rule 3 (Initech): rate is not a whole number: 85.50"_s,
                                          u"Rule 4 (Hooli): Not a rounding: 7:up"_s}));
}

}  // namespace
