#pragma once

// What the application tests share: each test its own application object and data window,
// started on a fixed day with the preferences of a first start, the message window answered
// without blocking, files in a temporary folder.

#include "app/app.h"
#include "app/window1.h"
#include "support/qt_printers.h"
#include "ui/event_table_model.h"
#include "ui/filter_matcher.h"

#include <QDialog>
#include <QSize>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace vtest {

class AppTest : public ::testing::Test {
protected:
    // The update check's time limit in these tests, short so that none waits out the program's.
    static constexpr int kUpdateCheckTimeLimitMs = 500;

    void SetUp() override;
    void TearDown() override;
    // Quits the application as the person does (its settings saved) and starts it again in the
    // same configuration folder.
    void restart();

    // The offscreen screen of the application objects a test makes, when set before SetUp: its
    // size in device pixels, and QT_SCALE_FACTOR. Empty: the platform's own screen.
    QSize screenSize;
    double scaleFactor = 1;

    // How the program runs the filter's searches: on Qt's thread pool.
    static const velloran::FilterJobRunner programJobRunner;

    velloran::App &app() { return *m_app; }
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

private:
    void startApp();
    void useScreen();

    std::unique_ptr<velloran::App> m_app;
    QByteArray m_platform;
};

}  // namespace vtest
