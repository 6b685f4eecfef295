// The application keeps its settings between runs in the preferences file.

#include "app_fixture.h"

#include "settings/stored_preferences.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>

using vtest::AppTest;

namespace {

TEST_F(AppTest, SettingsSurviveAShutDownAndTheNextStart)
{
    window().cbTimeF->click();
    window().PopupMenu1->setCurrentIndex(1);
    Q_EMIT window().PopupMenu1->activated(1);
    app().sortCol = 4;
    app().dateRange = 4;
    app().Event_Close();
    EXPECT_TRUE(app().lastPreferencesError.isEmpty()) << app().lastPreferencesError.toStdString();
    // It holds the database password: the owner alone may read it.
    const QFile::Permissions mode = QFile::permissions(velloran::preferencesFilePath());
    EXPECT_TRUE(mode.testFlags(QFile::ReadOwner | QFile::WriteOwner));
    EXPECT_FALSE(mode &
                 (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther));

    app().colStatus.clear();
    app().decSep.clear();
    app().sortCol = 0;
    app().dateRange = 0;
    app().Event_Open();
    EXPECT_EQ(app().colStatus, (QList<int>{1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1}));
    EXPECT_FALSE(window().cbTimeF->isChecked());
    EXPECT_EQ(app().decSep, QStringLiteral("."));
    EXPECT_EQ(window().PopupMenu1->currentText(), QStringLiteral("."));
    EXPECT_EQ(app().sortCol, 4);
    EXPECT_EQ(app().dateFrom, QDateTime(QDate(1904, 1, 1), QTime(0, 0)));

    // Back to the settings of a new file for the other tests.
    QFile::remove(velloran::preferencesFilePath());
    app().Event_Open();
}

}  // namespace
