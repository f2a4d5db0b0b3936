/*
 * Both nodes print only layout: written out, they ask the SQL builder for a space of their break
 * level or for a new line.
 */
#include "sql/tree/NodeSpace.h"

#include "sql/SQLBuilder.h"

namespace velmar {

TastPtr<TastNodeSpace> TastNodeSpace::CreateWithKind(TacBaseSQLContext& context, int kind) {
    TastPtr<TastNodeSpace> space = NewNode<TastNodeSpace>(context);
    space->Kind = kind;
    return space;
}

void TastNodeSpace::Assign(const TastNodeBase& source) {
    TastNode::Assign(source);
    // A source that is no TastNodeSpace leaves the break level as it was.
    if (const auto* same = NodeAs<TastNodeSpace>(source)) Kind = same->Kind;
}

void TastNodeSpace::DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& /*format*/) {
    builder.RequestSpace(Kind);
}

void TastNodeNewLine::DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& /*format*/) { builder.NewLine(); }

} // namespace velmar
