// The check of the MySQL settings: the missing-setting messages in their order, the client's own
// messages for a refused login or an unreadable table, and the discovered columns.

#include "export/mysql_settings_check.h"
#include "mysql_test_server.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace velloran::testing {
namespace {

const QStringList kEarlierColumns{u"kept (int)"_s};

TEST(MySqlSettingsCheck, ReportsTheFirstMissingSettingWithoutConnecting)
{
    const QString server = u"Please enter a server IP or domain name."_s;
    const QString port = u"Please enter the port number of the MySQL server."_s;
    // Port 1 on the loopback: were a connection tried, its refusal would be the message.
    const std::vector<std::pair<QStringList, QString>> cases{
        {{u""_s, u""_s, u""_s, u""_s, u""_s, u""_s}, server},
        {{}, server},
        {{u""_s, u"1"_s, u"u"_s, u"p"_s, u"d"_s, u"t"_s}, server},
        {{u"127.0.0.1"_s, u""_s, u"u"_s, u"p"_s, u"d"_s, u"t"_s}, port},
        {{u"127.0.0.1"_s, u"0"_s, u"u"_s, u"p"_s, u"d"_s, u"t"_s}, port},
        {{u"127.0.0.1"_s, u"abc"_s, u"u"_s, u"p"_s, u"d"_s, u"t"_s}, port},
        {{u"127.0.0.1"_s, u"-3306"_s, u"u"_s, u"p"_s, u"d"_s, u"t"_s}, port},
        {{u"127.0.0.1"_s, u"70000"_s, u"u"_s, u"p"_s, u"d"_s, u"t"_s}, port},
        {{u"127.0.0.1"_s, u"1"_s, u""_s, u""_s, u""_s, u""_s}, u"Please enter a username."_s},
        {{u"127.0.0.1"_s, u"1"_s, u"u"_s, u""_s, u"d"_s, u"t"_s},
         u"Please enter the user's password."_s},
        {{u"127.0.0.1"_s, u"1"_s, u"u"_s, u"p"_s, u""_s, u"t"_s},
         u"Please enter the name of an existing database."_s},
        {{u"127.0.0.1"_s, u"1"_s, u"u"_s, u"p"_s, u"d"_s, u""_s},
         u"Please enter the name of an existing table."_s},
        {{u"127.0.0.1"_s, u"1"_s, u"u"_s, u"p"_s, u"d"_s},
         u"Please enter the name of an existing table."_s},
    };
    for (const auto &[settings, message] : cases) {
        QStringList columns = kEarlierColumns;
        EXPECT_EQ(checkMySqlSettings(settings, true, columns), message)
            << settings.join(u'|').toStdString();
        EXPECT_EQ(columns, kEarlierColumns);
    }
}

using MySqlSettingsCheckTest = MySqlServerTest;

TEST_F(MySqlSettingsCheckTest, ConnectFailuresGiveTheClientsMessageUnchanged)
{
    struct Case {
        const char *name;
        int setting;
        QString value;
        QString messageStart;
    };
    const std::vector<Case> cases{
        {"wrong password", 3, u"wrong"_s, u"Access denied for user '%1'@"_s.arg(settings().user)},
        {"no such database", 4, u"no_such_db"_s,
         u"Access denied for user '%1'@'%' to database 'no_such_db'"_s.arg(settings().user)},
        {"nothing listening", 1, u"1"_s, u"Can't connect to server on '%1'"_s.arg(settings().host)},
    };
    for (const Case &c : cases) {
        QStringList settings = settingsList(u"work_entries"_s);
        settings[c.setting] = c.value;
        QStringList columns = kEarlierColumns;
        const QString message = checkMySqlSettings(settings, true, columns);
        EXPECT_TRUE(message.startsWith(c.messageStart)) << c.name << ": " << message.toStdString();
        EXPECT_EQ(columns, kEarlierColumns) << c.name;

        MySqlConnection connection(MySqlSettings::fromList(settings));
        EXPECT_FALSE(connection.connect());
        EXPECT_EQ(message, connection.lastError()) << c.name;
    }
}

TEST_F(MySqlSettingsCheckTest, AnUnreadableTableGivesTheClientsMessage)
{
    const std::vector<std::pair<QString, QString>> cases{
        {u"nope"_s, u"Table 'velloran_test.nope' doesn't exist"_s},
        // The name is one identifier: nothing after it runs.
        {u"no_key; DROP TABLE no_key"_s,
         u"Table 'velloran_test.no_key; DROP TABLE no_key' doesn't exist"_s},
        {u"no_key` WHERE 1; --"_s, u"Table 'velloran_test.no_key` WHERE 1; --' doesn't exist"_s},
    };
    for (const auto &[table, message] : cases) {
        QStringList columns = kEarlierColumns;
        EXPECT_EQ(checkMySqlSettings(settingsList(table), true, columns), message);
        EXPECT_EQ(columns, kEarlierColumns);
    }
    QStringList columns;
    EXPECT_EQ(checkMySqlSettings(settingsList(u"no_key"_s), true, columns), QString());
}

TEST_F(MySqlSettingsCheckTest, ListsTheColumnsOutsideThePrimaryKeyInTableOrder)
{
    const std::vector<std::pair<QString, QStringList>> cases{
        {u"work_entries"_s,
         {u"summary (varchar(200))"_s, u"start_at (datetime)"_s, u"hours (decimal(10,2))"_s,
          u"line_no (int(11))"_s, u"description (text)"_s, u"unit (varchar(10))"_s}},
        // Without a primary key every column counts, the unique NOT NULL one too.
        {u"no_key"_s,
         {u"note (varchar(100))"_s, u"code (varchar(20))"_s, u"amount (decimal(10,2))"_s,
          u"logged (datetime)"_s}},
        {u"only_key"_s, {}},
        {u"work log"_s, {u"from (datetime)"_s, u"note`s (text)"_s}},
    };
    for (const auto &[table, expected] : cases) {
        QStringList columns = kEarlierColumns;
        EXPECT_EQ(checkMySqlSettings(settingsList(table), true, columns), QString())
            << table.toStdString();
        EXPECT_EQ(columns, expected) << table.toStdString();
    }
}

TEST_F(MySqlSettingsCheckTest, PortTextCountsByItsLeadingNumber)
{
    for (const QString &suffix : {u"abc"_s, u".9"_s}) {
        QStringList settings = settingsList(u"only_key"_s);
        settings[1] += suffix;
        QStringList columns = kEarlierColumns;
        EXPECT_EQ(checkMySqlSettings(settings, true, columns), QString())
            << settings[1].toStdString();
        EXPECT_TRUE(columns.isEmpty());
    }
}

TEST_F(MySqlSettingsCheckTest, WithoutDiscoveryTheColumnsStayAsTheyWere)
{
    QStringList columns = kEarlierColumns;
    EXPECT_EQ(checkMySqlSettings(settingsList(u"work_entries"_s), false, columns), QString());
    EXPECT_EQ(columns, kEarlierColumns);
}

TEST_F(MySqlSettingsCheckTest, AFailedDiscoveryKeepsTheColumnsAndSaysWhy)
{
    // The column query is a prepared statement and the table probe is not: with prepared
    // statements refused for a moment, the probe passes and the column query fails.
    ASSERT_NO_FATAL_FAILURE(run({u"SET GLOBAL max_prepared_stmt_count = 0"_s}));
    QStringList columns = kEarlierColumns;
    const QString message = checkMySqlSettings(settingsList(u"work_entries"_s), true, columns);
    ASSERT_NO_FATAL_FAILURE(run({u"SET GLOBAL max_prepared_stmt_count = DEFAULT"_s}));
    EXPECT_TRUE(
        message.startsWith(u"Error getting column names: Can't create more than "
                           "max_prepared_stmt_count statements"_s))
        << message.toStdString();
    EXPECT_EQ(columns, kEarlierColumns);
}

}  // namespace
}  // namespace velloran::testing
