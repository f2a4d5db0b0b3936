/*
 * Puts the bracketing of sub-queries in one free function, so that the scalar sub-query node here
 * and the sub-query predicates write them alike.
 */
#include "sql/tree/ExpressionSelect.h"

#include "sql/SQLBuilder.h"

namespace velmar {

void BuildSubQueryInBrackets(const TastChildSlot& query, TSQLBuilder& builder) {
    builder.AppendSymbol(u"(");
    if (query) static_cast<TastNode*>(query.Node())->BuildSQL(builder, builder.ExpressionsSubQueryFormat());
    builder.AppendSymbol(u")");
}

void TSQLExpressionSelect::DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& /*format*/) {
    BuildSubQueryInBrackets(Query, builder);
}

} // namespace velmar
