#pragma once

#include "ui/clock.h"

#include <QDate>
#include <QLineEdit>

namespace velloran {

// A field that shows a date in the abbreviated form and takes a typed one: the user's short
// form or YYYY-MM-DD. Enter takes the typed date, or refuses it and says why at the field;
// Escape, or leaving the field, brings the shown date back. Alt+Down and F4 ask for the date
// picker.
class DateField : public QLineEdit {
    Q_OBJECT

public:
    explicit DateField(Clock clock, QWidget *parent = nullptr);

    void showDate(QDate date);
    QDate shownDate() const { return m_shown; }
    // Why the last typed text was refused; empty once a date is taken or shown again.
    QString refusal() const { return m_refusal; }

Q_SIGNALS:
    void dateTyped(QDate date);
    void pickerAsked();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void takeTypedDate();
    void restore();

    Clock m_clock;
    QDate m_shown;
    QString m_refusal;
};

}  // namespace velloran
