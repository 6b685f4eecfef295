/*
 * Builds, once per table, a folded copy of every stored cell and answers filters by searching it.
 * Each column becomes one string of its rows' folded cells, each ended by kCellEnd, with the
 * offsets where each row starts. The first matches runs each term over whole columns through
 * markRowsContaining. The narrowed matches tests only the rows among through rowSatisfies, and
 * falls back to the whole search when a needle holds the separator.
 */
#include "calendar/table/filter_index.h"

#include "calendar/table/columns.h"
#include "calendar/table/event_table.h"
#include "calendar/table/search_text.h"

#include <algorithm>
#include <functional>
#include <string_view>

namespace velloran {

namespace {

// Ends every folded cell, so a needle without this byte can never be found running from one cell
// into the next.
constexpr char kCellEnd = '\x1f';

// The cells are compared byte for byte as UTF-8, so term texts, already folded by parseRowFilter,
// are turned into UTF-8 before searching.
std::string utf8Of(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    return std::string(utf8.constData(), size_t(utf8.size()));
}

}  // namespace

FilterIndex::FilterIndex(const EventTable &table) : m_rowCount(size_t(table.storedRowCount()))
{
    std::string cell;
    // A table without shown columns has no rows, and nothing to fold.
    m_columns.resize(m_rowCount == 0 ? 0 : size_t(kColumnCount));
    for (int column = 0; column < int(m_columns.size()); ++column) {
        FoldedColumn &folded = m_columns[size_t(column)];
        // rowStarts gets one entry per row plus a last one equal to the text's length, so row r
        // spans rowStarts[r] to rowStarts[r + 1]. For example, cells "ab" and "c" give rowStarts
        // 0, 3, 5.
        folded.rowStarts.reserve(m_rowCount + 1);
        for (int row = 0; row < int(m_rowCount); ++row) {
            folded.rowStarts.push_back(folded.text.size());
            cell.clear();
            // cell is cleared and reused for every row, so its buffer is kept across cells.
            table.appendStoredModelCellUtf8(row, column, cell);
            appendFoldedUtf8(cell, folded.text);
            folded.text.push_back(kCellEnd);
        }
        folded.rowStarts.push_back(folded.text.size());
    }
}

std::vector<bool> FilterIndex::matches(const RowFilter &filter) const
{
    // Rows start kept and terms can only drop them, so a filter with no terms keeps every row.
    std::vector<bool> keep(m_rowCount, true);
    for (const FilterTerm &term : filter.terms) {
        const std::string needle = utf8Of(term.text);
        std::vector<bool> found(m_rowCount, false);
        // A column of -1 or one past the folded columns searches every column: the row is found if
        // any of its cells holds the needle.
        if (term.column >= 0 && size_t(term.column) < m_columns.size()) {
            markRowsContaining(m_columns[size_t(term.column)], needle, found);
        } else {
            for (const FoldedColumn &column : m_columns)
                markRowsContaining(column, needle, found);
        }
        for (size_t row = 0; row < m_rowCount; ++row) {
            // found equal to excluded means the term fails: an included needle not found, or an
            // excluded one found.
            if (found[row] == term.excluded)
                keep[row] = false;
        }
    }
    return keep;
}

std::vector<bool> FilterIndex::matches(const RowFilter &filter,
                                       const std::vector<bool> &among) const
{
    std::vector<std::string> needles;
    for (const FilterTerm &term : filter.terms)
        needles.push_back(utf8Of(term.text));
    // A word holding the separator would be found across two cells by the whole search: such a
    // filter is searched whole and kept to the rows among.
    if (std::any_of(needles.begin(), needles.end(), [](const std::string &needle) {
            return needle.find(kCellEnd) != needle.npos;
        })) {
        std::vector<bool> keep = matches(filter);
        for (size_t row = 0; row < m_rowCount; ++row)
            keep[row] = keep[row] && among[row];
        return keep;
    }
    // among needs one entry per stored row; rows it leaves out stay false without being searched.
    std::vector<bool> keep(m_rowCount, false);
    for (size_t row = 0; row < m_rowCount; ++row)
        keep[row] = among[row] && rowSatisfies(row, filter, needles);
    return keep;
}

bool FilterIndex::rowSatisfies(size_t row, const RowFilter &filter,
                               const std::vector<std::string> &needles) const
{
    auto cellHolds = [&](const FoldedColumn &column, const std::string &needle) {
        // The slice includes the cell's trailing separator, which no needle on this path holds, so
        // it never causes a find.
        const std::string_view cell(column.text.data() + column.rowStarts[row],
                                    column.rowStarts[row + 1] - column.rowStarts[row]);
        return cell.find(needle) != cell.npos;
    };
    for (size_t i = 0; i < needles.size(); ++i) {
        // needles[i] was made from terms[i], so the two lists stay in step.
        const FilterTerm &term = filter.terms.at(qsizetype(i));
        const bool found =
            term.column >= 0 && size_t(term.column) < m_columns.size()
                ? cellHolds(m_columns[size_t(term.column)], needles[i])
                : std::any_of(m_columns.begin(), m_columns.end(), [&](const FoldedColumn &column) {
                      return cellHolds(column, needles[i]);
                  });
        // The first failing term ends the test for this row.
        if (found == term.excluded)
            return false;
    }
    return true;
}

// Each row is searched up to its first find: the search goes on at the next row's start.
void FilterIndex::markRowsContaining(const FoldedColumn &column, const std::string &needle,
                                     std::vector<bool> &rows) const
{
    const std::string_view text(column.text);
    const std::boyer_moore_horspool_searcher searcher(needle.begin(), needle.end());
    auto at = text.begin();
    while (true) {
        const auto found = std::search(at, text.end(), searcher);
        if (found == text.end())
            return;
        const size_t offset = size_t(found - text.begin());
        // upper_bound gives the first row start past the find, and the entry before it is the row
        // holding it. The last entry equals the text's length, so a find always has one after it.
        // With starts 0, 3, 5, a find at offset 1 gives 3, so row 0 is marked and the search
        // resumes at 3.
        const auto next =
            std::upper_bound(column.rowStarts.begin(), column.rowStarts.end(), offset);
        rows[size_t(next - column.rowStarts.begin() - 1)] = true;
        at = text.begin() + std::ptrdiff_t(*next);
    }
}

}  // namespace velloran
