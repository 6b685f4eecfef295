/*
 * Builds the fixed-size About dialog from controls placed at absolute positions: a framed placard
 * holding the heading and the introduction, an icon, a link label and a Close button. Each show
 * that the program asks for builds the heading again from the injected clock, so the year stays
 * current. A left press on the link label reaches eventFilter, which passes webPage to the
 * replaceable openUrl. A left press on the blank window closes it.
 */
#include "ui/wabout.h"

#include "ui/pictures.h"

#include <QDesktopServices>
#include <QFont>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QMouseEvent>
#include <QPalette>
#include <QPushButton>
#include <QShowEvent>
#include <QStringList>

#include <utility>

namespace velloran {

namespace {

constexpr int kFirstCopyrightYear = 2024;

// A plain text label breaks lines only at line feeds.
QString shownForm(QString text)
{
    // CR LF goes first: done after the lone-CR step, "a\r\nb" would become "a\n\nb" instead of
    // "a\nb".
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

void setTextColour(QLabel *label, const QColor &colour)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

QLabel *introLabel(QWidget *parent, const QString &name, const QRect &geometry)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setGeometry(geometry);
    // Plain text, so any markup characters in the text show as typed.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setTextColour(label, QColor(0x3F, 0x3F, 0x3F));
    return label;
}

}  // namespace

// CustomizeWindowHint limits the frame to the hints listed: a title, a system menu and a close
// button, with no minimise or maximise buttons.
wAbout::wAbout(Clock clock, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      Placard1(new QFrame(this)),
      // Placard1 starts at 20, 21: these stand at 40, 41 and 38, 127 in the window.
      Label1(introLabel(Placard1, QStringLiteral("Label1"), QRect(20, 20, 316, 74))),
      StaticText1(introLabel(Placard1, QStringLiteral("StaticText1"), QRect(18, 106, 318, 195))),
      Canvas1(new QLabel(this)),
      StaticText2(new QLabel(QStringLiteral("Velloran web page"), this)),
      PushButton1(new QPushButton(QStringLiteral("Close"), this)),
      webPage(QStringLiteral(VELLORAN_DOWNLOAD_SERVER "/downloads/velloran/")),
      openUrl([](const QUrl &url) { QDesktopServices::openUrl(url); }),
      m_clock(std::move(clock))
{
    setObjectName(QStringLiteral("wAbout"));
    setWindowTitle(QStringLiteral("About"));
    setFixedSize(555, 427);

    Placard1->setObjectName(QStringLiteral("Placard1"));
    Placard1->setGeometry(20, 21, 356, 320);
    Placard1->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    // The introduction never changes and is set once here, while the heading is set each time the
    // window opens.
    StaticText1->setText(shownForm(introduction()));

    Canvas1->setObjectName(QStringLiteral("Canvas1"));
    Canvas1->setGeometry(398, 20, 128, 128);
    // The pixmap is requested at the screen's pixel ratio so the icon stays sharp on high-density
    // screens.
    Canvas1->setPixmap(icon().pixmap(QSize(128, 128), devicePixelRatioF()));

    StaticText2->setObjectName(QStringLiteral("StaticText2"));
    StaticText2->setGeometry(398, 171, 130, 19);
    StaticText2->setAlignment(Qt::AlignCenter);
    QFont linkFont = StaticText2->font();
    linkFont.setUnderline(true);
    StaticText2->setFont(linkFont);
    setTextColour(StaticText2, QColor(0x00, 0x00, 0xFF));
    StaticText2->setCursor(Qt::PointingHandCursor);
    // Presses on the label pass through eventFilter first.
    StaticText2->installEventFilter(this);

    PushButton1->setObjectName(QStringLiteral("PushButton1"));
    PushButton1->setGeometry(448, 385, 80, 20);
    PushButton1->setAutoDefault(false);
    // With neither flag set, Enter presses no button in this window.
    PushButton1->setDefault(false);
    connect(PushButton1, &QPushButton::clicked, this, &wAbout::PushButton1_Action);
}

QString wAbout::introduction()
{
    // Each empty entry becomes a blank line between paragraphs once the list is joined.
    return QStringList{
        QStringLiteral("Display .ics-files exported"),
        QStringLiteral("from iCal or BusyCal or ..."),
        QString(),
        QStringLiteral("Drag or drop a .ics file on its icon, its open window or choose Open... "
                       "from the File-menu."),
        QString(),
        QStringLiteral("Hide/Show columns and then:"),
        QStringLiteral("- copy and paste the data into an invoice or spreadsheet, or"),
        QStringLiteral("- export the data into a CSV, or"),
        QStringLiteral("- export the data into a MySQL table."),
    }
        .join(QStringLiteral("\r\n"));
}

QString wAbout::heading(const QDate &day)
{
    const int year = day.year();
    // A later year gives a range: with first year F and a day in F+3, the text reads "F–F+3". Any
    // earlier year, or F itself, gives F alone.
    const QString years = year > kFirstCopyrightYear
                              ? QStringLiteral("%1\u2013%2").arg(kFirstCopyrightYear).arg(year)
                              : QString::number(kFirstCopyrightYear);
    // shownForm() turns the two CRs into two line feeds, which leaves a blank line between the
    // name and the notice.
    return QStringLiteral("Velloran v" VELLORAN_VERSION "\r\r\u00A9 %1 Velloran developers")
        .arg(years);
}

void wAbout::Event_Open()
{
    // The clock is read at each opening, not in the constructor, so a window kept open across a
    // new year shows the new year when reopened.
    Label1->setText(shownForm(heading(m_clock().date())));
}

void wAbout::StaticText2_MouseDown()
{
    openUrl(webPage);
}

void wAbout::PushButton1_Action()
{
    close();
}

void wAbout::showEvent(QShowEvent *event)
{
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored; only a show requested by the program refreshes the heading.
    if (!event->spontaneous())
        Event_Open();
    QDialog::showEvent(event);
}

void wAbout::mousePressEvent(QMouseEvent *event)
{
    // Clicks that a control passes on arrive here too; only the window's blank area closes it.
    if (event->button() == Qt::LeftButton && childAt(event->position().toPoint()) == nullptr)
        close();
    QDialog::mousePressEvent(event);
}

bool wAbout::eventFilter(QObject *watched, QEvent *event)
{
    // Only a left press on the link label opens the page.
    if (watched == StaticText2 && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
        StaticText2_MouseDown();
    // The press is not claimed; the label passes it on and the window sees it lands on a control.
    return QDialog::eventFilter(watched, event);
}

}  // namespace velloran
