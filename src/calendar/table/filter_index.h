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
    // The same, looking only at the rows marked among (per stored row); the others are not
    // kept. A narrowed filter is matched among the rows of the one before: the same rows in
    // less time.
    std::vector<bool> matches(const RowFilter &filter, const std::vector<bool> &among) const;

private:
    // One column: every row's folded cell followed by a separator no cell holds.
    struct FoldedColumn {
        std::string text;
        std::vector<size_t> rowStarts;
    };
    void markRowsContaining(const FoldedColumn &column, const std::string &needle,
                            std::vector<bool> &rows) const;
    bool rowSatisfies(size_t row, const RowFilter &filter,
                      const std::vector<std::string> &needles) const;

    std::vector<FoldedColumn> m_columns;  // by column-model index
    size_t m_rowCount = 0;
};

}  // namespace velloran
