#include "calendar/table/row_filter.h"

#include "calendar/table/columns.h"
#include "calendar/table/search_text.h"

#include <QStringList>

#include <algorithm>

namespace velloran {

namespace {

// One word as typed: the text before a quote, and the quoted phrase when there is one.
struct TypedWord {
    QString bare;
    QString phrase;
};

// Reads the filter's words one by one; a quote starts a phrase that runs to the closing quote
// (or the end) and ends the word.
class WordReader {
public:
    explicit WordReader(QStringView typed) : m_typed(typed) {}

    bool atEnd()
    {
        while (m_at < m_typed.size() && m_typed[m_at].isSpace())
            ++m_at;
        return m_at >= m_typed.size();
    }

    TypedWord next()
    {
        TypedWord word;
        while (m_at < m_typed.size() && !m_typed[m_at].isSpace()) {
            if (m_typed[m_at] == u'"') {
                const qsizetype close = m_typed.indexOf(u'"', m_at + 1);
                const qsizetype end = close < 0 ? m_typed.size() : close;
                word.phrase = m_typed.sliced(m_at + 1, end - m_at - 1).toString();
                m_at = close < 0 ? end : end + 1;
                break;
            }
            word.bare += m_typed[m_at++];
        }
        return word;
    }

private:
    QStringView m_typed;
    qsizetype m_at = 0;
};

int namedColumn(QStringView name)
{
    const QString folded = foldForSearch(name);
    for (int column = 0; column < kColumnCount; ++column) {
        const ColumnInfo &info = columnModel().at(size_t(column));
        if (filterColumnName(QString::fromLatin1(info.heading)) == folded ||
            filterColumnName(QString::fromLatin1(info.caption)) == folded)
            return column;
    }
    return -1;
}

// Whether a row that satisfies term satisfies earlier too.
bool implies(const FilterTerm &term, const FilterTerm &earlier)
{
    if (term.excluded != earlier.excluded)
        return false;
    // A cell of term's column holds term's text, and so every shorter part of it.
    if (!term.excluded)
        return (earlier.column < 0 || earlier.column == term.column) &&
               term.text.contains(earlier.text);
    // A row earlier leaves out holds earlier's text; term leaves it out if it looks for a part of
    // that text in the same place or anywhere.
    return (term.column < 0 || term.column == earlier.column) && earlier.text.contains(term.text);
}

}  // namespace

bool narrows(const RowFilter &next, const RowFilter &previous)
{
    return std::all_of(
        previous.terms.begin(), previous.terms.end(), [&](const FilterTerm &earlier) {
            return std::any_of(next.terms.begin(), next.terms.end(),
                               [&](const FilterTerm &term) { return implies(term, earlier); });
        });
}

QString filterColumnName(const QString &heading)
{
    QString name = foldForSearch(heading);
    name.removeIf([](QChar c) { return c.isSpace(); });
    return name;
}

QString filterColumnNames()
{
    QStringList names;
    for (const ColumnInfo &info : columnModel()) {
        const QString heading = filterColumnName(QString::fromLatin1(info.heading));
        const QString caption = filterColumnName(QString::fromLatin1(info.caption));
        names.append(heading == caption ? heading : heading + QStringLiteral(" or ") + caption);
    }
    return names.join(QStringLiteral(", "));
}

QString unknownColumnNote(const RowFilter &filter)
{
    if (filter.unknownColumnWords.isEmpty())
        return {};
    const QString &word = filter.unknownColumnWords.first();
    return QStringLiteral("no column is named \"%1\", so \"%2\" was looked for as a word")
        .arg(word.first(word.indexOf(u':')), word);
}

RowFilter parseRowFilter(QStringView typed)
{
    RowFilter filter;
    WordReader words(typed);
    while (!words.atEnd()) {
        auto [bare, phrase] = words.next();
        FilterTerm term;
        if (bare.startsWith(u'-')) {
            term.excluded = true;
            bare.remove(0, 1);
        }
        if (const qsizetype colon = bare.indexOf(u':'); colon > 0) {
            term.column = namedColumn(QStringView(bare).first(colon));
            if (term.column >= 0)
                bare.remove(0, colon + 1);
            else if (!QStringView(bare).sliced(colon + 1).startsWith(u"//"))
                filter.unknownColumnWords.append(bare + phrase);
        }
        term.text = foldForSearch(bare + phrase);
        if (!term.text.isEmpty())
            filter.terms.append(term);
    }
    return filter;
}

}  // namespace velloran
