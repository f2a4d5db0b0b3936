#pragma once

#include "rtl/WeakRef.h"
#include "sql/tree/ExpressionItem.h"

#include <cstdint>
#include <string>

namespace velmar {

class TacMetadataField;
class TacMetadataObject;
class TastToken;

// A query parameter: its symbol (":", "?", "@" ...) and its name, written adjacent. When the parameter is
// compared with a column, the fix-up pass fills in what the parameter dialog shows of that column.
class TSQLExpressionParameter : public TSQLExpressionItem {
    VELMAR_NODE_CLASS(TSQLExpressionParameter, TSQLExpressionItem)

    // The metadata field type of the compared column; 0 when unknown.
    std::uint8_t DataType = 0;
    std::u16string CompareOperator;
    std::u16string FieldName;
    std::u16string ObjectName;
    TacWeakRef<TacMetadataObject> MetadataObject;
    TacWeakRef<TacMetadataField> MetadataField;
    TastChild<TastToken> Symbol{*this, StaticClass()};
    TastChild<TastToken> Name{*this, StaticClass()};

    void Assign(const TastNodeBase& source) override;
    void DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;

protected:
    explicit TSQLExpressionParameter(TacBaseSQLContext& context) : TSQLExpressionItem(context) {}
};

// A system variable: @@name.
class TSQLExpressionVariable : public TSQLExpressionItem {
    VELMAR_NODE_CLASS(TSQLExpressionVariable, TSQLExpressionItem)

    TastChild<TastToken> Name{*this, StaticClass()};

    void DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;

protected:
    explicit TSQLExpressionVariable(TacBaseSQLContext& context) : TSQLExpressionItem(context) {}
};

} // namespace velmar
