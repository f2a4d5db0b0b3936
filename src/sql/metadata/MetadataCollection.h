#pragma once

#include "sql/metadata/MetadataBase.h"

#include <memory>
#include <string>
#include <vector>

namespace velmar {

class TacMetadataCollectionBase;

// An item of a metadata list; the list that owns it is its owner, so its changes reach the list.
class TacMetadataCollectionItemBase : public TacMetadataBase {
public:
    TacMetadataCollectionItemBase(TacUpdatablePersistent* owner, TacBaseSQLContext& context);
    std::string ClassName() const override { return "TacMetadataCollectionItemBase"; }

    // Null for an item made without a list.
    TacMetadataCollectionBase* OwnerList() const { return ownerList_; }

private:
    TacMetadataCollectionBase* ownerList_;
};

// An owning list of metadata items of one class. Index errors raise EListError.
class TacMetadataCollectionBase : public TacMetadataBase {
public:
    using TItemFactory = std::unique_ptr<TacMetadataCollectionItemBase> (*)(TacMetadataCollectionBase& list,
                                                                            TacBaseSQLContext& context);
    // Orders two items: negative, 0 or positive. Sort needs a strict weak order.
    using TCompareItems = int (*)(const TacMetadataCollectionItemBase& a, const TacMetadataCollectionItemBase& b);

    TacMetadataCollectionBase(TacUpdatablePersistent* owner, TItemFactory itemClass, TacBaseSQLContext& context);
    ~TacMetadataCollectionBase() override;
    std::string ClassName() const override { return "TacMetadataCollectionBase"; }
    std::unique_ptr<TacMetadataBase> CreateNew(TacUpdatablePersistent* owner,
                                               TacBaseSQLContext& context) const override;

    // A new item of the item class, appended.
    TacMetadataCollectionItemBase& Add();
    void Clear();
    void Delete(int index);
    void Move(int from, int to);
    int GetCount() const { return static_cast<int>(items_.size()); }
    TacMetadataCollectionItemBase& GetItem(int index) const;
    int IndexOf(const TacMetadataCollectionItemBase* item) const;
    void SetCapacity(int capacity) { items_.reserve(static_cast<std::size_t>(capacity)); }
    void Sort(TCompareItems compare);
    // Copies of the source list's items, whatever their class.
    void Assign(const TacUpdatablePersistent& source) override;
    // The element name of one item in the XML form.
    virtual std::string GetItemElementName() const { return "item"; }

    // An item factory for a class made by a constructor (owner, context).
    template <class T>
    static std::unique_ptr<TacMetadataCollectionItemBase> ItemOf(TacMetadataCollectionBase& list,
                                                                 TacBaseSQLContext& context) {
        return std::make_unique<T>(&list, context);
    }

private:
    TItemFactory itemClass_;
    std::vector<std::unique_ptr<TacMetadataCollectionItemBase>> items_;
};

} // namespace velmar
