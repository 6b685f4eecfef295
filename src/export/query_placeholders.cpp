/*
 * fillPlaceholders runs a PlaceholderFiller that scans the query once, switching between code()
 * outside quotes and quoted() inside them, with m_quote holding the open quote. At each position
 * the placeholders are checked first, in list order, so the first listed name that matches there
 * wins. An inserted value is never scanned again. literalBody does the escaping that both branches
 * use.
 */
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
    // "--x" stays code, while "--" at the very end of the query counts as a comment.
    return rest.startsWith(u"--") && (rest.size() == 2 || rest[2].isSpace() || rest[2] < u' ');
}

// Walks a query once, copying it and replacing placeholders by literals. It knows just enough
// of MySQL's lexical rules to tell code from strings, quoted names and comments.
class PlaceholderFiller {
public:
    PlaceholderFiller(const QString &query, const QList<QueryPlaceholder> &placeholders,
                      bool backslashEscapes)
        : m_query(query), m_placeholders(placeholders), m_backslashEscapes(backslashEscapes)
    {
        m_out.reserve(query.size());
    }

    QString run()
    {
        while (m_i < m_query.size()) {
            if (m_quote.isNull())
                code();
            else
                quoted();
        }
        return m_out;
    }

private:
    QStringView rest() const { return QStringView(m_query).mid(m_i); }

    void copy(qsizetype count)
    {
        m_out += QStringView(m_query).mid(m_i, count);
        m_i += count;
    }

    const QueryPlaceholder *placeholderHere() const
    {
        for (const QueryPlaceholder &placeholder : m_placeholders) {
            // An empty name would match at every position and advance by nothing.
            if (!placeholder.name.isEmpty() && rest().startsWith(placeholder.name))
                return &placeholder;
        }
        return nullptr;
    }

    void code()
    {
        const QChar c = m_query[m_i];
        if (const QueryPlaceholder *placeholder = placeholderHere()) {
            // In code, "= %F1%" with the value O'Neil becomes "= 'O''Neil'".
            m_out += u'\'' + literalBody(placeholder->value, u'\'', m_backslashEscapes) + u'\'';
            m_i += placeholder->name.size();
        } else if (isQuote(c)) {
            m_quote = c;
            copy(1);
        } else if (c == u'#' || startsDashComment(rest())) {
            const qsizetype end = m_query.indexOf(u'\n', m_i);
            // A line comment is copied up to its newline, which the next step copies, or up to the
            // end of the query. Any placeholders inside it stay as written.
            copy(end < 0 ? m_query.size() - m_i : end - m_i);
        } else if (rest().startsWith(u"/*") && !rest().startsWith(u"/*!") &&
                   !rest().startsWith(u"/*M!")) {
            // Only a plain comment: the server runs what "/*!" and "/*M!" enclose.
            const qsizetype end = m_query.indexOf(u"*/", m_i + 2);
            // An unclosed comment takes the rest of the query.
            copy(end < 0 ? m_query.size() - m_i : end + 2 - m_i);
        } else {
            copy(1);
        }
    }

    void quoted()
    {
        const QChar c = m_query[m_i];
        if (const QueryPlaceholder *placeholder = placeholderHere()) {
            // Only the body goes in, escaped for the quote that is open. Inside backticks
            // backslashes stay literal.
            m_out += literalBody(placeholder->value, m_quote, m_backslashEscapes);
            m_i += placeholder->name.size();
        } else if (c == u'\\' && m_backslashEscapes && m_quote != u'`') {
            // The backslash and the character after it are copied together, so an escaped quote
            // does not close the string. A backslash at the very end is copied alone.
            copy(qMin<qsizetype>(2, m_query.size() - m_i));
        } else if (c == m_quote) {
            // A doubled quote such as the one in 'it''s' is a quote inside the string: both are
            // copied and the string stays open.
            const bool doubled = m_i + 1 < m_query.size() && m_query[m_i + 1] == m_quote;
            if (!doubled)
                m_quote = QChar();
            copy(doubled ? 2 : 1);
        } else {
            copy(1);
        }
    }

    const QString &m_query;
    const QList<QueryPlaceholder> &m_placeholders;
    const bool m_backslashEscapes;
    qsizetype m_i = 0;
    QChar m_quote;  // the quote of the string or name being read; null in code
    QString m_out;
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
            // continue skips the append below, so the NUL itself is replaced by "\0" and not
            // copied after it.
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
