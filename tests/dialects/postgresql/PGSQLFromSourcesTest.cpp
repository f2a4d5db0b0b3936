// ONLY before a table and a value word such as CURRENT_DATE in a table's place: the server reads the first as the
// table without the rows of the tables that inherit from it and the second as a call that gives one row, so the
// tree holds them so and every printer writes them back so.
#include "PGSQLServerTree.h"
#include "PGSQLTrees.h"

#include "dialects/PrintedTexts.h"

#include <gtest/gtest.h>

#include <span>

namespace velmar::test {
namespace {

const ShapeCase kShapes[] = {
    {u"SELECT * FROM ONLY t",
     "SelectStatement{TPgSQLSubSelectStatementExtender, "
     "SubQuerySelectExpression{TPgSQLSubQuerySelectExpressionExtender, "
     "SelectItems{SelectItemAllColumns}, FromClause{TPGSQLFromObjectOnly{DatabaseObject{t}}}}}"},
    {u"SELECT * FROM ONLY (s.t) AS x", "SelectStatement{TPgSQLSubSelectStatementExtender, "
                                       "SubQuerySelectExpression{TPgSQLSubQuerySelectExpressionExtender, "
                                       "SelectItems{SelectItemAllColumns}, FromClause{TPGSQLFromObjectOnly{"
                                       "AliasObjectAlias[AS]{x}, DatabaseObject{t, s}}}}}"},
    {u"SELECT * FROM t * x", "SelectStatement{TPgSQLSubSelectStatementExtender, "
                             "SubQuerySelectExpression{TPgSQLSubQuerySelectExpressionExtender, "
                             "SelectItems{SelectItemAllColumns}, FromClause{FromObject{AliasObjectAlias{x}, "
                             "DatabaseObject{t}}}}}"},
    {u"SELECT * FROM current_date d", "SelectStatement{TPgSQLSubSelectStatementExtender, "
                                      "SubQuerySelectExpression{TPgSQLSubQuerySelectExpressionExtender, "
                                      "SelectItems{SelectItemAllColumns}, FromClause{TPGSQLFromValueFunction{"
                                      "AliasObjectAlias{d}, DatabaseObject{current_date}}}}}"},
    // A quoted or qualified name is a table's.
    {u"SELECT * FROM \"current_date\", s.user", "SelectStatement{TPgSQLSubSelectStatementExtender, "
                                                "SubQuerySelectExpression{TPgSQLSubQuerySelectExpressionExtender, "
                                                "SelectItems{SelectItemAllColumns}, FromClause{FromObject{"
                                                "DatabaseObject{\"current_date\"}}, FromObject{DatabaseObject{user, "
                                                "s}}}}}"},
};

// What the printers write: quoting where needed, quoting every name, quoting none.
const PrintedCase kPrinted[] = {
    {u"SELECT * FROM ONLY t1", u"Select * From Only t1", u"Select * From Only \"t1\"", u"Select * From Only t1"},
    {u"SELECT a.x FROM ONLY (s.t1) AS a, only t2 b", u"Select a.x From Only s.t1 As a, Only t2 b",
     u"Select \"a\".\"x\" From Only \"s\".\"t1\" As \"a\", Only \"t2\" \"b\"",
     u"Select a.x From Only s.t1 As a, Only t2 b"},
    {u"SELECT * FROM t1 *, s.t2 * AS b", u"Select * From t1, s.t2 As b", u"Select * From \"t1\", \"s\".\"t2\" As \"b\"",
     u"Select * From t1, s.t2 As b"},
    {u"SELECT * FROM current_date", u"Select * From current_date", u"Select * From current_date",
     u"Select * From current_date"},
    {u"SELECT d FROM CURRENT_TIMESTAMP AS d, localtime, LocalTimestamp, current_time, user u",
     u"Select d From CURRENT_TIMESTAMP As d, localtime, LocalTimestamp, current_time, user u",
     u"Select \"d\" From CURRENT_TIMESTAMP As \"d\", localtime, LocalTimestamp, current_time, user \"u\"",
     u"Select d From CURRENT_TIMESTAMP As d, localtime, LocalTimestamp, current_time, user u"},
    {u"SELECT * FROM session_user, current_user, current_role, current_catalog, current_schema",
     u"Select * From session_user, current_user, current_role, current_catalog, current_schema",
     u"Select * From session_user, current_user, current_role, current_catalog, current_schema",
     u"Select * From session_user, current_user, current_role, current_catalog, current_schema"},
    // A function's name read bare is written bare.
    {u"SELECT * FROM current_time(2), current_schema(), generate_series(1, 2) g",
     u"Select * From current_time(2), current_schema(), generate_series(1, 2) g",
     u"Select * From current_time(2), current_schema(), generate_series(1, 2) \"g\"",
     u"Select * From current_time(2), current_schema(), generate_series(1, 2) g"},
    // A qualified name is a table's.
    {u"SELECT * FROM public.current_date, s.user", u"Select * From public.current_date, s.user",
     u"Select * From \"public\".\"current_date\", \"s\".\"user\"", u"Select * From public.current_date, s.user"},
};

TEST(PGSQLFromSourcesTest, TheBuildersMakeTheseSources) {
    PGSQLTrees trees;
    trees.ExpectShapes(TacParseEntry::SelectStatement, {std::begin(kShapes), std::end(kShapes)});
}

TEST(PGSQLFromSourcesTest, EveryPrinterWritesTheSourcesAsRead) {
    PGSQLTrees trees;
    ExpectPrintedTexts(trees, std::span<const PrintedCase>(kPrinted));
}

// The server's parser reads what each printer writes, in every layout, to the tree of the original.
TEST(PGSQLFromSourcesTest, TheServerReadsTheWrittenTextsAsTheOriginal) {
    PGSQLTrees trees;
    ExpectServerReadsEveryPrinterAsTheOriginal(trees, std::span<const PrintedCase>(kPrinted));
}

} // namespace
} // namespace velmar::test
