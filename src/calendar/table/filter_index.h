#pragma once

#include "calendar/table/row_filter.h"

#include <string>
#include <vector>

namespace velloran {

class EventTable;

// A table's cells folded for search once, so that each keystroke in the filter is a search
// through prepared text and never makes a cell again. Every column of the column model is
// folded, hidden ones too, since the filter searches them all. Rows are the table's stored
// rows, which sorting does not move.
class FilterIndex {
public:
    explicit FilterIndex(const EventTable &table);

    // Per stored row, whether it satisfies every term of the filter.
    std::vector<bool> matches(const RowFilter &filter) const;

private:
    // One column: every row's folded cell followed by a separator no cell holds.
    struct FoldedColumn {
        std::string text;
        std::vector<size_t> rowStarts;
    };
    void markRowsContaining(const FoldedColumn &column, const std::string &needle,
                            std::vector<bool> &rows) const;

    std::vector<FoldedColumn> m_columns;  // by column-model index
    size_t m_rowCount = 0;
};

}  // namespace velloran
