/*
 * Lays out fixed-size dialogs that hold one tab panel, with pages added as tabs. Labels, headings
 * and separators are created on a page but given rectangles in the dialog's coordinates. Those
 * rectangles are only recorded at creation. Once the dialog is shown, placePageControls lays out
 * the panel and shifts each widget by its parent's offset within the dialog. addButtons puts
 * Cancel at the panel's left edge and the caller's own button flush with its right edge.
 */
#include "ui/tabbed_dialog.h"

#include "ui/window_look.h"

#include <QColor>
#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QTabWidget>

namespace velloran {

namespace {

constexpr QSize kSize(600, 442);
// The panel's rectangle within the dialog; its left and right edges also line up the buttons from
// addButtons.
constexpr QRect kPanel(20, 11, 560, 375);
constexpr QColor kHeadingColour(3, 46, 108);

}  // namespace

TabbedDialog::TabbedDialog(const char *name, const QString &title, QWidget *parent)
    : QDialog(parent, kDialogWithoutMaximise)
{
    setObjectName(QString::fromLatin1(name));
    setWindowTitle(title);
    setFixedSize(kSize);

    TabPanel1 = new QTabWidget(this);
    TabPanel1->setObjectName(QStringLiteral("TabPanel1"));
    TabPanel1->setGeometry(kPanel);
}

QWidget *TabbedDialog::addPage(const QString &title)
{
    auto *page = new QWidget;
    TabPanel1->addTab(page, title);
    return page;
}

QPushButton *TabbedDialog::addButtons(int top, const char *name, const QString &text, int width)
{
    // Cancel does not become the default button when it has focus, so Enter does not cancel.
    btnPrefCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnPrefCancel->setObjectName(QStringLiteral("btnPrefCancel"));
    btnPrefCancel->setGeometry(kPanel.left(), top, 80, 20);
    btnPrefCancel->setAutoDefault(false);
    connect(btnPrefCancel, &QPushButton::clicked, this, &TabbedDialog::btnPrefCancel_Action);
    auto *own = new QPushButton(text, this);
    own->setObjectName(QString::fromLatin1(name));
    // A QRect's right() is left plus width minus one, so adding one gives the edge. With kPanel
    // that edge is 580, and a button 100 wide starts at 480.
    own->setGeometry(kPanel.right() + 1 - width, top, width, 20);
    return own;
}

void TabbedDialog::btnPrefCancel_Action()
{
    reject();
}

QLabel *TabbedDialog::label(QWidget *page, const char *name, const QString &text, QRect rect,
                            Qt::Alignment alignment)
{
    auto *label = new QLabel(text, page);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(alignment);
    place(label, rect);
    return label;
}

QLabel *TabbedDialog::heading(QWidget *page, const char *name, const QString &text, QRect rect,
                              Qt::Alignment alignment)
{
    QLabel *heading = label(page, name, text, rect, alignment);
    setTextColour(heading, kHeadingColour);
    return heading;
}

QFrame *TabbedDialog::separator(QWidget *page, const char *name, QRect rect)
{
    auto *line = new QFrame(page);
    line->setObjectName(QString::fromLatin1(name));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    place(line, rect);
    return line;
}

void TabbedDialog::place(QWidget *widget, QRect windowRect)
{
    m_places.append({widget, windowRect});
}

void TabbedDialog::placePageControls()
{
    // A page starts below the tab bar, whose height the style decides; the panel lays out its
    // bar and pages when it is resized while shown, so it is asked to before anything is placed.
    QResizeEvent resize(TabPanel1->size(), TabPanel1->size());
    QCoreApplication::sendEvent(TabPanel1, &resize);
    for (const auto &[widget, rect] : std::as_const(m_places))
        widget->setGeometry(rect.translated(-widget->parentWidget()->mapTo(this, QPoint())));
}

void TabbedDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    placePageControls();
}

}  // namespace velloran
