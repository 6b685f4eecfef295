#pragma once

#include <QChar>
#include <QList>
#include <QString>

namespace velloran {

// A name such as "%F1%" in a query and the value that takes its place.
struct QueryPlaceholder {
    QString name;
    QString value;
};

// `value` as the inside of a literal between two `quote` characters: the quote doubled and,
// where the server reads backslash escapes (not in backticks), backslashes and NUL escaped. The
// literal then holds exactly `value`, whatever it contains.
QString literalBody(const QString &value, QChar quote, bool backslashEscapes);

// The query with every placeholder replaced by its value as a literal, in one pass, so that no
// value can change the statement around it: inside a quoted string (or quoted name) the escaped
// value; elsewhere a quoted string literal, so "= %F1%" and "= '%F1%'" both compare with the
// value. Placeholders in comments stay as they are. `backslashEscapes` is false when the
// server's SQL mode takes backslashes literally (NO_BACKSLASH_ESCAPES).
QString fillPlaceholders(const QString &query, const QList<QueryPlaceholder> &placeholders,
                         bool backslashEscapes);

}  // namespace velloran
