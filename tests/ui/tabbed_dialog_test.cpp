// The frame of the tabbed windows (preferences, extra data): controls on the pages stand where
// the window says, whatever height the widget style gives the tab bar, and Tab reaches the row
// of buttons after the pages.

#include "ui/tabbed_dialog.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace velloran {
namespace {

// Two pages with a control each, given in window coordinates, and the row of buttons.
class TwoPages : public TabbedDialog {
public:
    static constexpr QRect kNameRect{103, 78, 174, 20};
    static constexpr QRect kEditRect{298, 304, 262, 22};

    TwoPages() : TabbedDialog("twoPages", QStringLiteral("Two pages"))
    {
        QWidget *first = addPage(QStringLiteral("First"));
        name = label(first, "name", QStringLiteral("Name"), kNameRect, Qt::AlignRight);
        QWidget *second = addPage(QStringLiteral("Second"));
        edit = new QLineEdit(second);
        place(edit, kEditRect);
        own = addButtons(403, "own", QStringLiteral("Export"), 120);
        placePageControls();
    }

    QLabel *name;
    QLineEdit *edit;
    QPushButton *own;
};

QRect inWindow(const QWidget *widget)
{
    return {widget->mapTo(widget->window(), QPoint()), widget->size()};
}

QWidget *nextTabStop(QWidget *widget)
{
    do
        widget = widget->nextInFocusChain();
    while (!(widget->focusPolicy() & Qt::TabFocus));
    return widget;
}

// Each case runs under the style the application starts with, and under Fusion and Windows.
class TabbedDialogStyles : public ::testing::TestWithParam<const char *> {
protected:
    void SetUp() override
    {
        startStyle_ = QApplication::style()->name();
        if (*GetParam() != '\0')
            QApplication::setStyle(QString::fromLatin1(GetParam()));
    }
    void TearDown() override { QApplication::setStyle(startStyle_); }

private:
    QString startStyle_;
};

// The pages are laid out below the tab bar only when the window is shown.
TEST_P(TabbedDialogStyles, PageControlsStandWhereTheWindowSaysOnceShown)
{
    TwoPages dialog;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(inWindow(dialog.name), TwoPages::kNameRect);
    dialog.TabPanel1->setCurrentIndex(1);
    EXPECT_EQ(inWindow(dialog.edit), TwoPages::kEditRect);
    EXPECT_EQ(dialog.size(), QSize(600, 442));
    EXPECT_EQ(dialog.btnPrefCancel->geometry(), QRect(20, 403, 80, 20));
    EXPECT_EQ(dialog.own->geometry(), QRect(460, 403, 120, 20));
}

INSTANTIATE_TEST_SUITE_P(Styles, TabbedDialogStyles, ::testing::Values("", "Fusion", "Windows"),
                         [](const ::testing::TestParamInfo<const char *> &info) {
                             return *info.param ? std::string(info.param) : std::string("Default");
                         });

TEST(TabbedDialog, TabReachesCancelAndThenTheWindowsButtonAfterThePagesAndCancelRejects)
{
    TwoPages dialog;
    EXPECT_EQ(nextTabStop(dialog.edit), dialog.btnPrefCancel);
    EXPECT_EQ(nextTabStop(dialog.btnPrefCancel), dialog.own);
    EXPECT_FALSE(dialog.btnPrefCancel->autoDefault());

    dialog.setResult(QDialog::Accepted);
    dialog.btnPrefCancel->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

}  // namespace
}  // namespace velloran
