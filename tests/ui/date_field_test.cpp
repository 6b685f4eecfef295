// A date field takes a typed date with Enter, refuses a wrong one at the field with the reason,
// brings the shown date back with Escape or when left, and asks for the picker with Alt+Down
// or F4.

#include "ui/date_field.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using velloran::DateField;

namespace {

class DateFieldTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        field.showDate(QDate(2026, 12, 1));
        window.show();
        QApplication::setActiveWindow(&window);
        field.setFocus();
    }

    void type(const QString &text)
    {
        field.selectAll();
        QTest::keyClicks(&field, text);
    }

    QWidget window;
    DateField &field =
        *new DateField([] { return QDateTime(QDate(2026, 12, 14), QTime(9, 0)); }, &window);
    QLineEdit &next = *new QLineEdit(&window);
    QSignalSpy typed{&field, &DateField::dateTyped};
    QSignalSpy pickerAsked{&field, &DateField::pickerAsked};
};

TEST_F(DateFieldTest, EnterTakesATypedDateAndShowsItInTheFieldsOwnForm)
{
    EXPECT_FALSE(field.isReadOnly());
    EXPECT_EQ(field.text(), QStringLiteral("1 Dec 2026"));
    for (const QString &text : {QStringLiteral("2026-12-24"), QStringLiteral("24/12/2026")}) {
        SCOPED_TRACE(text.toStdString());
        typed.clear();
        type(text);
        EXPECT_TRUE(typed.isEmpty());  // nothing counts before Enter
        QTest::keyClick(&field, Qt::Key_Return);
        ASSERT_EQ(typed.size(), 1);
        EXPECT_EQ(typed.at(0).at(0).toDate(), QDate(2026, 12, 24));
        EXPECT_EQ(field.text(), QStringLiteral("24 Dec 2026"));
        EXPECT_EQ(field.shownDate(), QDate(2026, 12, 24));
    }
}

TEST_F(DateFieldTest, AWrongDateIsRefusedWithTheReasonAndEscapeBringsTheShownDateBack)
{
    type(QStringLiteral("31/02/2026"));
    QTest::keyClick(&field, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_TRUE(typed.isEmpty());
    EXPECT_EQ(field.refusal(),
              QStringLiteral("\"31/02/2026\" is not a date. Type it as 14/12/2026 or 2026-12-14."));
    EXPECT_EQ(field.text(), QStringLiteral("31/02/2026"));  // kept, to be mended
    EXPECT_EQ(field.selectedText(), field.text());

    QTest::keyClick(&field, Qt::Key_Escape);
    EXPECT_EQ(field.text(), QStringLiteral("1 Dec 2026"));
    EXPECT_EQ(field.refusal(), QString());
    EXPECT_TRUE(typed.isEmpty());
}

TEST_F(DateFieldTest, LeavingTheFieldBringsTheShownDateBack)
{
    type(QStringLiteral("2026-12-2"));
    next.setFocus(Qt::TabFocusReason);
    EXPECT_EQ(field.text(), QStringLiteral("1 Dec 2026"));
    EXPECT_TRUE(typed.isEmpty());
}

TEST_F(DateFieldTest, AltDownAndF4AskForThePicker)
{
    QTest::keyClick(&field, Qt::Key_Down, Qt::AltModifier);
    QTest::keyClick(&field, Qt::Key_F4);
    EXPECT_EQ(pickerAsked.size(), 2);
    QTest::keyClick(&field, Qt::Key_Down);
    EXPECT_EQ(pickerAsked.size(), 2);
}

}  // namespace
