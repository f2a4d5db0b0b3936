/*
 * Writes two expression nodes as SQL text: one puts its comma-separated list in brackets, which
 * stay even when the list is unset, and the other only passes its body on.
 */
#include "sql/tree/ExpressionExpressionsList.h"

#include "sql/SQLBuilder.h"
#include "sql/tree/NodeWithList.h"

namespace velmar {

void TSQLExpressionExpressionsList::DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    builder.AppendSymbol(u"(");
    if (List) List->BuildSQLSeparated(builder, format, NewCommaSeparator(Context()).get());
    builder.AppendSymbol(u")");
}

void TSQLExpressionNodesList::DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    BuildChildSQL(Body.Get(), builder, format, false);
}

} // namespace velmar
