#pragma once

#include "data/FieldType.h"
#include "rtl/WeakRef.h"

#include <memory>
#include <string>
#include <vector>

namespace velmar {

class TacMetadataField;
class TacMetadataObject;
class TacQueryBuilder;
class TSQLExpressionParameter;
class TSQLSelectStatement;

// A copy of one parameter of the built statement with the column it is compared with, where it is.
struct TacParameter {
    explicit TacParameter(const TSQLExpressionParameter& node);

    std::u16string Symbol;
    std::u16string Name;
    TFieldType DataType = ftUnknown;
    std::u16string CompareOperator;
    std::u16string FieldName;
    std::u16string ObjectName;
    TacWeakRef<TacMetadataObject> MetadataObject;
    TacWeakRef<TacMetadataField> MetadataField;
};

// The parameters of the builder's query in text order, one item per occurrence. Read while not valid, the
// list has the builder build its statement, which rebuilds it.
class TacParametersList {
public:
    explicit TacParametersList(TacQueryBuilder& queryBuilder) : queryBuilder_(queryBuilder) {}

    int GetCount();
    const TacParameter& GetItem(int index);
    bool Valid() const { return valid_; }

    // From the statement's parameter nodes; none without a statement.
    void Rebuild(const TSQLSelectStatement* statement);
    // Not valid, and empty, until read again.
    void Invalidate();
    void Validate();
    void Clear() { items_.clear(); }

private:
    TacQueryBuilder& queryBuilder_;
    std::vector<std::unique_ptr<TacParameter>> items_;
    bool valid_ = true;
};

} // namespace velmar
