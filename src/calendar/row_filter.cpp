#include "calendar/row_filter.h"

#include "calendar/columns.h"
#include "calendar/search_text.h"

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
    explicit WordReader(QStringView typed) : typed_(typed) {}

    bool atEnd()
    {
        while (at_ < typed_.size() && typed_[at_].isSpace())
            ++at_;
        return at_ >= typed_.size();
    }

    TypedWord next()
    {
        TypedWord word;
        while (at_ < typed_.size() && !typed_[at_].isSpace()) {
            if (typed_[at_] == u'"') {
                const qsizetype close = typed_.indexOf(u'"', at_ + 1);
                const qsizetype end = close < 0 ? typed_.size() : close;
                word.phrase = typed_.sliced(at_ + 1, end - at_ - 1).toString();
                at_ = close < 0 ? end : end + 1;
                break;
            }
            word.bare += typed_[at_++];
        }
        return word;
    }

private:
    QStringView typed_;
    qsizetype at_ = 0;
};

int namedColumn(QStringView name)
{
    const QString folded = foldForSearch(name);
    for (int column = 0; column < kColumnCount; ++column) {
        if (filterColumnName(columnHeading(column)) == folded)
            return column;
    }
    return -1;
}

}  // namespace

QString filterColumnName(const QString &heading)
{
    QString name = foldForSearch(heading);
    name.removeIf([](QChar c) { return c.isSpace(); });
    return name;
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
        }
        term.text = foldForSearch(bare + phrase);
        if (!term.text.isEmpty())
            filter.terms.append(term);
    }
    return filter;
}

}  // namespace velloran
