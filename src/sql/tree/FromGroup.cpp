/*
 * Keeps an ordered, owning list of FROM sources and writes it as joined SQL. A group can be an
 * item of another group, so writing recurses: the join list writes its items, and a nested group
 * adds brackets around a join list of its own. The FROM clause writes the same list without
 * brackets. Access by index raises an error outside the list, whereas a search for an absent item
 * gives null.
 */
#include "sql/tree/FromGroup.h"

#include "rtl/Exception.h"
#include "sql/SQLBuilder.h"
#include "sql/metadata/MetadataFieldsList.h"
#include "sql/tree/ExpressionItem.h"

#include <algorithm>
#include <string>

namespace velmar {

void TSQLFromGroup::CheckIndex(int index) const {
    if (index < 0 || index >= GetCount()) throw EListError("List index out of bounds (" + std::to_string(index) + ")");
}

int TSQLFromGroup::Add(TastPtr<TSQLFromSource> source) {
    items_.push_back(std::move(source));
    return GetCount() - 1;
}

TSQLFromSource* TSQLFromGroup::GetItem(int index) const {
    CheckIndex(index);
    return items_[static_cast<std::size_t>(index)].get();
}

TastPtr<TSQLFromSource> TSQLFromGroup::ExtractItem(const TSQLFromSource* source) {
    // Items are matched by address, not by content, so an equal copy of a source is not found.
    const auto found = std::find_if(items_.begin(), items_.end(),
                                    [source](const TastPtr<TSQLFromSource>& item) { return item.get() == source; });
    if (found == items_.end()) return nullptr;
    return Extract(static_cast<int>(found - items_.begin()));
}

TastPtr<TSQLFromSource> TSQLFromGroup::Extract(int index) {
    CheckIndex(index);
    // Ownership moves out before the erase, which then removes an empty slot and leaves the item
    // alive. Later items move down by one index.
    TastPtr<TSQLFromSource> item = std::move(items_[static_cast<std::size_t>(index)]);
    items_.erase(items_.begin() + index);
    return item;
}

void TSQLFromGroup::Assign(const TastNodeBase& source) {
    TSQLFromSource::Assign(source);
    const auto* group = NodeAs<TSQLFromGroup>(source);
    // A source that is not a group, or is this group itself, leaves the items as they are.
    // Otherwise they are cloned into this node's context, so the two groups share no items.
    if (group == nullptr || group == this) return;
    items_ = CloneNodes(group->items_, Context());
}

void TSQLFromGroup::GetChildren(TastNodeList& list) const {
    TSQLFromSource::GetChildren(list);
    for (const TastPtr<TSQLFromSource>& item : items_) list.push_back(item.get());
}

void TSQLFromGroup::LoadFields() { Fields().Clear(); }

void TSQLFromGroup::BuildSourceSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    BuildSQL(builder, format);
}

void TSQLFromGroup::DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    builder.AppendSymbol(u"(");
    builder.BeginBlock(format.IndentInPart());
    BuildJoinList(builder, format);
    builder.EndBlock();
    builder.AppendSymbol(u")");
}

void TSQLFromGroup::BuildJoinList(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    const TSQLBuilderFromClauseFormat& fromFormat = format.FromClauseFormat();
    for (int i = 0; i < GetCount(); ++i) {
        TSQLFromSource& item = *items_[static_cast<std::size_t>(i)];
        if (i > 0) {
            // The first item skips this step, so a join kind it carries is not written. A later
            // item without a kind is joined by a comma.
            if (item.JoinKind) {
                builder.NewLineOrSpace(fromFormat.NewLineAfterDatasource(), 1);
                item.JoinKind->BuildSQL(builder, format);
                builder.NewLineOrSpace(fromFormat.NewLineAfterJoin(), 1);
            } else {
                builder.AppendSymbol(u",");
                // The comma ends one datasource and also stands in for the join, so either setting
                // is enough to ask for a new line.
                builder.NewLineOrSpace(fromFormat.NewLineAfterJoin() || fromFormat.NewLineAfterDatasource(), 1);
            }
        }
        BuildItem(item, builder, format);
        if (item.JoinCondition) {
            const TSQLBuilderConditionFormat& conditionFormat = fromFormat.JoinConditionFormat();
            builder.RequestSpace(3);
            builder.AppendKeyword(u"On");
            builder.RequestSpace(3);
            builder.BeginBlock(conditionFormat.IndentNestedConditions());
            item.JoinCondition->BuildCondition(builder, format, conditionFormat, 0);
            builder.EndBlock();
        }
    }
}

// A nested group opens its own block inside its brackets.
void TSQLFromGroup::BuildItem(TSQLFromSource& item, TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    const bool nested = NodeAs<TSQLFromGroup>(&item) != nullptr;
    // This test and the one after the write must stay the same, or blocks would be opened without
    // being closed.
    if (!nested) builder.BeginBlock(format.IndentInPart());
    item.BuildSQL(builder, format);
    if (!nested) builder.EndBlock();
}

void TSQLFromClause::DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    BuildJoinList(builder, format);
}

} // namespace velmar
