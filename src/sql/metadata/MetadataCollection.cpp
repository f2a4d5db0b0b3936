/*
 * Implements an owning, ordered list of metadata items whose concrete class is fixed by a factory
 * function. Items are created with the list as their owner, and the methods that alter the list
 * end by reporting the change through Changed. Sort and Assign do their work inside an update.
 */
#include "sql/metadata/MetadataCollection.h"

#include "rtl/Exception.h"
#include "sql/tree/NodeWithList.h"

#include <algorithm>

namespace velmar {

// The cast gives null when the owner is null or is not a list.
TacMetadataCollectionItemBase::TacMetadataCollectionItemBase(TacUpdatablePersistent* owner, TacBaseSQLContext& context)
    : TacMetadataBase(owner, context), ownerList_(dynamic_cast<TacMetadataCollectionBase*>(owner)) {}

TacMetadataCollectionBase::TacMetadataCollectionBase(TacUpdatablePersistent* owner, TItemFactory itemClass,
                                                     TacBaseSQLContext& context)
    : TacMetadataBase(owner, context), itemClass_(itemClass) {}

TacMetadataCollectionBase::~TacMetadataCollectionBase() = default;

std::unique_ptr<TacMetadataBase> TacMetadataCollectionBase::CreateNew(TacUpdatablePersistent* owner,
                                                                      TacBaseSQLContext& context) const {
    // The copy gets the same factory, so its Add makes items of the same class.
    return std::make_unique<TacMetadataCollectionBase>(owner, itemClass_, context);
}

TacMetadataCollectionItemBase& TacMetadataCollectionBase::Add() {
    TacMetadataCollectionItemBase& item = *items_.emplace_back(itemClass_(*this, Context()));
    Changed();
    return item;
}

void TacMetadataCollectionBase::Clear() {
    items_.clear();
    Changed();
}

void TacMetadataCollectionBase::Delete(int index) {
    CheckListIndex(index, GetCount());
    items_.erase(items_.begin() + index);
    Changed();
}

void TacMetadataCollectionBase::Move(int from, int to) {
    CheckListIndex(from, GetCount());
    CheckListIndex(to, GetCount());
    std::unique_ptr<TacMetadataCollectionItemBase> item = std::move(items_[static_cast<std::size_t>(from)]);
    items_.erase(items_.begin() + from);
    // The target index counts after the removal: moving 0 to 2 in A, B, C first leaves B, C and
    // then gives B, C, A.
    items_.insert(items_.begin() + to, std::move(item));
    Changed();
}

TacMetadataCollectionItemBase& TacMetadataCollectionBase::GetItem(int index) const {
    CheckListIndex(index, GetCount());
    return *items_[static_cast<std::size_t>(index)];
}

int TacMetadataCollectionBase::IndexOf(const TacMetadataCollectionItemBase* item) const {
    // Compares addresses, not contents, so an equal copy of an item gives -1.
    const auto at = std::find_if(items_.begin(), items_.end(), [&](const auto& own) { return own.get() == item; });
    return at == items_.end() ? -1 : static_cast<int>(at - items_.begin());
}

void TacMetadataCollectionBase::Sort(TCompareItems compare) {
    WithinUpdate([&] {
        // std::sort is not stable: items that compare as equal may change places.
        std::sort(items_.begin(), items_.end(), [&](const auto& a, const auto& b) { return compare(*a, *b) < 0; });
        Changed();
    });
}

void TacMetadataCollectionBase::Assign(const TacUpdatablePersistent& source) {
    WithinUpdate([&] {
        TacMetadataBase::Assign(source);
        const auto* from = dynamic_cast<const TacMetadataCollectionBase*>(&source);
        if (from == nullptr || from == this) return;
        // The copies are built aside, so if cloning throws, the present items stay in place.
        std::vector<std::unique_ptr<TacMetadataCollectionItemBase>> copies;
        copies.reserve(from->items_.size());
        for (const auto& item : from->items_) {
            std::unique_ptr<TacMetadataBase> copy = CloneMetadataItem(*item, this, Context());
            // The cast relies on an item's CreateNew returning an item class. The space reserved
            // above keeps emplace_back from allocating while the released pointer has no owner.
            copies.emplace_back(static_cast<TacMetadataCollectionItemBase*>(copy.release()));
        }
        // The old items are destroyed here, so references to them end.
        items_ = std::move(copies);
        Changed();
    });
}

} // namespace velmar
