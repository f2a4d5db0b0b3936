/*
 * Turns the Oracle-specific clause and FROM source nodes back into SQL text and copies their plain
 * fields between nodes. The build methods append keywords, symbols and child nodes to the shared
 * builder strictly in the order they must appear in the statement, so reordering calls reorders
 * the SQL. An optional part requests its own leading space, which keeps a gap from being asked for
 * where the part is absent. The Assign overrides run the inherited copy first and then add the
 * enum, flag, number and text fields declared by their own class.
 */
#include "dialects/oracle/OracleNodes.h"

#include "rtl/Unicode.h"
#include "sql/SQLBuilder.h"
#include "sql/SQLBuilderSelectFormat.h"
#include "sql/tree/ExpressionItem.h"

#include <string>

namespace velmar::oracle {

void BuildCommaList(const TastNodeWithList& list, TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    for (int i = 0; i < list.GetCount(); ++i) {
        // The separator goes before each item but the first, so three items give "a, b, c", one
        // item gives no comma and an empty list writes nothing.
        if (i > 0) {
            builder.AppendSymbol(u",");
            builder.RequestSpace(3);
        }
        TastNodeBase::BuildChildSQL(list.GetItem(i), builder, format, false);
    }
}

void ToraSQLForUpdateClause::Assign(const TastNodeBase& source) {
    Inherited::Assign(source);
    // A source of another class gets only the inherited copy. A plain field added to the class has
    // to be copied here too, or a copied node falls back to its default.
    if (const auto* clause = NodeAs<ToraSQLForUpdateClause>(source)) {
        WaitMode = clause->WaitMode;
        WaitSeconds = clause->WaitSeconds;
    }
}

void ToraSQLForUpdateClause::DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    builder.AppendKeyword(u"For");
    builder.RequestSpace(3);
    builder.AppendKeyword(u"Update");
    // No items means no OF at all, since a bare "For Update Of" would lack its columns.
    if (GetCount() > 0) {
        builder.RequestSpace(3);
        builder.AppendKeyword(u"Of");
        builder.RequestSpace(3);
        BuildCommaList(*this, builder, format);
    }
    switch (WaitMode) {
    case ToraWaitMode::NoWait:
        builder.RequestSpace(3);
        builder.AppendKeyword(u"NoWait");
        break;
    case ToraWaitMode::Wait:
        builder.RequestSpace(3);
        builder.AppendKeyword(u"Wait");
        builder.RequestSpace(3);
        // The seconds matter only in Wait mode: Wait with 5 writes "Wait 5", Wait with 0 writes
        // "Wait 0", and NoWait ignores the field.
        builder.AppendNumber(Utf8ToUtf16(std::to_string(WaitSeconds)));
        break;
    default: break;
    }
}

void ToraSQLSubQueryRestrictionClause::Assign(const TastNodeBase& source) {
    Inherited::Assign(source);
    if (const auto* clause = NodeAs<ToraSQLSubQueryRestrictionClause>(source)) Kind = clause->Kind;
}

void ToraSQLSubQueryRestrictionClause::DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    builder.AppendKeyword(u"With");
    switch (Kind) {
    case ToraRestrictionKind::ReadOnly:
        builder.RequestSpace(3);
        builder.AppendKeyword(u"Read");
        builder.RequestSpace(3);
        builder.AppendKeyword(u"Only");
        break;
    case ToraRestrictionKind::CheckOption:
        builder.RequestSpace(3);
        builder.AppendKeyword(u"Check");
        builder.RequestSpace(3);
        builder.AppendKeyword(u"Option");
        // The name belongs to CHECK OPTION alone; a Constraint set on a ReadOnly clause is not
        // written.
        if (Constraint) {
            builder.RequestSpace(3);
            builder.AppendKeyword(u"Constraint");
            builder.RequestSpace(3);
            Constraint->BuildSQL(builder, format);
        }
        break;
    default: break;
    }
}

void ToraSQLHierarchicalQueryClause::Assign(const TastNodeBase& source) {
    Inherited::Assign(source);
    if (const auto* clause = NodeAs<ToraSQLHierarchicalQueryClause>(source)) NoCycle = clause->NoCycle;
}

void ToraSQLHierarchicalQueryClause::DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    if (StartWithCondition) {
        builder.AppendKeyword(u"Start");
        builder.RequestSpace(3);
        builder.AppendKeyword(u"With");
        builder.RequestSpace(3);
        StartWithCondition->BuildCondition(builder, format, format.WhereFormat(), 0);
        // This space can trail its part because CONNECT BY is written unconditionally after it.
        builder.RequestSpace(3);
    }
    builder.AppendKeyword(u"Connect");
    builder.RequestSpace(3);
    builder.AppendKeyword(u"By");
    if (NoCycle) {
        builder.RequestSpace(3);
        builder.AppendKeyword(u"NoCycle");
    }
    // Both conditions are optional children and are tested before use; with this one absent the
    // text ends after By or NoCycle.
    if (ConnectByCondition) {
        builder.RequestSpace(3);
        ConnectByCondition->BuildCondition(builder, format, format.WhereFormat(), 0);
    }
}

void ToraSQLFromObjectOnly::BuildSourceSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    builder.AppendKeyword(u"Only");
    builder.AppendSymbol(u"(");
    // The base writes the source as it would without ONLY, and this override just wraps that text
    // in the parentheses.
    Inherited::BuildSourceSQL(builder, format);
    builder.AppendSymbol(u")");
}

void ToraSQLFromCollection::BuildSourceSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    builder.AppendKeyword(u"Table");
    builder.AppendSymbol(u"(");
    // Unlike ONLY, nothing of the inherited source text is used: the collection expression takes
    // its place.
    BuildChildSQL(CollectionExpression.Get(), builder, format, false);
    builder.AppendSymbol(u")");
}

void ToraSQLPartitionClause::Assign(const TastNodeBase& source) {
    Inherited::Assign(source);
    if (const auto* clause = NodeAs<ToraSQLPartitionClause>(source)) Kind = clause->Kind;
}

void ToraSQLPartitionClause::DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    switch (Kind) {
    case ToraPartitionKind::Partition: builder.AppendKeyword(u"Partition"); break;
    case ToraPartitionKind::SubPartition: builder.AppendKeyword(u"SubPartition"); break;
    default: break;
    }
    builder.AppendSymbol(u"(");
    BuildChildSQL(Name.Get(), builder, format, false);
    builder.AppendSymbol(u")");
}

void ToraSQLSampleClause::Assign(const TastNodeBase& source) {
    Inherited::Assign(source);
    if (const auto* clause = NodeAs<ToraSQLSampleClause>(source)) {
        Block = clause->Block;
        Percent = clause->Percent;
        Seed = clause->Seed;
    }
}

void ToraSQLSampleClause::DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& /*format*/) {
    builder.AppendKeyword(u"Sample");
    if (Block) {
        builder.RequestSpace(3);
        builder.AppendKeyword(u"Block");
    }
    builder.RequestSpace(3);
    builder.AppendSymbol(u"(");
    builder.AppendNumber(Percent);
    builder.AppendSymbol(u")");
    // An empty Seed stands for no SEED, so the method stops here rather than write empty
    // parentheses. With Block set, Percent "10" and Seed "7" the whole is "Sample Block (10) Seed
    // (7)".
    if (Seed.empty()) return;
    builder.RequestSpace(3);
    builder.AppendKeyword(u"Seed");
    builder.RequestSpace(3);
    builder.AppendSymbol(u"(");
    builder.AppendNumber(Seed);
    builder.AppendSymbol(u")");
}

} // namespace velmar::oracle
