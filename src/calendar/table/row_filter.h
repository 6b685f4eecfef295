#pragma once

#include <QList>
#include <QString>
#include <QStringList>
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
//                 or its check box's caption without blanks, in any letter case (summary:acme,
//                 fromdate:2024, startat:09 or timestart:09, attendees:"ann smith"). A name
//                 that is no column's keeps the whole text as a word, so an address like
//                 "https://x" is found as typed; the filter notes such a name, unless what
//                 follows its colon starts with "//".
// The row's cells are those of all eleven columns, shown or hidden: hiding a column for a
// narrower export never changes which rows are listed, copied and exported.
// Letter case and accents do not count. Blanks separate words; a quote left open runs to the
// end. A bare "-" or a column with nothing after its colon is no condition yet.
struct RowFilter {
    QList<FilterTerm> terms;
    // Words typed as column:word whose name is no column, as typed ("nmae:acme").
    QStringList unknownColumnWords;

    bool isEmpty() const { return terms.isEmpty(); }
    bool operator==(const RowFilter &) const = default;
};

RowFilter parseRowFilter(QStringView typed);

// Whether every row that next keeps is one that previous keeps too, as when a word is lengthened
// or a term added: each of previous's terms follows from one of next's. Then next can be
// matched among previous's rows alone.
bool narrows(const RowFilter &next, const RowFilter &previous);

// The name by which a filter names a column: its heading, folded, without blanks.
QString filterColumnName(const QString &heading);

// The names a filter knows each column by, "lineno, fromdate, startat or timestart, ...".
QString filterColumnNames();

// What the line under the table says about a filter's words that name no column; empty when
// there are none.
QString unknownColumnNote(const RowFilter &filter);

}  // namespace velloran
