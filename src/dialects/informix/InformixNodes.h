#pragma once

#include "sql/tree/ExpressionItemWithList.h"
#include "sql/tree/ExpressionOperation.h"
#include "sql/tree/ExpressionSelect.h"

#include <string>

namespace velmar::informix {

// operand[start,end]: the characters from start to end of a character value.
class TinfSQLSubstringOperator : public TSQLExpressionOperation {
    VELMAR_NODE_CLASS(TinfSQLSubstringOperator, TSQLExpressionOperation)

    // The two integers between the brackets, as they were read.
    std::u16string StartText;
    std::u16string EndText;

    void Assign(const TastNodeBase& source) override;
    void DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;

protected:
    explicit TinfSQLSubstringOperator(TacBaseSQLContext& context) : TSQLExpressionOperation(context) {}
};

// ROW, SET, MULTISET or LIST (items): a value of a row or collection type; the items are expressions.
class TinfSQLConctructorExpression : public TSQLExpressionItemWithList {
    VELMAR_NODE_CLASS(TinfSQLConctructorExpression, TSQLExpressionItemWithList)

    // "Row", "Set", "MultiSet" or "List".
    std::u16string ConstructorName;

    void Assign(const TastNodeBase& source) override;
    void DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;

protected:
    explicit TinfSQLConctructorExpression(TacBaseSQLContext& context) : TSQLExpressionItemWithList(context) {}
};

// MULTISET (sub-query): the sub-query's rows as a collection.
class TinfSQLCollectionSubquery : public TSQLExpressionSelect {
    VELMAR_NODE_CLASS(TinfSQLCollectionSubquery, TSQLExpressionSelect)

    // "MultiSet".
    std::u16string CollectionName;

    void Assign(const TastNodeBase& source) override;
    void DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;

protected:
    explicit TinfSQLCollectionSubquery(TacBaseSQLContext& context) : TSQLExpressionSelect(context) {}
};

} // namespace velmar::informix
