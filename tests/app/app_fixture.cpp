#include "app_fixture.h"

#include "ui/file_dialogs.h"
#include "ui/modal.h"
#include "ui/wmessage.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>

namespace vtest {

void AppTest::SetUp()
{
    velloran::App &application = app();
    application.now = [] { return QDateTime(QDate(2024, 3, 15), QTime(10, 0)); };
    application.downloadServer = QUrl(QStringLiteral("http://127.0.0.1:9/"));  // refused
    application.updateCheckTimeLimitMs = 1000;  // tests need not wait out the real five seconds
    application.openUrl = [](const QUrl &) {};
    velloran::modalRunner() = [this](QDialog &dialog) {
        if (auto *message = qobject_cast<velloran::wMessage *>(&dialog)) {
            messages.append(message->StaticText1->text());
            if (answer == 1)
                message->PushButton1_Action();
            else
                message->PushButton2_Action();
            return 1;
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
    velloran::App &application = app();
    application.file.clear();
    application.filesv.clear();
    application.calLines.clear();
    application.ProcessFile();
    application.window()->setWindowTitle(QStringLiteral("Untitled"));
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
