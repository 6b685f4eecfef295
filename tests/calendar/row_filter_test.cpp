// The filter: how typed text becomes terms, and which rows a filter keeps.

#include "calendar/table/row_filter.h"
#include "calendar/table/filter_index.h"
#include "calendar/table/search_text.h"

#include "test_support.h"

#include <tuple>
#include <vector>

using namespace Qt::Literals::StringLiterals;
using namespace velloran;

namespace {

// The expected terms, written as {text, column, excluded}: column -1 is used for a term with no
// column prefix, and excluded is true for a term typed with a leading '-'.
struct ParseCase {
    const char *typed;
    QList<FilterTerm> terms;
};

class FilterParsing : public ::testing::TestWithParam<ParseCase> {};

TEST_P(FilterParsing, ReadsWordsPhrasesExclusionsAndColumns)
{
    const ParseCase &c = GetParam();
    // Streams the typed text into the failure message, since the parameter itself does not print
    // usefully.
    EXPECT_EQ(parseRowFilter(QString::fromUtf8(c.typed)).terms, c.terms) << c.typed;
}

// The first five inputs yield no term at all: an empty word, a lone '-', a column name with
// nothing after it, and empty quotes. A quote left open runs to the end of the text. Column names
// match in any case, and the typed text is folded as foldForSearch folds it.
INSTANTIATE_TEST_SUITE_P(
    Typed, FilterParsing,
    ::testing::Values(
        ParseCase{"", {}}, ParseCase{"   ", {}}, ParseCase{"-", {}}, ParseCase{"summary:", {}},
        ParseCase{"\"\"", {}},
        ParseCase{"Acme  Review", {{u"acme"_s, -1, false}, {u"review"_s, -1, false}}},
        ParseCase{"\"Team Meeting\" x", {{u"team meeting"_s, -1, false}, {u"x"_s, -1, false}}},
        ParseCase{"\"open to the end", {{u"open to the end"_s, -1, false}}},
        ParseCase{"-draft -\"on hold\"", {{u"draft"_s, -1, true}, {u"on hold"_s, -1, true}}},
        ParseCase{"SUMMARY:Acme", {{u"acme"_s, Summary, false}}},
        ParseCase{"lineno:12", {{u"12"_s, LineNo, false}}},
        ParseCase{"attendees:\"Ann Smith\"", {{u"ann smith"_s, Attendees, false}}},
        ParseCase{"-categories:billable", {{u"billable"_s, Categories, true}}},
        ParseCase{"Location:Berlin", {{u"berlin"_s, Location, false}}},
        // The check boxes' captions name their columns too.
        ParseCase{"timestart:09", {{u"09"_s, StartAt, false}}},
        ParseCase{"TimeEnd:17 startat:9", {{u"17"_s, EndAt, false}, {u"9"_s, StartAt, false}}},
        // No column's name: the whole text is a word.
        ParseCase{"room:Berlin", {{u"room:berlin"_s, -1, false}}},
        ParseCase{"https://x.org", {{u"https://x.org"_s, -1, false}}},
        ParseCase{"Zürich ÉCOLE", {{u"zurich"_s, -1, false}, {u"ecole"_s, -1, false}}}));

// A word typed as column:word whose name is no column is noted, unless it is an address.
TEST(FilterParsing, NotesNamesThatAreNoColumn)
{
    // typed is parsed; unknown and note are what the filter and unknownColumnNote must give for
    // it.
    struct Case {
        const char *typed;
        QStringList unknown;
        QString note;
    };
    // "a:b" inside quotes and the two addresses are not noted. From "-room:\"big hall\"" the note
    // keeps the quoted words without the quotes or the '-', and the note for the third case names
    // only "nmae".
    const std::vector<Case> cases{
        {"summary:acme timestart:9 \"a:b\"", {}, {}},
        {"https://x.org webcal://host/c.ics", {}, {}},
        {"nmae:acme -room:\"big hall\" x",
         {u"nmae:acme"_s, u"room:big hall"_s},
         u"no column is named \"nmae\", so \"nmae:acme\" was looked for as a word"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        const RowFilter filter = parseRowFilter(QString::fromUtf8(c.typed));
        EXPECT_EQ(filter.unknownColumnWords, c.unknown);
        EXPECT_EQ(unknownColumnNote(filter), c.note);
    }
    // Names the columns in this order, with "or" joining the two names a column can be typed as.
    EXPECT_EQ(filterColumnNames(),
              u"lineno, fromdate, startat or timestart, todate, endat or timeend, summary, "
              "categories, description, location, attendees, hours"_s);
}

TEST(SearchText, FoldingIgnoresCaseAndAccents)
{
    // Besides case and accents, folding splits the "ﬁ" ligature into "fi".
    EXPECT_EQ(foldForSearch(u"Zürich ÉCOLE Ångström ﬁle"), u"zurich ecole angstrom file"_s);
    // appendFoldedUtf8 must keep what the string held before and add exactly what foldForSearch
    // gives for the same text, for ASCII, accented, CJK and empty input.
    for (const char *text : {"Plain ASCII Text 12:30", "Zürich", "東京 Tokyo", ""}) {
        std::string out = "prefix|";
        appendFoldedUtf8(text, out);
        EXPECT_EQ(QString::fromStdString(out),
                  u"prefix|"_s + foldForSearch(QString::fromUtf8(text)))
            << text;
    }
}

// The rows are stored in this order, 0 to 2. "Zürich" and "Zurich office" test that folding lets
// one word find both; "acme" appears in the first summary, the first categories and only in the
// second event's description.
const QByteArray kThreeEvents = vtest::calendarOf(
    "BEGIN:VEVENT\nDTSTART:20240304T090000\nDTEND:20240304T100000\n"
    "SUMMARY:Acme review\nCATEGORIES:Billable,Acme\nLOCATION:Zürich\nEND:VEVENT\n"
    "BEGIN:VEVENT\nDTSTART:20240305T090000\nDTEND:20240305T110000\n"
    "SUMMARY:Team meeting\nCATEGORIES:Internal\nDESCRIPTION:with acme people\n"
    "END:VEVENT\n"
    "BEGIN:VEVENT\nDTSTART:20240306T090000\nDTEND:20240306T093000\n"
    "SUMMARY:Globex call\nCATEGORIES:Billable\nLOCATION:Zurich office\n"
    "END:VEVENT\n");

// The three events with the given columns hidden.
TableOptions hiding(std::initializer_list<int> hidden)
{
    // Starts from all columns shown and switches off only the given ones.
    TableOptions options = vtest::wideOptions();
    for (const int column : hidden)
        options.showFlags[column] = 0;
    return options;
}

class FilterMatching : public ::testing::Test {
protected:
    // table is declared before index, so it is built first and index can be made from it; swapping
    // the two members would hand index a table not yet built.
    explicit FilterMatching(std::initializer_list<int> hidden = {})
        : table(vtest::build(kThreeEvents, hiding(hidden))), index(table)
    {
    }

    // The summaries of the rows the typed filter keeps, in stored order.
    QStringList kept(const char *typed) const
    {
        // One bool per stored row, indexed by stored row number, not by the table's display order.
        const std::vector<bool> rows = index.matches(parseRowFilter(QString::fromUtf8(typed)));
        QStringList summaries;
        // Walks storedRowCount, the rows as built, so sorting or showOnly on the table does not
        // change what kept returns.
        for (int row = 0; row < table.storedRowCount(); ++row) {
            if (rows[size_t(row)])
                summaries.append(vtest::cell(table, row, Summary));
        }
        return summaries;
    }

    EventTable table;
    FilterIndex index;
};

TEST_F(FilterMatching, EveryTermMustHoldSomewhereInTheRow)
{
    const QStringList all = {u"Acme review"_s, u"Team meeting"_s, u"Globex call"_s};
    // "\"acme review\" -acme" keeps nothing: the phrase keeps only the first row, and its summary
    // also holds "acme".
    const std::pair<const char *, QStringList> cases[] = {
        {"", all},
        {"acme", {u"Acme review"_s, u"Team meeting"_s}},
        {"ACME billable", {u"Acme review"_s}},
        {"zurich", {u"Acme review"_s, u"Globex call"_s}},
        {"\"zurich office\"", {u"Globex call"_s}},
        {"\"acme review\" -acme", {}},
        {"billable -globex", {u"Acme review"_s}},
        {"summary:acme", {u"Acme review"_s}},
        {"-summary:acme acme", {u"Team meeting"_s}},
        {"categories:billable", {u"Acme review"_s, u"Globex call"_s}},
        {"nothing-like-this", {}},
        // Words do not run across cells: a summary's end and the next column's start.
        {"reviewbillable", {}},
    };
    for (const auto &[typed, expected] : cases)
        EXPECT_EQ(kept(typed), expected) << typed;
}

// Hiding columns for a narrower copy or export must not change the rows it holds.
class FilterWithHiddenColumns : public FilterMatching {
protected:
    // Hides four columns; the tests below still find rows through each of them.
    FilterWithHiddenColumns() : FilterMatching({Categories, Description, Location, LineNo}) {}
};

TEST_F(FilterWithHiddenColumns, HiddenColumnsAreSearchedToo)
{
    const std::pair<const char *, QStringList> cases[] = {
        {"acme", {u"Acme review"_s, u"Team meeting"_s}},
        {"zurich -globex", {u"Acme review"_s}},
        {"location:\"zurich office\"", {u"Globex call"_s}},
        {"description:acme", {u"Team meeting"_s}},
        {"-categories:billable", {u"Team meeting"_s}},
        {"lineno:2", {u"Team meeting"_s}},
    };
    for (const auto &[typed, expected] : cases)
        EXPECT_EQ(kept(typed), expected) << typed;
}

// rowCount and cellText give the shown rows in sorted order: showOnly keeps the sort that was set,
// a later sortBy reorders only the kept rows, and showOnly with an empty list shows every row
// again.
TEST_F(FilterMatching, TheTableListsTheKeptRowsInItsSortedOrder)
{
    const auto listed = [this] {
        QStringList summaries;
        for (int row = 0; row < table.rowCount(); ++row)
            summaries.append(table.cellText(row, Summary));
        return summaries;
    };
    table.sortBy(Summary, Qt::DescendingOrder);
    table.showOnly(index.matches(parseRowFilter(u"billable")));
    EXPECT_EQ(listed(), (QStringList{u"Globex call"_s, u"Acme review"_s}));
    table.sortBy(Summary, Qt::AscendingOrder);
    EXPECT_EQ(listed(), (QStringList{u"Acme review"_s, u"Globex call"_s}));
    table.showOnly({});
    EXPECT_EQ(listed(), (QStringList{u"Acme review"_s, u"Globex call"_s, u"Team meeting"_s}));
}

// Typing on searches only the rows of the text before when every row the new text keeps is one
// of them; the rows found that way are those of a whole search.
TEST_F(FilterMatching, ANarrowedFilterIsMatchedAmongTheRowsBefore)
{
    // Each entry is: text before, text typed next, and whether the new filter narrows the old.
    // Lengthening a word or adding a term narrows; for an excluded term it is the other way round,
    // since "-acm" removes every row "-acme" removes and more.
    const std::tuple<const char *, const char *, bool> cases[] = {
        {"acm", "acme", true},
        {"acme", "acme billable", true},
        {"zurich", "zurich o", true},
        {"\"zurich", "\"zurich o", true},
        {"acme", "summary:acme", true},
        {"-acme", "-acme globex", true},
        {"-acme", "-acm", true},
        {"-summary:acme", "-acme", true},
        {"acme", "acme ", true},
        {"acme", "acm", false},
        {"acme billable", "acme", false},
        {"summary:acme", "acme", false},
        {"summary:acme", "description:acme", false},
        {"-acm", "-acme", false},
        {"-acme", "-summary:acme", false},
        {"acme", "-acme", false},
    };
    for (const auto &[before, typed, narrowed] : cases) {
        const RowFilter previous = parseRowFilter(QString::fromUtf8(before));
        const RowFilter next = parseRowFilter(QString::fromUtf8(typed));
        EXPECT_EQ(narrows(next, previous), narrowed) << before << " then " << typed;
        // Only for a narrowing pair is the search among the earlier rows expected to give the same
        // rows as a full search.
        if (narrowed) {
            EXPECT_EQ(index.matches(next, index.matches(previous)), index.matches(next))
                << before << " then " << typed;
        }
    }
    // Only rows among are kept, even those the filter would keep.
    EXPECT_EQ(index.matches(parseRowFilter(u"billable"), {false, true, true}),
              (std::vector<bool>{false, false, true}));
}

TEST(FilterIndexSize, AHugeCellIsSearchedWhole)
{
    // 50 MiB of 'a', whose last six bytes are replaced with "Needle", so the word sits at the very
    // end of the cell.
    QByteArray description(50 * 1024 * 1024, 'a');
    description.replace(description.size() - 6, 6, "Needle");
    const EventTable table = vtest::build(
        vtest::oneEvent(
            ("DTSTART:20240304T090000\nSUMMARY:Big\nDESCRIPTION:" + description).constData()),
        vtest::wideOptions());
    const FilterIndex index(table);
    // Found only if the whole cell is searched, not just its beginning.
    EXPECT_EQ(index.matches(parseRowFilter(u"needle")), std::vector<bool>{true});
    // Excluding "aaaa" drops the only row, as the word is in its description.
    EXPECT_EQ(index.matches(parseRowFilter(u"-aaaa")), std::vector<bool>{false});
}

}  // namespace
