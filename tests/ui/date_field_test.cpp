// A date field shows its date read-only and asks for the picker with Alt+Down or F4.

#include "ui/date_field.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using velloran::DateField;

namespace {

TEST(DateField, TakesNoTypingAndAsksForThePickerWithAltDownOrF4)
{
    QWidget window;
    // Owned by window, which deletes it with its other children.
    auto &field = *new DateField(&window);
    field.showDate(QDate(2026, 12, 1));
    window.show();
    QApplication::setActiveWindow(&window);
    field.setFocus();
    QSignalSpy pickerAsked(&field, &DateField::pickerAsked);

    // Typed text, Return and a plain Down change nothing and ask for no picker: the field keeps
    // the date it was given.
    field.selectAll();
    QTest::keyClicks(&field, QStringLiteral("2026-12-24"));
    QTest::keyClick(&field, Qt::Key_Return);
    QTest::keyClick(&field, Qt::Key_Down);
    EXPECT_EQ(field.text(), QStringLiteral("1 Dec 2026"));
    EXPECT_TRUE(pickerAsked.isEmpty());

    // Each of these asks once, hence two signals.
    QTest::keyClick(&field, Qt::Key_Down, Qt::AltModifier);
    QTest::keyClick(&field, Qt::Key_F4);
    EXPECT_EQ(pickerAsked.size(), 2);
}

}  // namespace
