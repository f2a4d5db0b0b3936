#pragma once

#include "dialects/sql92/GrammarNames.h"
#include "sql/engine/GenericTreeBuilder.h"

namespace velmar {

class TSQLAliasExpression;
class TSQLAliasObjectAlias;
class TSQLDatabaseObject;
class TSQLExpressionItem;
class TSQLExpressionsList;
class TSQLFromClause;
class TSQLFromGroup;
class TSQLFromSource;
class TSQLGroupByList;
class TSQLObjectColumn;
class TSQLOperator;
class TSQLOrderByClause;
class TSQLOrderByItem;
class TSQLQualifiedName;
class TSQLSelectItem;
class TSQLSelectItems;
class TSQLSelectStatement;
class TSQLSubQueryExpression;
class TSQLSubQueryExpressions;
class TSQLSubQuerySelectExpression;
class TSQLSubSelectStatement;
class TSQLType;
class TastNode;
class TastNodeWithList;
class TastToken;
class TastTokenString;

// The SQL-92 tree builders: one Make<Prod> per production of the SQL-92 grammar, each reading the record of
// one occurrence of its production and making the common tree's nodes for it; those of the productions the
// generic grammars write alike come from TacGenericTreeBuilder.
class SQL92TreeBuilder : public TacGenericTreeBuilder<SQL92TreeBuilder> {
public:
    using Grammar = grammar::sql92;
    using PrimaryNames = Grammar::PrimaryExpression;
    using TacGenericTreeBuilder::TacGenericTreeBuilder;

    // Queries, clauses and names.
    TastPtr<TSQLSelectStatement> MakeSelectStatement(const TacRecordView& view) const;
    TastPtr<TSQLSelectItem> MakeSelectItem(const TacRecordView& view) const override;
    void MakeAlias(const TacRecordView& view, TSQLAliasExpression& alias) const;

    // Conditions, expressions, functions and types.
    TastPtr<TSQLExpressionItem> MakeExpression(const TacRecordView& view) const override;
    TastPtr<TSQLExpressionItem> MakePrimaryExpression(const TacRecordView& view) const;
    TastPtr<TSQLExpressionItem> MakeExpressionConstant(const TacRecordView& view) const;
    TastPtr<TSQLExpressionItem> MakeFunctionCall(const TacRecordView& view) const;
    TastPtr<TSQLQualifiedName> MakeBuiltinFunctionName(const TacRecordView& view) const;
    TastPtr<TSQLExpressionItem> MakeExtractExpression(const TacRecordView& view) const;
    TastPtr<TSQLExpressionItem> MakeExpressionNodesList(const TacRecordView& view) const;
    // Also the builder of DateTimeField, TimeZoneField and NonSecondDateTimeField: one keyword each.
    TastPtr<TastToken> MakeExtractField(const TacRecordView& view) const;
    TastPtr<TSQLType> MakeDataType(const TacRecordView& view) const override;
};

extern template class TacGenericTreeBuilder<SQL92TreeBuilder>;

} // namespace velmar
