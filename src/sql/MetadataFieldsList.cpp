/*
 * Owns its fields through pointers, so a reference to a field survives growth of the list and ends
 * only when the field is removed.
 */
#include "sql/MetadataFieldsList.h"

#include "sql/MetadataField.h"
#include "sql/tree/NodeWithList.h"
#include "sql/tree/StatsObjects.h"

namespace velmar {

TacMetadataFieldsList::TacMetadataFieldsList(TacBaseSQLContext& context) : context_(context) {}

TacMetadataFieldsList::~TacMetadataFieldsList() = default;

TacMetadataField& TacMetadataFieldsList::AddField() {
    // Set even for a single field; an empty list therefore stays unloaded unless the flag is set
    // otherwise.
    Loaded = true;
    return *items_.emplace_back(std::make_unique<TacMetadataField>(context_));
}

TacMetadataField& TacMetadataFieldsList::GetItem(int index) const {
    CheckListIndex(index, GetCount());
    return *items_[static_cast<std::size_t>(index)];
}

void TacMetadataFieldsList::Clear() { items_.clear(); }

void TacMetadataFieldsList::Assign(const TacMetadataFieldsList& source) {
    if (&source == this) return;
    // The copies are built apart, so an exception while copying leaves this list unchanged. The
    // swap then destroys the old fields.
    std::vector<std::unique_ptr<TacMetadataField>> copies;
    copies.reserve(source.items_.size());
    for (const std::unique_ptr<TacMetadataField>& field : source.items_) {
        copies.push_back(std::make_unique<TacMetadataField>(context_));
        copies.back()->Assign(*field);
    }
    items_ = std::move(copies);
    Loaded = source.Loaded;
}

int TacMetadataFieldsList::TakeStatistics(const TacMetadataFieldsList& source) {
    int added = 0;
    // Stops at the shorter list: with 5 fields here and 3 in the source, the last 2 keep their
    // statistics.
    for (std::size_t i = 0; i < items_.size() && i < source.items_.size(); ++i) {
        TacMetadataField& field = *items_[i];
        // When the source is this same list, clearing the field would also wipe the statistics to
        // be merged.
        if (&field == source.items_[i].get()) continue;
        field.StatsObjects().Clear();
        field.StatsColumns().Clear();
        added += field.StatsObjects().Merge(source.items_[i]->StatsObjects()) +
                 field.StatsColumns().Merge(source.items_[i]->StatsColumns());
    }
    return added;
}

} // namespace velmar
