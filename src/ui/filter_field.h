#pragma once

#include <QLineEdit>

namespace velloran {

// The data window's filter: a line with a "Filter" placeholder and a clear button, which
// Escape clears. It says when it gets the keyboard, so that the table can get ready for it.
class FilterField : public QLineEdit {
    Q_OBJECT

public:
    explicit FilterField(QWidget *parent = nullptr);

Q_SIGNALS:
    void focusReceived();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
};

}  // namespace velloran
