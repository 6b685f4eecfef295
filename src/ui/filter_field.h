#pragma once

#include <QLineEdit>

namespace velloran {

// The data window's filter: a line with a "Filter" placeholder and a clear button, which
// Escape clears.
class FilterField : public QLineEdit {
    Q_OBJECT

public:
    explicit FilterField(QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

}  // namespace velloran
