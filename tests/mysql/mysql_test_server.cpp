#include "mysql_test_server.h"

using namespace Qt::Literals::StringLiterals;

namespace velloran::testing {

void findTestServer(MySqlSettings &settings)
{
    const char *names[] = {"VELLORAN_MYSQL_HOST", "VELLORAN_MYSQL_PORT", "VELLORAN_MYSQL_USER",
                           "VELLORAN_MYSQL_PASSWORD", "VELLORAN_MYSQL_DATABASE"};
    QStringList values;
    for (const char *name : names) {
        if (qEnvironmentVariableIsEmpty(name)) {
            if (!qEnvironmentVariableIsEmpty("CI"))
                FAIL() << name << " is not set: scripts/test starts the server and sets it";
            GTEST_SKIP() << name << " is not set: run scripts/test, or scripts/try-mysql and "
                         << "export the VELLORAN_MYSQL_* variables";
        }
        values.append(qEnvironmentVariable(name));
    }
    settings = MySqlSettings::fromList(values);
}

void MySqlServerTest::SetUp()
{
    findTestServer(server_);
}

MySqlSettings MySqlServerTest::settings(const QString &table) const
{
    MySqlSettings settings = server_;
    settings.table = table;
    return settings;
}

QStringList MySqlServerTest::settingsList(const QString &table) const
{
    return {server_.host, server_.port, server_.user, server_.password, server_.database, table};
}

void MySqlServerTest::run(const QStringList &statements) const
{
    MySqlConnection connection(server_);
    ASSERT_TRUE(connection.connect()) << connection.lastError().toStdString();
    for (const QString &statement : statements) {
        ASSERT_TRUE(connection.execute(statement))
            << statement.toStdString() << ": " << connection.lastError().toStdString();
    }
}

}  // namespace velloran::testing
