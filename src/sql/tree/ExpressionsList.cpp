/*
 * Writes expressions separated by commas and hands out the stored nodes as expressions. That cast
 * is unchecked, so the list must hold expression items alone.
 */
#include "sql/tree/ExpressionsList.h"

#include "sql/tree/ExpressionItem.h"

namespace velmar {

TSQLExpressionItem* TSQLExpressionsList::GetItem(int index) const {
    return static_cast<TSQLExpressionItem*>(TastNodeWithList::GetItem(index));
}

void TSQLExpressionsList::DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    BuildSQLSeparated(builder, format, NewCommaSeparator(Context(), false).get());
}

} // namespace velmar
