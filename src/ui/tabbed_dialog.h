#pragma once

#include <QDialog>
#include <QList>
#include <QPair>
#include <QRect>

class QFrame;
class QLabel;
class QPushButton;
class QTabWidget;

namespace velloran {

// A window of fixed size with a tab panel above one row of buttons: "Cancel" at the left, the
// window's own button at the right. Controls on the pages are given in the window's
// coordinates; a page starts below the tab bar, whose height the style decides, so they are
// placed again when the window is shown and the panel has laid itself out.
class TabbedDialog : public QDialog {
    Q_OBJECT

public:
    TabbedDialog(const char *name, const QString &title, QWidget *parent = nullptr);

    QTabWidget *TabPanel1;
    QPushButton *btnPrefCancel = nullptr;

public Q_SLOTS:
    void btnPrefCancel_Action();

protected:
    QWidget *addPage(const QString &title);
    // The row of buttons at the given top, made after the pages so that Tab reaches it last;
    // returns the window's own button, which ends at the panel's right edge.
    QPushButton *addButtons(int top, const char *name, const QString &text, int width);

    // Controls on a page, placed at a rectangle in window coordinates.
    QLabel *label(QWidget *page, const char *name, const QString &text, QRect rect,
                  Qt::Alignment alignment);
    // A label in the headings' dark blue.
    QLabel *heading(QWidget *page, const char *name, const QString &text, QRect rect,
                    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);
    QFrame *separator(QWidget *page, const char *name, QRect rect);
    void place(QWidget *widget, QRect windowRect);
    // Puts every control given to place() where it belongs.
    void placePageControls();

    void showEvent(QShowEvent *event) override;

private:
    QList<QPair<QWidget *, QRect>> m_places;
};

}  // namespace velloran
