#pragma once

#include <QDialog>

class QLabel;
class QPushButton;
class QScrollArea;

namespace velloran {

// The program's message window: one text, "OK", and for the one yes/no question also "Cancel".
// The window's own result is its answer: accepted for "OK", rejected for "Cancel" and the close
// box. The answer also goes into the application's msgOK (1 = OK, 0 = Cancel; the close box
// leaves it as it was). The window deletes itself when closed, so it is always made with new.
class wMessage : public QDialog {
    Q_OBJECT

public:
    explicit wMessage(qint64 &msgOK, QWidget *parent = nullptr);

    // Shows the text unchanged and sizes the window to it: a short text keeps the standard
    // layout, a longer one makes the window taller and, past a limit, scrolls. A database error
    // is never cut off.
    void setText(const QString &text);

    // Offers "Cancel" beside "OK", or takes it away for a plain message.
    void setQuestion(bool question);

    QLabel *Canvas1;
    QLabel *StaticText1;
    QPushButton *PushButton1;
    QPushButton *PushButton2;

public Q_SLOTS:
    void PushButton1_Action();
    void PushButton2_Action();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QSize textSize(int width) const;
    void fitToText();

    qint64 &m_msgOK;
    QScrollArea *m_textArea;
};

}  // namespace velloran
