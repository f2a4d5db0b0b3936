#pragma once

#include "sql/SyntaxProvider.h"

namespace velmar {

// The provider of a dialect whose tree builders are Builder's, a TacSelectTreeBuilder made over the context:
// each parse entry's records go to a fresh Builder's Make<Entry>. A dialect's provider derives from it over Base,
// the provider it shares with other dialects (TacBaseSyntaxProvider where it shares none), and states only its
// own answers. The member definitions are in DialectSyntaxProviderImpl.h, which the dialect's provider source
// instantiates once (template class TacDialectSyntaxProvider<ItsBuilder, ItsBase>), so that the provider's
// header, which the query builder and the dialog forms include, does not bring in the tree builders.
template <class Builder, class Base = TacBaseSyntaxProvider>
class TacDialectSyntaxProvider : public Base {
public:
    using Base::Base;

    TastNodeHandle BuildSelectStatement(TacBaseSQLContext& context, const TacRecordView& records) const override;
    TastNodeHandle BuildFromObject(TacBaseSQLContext& context, const TacRecordView& records) const override;
    TastNodeHandle BuildExpression(TacBaseSQLContext& context, const TacRecordView& records) const override;
    TastNodeHandle BuildSearchCondition(TacBaseSQLContext& context, const TacRecordView& records) const override;
    TastNodeHandle BuildSelectItem(TacBaseSQLContext& context, const TacRecordView& records) const override;
    TastNodeHandle BuildDatabaseObject(TacBaseSQLContext& context, const TacRecordView& records) const override;
    TastNodeHandle BuildIdentifier(TacBaseSQLContext& context, const TacRecordView& records) const override;
};

} // namespace velmar
