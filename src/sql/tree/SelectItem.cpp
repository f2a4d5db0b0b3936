#include "sql/tree/SelectItem.h"

#include "sql/SQLBuilder.h"
#include "sql/tree/AliasExpression.h"
#include "sql/tree/ExpressionItem.h"
#include "sql/tree/FromSource.h"

#include <vector>

namespace velmar {

void TSQLSelectItemAllColumns::DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& /*format*/) {
    builder.AppendSymbol(u"*");
}

void TSQLSelectItemAllTableColumns::DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    if (!Table) return;
    // A bound object name reports the FROM source it is bound to as the one it uses.
    std::vector<TSQLFromSource*> bound;
    Table.Node()->CollectUsedDatasources(bound);
    if (!bound.empty()) {
        bound.front()->BuildReference(builder, format);
        builder.AppendSymbol(u".*");
        bound.front()->BuildReferenceLink(builder, format);
        return;
    }
    static_cast<TastNode*>(Table.Node())->BuildSQL(builder, format);
    builder.AppendSymbol(u".*");
}

void TSQLSelectItemExpression::DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    if (Alias && Alias->ClassType().InheritsFrom(TSQLAliasEqualsExpression::StaticClass())) {
        Alias->BuildSQL(builder, format);
        builder.RequestSpace(3);
        builder.AppendSymbol(u"=");
        builder.RequestSpace(3);
        BuildChildSQL(Expression.Get(), builder, format, false);
        return;
    }
    BuildChildSQL(Expression.Get(), builder, format, false);
    if (Alias) {
        builder.RequestSpace(3);
        Alias->BuildSQL(builder, format);
    }
}

TSQLSelectItem* TSQLSelectItems::GetItem(int index) const {
    return static_cast<TSQLSelectItem*>(TastNodeWithList::GetItem(index));
}

void TSQLSelectItems::DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    BuildSQLSeparated(builder, format, NewCommaSeparator(Context(), false).get());
}

} // namespace velmar
