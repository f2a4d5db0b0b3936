/*
 * Writes the MySQL-specific parts of a query as SQL text and copies their plain settings between
 * nodes. The SELECT extender writes the whole block itself, calling the common node for the shared
 * parts and putting its own clauses between them. The GROUP BY and string extenders instead let
 * the node write itself and add words around it. The order of the calls is the order of the
 * clauses in the text.
 */
#include "dialects/mysql/MySQLExtenders.h"

#include "dialects/mysql/MySQLSelectIntoFile.h"
#include "sql/SQLBuilder.h"
#include "sql/tree/GroupByList.h"
#include "sql/tree/Limit.h"
#include "sql/tree/SubQuerySelectExpression.h"
#include "sql/tree/Token.h"

#include <array>
#include <initializer_list>

namespace velmar {

namespace {

// The index of a word is the value of its TMYSQLSelectOption and its bit in Options: SQL_Cache is
// entry 5, as Cache is 5. Both lists must change together, and the eight entries fill the byte.
constexpr std::array<const char16_t*, 8> kOptionKeywords{u"High_Priority",  u"Straight_Join",      u"SQL_Small_Result",
                                                         u"SQL_Big_Result", u"SQL_Buffer_Result",  u"SQL_Cache",
                                                         u"SQL_No_Cache",   u"SQL_Calc_Found_Rows"};

// The words of a clause, a space between each two.
void AppendKeywords(TSQLBuilder& builder, std::initializer_list<const char16_t*> words) {
    bool first = true;
    for (const char16_t* word : words) {
        // The space goes before each word but the first, so the clause ends without a trailing
        // one.
        if (!first) builder.RequestSpace(3);
        builder.AppendKeyword(word);
        first = false;
    }
}

} // namespace

void TMYSQLSubQuerySelectExpressionExtender::Assign(const TastNodeBase& source) {
    Inherited::Assign(source);
    // A source of another class leaves both values as they are.
    if (const auto* extender = NodeAs<TMYSQLSubQuerySelectExpressionExtender>(source)) {
        Options = extender->Options;
        LockMode = extender->LockMode;
    }
}

void TMYSQLSubQuerySelectExpressionExtender::BuildSQLForNode(TastNode& node, TSQLBuilder& builder,
                                                             const TSQLBuilderSelectFormat& format) {
    TSQLSubQuerySelectExpression& select = NodeCast<TSQLSubQuerySelectExpression>(node);
    builder.AppendKeyword(u"Select");
    builder.BeginBlock(format.IndentInPart());
    select.BuildSelectMode(builder, format);
    // Options come out in table order, whatever order they were set in: Options 34 has bits 1 and
    // 5 and writes Straight_Join SQL_Cache.
    for (std::size_t bit = 0; bit < kOptionKeywords.size(); ++bit) {
        if (!HasOption(static_cast<TMYSQLSelectOption>(bit))) continue;
        builder.RequestSpace(3);
        builder.AppendKeyword(kOptionKeywords[bit]);
    }
    if (format.NewLineAfterPartKeywords()) builder.NewLine();
    select.BuildSelectList(builder, format);
    builder.EndBlock();
    // INTO stands between the select list and FROM, which is why the block is written part by part
    // here.
    if (IntoClause) {
        builder.NewLineOrSpace(format.MainPartsFromNewLine(), 1);
        IntoClause->BuildSQL(builder, format);
    }
    select.BuildFromPart(builder, format);
    select.BuildWherePart(builder, format);
    select.BuildGroupByPart(builder, format);
    select.BuildHavingPart(builder, format);
    select.BuildOrderByPart(builder, format);
    // The LIMIT node starts its clause on a new line or after a space itself.
    if (LimitClause) LimitClause->BuildSQL(builder, format);
    if (ProcedureClause) {
        builder.NewLineOrSpace(format.MainPartsFromNewLine(), 1);
        builder.AppendKeyword(u"Procedure");
        builder.RequestSpace(3);
        builder.BeginBlock(format.IndentInPart());
        ProcedureClause->BuildSQL(builder, format);
        builder.EndBlock();
    }
    // The lock clause is the last one, so the early return skips nothing else.
    if (LockMode == TMYSQLLockMode::None) return;
    builder.NewLineOrSpace(format.MainPartsFromNewLine(), 1);
    builder.BeginBlock(format.IndentInPart());
    if (LockMode == TMYSQLLockMode::ForUpdate) AppendKeywords(builder, {u"For", u"Update"});
    if (LockMode == TMYSQLLockMode::LockInShareMode) AppendKeywords(builder, {u"Lock", u"In", u"Share", u"Mode"});
    builder.EndBlock();
}

void TMYSQLGroupByListExtender::Assign(const TastNodeBase& source) {
    Inherited::Assign(source);
    if (const auto* extender = NodeAs<TMYSQLGroupByListExtender>(source)) WithRollup = extender->WithRollup;
}

void TMYSQLGroupByListExtender::BuildSQLForNode(TastNode& node, TSQLBuilder& builder,
                                                const TSQLBuilderSelectFormat& format) {
    // The grouping items are written first, as WITH ROLLUP follows the whole list.
    node.DoBuildSQL(builder, format);
    if (!WithRollup) return;
    builder.RequestSpace(3);
    AppendKeywords(builder, {u"With", u"Rollup"});
}

void TMYSQLastTokenStringExtender::BuildSQLForNode(TastNode& node, TSQLBuilder& builder,
                                                   const TSQLBuilderSelectFormat& format) {
    // A character set's name before a string is read only unquoted, whatever the quoting of other names.
    if (CharsetIntroducer) CharsetIntroducer->BuildIdentifier(builder, TacIdentQuotation::icNone);
    // No space is requested after the introducer, which gives _utf8'text'.
    node.DoBuildSQL(builder, format);
    if (!Collation) return;
    builder.RequestSpace(3);
    builder.AppendKeyword(u"Collate");
    builder.RequestSpace(3);
    Collation->BuildSQL(builder, format);
}

} // namespace velmar
