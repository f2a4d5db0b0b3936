#pragma once

#include "rtl/WeakRef.h"
#include "sql/UpdatablePersistent.h"
#include "sql/tree/NodeBase.h"

#include <memory>
#include <string>
#include <vector>

namespace velmar {

class TacBaseSQLContext;
class TacMetadataField;
class TacMetadataObject;
class TacQueryBuilder;
class TastIdentifiersList;
class TastTokenIdentifier;
class TSQLQualifiedName;
class TSQLSelectStatement;

// A part of the report on the statement the builder last built.
class TacStatisticsBase : public TacUpdatablePersistent {
public:
    TacStatisticsBase(TacQueryBuilder& queryBuilder, TacBaseSQLContext& context);

    TacQueryBuilder& QueryBuilder() const { return queryBuilder_; }
    TacBaseSQLContext& SQLContext() const { return context_; }
    bool Valid() const { return valid_; }
    // Not valid until the next fill, and empty.
    void Reset();
    virtual void Clear() {}

protected:
    void SetValid() { valid_ = true; }

private:
    TacQueryBuilder& queryBuilder_;
    TacBaseSQLContext& context_;
    bool valid_ = true;
};

// A database object the statement uses. The names are copies of their own; the metadata object is not owned.
struct TacStatisticsDatabaseObject {
    TastPtr<TSQLQualifiedName> QualifiedName;
    TastPtr<TSQLQualifiedName> Database;
    TastPtr<TastTokenIdentifier> Schema;
    TastPtr<TastTokenIdentifier> Name;
    TacWeakRef<TacMetadataObject> MetadataObject;
    TastPtr<TastIdentifiersList> Aliases;
};

// A column of a database object that the statement refers to.
struct TacStatisticsColumn {
    TastPtr<TSQLQualifiedName> Database;
    TastPtr<TastTokenIdentifier> Schema;
    TastPtr<TastTokenIdentifier> ObjectName;
    TastPtr<TSQLQualifiedName> FieldName;
    TastPtr<TSQLQualifiedName> QualifiedName;
    TacWeakRef<TacMetadataObject> MetadataObject;
    TacWeakRef<TacMetadataField> MetadataField;
    // A select-list item of the statement refers to it.
    bool Selected = false;
};

// A result column of the statement's first SELECT.
struct TacStatisticsOutputColumn {
    std::u16string Expression;
    std::u16string Alias;
    std::u16string ColumnName;
    std::u16string ObjectAlias;
    std::u16string ObjectName;
    TacWeakRef<TacMetadataObject> MetadataObject;
    TacWeakRef<TacMetadataField> MetadataField;
};

// An ordered list of owned items; each fill empties it first and marks it valid at the end.
template <class Item>
class TacStatisticsList : public TacStatisticsBase {
public:
    using TacStatisticsBase::TacStatisticsBase;

    int GetCount() const { return static_cast<int>(items_.size()); }
    const Item& GetItem(int index) const;
    void Clear() override { items_.clear(); }

protected:
    Item& AddItem() { return *items_.emplace_back(std::make_unique<Item>()); }

private:
    std::vector<std::unique_ptr<Item>> items_;
};

class TacStatisticsDatabaseObjectsList : public TacStatisticsList<TacStatisticsDatabaseObject> {
public:
    using TacStatisticsList::TacStatisticsList;
    // From the statement's object statistics.
    void Fill(const TSQLSelectStatement& statement);
};

class TacStatisticsColumnsList : public TacStatisticsList<TacStatisticsColumn> {
public:
    using TacStatisticsList::TacStatisticsList;
    // From the statement's column statistics, the columns of its select lists marked selected.
    void Fill(const TSQLSelectStatement& statement);
};

class TacStatisticsOutputColumnsList : public TacStatisticsList<TacStatisticsOutputColumn> {
public:
    using TacStatisticsList::TacStatisticsList;
    // From the select items of the statement's first SELECT.
    void Fill(TSQLSelectStatement& statement);
};

// The builder's report on the statement it last built: the database objects it uses, the columns of them it
// refers to and its result columns. Filled on each build, emptied on each change of the query or metadata.
class TacQueryStatistics : public TacStatisticsBase {
public:
    TacQueryStatistics(TacQueryBuilder& queryBuilder, TacBaseSQLContext& context);

    TacStatisticsDatabaseObjectsList& DatabaseObjects() { return databaseObjects_; }
    TacStatisticsColumnsList& Columns() { return columns_; }
    TacStatisticsOutputColumnsList& OutputColumns() { return outputColumns_; }
    // The statement filled from, owned by the builder; none after a reset.
    TSQLSelectStatement* Statement() const { return statement_; }

    void Fill(TSQLSelectStatement& statement);
    void Clear() override;

private:
    TacStatisticsDatabaseObjectsList databaseObjects_;
    TacStatisticsColumnsList columns_;
    TacStatisticsOutputColumnsList outputColumns_;
    TSQLSelectStatement* statement_ = nullptr;
};

} // namespace velmar
