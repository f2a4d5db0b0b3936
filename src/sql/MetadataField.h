#pragma once

#include "data/FieldType.h"
#include "rtl/WeakRef.h"
#include "sql/tree/NodeClass.h"

#include <memory>
#include <string>

namespace velmar {

class TacBaseSQLContext;
class TacStatsColumns;
class TacStatsObjects;
class TastToken;
class TSQLAliasExpression;
class TSQLQualifiedName;

// One column of a datasource, a SELECT block's output or a common table expression: its name (derived
// fields may have several parts), its type, and the statistics of the object and column it comes from.
class TacMetadataField : public TacWeakTarget {
public:
    explicit TacMetadataField(TacBaseSQLContext& context);
    ~TacMetadataField() override;

    TacBaseSQLContext& Context() const { return context_; }
    TSQLQualifiedName& Name() const { return *name_; }
    // Copies the name; nothing when it is the field's own.
    void SetName(const TSQLQualifiedName& name);
    // A one-part name holding a copy of the token.
    void SetNameFromToken(const TastToken& token);
    // The alias's identifier as the one part; any other alias token is read as SQL name text; no token
    // leaves the name empty.
    void SetNameFromAlias(const TSQLAliasExpression& alias);

    std::u16string AltName;
    TFieldType FieldType = ftUnknown;

    // The objects and columns the field comes from.
    TacStatsObjects& StatsObjects() const { return *statsObjects_; }
    TacStatsColumns& StatsColumns() const { return *statsColumns_; }

    // A calculated field defined by an expression in the metadata; fields without one are database columns.
    bool IsVirtualCalculatedField() const { return false; }

    // Copies the name, the type, the alternate name and the statistics.
    void Assign(const TacMetadataField& source);

private:
    TacBaseSQLContext& context_;
    TastPtr<TSQLQualifiedName> name_;
    std::unique_ptr<TacStatsObjects> statsObjects_;
    std::unique_ptr<TacStatsColumns> statsColumns_;
};

} // namespace velmar
