#pragma once

#include "sql/tree/FromSource.h"

#include <vector>

namespace velmar {

// Datasources and nested groups joined in order: every item after the first carries its join kind (or none
// for a comma) and its join condition. A group other than a FROM clause is a bracketed one wherever it stands,
// also when it is the whole tree, so it writes its own brackets.
class TSQLFromGroup : public TSQLFromSource {
    VELMAR_NODE_CLASS(TSQLFromGroup, TSQLFromSource)

    int Add(TastPtr<TSQLFromSource> source);
    TSQLFromSource* GetItem(int index) const;
    int GetCount() const { return static_cast<int>(items_.size()); }
    // Both hand the item to the caller; ExtractItem answers null when the item is not in the group.
    TastPtr<TSQLFromSource> ExtractItem(const TSQLFromSource* source);
    TastPtr<TSQLFromSource> Extract(int index);
    void Clear() { items_.clear(); }

    void Assign(const TastNodeBase& source) override;
    void GetChildren(TastNodeList& list) const override;
    // The items with their join kinds and conditions, without brackets.
    void BuildJoinList(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format);
    // The group written as the body of a datasource: its BuildSQL.
    void BuildSourceSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;
    // The join list in brackets; a group writes no alias.
    void DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;
    // A group has no columns of its own.
    void LoadFields() override;

protected:
    explicit TSQLFromGroup(TacBaseSQLContext& context) : TSQLFromSource(context) {}

private:
    void CheckIndex(int index) const;
    void BuildItem(TSQLFromSource& item, TSQLBuilder& builder, const TSQLBuilderSelectFormat& format);

    TastNodeVector<TSQLFromSource> items_;
};

// The top join group of a SELECT block.
class TSQLFromClause : public TSQLFromGroup {
    VELMAR_NODE_CLASS(TSQLFromClause, TSQLFromGroup)

    // The join list; FROM stands before it in place of brackets.
    void DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) override;

protected:
    explicit TSQLFromClause(TacBaseSQLContext& context) : TSQLFromGroup(context) {}
};

} // namespace velmar
