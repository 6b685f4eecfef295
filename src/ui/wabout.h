#pragma once

#include <QDate>
#include <QDialog>
#include <QUrl>

#include "ui/clock.h"

#include <functional>

class QFrame;
class QLabel;
class QPushButton;

namespace velloran {

// The About window: version, maker's notice, what the program is for, and a link to the
// product's web page. Whoever opens it owns it; it only hides when closed, so it may live on the
// stack of the handler that shows it.
class wAbout : public QDialog {
    Q_OBJECT

public:
    // The clock gives the year of the copyright notice, read each time the window opens.
    explicit wAbout(Clock clock, QWidget *parent = nullptr);

    // The introduction, its lines joined by CR LF as the program stores it.
    static QString introduction();
    // Label1's text for a given day: name and version, two CRs, the copyright notice.
    static QString heading(const QDate &day);
    // The labels show both with line feeds: a plain-text label does not break a line at a CR.

    QFrame *Placard1;
    QLabel *Label1;
    QLabel *StaticText1;
    QLabel *Canvas1;
    QLabel *StaticText2;
    QPushButton *PushButton1;

    // The product's web page, the download page on the download server.
    QUrl webPage;
    // Hands a URL to the user's browser; whether that worked is not ours to know.
    std::function<void(const QUrl &)> openUrl;

public Q_SLOTS:
    void Event_Open();
    void StaticText2_MouseDown();
    void PushButton1_Action();

protected:
    void showEvent(QShowEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Clock m_clock;
};

}  // namespace velloran
