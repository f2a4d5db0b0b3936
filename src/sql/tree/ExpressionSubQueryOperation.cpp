/*
 * Writes each sub-query predicate as its keyword followed by the shared bracketed form. The
 * caller's format is not passed on, so it has no effect on the text.
 */
#include "sql/tree/ExpressionSubQueryOperation.h"

#include "sql/SQLBuilder.h"
#include "sql/tree/ExpressionSelect.h"

namespace velmar {

void TSQLExpressionExists::DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& /*format*/) {
    builder.AppendKeyword(u"Exists");
    BuildSubQueryInBrackets(Query, builder);
}

void TSQLExpressionSingular::DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& /*format*/) {
    builder.AppendKeyword(u"Singular");
    BuildSubQueryInBrackets(Query, builder);
}

} // namespace velmar
