#include "dialects/sqlite/SQLiteExtenders.h"

#include "dialects/sqlite/SQLiteCollate.h"
#include "sql/SQLBuilder.h"
#include "sql/tree/ExpressionItem.h"
#include "sql/tree/Limit.h"
#include "sql/tree/OrderByClause.h"

namespace velmar {

void TSQLtSubSelectStatementExtender::BuildSQLForNode(TastNode& node, TSQLBuilder& builder,
                                                      const TSQLBuilderSelectFormat& format) {
    node.DoBuildSQL(builder, format);
    // The clause starts on a line of its own or after a space by itself, as the other main parts do.
    if (Limit) Limit->BuildSQL(builder, format);
}

void TSQLOrderByItemExtender::BuildSQLForNode(TastNode& node, TSQLBuilder& builder,
                                              const TSQLBuilderSelectFormat& format) {
    TSQLOrderByItem& item = NodeCast<TSQLOrderByItem>(node);
    BuildChildSQL(item.Expression.Get(), builder, format, false);
    if (Collate) {
        builder.RequestSpace(3);
        Collate->BuildSQL(builder, format);
    }
    item.BuildSortOrder(builder);
}

} // namespace velmar
