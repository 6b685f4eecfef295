#include "ui/wmessage.h"

#include "ui/pictures.h"
#include "ui/window_look.h"

#include <QFontMetrics>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>

#include <algorithm>

namespace velloran {

namespace {

constexpr int kWidth = 445;
constexpr int kHeight = 148;
constexpr int kTextLeft = 107;
constexpr int kTextTop = 24;
constexpr int kTextWidth = 318;
constexpr int kTextHeight = 64;
// The buttons keep their distance from the bottom edge when the window grows.
constexpr int kButtonsFromBottom = kHeight - 108;
// A long text makes the window at most this share of the screen's height; beyond it, it scrolls.
constexpr double kMaxScreenShare = 0.6;

constexpr Qt::Alignment kTextAlignment = Qt::AlignLeft | Qt::AlignTop;

}  // namespace

wMessage::wMessage(qint64 &msgOK, QWidget *parent)
    : QDialog(parent, kDialogWithoutMaximise),
      Canvas1(new QLabel(this)),
      StaticText1(new QLabel),
      PushButton1(new QPushButton(QStringLiteral("OK"), this)),
      PushButton2(new QPushButton(QStringLiteral("Cancel"), this)),
      m_msgOK(msgOK),
      m_textArea(new QScrollArea(this))
{
    setObjectName(QStringLiteral("wMessage"));
    setWindowTitle(QStringLiteral("Velloran"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(kWidth, kHeight);

    Canvas1->setObjectName(QStringLiteral("Canvas1"));
    Canvas1->setGeometry(20, 24, 64, 64);
    Canvas1->setPixmap(iconklein().pixmap(QSize(64, 64), devicePixelRatioF()));

    // The label sits in a frameless scroll area that only shows scroll bars for a text too long
    // for the largest window; otherwise it looks like a plain label in the window.
    m_textArea->setObjectName(QStringLiteral("TextArea"));
    m_textArea->setFrameShape(QFrame::NoFrame);
    m_textArea->setWidgetResizable(false);
    m_textArea->setFocusPolicy(Qt::NoFocus);
    m_textArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_textArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_textArea->viewport()->setAutoFillBackground(false);
    StaticText1->setObjectName(QStringLiteral("StaticText1"));
    StaticText1->setTextFormat(Qt::PlainText);
    StaticText1->setWordWrap(true);
    StaticText1->setAlignment(kTextAlignment);
    StaticText1->setTextInteractionFlags(Qt::NoTextInteraction);
    // The text takes the palette's colours, so that a dark theme shows it light on dark.
    m_textArea->setWidget(StaticText1);

    PushButton1->setObjectName(QStringLiteral("PushButton1"));
    PushButton1->setDefault(true);
    PushButton2->setObjectName(QStringLiteral("PushButton2"));
    // Enter must answer "OK" even when "Cancel" has the focus.
    PushButton2->setAutoDefault(false);
    connect(PushButton1, &QPushButton::clicked, this, &wMessage::PushButton1_Action);
    connect(PushButton2, &QPushButton::clicked, this, &wMessage::PushButton2_Action);

    setQuestion(false);
    fitToText();
    PushButton1->setFocus();
}

void wMessage::setText(const QString &text)
{
    StaticText1->setText(text);
    fitToText();
}

void wMessage::setQuestion(bool question)
{
    PushButton2->setVisible(question);
    PushButton2->setEnabled(question);
}

void wMessage::PushButton1_Action()
{
    m_msgOK = 1;
    accept();
}

void wMessage::PushButton2_Action()
{
    m_msgOK = 0;
    reject();
}

void wMessage::keyPressEvent(QKeyEvent *event)
{
    // Escape would reject the dialog; a question is answered with a button or the close box.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

QSize wMessage::textSize(int width) const
{
    // Word wrap keeps a word wider than the line whole, so the result may be wider than asked.
    const QRect bounds =
        QFontMetrics(StaticText1->font())
            .boundingRect(QRect(0, 0, width, 1 << 20),
                          int(kTextAlignment) | Qt::TextWordWrap | Qt::TextExpandTabs,
                          StaticText1->text());
    return {std::max(width, bounds.width()), bounds.height()};
}

void wMessage::fitToText()
{
    const QScreen *display = screen();
    const int screenHeight = display ? display->availableGeometry().height() : 0;
    const int maxWindowHeight = std::max(kHeight, int(screenHeight * kMaxScreenShare));
    const int maxTextHeight = maxWindowHeight - (kHeight - kTextHeight);
    const int barExtent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_textArea);

    // A scroll bar takes room the text may have needed; the second pass settles that.
    bool scrollDown = false;
    bool scrollAcross = false;
    int viewWidth = kTextWidth;
    QSize needed;
    for (int pass = 0; pass < 2; ++pass) {
        viewWidth = kTextWidth - (scrollDown ? barExtent : 0);
        needed = textSize(viewWidth);
        scrollAcross = needed.width() > viewWidth;
        scrollDown = needed.height() + (scrollAcross ? barExtent : 0) > maxTextHeight;
    }
    const int acrossBar = scrollAcross ? barExtent : 0;
    const int areaHeight = std::clamp(needed.height() + acrossBar, kTextHeight, maxTextHeight);

    m_textArea->setVerticalScrollBarPolicy(scrollDown ? Qt::ScrollBarAlwaysOn
                                                      : Qt::ScrollBarAlwaysOff);
    m_textArea->setHorizontalScrollBarPolicy(scrollAcross ? Qt::ScrollBarAlwaysOn
                                                          : Qt::ScrollBarAlwaysOff);
    // Only a scrolling text needs the keyboard, and then it can be read with the arrow keys.
    m_textArea->setFocusPolicy(scrollDown || scrollAcross ? Qt::StrongFocus : Qt::NoFocus);
    m_textArea->setGeometry(kTextLeft, kTextTop, kTextWidth, areaHeight);
    StaticText1->resize(needed.width(), std::max(needed.height(), areaHeight - acrossBar));

    const int windowHeight = kHeight + areaHeight - kTextHeight;
    setFixedSize(kWidth, windowHeight);
    const int buttonTop = windowHeight - kButtonsFromBottom;
    PushButton1->setGeometry(345, buttonTop, 80, 20);
    PushButton2->setGeometry(253, buttonTop, 80, 20);
}

}  // namespace velloran
