#pragma once

// What the application tests share: a started application on a fixed day, the message window
// answered without blocking, files in a temporary folder.

#include "app/app.h"
#include "app/window1.h"
#include "ui/event_table_model.h"

#include <QDialog>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace vtest {

class AppTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    velloran::App &app() { return static_cast<velloran::App &>(*QCoreApplication::instance()); }
    velloran::Window1 &window() { return *app().window(); }
    const velloran::EventTable &table() { return window().model().table(); }

    // A copy of a fixture in the temporary folder, to change or remove.
    QString copyFixture(const char *name, const QString &as = {});
    QString writeFile(const QString &name, const QByteArray &bytes);
    void open(const QString &path);  // through File > Open...

    QStringList column(int shownColumn);
    QStringList headings();

    QTemporaryDir folder;
    QStringList messages;  // texts shown in the message window, in order
    qint64 answer = 1;     // what the message window's user presses: 1 OK, 0 Cancel
    QStringList dialogs;   // object names of the other modal windows shown
    std::function<void(QDialog &)> driveDialog;  // what the user does in them
};

}  // namespace vtest
