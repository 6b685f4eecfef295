#pragma once

// The MariaDB server that scripts/test starts, found through VELLORAN_MYSQL_HOST, _PORT, _USER,
// _PASSWORD and _DATABASE. A test that needs it fails when it is missing in CI (CI set) and is
// skipped only in a developer's partial run.

#include "export/mysql_connection.h"
#include "support/qt_printers.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace velloran::testing {

// Reads the server's settings into `settings`; fails the test in CI, skips it elsewhere, when
// scripts/test has not started a server. Callers check IsSkipped() and HasFatalFailure().
void findTestServer(MySqlSettings &settings);

class MySqlServerTest : public ::testing::Test {
protected:
    void SetUp() override;

    // The server's settings with `table` as the table setting.
    MySqlSettings settings(const QString &table = QString()) const;
    // The same as the preferences' list of six.
    QStringList settingsList(const QString &table) const;
    // Runs statements as the test account, failing the test on an error.
    void run(const QStringList &statements) const;

private:
    MySqlSettings server_;
};

}  // namespace velloran::testing
