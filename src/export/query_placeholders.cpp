#include "export/query_placeholders.h"

namespace velloran {

namespace {

bool isQuote(QChar c)
{
    return c == u'\'' || c == u'"' || c == u'`';
}

// "-- " starts a comment only when a blank or a control character follows the dashes.
bool startsDashComment(QStringView rest)
{
    return rest.startsWith(u"--") && (rest.size() == 2 || rest[2].isSpace() || rest[2] < u' ');
}

// Walks a query once, copying it and replacing placeholders by literals. It knows just enough
// of MySQL's lexical rules to tell code from strings, quoted names and comments.
class PlaceholderFiller {
public:
    PlaceholderFiller(const QString &query, const QList<QueryPlaceholder> &placeholders,
                      bool backslashEscapes)
        : query_(query), placeholders_(placeholders), backslashEscapes_(backslashEscapes)
    {
        out_.reserve(query.size());
    }

    QString run()
    {
        while (i_ < query_.size()) {
            if (quote_.isNull())
                code();
            else
                quoted();
        }
        return out_;
    }

private:
    QStringView rest() const { return QStringView(query_).mid(i_); }

    void copy(qsizetype count)
    {
        out_ += QStringView(query_).mid(i_, count);
        i_ += count;
    }

    const QueryPlaceholder *placeholderHere() const
    {
        for (const QueryPlaceholder &placeholder : placeholders_) {
            if (!placeholder.name.isEmpty() && rest().startsWith(placeholder.name))
                return &placeholder;
        }
        return nullptr;
    }

    void code()
    {
        const QChar c = query_[i_];
        if (const QueryPlaceholder *placeholder = placeholderHere()) {
            out_ += u'\'' + literalBody(placeholder->value, u'\'', backslashEscapes_) + u'\'';
            i_ += placeholder->name.size();
        } else if (isQuote(c)) {
            quote_ = c;
            copy(1);
        } else if (c == u'#' || startsDashComment(rest())) {
            const qsizetype end = query_.indexOf(u'\n', i_);
            copy(end < 0 ? query_.size() - i_ : end - i_);
        } else if (rest().startsWith(u"/*") && !rest().startsWith(u"/*!") &&
                   !rest().startsWith(u"/*M!")) {
            // Only a plain comment: the server runs what "/*!" and "/*M!" enclose.
            const qsizetype end = query_.indexOf(u"*/", i_ + 2);
            copy(end < 0 ? query_.size() - i_ : end + 2 - i_);
        } else {
            copy(1);
        }
    }

    void quoted()
    {
        const QChar c = query_[i_];
        if (const QueryPlaceholder *placeholder = placeholderHere()) {
            out_ += literalBody(placeholder->value, quote_, backslashEscapes_);
            i_ += placeholder->name.size();
        } else if (c == u'\\' && backslashEscapes_ && quote_ != u'`') {
            copy(qMin<qsizetype>(2, query_.size() - i_));
        } else if (c == quote_) {
            const bool doubled = i_ + 1 < query_.size() && query_[i_ + 1] == quote_;
            if (!doubled)
                quote_ = QChar();
            copy(doubled ? 2 : 1);
        } else {
            copy(1);
        }
    }

    const QString &query_;
    const QList<QueryPlaceholder> &placeholders_;
    const bool backslashEscapes_;
    qsizetype i_ = 0;
    QChar quote_;  // the quote of the string or name being read; null in code
    QString out_;
};

}  // namespace

QString literalBody(const QString &value, QChar quote, bool backslashEscapes)
{
    const bool escapes = backslashEscapes && quote != u'`';
    QString body;
    body.reserve(value.size() + 8);
    for (const QChar c : value) {
        if (c == quote)
            body += quote;
        else if (escapes && c == u'\\')
            body += u'\\';
        else if (escapes && c == QChar(0)) {
            body += u"\\0";
            continue;
        }
        body += c;
    }
    return body;
}

QString fillPlaceholders(const QString &query, const QList<QueryPlaceholder> &placeholders,
                         bool backslashEscapes)
{
    return PlaceholderFiller(query, placeholders, backslashEscapes).run();
}

}  // namespace velloran
