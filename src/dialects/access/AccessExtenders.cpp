/*
 * Writes an Access SELECT block by calling the common block's part builders in clause order and
 * adding what Access has besides: TOP goes into the select part, INTO between the select list and
 * FROM. The order of the calls is the order of the clauses in the text.
 */
#include "dialects/access/AccessExtenders.h"

#include "sql/SQLBuilder.h"
#include "sql/SQLBuilderSelectFormat.h"
#include "sql/tree/QualifiedName.h"
#include "sql/tree/SubQuerySelectExpression.h"
#include "sql/tree/SubQueryTopPart.h"

namespace velmar::access {

void TAccessSubQuerySelectExpressionExtender::BuildSQLForNode(TastNode& node, TSQLBuilder& builder,
                                                              const TSQLBuilderSelectFormat& format) {
    TSQLSubQuerySelectExpression& select = NodeCast<TSQLSubQuerySelectExpression>(node);
    select.BuildSelectPart(builder, format, Top.Get());
    BuildIntoPart(builder, format);
    select.BuildFromPart(builder, format);
    select.BuildWherePart(builder, format);
    select.BuildGroupByPart(builder, format);
    select.BuildHavingPart(builder, format);
    select.BuildOrderByPart(builder, format);
}

// Laid out as the FROM part that follows it: a break of the same level before the keyword, the name indented
// within the part.
void TAccessSubQuerySelectExpressionExtender::BuildIntoPart(TSQLBuilder& builder,
                                                            const TSQLBuilderSelectFormat& format) {
    // Returns before BeginBlock, so that a block without INTO writes nothing and BeginBlock and
    // EndBlock stay paired.
    if (!IntoTarget) return;
    builder.NewLineOrSpace(format.MainPartsFromNewLine(), 0);
    builder.AppendKeyword(u"Into");
    builder.BeginBlock(format.IndentInPart());
    builder.NewLineOrSpace(format.NewLineAfterPartKeywords(), 1);
    // Written inside the block, so that line breaks within the name take its indent.
    IntoTarget->BuildSQL(builder, format);
    builder.EndBlock();
}

} // namespace velmar::access
