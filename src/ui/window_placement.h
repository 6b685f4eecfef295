#pragma once

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace velloran {

// Tells a window's own moves and resizes from the person's. Once the person has moved or sized
// the window on screen (or it was put back where the person left it), the program no longer
// moves or resizes it by itself.
class WindowPlacement : public QObject {
    Q_OBJECT

public:
    explicit WindowPlacement(QWidget &window);

    bool placedByPerson() const { return m_placedByPerson; }
    // The window stands where the person put it (a place remembered from the last time).
    void setPlacedByPerson() { m_placedByPerson = true; }
    // Resizes the window as the program's own doing.
    void resize(QSize size);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool onScreen() const;
    void keepInside();

    QWidget &m_window;
    QSize m_ownSize;
    QPoint m_ownPlace;
    bool m_placedByPerson = false;
};

// The area of the window's screen that windows may take (without panels and docks).
QRect availableArea(const QWidget &window);
// The size within `area` that is nearest to `wanted`, leaving room for the window's frame
// (which the window system adds around it) and never below the window's minimum size.
QSize sizeWithin(const QWidget &window, QSize wanted, const QRect &area);

}  // namespace velloran
