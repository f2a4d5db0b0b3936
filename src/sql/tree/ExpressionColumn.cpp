/*
 * Writes a column reference by handing the whole job to its Column child.
 */
#include "sql/tree/ExpressionColumn.h"

namespace velmar {

void TSQLExpressionColumn::DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    BuildChildSQL(static_cast<TastNode*>(Column.Node()), builder, format, false);
}

} // namespace velmar
