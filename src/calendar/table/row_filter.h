#pragma once

#include <QList>
#include <QString>
#include <QStringView>

namespace velloran {

// One condition of a typed filter, its text already folded for search.
struct FilterTerm {
    QString text;
    int column = -1;  // a column-model index (Column); -1: any column
    bool excluded = false;

    bool operator==(const FilterTerm &) const = default;
};

// What the user typed into the filter field, read into terms that a row must all satisfy:
//   word          some cell of the row contains it
//   "two words"   some cell contains the phrase
//   -word         no cell contains it (also -"phrase" and -column:word)
//   column:word   the cell of that column contains it; the column is named by its heading
//                 without blanks, in any letter case (summary:acme, fromdate:2024,
//                 attendees:"ann smith"). A name that is no column's keeps the whole text as a
//                 word, so an address like "https://x" is found as typed.
// The row's cells are those of all eleven columns, shown or hidden: hiding a column for a
// narrower export never changes which rows are listed, copied and exported.
// Letter case and accents do not count. Blanks separate words; a quote left open runs to the
// end. A bare "-" or a column with nothing after its colon is no condition yet.
struct RowFilter {
    QList<FilterTerm> terms;

    bool isEmpty() const { return terms.isEmpty(); }
};

RowFilter parseRowFilter(QStringView typed);

// The name by which a filter names a column: its heading, folded, without blanks.
QString filterColumnName(const QString &heading);

}  // namespace velloran
