#pragma once

#include <QDate>
#include <QLineEdit>

namespace velloran {

// A read-only field that shows a date in the abbreviated form. Alt+Down and F4 ask for the date
// picker, as the "..." button beside it does.
class DateField : public QLineEdit {
    Q_OBJECT

public:
    explicit DateField(QWidget *parent = nullptr);

    void showDate(QDate date);

Q_SIGNALS:
    void pickerAsked();

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

}  // namespace velloran
