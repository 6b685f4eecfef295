#include "app_fixture.h"

#include "ui/file_dialogs.h"
#include "ui/filter_matcher.h"
#include "ui/modal.h"
#include "ui/wmessage.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>

namespace vtest {

namespace {

// The command line of every test's application object.
int argumentCount = 1;
char programName[] = "app_tests";
char *arguments[] = {programName, nullptr};

}  // namespace

const velloran::FilterJobRunner AppTest::programJobRunner = velloran::filterJobRunner();

void AppTest::SetUp()
{
    ASSERT_TRUE(folder.isValid());
    // A configuration folder of its own: every test starts as a first start does.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder.filePath(QStringLiteral(".config"))));
    m_platform = qgetenv("QT_QPA_PLATFORM");
    // The filter's rows are found as the text is typed, so that a test reads them right after;
    // a test of the background search puts the program's runner back.
    velloran::filterJobRunner() = [](const std::function<void()> &job) { job(); };
    useScreen();
    startApp();
}

// An offscreen screen of the size asked for, described in a file the platform reads.
void AppTest::useScreen()
{
    if (screenSize.isEmpty())
        return;
    const QString config = writeFile(
        QStringLiteral("screen.json"),
        QStringLiteral(R"({"screens": [{"name": "screen", "x": 0, "y": 0, "width": %1, )"
                       R"("height": %2, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
            .arg(screenSize.width())
            .arg(screenSize.height())
            .toUtf8());
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(config));
    qputenv("QT_SCALE_FACTOR", QByteArray::number(scaleFactor));
}

void AppTest::restart()
{
    app().Event_Close();
    m_app.reset();
    startApp();
}

void AppTest::startApp()
{
    m_app = std::make_unique<velloran::App>(
        argumentCount, arguments, [] { return QDateTime(QDate(2024, 3, 15), QTime(10, 0)); });
    velloran::App &application = app();
    // No version file there, and no network: no request is still under way when the test ends.
    application.downloadServer = QUrl::fromLocalFile(folder.path());
    application.updateCheckTimeLimitMs = kUpdateCheckTimeLimitMs;
    application.openUrl = [](const QUrl &) {};
    velloran::modalRunner() = [this](QDialog &dialog) {
        if (auto *message = qobject_cast<velloran::wMessage *>(&dialog)) {
            messages.append(message->StaticText1->text());
            if (answer == 1)
                message->PushButton1_Action();
            else
                message->PushButton2_Action();
            return message->result();
        }
        dialogs.append(dialog.objectName());
        if (driveDialog)
            driveDialog(dialog);
        return 0;
    };
    application.Event_Open();
}

void AppTest::TearDown()
{
    // An answer preset for a file dialog that never came is used up here, so that it cannot
    // answer the next test's.
    velloran::FileDialogs::presetNextAnswer(QString());
    velloran::FileDialogs::saveFile(nullptr, QString(), QString());
    velloran::modalRunner() = [](QDialog &dialog) {
        ADD_FAILURE() << "a modal window between tests: " << dialog.objectName().toStdString();
        return 0;
    };
    m_app.reset();
    velloran::filterJobRunner() = programJobRunner;
    if (!screenSize.isEmpty()) {
        qputenv("QT_QPA_PLATFORM", m_platform);
        qunsetenv("QT_SCALE_FACTOR");
    }
}

QString AppTest::copyFixture(const char *name, const QString &as)
{
    const QString source = QStringLiteral(VELLORAN_FIXTURES "/") + QString::fromUtf8(name);
    const QString target = folder.filePath(as.isEmpty() ? QFileInfo(source).fileName() : as);
    QFile::remove(target);
    QFile::copy(source, target);
    return target;
}

QString AppTest::writeFile(const QString &name, const QByteArray &bytes)
{
    const QString path = folder.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

void AppTest::open(const QString &path)
{
    velloran::FileDialogs::presetNextAnswer(path);
    app()._FileOpen_Action();
}

QStringList AppTest::column(int shownColumn)
{
    QStringList texts;
    for (int row = 0; row < table().rowCount(); ++row)
        texts.append(table().cellText(row, shownColumn));
    return texts;
}

QStringList AppTest::headings()
{
    QStringList texts;
    for (int column = 0; column < table().columnCount(); ++column)
        texts.append(table().heading(column));
    return texts;
}

}  // namespace vtest
