// The message window: answers into msgOK, its keys, its buttons, and how it fits a text.

#include "ui/wmessage.h"
#include "ui/pictures.h"

#include <QApplication>
#include <QIcon>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace velloran {
namespace {

// A shown message window that the test owns until the window closes itself.
struct ShownMessage {
    // Question mode is set before the text, and the waits make sure the window is exposed and
    // active, so that focus and key clicks reach it as they would for a user.
    explicit ShownMessage(qint64 &msgOK, const QString &text, bool question = false)
        : window(new wMessage(msgOK))
    {
        window->setQuestion(question);
        window->setText(text);
        window->show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
    }
    // If the window already deleted itself on closing, the QPointer is null, and deleting a null
    // pointer does nothing; otherwise the test frees the window here.
    ~ShownMessage() { delete window.data(); }

    // Whether the window closed and, as it should, went away.
    bool gone()
    {
        // Flushing deferred deletes runs any deleteLater queued by the close, so the QPointer is
        // null only if the window really destroyed itself.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return window.isNull();
    }

    // Keys go where the user's keys would: to the widget that has the focus.
    void key(Qt::Key key)
    {
        // The window itself is the fallback when no widget holds focus, so the key is still
        // delivered somewhere.
        QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : window.data();
        QTest::keyClick(target, key);
    }

    // QPointer clears itself when the wMessage is destroyed, which is what lets gone() observe
    // deletion instead of reading a dangling pointer.
    QPointer<wMessage> window;
};

TEST(MessageWindow, ButtonsAnswerAndCloseWhileTheCloseBoxLeavesTheAnswer)
{
    {
        qint64 msgOK = 0;
        ShownMessage shown(msgOK, QStringLiteral("A newer version is available."), true);
        // OK must both write 1 into the caller's msgOK and accept the dialog before it deletes
        // itself.
        QTest::mouseClick(shown.window->PushButton1, Qt::LeftButton);
        EXPECT_EQ(msgOK, 1);
        EXPECT_EQ(shown.window->result(), QDialog::Accepted);
        EXPECT_TRUE(shown.gone());
    }
    {
        qint64 msgOK = 1;
        ShownMessage shown(msgOK, QStringLiteral("A newer version is available."), true);
        // msgOK starts at 1, so the expected 0 proves Cancel actually wrote its answer.
        QTest::mouseClick(shown.window->PushButton2, Qt::LeftButton);
        EXPECT_EQ(msgOK, 0);
        EXPECT_EQ(shown.window->result(), QDialog::Rejected);
        EXPECT_TRUE(shown.gone());
    }
    // The window's own answer is "no" whatever an earlier message left in msgOK.
    for (const qint64 before : {qint64(0), qint64(1)}) {
        qint64 msgOK = before;
        ShownMessage shown(msgOK, QStringLiteral("A newer version is available."), true);
        // Closing through close() stands in for the title-bar close box: msgOK keeps the value it
        // had, 0 or 1, while the dialog result is still Rejected.
        shown.window->close();
        EXPECT_EQ(msgOK, before);
        EXPECT_EQ(shown.window->result(), QDialog::Rejected);
        EXPECT_TRUE(shown.gone());
    }
}

TEST(MessageWindow, EnterPressesOkEvenFromCancel)
{
    // Return must reach OK both with the focus as opened and after the user has tabbed to Cancel,
    // so the Cancel button must not take Return for itself.
    for (const bool focusOnCancel : {false, true}) {
        SCOPED_TRACE(focusOnCancel ? "focus on Cancel" : "focus as opened");
        qint64 msgOK = 0;
        ShownMessage shown(msgOK, QStringLiteral("Open the download page?"), true);
        if (focusOnCancel)
            shown.window->PushButton2->setFocus();
        shown.key(Qt::Key_Return);
        EXPECT_EQ(msgOK, 1);
        EXPECT_TRUE(shown.gone());
    }
}

TEST(MessageWindow, EscapeNeitherCancelsNorCloses)
{
    // Starting at 7, a value neither button writes, shows whether Escape wrote any answer at all.
    qint64 msgOK = 7;
    ShownMessage shown(msgOK, QStringLiteral("Open the download page?"), true);
    shown.key(Qt::Key_Escape);
    shown.window->PushButton2->setFocus();
    shown.key(Qt::Key_Escape);
    EXPECT_EQ(msgOK, 7);
    // ASSERT stops the test here, so the next line never dereferences a window that has been
    // deleted.
    ASSERT_FALSE(shown.gone());
    EXPECT_TRUE(shown.window->isVisible());
}

TEST(MessageWindow, QuestionHasCancelAndPlainMessageOnlyOk)
{
    qint64 msgOK = 0;
    wMessage window(msgOK);
    // The window lives on the stack, so delete-on-close is switched off; a close must not let Qt
    // delete it a second time.
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    // The window is shown first because isVisible on a child is only true once its top-level
    // window is shown.
    window.show();
    EXPECT_TRUE(window.PushButton1->isVisible());
    EXPECT_FALSE(window.PushButton2->isVisible());
    EXPECT_FALSE(window.PushButton2->isEnabled());

    window.setQuestion(true);
    EXPECT_TRUE(window.PushButton2->isVisible());
    EXPECT_TRUE(window.PushButton2->isEnabled());

    // A plain message right after the question must not keep its "Cancel".
    window.setQuestion(false);
    EXPECT_FALSE(window.PushButton2->isVisible());
    EXPECT_FALSE(window.PushButton2->isEnabled());
    EXPECT_EQ(window.PushButton1->text(), QStringLiteral("OK"));
    EXPECT_EQ(window.PushButton2->text(), QStringLiteral("Cancel"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Velloran"));
    EXPECT_FALSE(window.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(window.windowFlags() & Qt::WindowMinimizeButtonHint);
}

// Where the text ends up, in window coordinates, and whether all of it can be seen.
struct TextView {
    explicit TextView(wMessage &window)
        : label(window.StaticText1),
          area(window.findChild<QScrollArea *>(QStringLiteral("TextArea")))
    {
    }
    // Every line is laid out inside the label, and what the area cannot show a visible scroll
    // bar reaches.
    bool showsAll() const
    {
        // heightForWidth gives the height the wrapped text needs at the label's current width; a
        // shorter label would cut off lines.
        const bool tallEnough = label->height() >= label->heightForWidth(label->width());
        return tallEnough &&
               reaches(area->verticalScrollBar(), label->height() - area->viewport()->height()) &&
               reaches(area->horizontalScrollBar(), label->width() - area->viewport()->width());
    }
    bool scrolls() const
    {
        return area->verticalScrollBar()->isVisible() || area->horizontalScrollBar()->isVisible();
    }
    // The test passes when nothing is hidden, or when a visible bar can scroll at least as far as
    // the hidden part; for example, a 500-pixel label in a 300-pixel viewport needs a bar whose
    // maximum is at least 200.
    static bool reaches(const QScrollBar *bar, int hidden)
    {
        return hidden <= 0 || (bar->isVisible() && bar->maximum() >= hidden);
    }
    QLabel *label;
    QScrollArea *area;
};

TEST(MessageWindow, ShortTextsKeepTheStandardLayout)
{
    // The empty string is included so that even no text keeps the fixed standard layout.
    for (const QString &text : {QString(), QStringLiteral("Export to CSV successful!"),
                                QStringLiteral("Two lines\nof text")}) {
        SCOPED_TRACE(text.toStdString());
        qint64 msgOK = 0;
        wMessage window(msgOK);
        window.setAttribute(Qt::WA_DeleteOnClose, false);
        window.setText(text);
        window.show();
        TextView view(window);
        ASSERT_NE(view.area, nullptr);
        EXPECT_EQ(window.StaticText1->text(), text);
        EXPECT_EQ(window.size(), QSize(445, 148));
        // Equal minimum and maximum sizes mean the short-text window cannot be resized.
        EXPECT_EQ(window.minimumSize(), window.maximumSize());
        // The label sits inside the scroll area, so its origin is mapped into window coordinates
        // before it is compared.
        EXPECT_EQ(QRect(view.label->mapTo(&window, QPoint(0, 0)), view.label->size()),
                  QRect(107, 24, 318, 64));
        EXPECT_EQ(window.Canvas1->geometry(), QRect(20, 24, 64, 64));
        EXPECT_EQ(window.PushButton1->geometry(), QRect(345, 108, 80, 20));
        EXPECT_EQ(window.PushButton2->geometry(), QRect(253, 108, 80, 20));
        EXPECT_FALSE(view.scrolls());
        EXPECT_TRUE(window.PushButton1->isVisible());
    }
}

TEST(MessageWindow, LongTextsGrowTheWindowThenScrollButAreShownWhole)
{
    const QString word = QStringLiteral("Duplicate entry 'x' for key 'PRIMARY' ");
    const QString database = QStringLiteral("Export to MySQL error (2): ") + word.repeated(12);
    const QString huge = QStringLiteral("Export to MySQL error (1): ") +
                         QStringLiteral("You have an error in your SQL syntax; ").repeated(80);
    const QString unbroken = QStringLiteral("/home/user/") + QStringLiteral("x").repeated(400);
    // This guards the case name, which promises at least 3,000 characters.
    ASSERT_GE(huge.size(), 3000);

    const int screenHeight = QGuiApplication::primaryScreen()->availableGeometry().height();
    struct Case {
        const char *name;
        QString text;
        bool grows;
        bool scrolls;
    };
    for (const Case &c :
         {Case{"several lines", database, true, false}, Case{"3,000 characters", huge, true, true},
          Case{"one long word", unbroken, false, true}}) {
        SCOPED_TRACE(c.name);
        qint64 msgOK = 0;
        wMessage window(msgOK);
        window.setAttribute(Qt::WA_DeleteOnClose, false);
        window.setText(c.text);
        window.show();
        TextView view(window);
        EXPECT_EQ(view.label->text(), c.text);
        EXPECT_TRUE(view.showsAll());
        EXPECT_EQ(view.scrolls(), c.scrolls);
        EXPECT_EQ(window.width(), 445);
        EXPECT_EQ(window.height() > 148, c.grows);
        // Growth is capped at 60% of the available screen height, but never below the standard
        // 148; on a 1000-pixel screen the cap is 600.
        EXPECT_LE(window.height(), std::max(148, screenHeight * 6 / 10));
        // The buttons stay below the text, at the same distance from the bottom edge.
        const int textBottom = view.area->geometry().bottom();
        EXPECT_GT(window.PushButton1->y(), textBottom);
        // The 40-pixel offset from the bottom matches the standard layout, where 148 − 40 = 108.
        EXPECT_EQ(window.PushButton1->geometry(), QRect(345, window.height() - 40, 80, 20));
    }
}

TEST(MessageWindow, ShowsTheSmallPicture)
{
    qint64 msgOK = 0;
    wMessage window(msgOK);
    window.setAttribute(Qt::WA_DeleteOnClose, false);
    const QPixmap shown = window.Canvas1->pixmap();
    ASSERT_FALSE(shown.isNull());
    // deviceIndependentSize divides out the device pixel ratio, so the picture reads 64×64 at any
    // screen scale.
    EXPECT_EQ(shown.deviceIndependentSize().toSize(), QSize(64, 64));
}

TEST(Pictures, EachLoadsItsThreeScales)
{
    struct Case {
        const char *name;
        const QIcon &picture;
        int size;
    };
    // Both case references bind to what icon() and iconklein() return, and the picture must
    // outlive the loop body.
    for (const Case &c : {Case{"icon", icon(), 128}, Case{"iconklein", iconklein(), 64}}) {
        SCOPED_TRACE(c.name);
        const QList<QSize> sizes = c.picture.availableSizes();
        EXPECT_EQ(sizes.size(), 3);
        for (const int scale : {1, 2, 3}) {
            EXPECT_TRUE(sizes.contains(QSize(c.size, c.size) * scale));
            // Asking for the base size at a given device pixel ratio must return a pixmap of
            // exactly base size × scale pixels, such as 192×192 for the 64 picture at scale 3.
            const QPixmap pixmap = c.picture.pixmap(QSize(c.size, c.size), scale);
            EXPECT_EQ(pixmap.size(), QSize(c.size, c.size) * scale);
        }
    }
}

TEST(MessageWindow, TextTakesThePalettesColoursSoADarkThemeShowsItLight)
{
    // The application palette is global, so it is saved and restored to keep later tests from
    // running in the dark theme.
    const QPalette saved = QApplication::palette();
    QPalette dark = saved;
    dark.setColor(QPalette::Window, QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::WindowText, QColor(0xEE, 0xEE, 0xEE));
    QApplication::setPalette(dark);
    {
        qint64 msgOK = 0;
        wMessage window(msgOK);
        window.setText(QStringLiteral("Export to CSV successful!"));
        // The label must inherit the application's WindowText colour instead of a fixed one, or
        // light text would not appear on the dark background.
        EXPECT_EQ(window.StaticText1->palette().color(QPalette::WindowText),
                  QColor(0xEE, 0xEE, 0xEE));
        EXPECT_EQ(window.palette().color(QPalette::Window), QColor(0x35, 0x35, 0x35));
    }
    QApplication::setPalette(saved);
}

}  // namespace
}  // namespace velloran
