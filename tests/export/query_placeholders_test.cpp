// Placeholders of the extra fields' queries: a chosen value becomes a literal that holds
// exactly the value and cannot change the statement around it.

#include "export/query_placeholders.h"

#include <QString>

#include <gtest/gtest.h>

namespace {

using velloran::fillPlaceholders;
using velloran::literalBody;
using velloran::QueryPlaceholder;

QString q(const char *text)
{
    return QString::fromUtf8(text);
}

TEST(QueryPlaceholders, ValuesBecomeLiterals)
{
    const struct {
        const char *query;
        const char *f1;
        const char *expected;
    } cases[] = {
        {"select * from p where c = %F1%", "1042", "select * from p where c = '1042'"},
        {"select * from p where c = '%F1%'", "1042", "select * from p where c = '1042'"},
        {"select * from p where c = \"%F1%\"", "1042", "select * from p where c = \"1042\""},
        {"select * from p where c = %F1% or d = %F1%", "7",
         "select * from p where c = '7' or d = '7'"},
        {"where c = %F1%", "O'Brien", "where c = 'O''Brien'"},
        {"where c = '%F1%'", "O'Brien", "where c = 'O''Brien'"},
        {"where c = \"%F1%\"", "say \"hi\"", "where c = \"say \"\"hi\"\"\""},
        {"where c = %F1%", "x' or '1'='1", "where c = 'x'' or ''1''=''1'"},
        {"where c = %F1%", "a\\", "where c = 'a\\\\'"},
        {"where c = '%F1%'", "1; drop table p; --", "where c = '1; drop table p; --'"},
        {"where c like '%F1%%'", "ab", "where c like 'ab%'"},
        // Quotes the query already escapes do not end its strings.
        {"where c = 'it''s' and d = %F1%", "v", "where c = 'it''s' and d = 'v'"},
        {"where c = 'it\\'s %F1%'", "v", "where c = 'it\\'s v'"},
        // A quoted name: backticks doubled, backslashes kept.
        {"select `%F1%` from p", "a`b\\", "select `a``b\\` from p"},
        // Comments are left alone; the server's executable comments are not comments.
        {"select 1 from p -- %F1%\nwhere c = %F1%", "v", "select 1 from p -- %F1%\nwhere c = 'v'"},
        {"select 1 from p # it's %F1%\nwhere c = %F1%", "v",
         "select 1 from p # it's %F1%\nwhere c = 'v'"},
        {"select 1 /* it's %F1% */ from p where c = %F1%", "v",
         "select 1 /* it's %F1% */ from p where c = 'v'"},
        {"select 1 /*!50000 , %F1% */ from p", "v", "select 1 /*!50000 , 'v' */ from p"},
        {"select 1 from p where c = 1--%F1%", "2", "select 1 from p where c = 1--'2'"},
        // An unterminated string ends the query.
        {"where c = 'open %F1%", "v'x", "where c = 'open v''x"},
        {"", "v", ""},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(fillPlaceholders(q(c.query), {{q("%F1%"), q(c.f1)}}, true), q(c.expected))
            << c.query;
    }
}

TEST(QueryPlaceholders, BothPlaceholdersInOnePass)
{
    // A first value that looks like the second placeholder stays what it is.
    const QList<QueryPlaceholder> values = {{q("%F1%"), q("%F2%")}, {q("%F2%"), q("B")}};
    EXPECT_EQ(fillPlaceholders(q("where a = %F1% and b = '%F2%'"), values, true),
              q("where a = '%F2%' and b = 'B'"));
    // A placeholder without a value stays in the query.
    EXPECT_EQ(fillPlaceholders(q("where a = %F1% and b = %F2%"), {{q("%F2%"), q("B")}}, true),
              q("where a = %F1% and b = 'B'"));
}

TEST(QueryPlaceholders, WithoutBackslashEscapesOnlyQuotesAreDoubled)
{
    EXPECT_EQ(literalBody(q("a\\'b"), u'\'', false), q("a\\''b"));
    EXPECT_EQ(literalBody(q("a\\'b"), u'\'', true), q("a\\\\''b"));
    EXPECT_EQ(literalBody(QString(1, QChar(0)), u'\'', true), q("\\0"));
    EXPECT_EQ(fillPlaceholders(q("where c = 'it\\' and d = %F1%"), {{q("%F1%"), q("x\\")}}, false),
              q("where c = 'it\\' and d = 'x\\'"));
}

}  // namespace
