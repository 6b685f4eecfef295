#pragma once

#include <QTableView>

namespace velloran {

// The role in which a model gives a cell's whole text where its shown text is cut.
inline constexpr int kWholeTextRole = Qt::UserRole + 1;

// A table view that copies its selected rows, with the headings, as tab-separated text, ready
// for an invoice or a spreadsheet (Ctrl+C, or Edit > Copy). Tab leaves it for the next control;
// the arrow keys move inside it.
class CopyingTableView : public QTableView {
    Q_OBJECT

public:
    explicit CopyingTableView(QWidget *parent = nullptr);
    QString selectedRowsText() const;
    // Puts the selected rows on the clipboard; nothing happens without a selection.
    void copySelectedRows() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

}  // namespace velloran
