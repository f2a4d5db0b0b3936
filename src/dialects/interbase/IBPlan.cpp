/*
 * Copies and writes the nodes of a PLAN clause. An expression is an optional method and a
 * bracketed list whose members may be expressions again, so writing recurses through
 * BuildSQLSeparated. The word PLAN comes from the query block's extender, not from here.
 */
#include "dialects/interbase/IBPlan.h"

#include "sql/SQLBuilder.h"
#include "sql/tree/DatabaseObject.h"

namespace velmar {

void TIBSQLPlanExpression::Assign(const TastNodeBase& source) {
    Inherited::Assign(source);
    // A source of another class passes on only its inherited part, and the kind here stays as it
    // was.
    if (const auto* plan = NodeAs<TIBSQLPlanExpression>(source)) PlanKind = plan->PlanKind;
}

void TIBSQLPlanExpression::DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    switch (PlanKind) {
    case PlanPlain: break;
    case PlanJoin: builder.AppendKeyword(u"Join"); break;
    case PlanMerge: builder.AppendKeyword(u"Merge"); break;
    case PlanSort: builder.AppendKeyword(u"Sort"); break;
    case PlanSortMerge:
        builder.AppendKeyword(u"Sort");
        builder.RequestSpace(3);
        builder.AppendKeyword(u"Merge");
        break;
    default: break;
    }
    // A plain plan begins with its bracket and needs no space before it: (A NATURAL), but SORT (A
    // NATURAL).
    if (PlanKind != PlanPlain) builder.RequestSpace(3);
    builder.AppendSymbol(u"(");
    BuildSQLSeparated(builder, format, NewCommaSeparator(Context()).get());
    builder.AppendSymbol(u")");
}

void TIBSQLPlanItem::Assign(const TastNodeBase& source) {
    Inherited::Assign(source);
    if (const auto* item = NodeAs<TIBSQLPlanItem>(source)) AccessKind = item->AccessKind;
}

void TIBSQLPlanItem::DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    if (Table) {
        Table->BuildSQL(builder, format);
        builder.RequestSpace(3);
    }
    switch (AccessKind) {
    case AccessNatural: builder.AppendKeyword(u"Natural"); break;
    case AccessIndex: builder.AppendKeyword(u"Index"); break;
    case AccessOrder: builder.AppendKeyword(u"Order"); break;
    default: break;
    }
    // Also stops an INDEX without names from being written with empty brackets.
    if (AccessKind == AccessNatural || GetCount() == 0) return;
    builder.RequestSpace(3);
    // Only INDEX brackets its names: T INDEX (I1, I2), but T ORDER I1.
    if (AccessKind == AccessIndex) builder.AppendSymbol(u"(");
    BuildSQLSeparated(builder, format, NewCommaSeparator(Context()).get());
    if (AccessKind == AccessIndex) builder.AppendSymbol(u")");
}

} // namespace velmar
