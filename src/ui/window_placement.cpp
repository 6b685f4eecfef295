#include "ui/window_placement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <QWindow>

namespace velloran {

WindowPlacement::WindowPlacement(QWidget &window)
    : QObject(&window), m_window(window), m_ownSize(window.size())
{
    window.installEventFilter(this);
}

void WindowPlacement::resize(QSize size)
{
    m_ownSize = size.expandedTo(m_window.minimumSize());
    m_window.resize(size);
}

bool WindowPlacement::onScreen() const
{
    // Before the window is on screen the window system may still move and size it itself.
    const QWindow *handle = m_window.windowHandle();
    return m_window.isVisible() && handle && handle->isExposed();
}

// A window of the program's own size and place stands inside the screen with its frame, which
// the window system adds once it is shown.
void WindowPlacement::keepInside()
{
    const QRect area = availableArea(m_window);
    if (!area.isValid())
        return;
    const QSize excess = (m_window.frameGeometry().size() - area.size()).expandedTo(QSize(0, 0));
    if (!excess.isNull())
        resize(m_window.size() - excess);
    QRect frame = m_window.frameGeometry();
    frame.moveRight(std::min(frame.right(), area.right()));
    frame.moveBottom(std::min(frame.bottom(), area.bottom()));
    frame.moveTopLeft(
        QPoint(std::max(frame.left(), area.left()), std::max(frame.top(), area.top())));
    if (frame.topLeft() != m_window.pos()) {
        m_ownPlace = frame.topLeft();
        m_window.move(m_ownPlace);
    }
}

bool WindowPlacement::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != &m_window)
        return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::Show && !m_placedByPerson)
        keepInside();
    else if (onScreen() && event->type() == QEvent::Move && m_window.pos() != m_ownPlace)
        m_placedByPerson = true;
    else if (onScreen() && event->type() == QEvent::Resize && m_window.size() != m_ownSize)
        m_placedByPerson = true;
    return QObject::eventFilter(watched, event);
}

QRect availableArea(const QWidget &window)
{
    const QScreen *screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

QSize sizeWithin(const QWidget &window, QSize wanted, const QRect &area)
{
    if (!area.isValid())
        return wanted;
    // Before it is shown a window has no frame yet: leave room for a title bar.
    QSize frame = window.frameGeometry().size() - window.size();
    if (!window.isVisible())
        frame = frame.expandedTo(QSize(0, window.style()->pixelMetric(QStyle::PM_TitleBarHeight)));
    return wanted.boundedTo(area.size() - frame).expandedTo(window.minimumSize());
}

}  // namespace velloran
