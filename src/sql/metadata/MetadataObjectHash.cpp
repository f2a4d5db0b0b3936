/*
 * Finds metadata objects by name or alternate name without regard to case, by hashing the
 * upper-cased text to a bucket and looking the text up there. The buckets hold plain pointers and
 * own no objects. Each object remembers its bucket and key for both kinds of entry, so an entry
 * can be removed after the name has changed. The key only narrows the search; the object's own
 * match functions decide about schema and database.
 */
#include "sql/metadata/MetadataObjectHash.h"

#include "rtl/Unicode.h"
#include "sql/metadata/MetadataContainer.h"
#include "sql/metadata/MetadataObject.h"
#include "sql/tree/NodeWithList.h"
#include "sql/tree/QualifiedName.h"

#include <algorithm>

namespace velmar {

// An object can be entered twice in one bucket, by its name and by its alternate name, and even
// under one key if the two differ only in case.
void TacMetadataObjectHashBucket::Add(TacMetadataObject* object, const std::u16string& key) {
    objects_.push_back(object);
    byKey_[key].push_back(object);
}

namespace {

template <class T>
bool EraseFirst(std::vector<T*>& list, const T* item) {
    // Takes out a single occurrence and keeps the order of the rest, so a second entry of the same
    // object survives.
    const auto at = std::find(list.begin(), list.end(), item);
    if (at == list.end()) return false;
    list.erase(at);
    return true;
}

} // namespace

void TacMetadataObjectHashBucket::Remove(const TacMetadataObject* object, const std::u16string& key) {
    const auto entered = byKey_.find(key);
    // Nothing is taken from the full list unless the key's list held the object, which keeps the
    // two lists in step.
    if (entered == byKey_.end() || !EraseFirst(entered->second, object)) return;
    if (entered->second.empty()) byKey_.erase(entered);
    EraseFirst(objects_, object);
}

void TacMetadataObjectHashBucket::Clear() {
    objects_.clear();
    byKey_.clear();
}

const std::vector<TacMetadataObject*>& TacMetadataObjectHashBucket::Entered(const std::u16string& key) const {
    // A shared empty list lets the function return a reference for an unknown key too. Callers
    // must not add or remove entries while they walk the result.
    static const std::vector<TacMetadataObject*> none;
    const auto entered = byKey_.find(key);
    return entered != byKey_.end() ? entered->second : none;
}

TacMetadataObject* TacMetadataObjectHashBucket::GetItem(int index) const {
    CheckListIndex(index, GetCount());
    return objects_[static_cast<std::size_t>(index)];
}

// The slots start out null. The count must be at least one, because bucket numbers are taken
// modulo the count.
TacMetadataObjectHash::TacMetadataObjectHash(std::uint32_t bucketCount) : buckets_(bucketCount) {}

TacMetadataObjectHash::~TacMetadataObjectHash() = default;

// Empties the buckets but does not destroy them, so bucket pointers still held by objects remain
// valid, and a later removal through them finds no entry and returns.
void TacMetadataObjectHash::Clear() {
    for (const auto& bucket : buckets_)
        if (bucket) bucket->Clear();
}

std::uint32_t TacMetadataObjectHash::HashText(const std::u16string& text) {
    std::uint32_t hash = 0;
    // Rotates left by two bits and mixes in the next unit. For "ab" the units are 65 and 66: the
    // hash goes from 0 to 65, then to 260 xor 66, which is 326.
    for (const char16_t unit : WideUpperCase(text)) hash = ((hash << 2) | (hash >> 30)) ^ unit;
    return hash;
}

TacMetadataObjectHashBucket& TacMetadataObjectHash::GetBucket(std::uint32_t hashValue) {
    std::unique_ptr<TacMetadataObjectHashBucket>& bucket = buckets_[hashValue % BucketCount()];
    // Created at first use, also by a mere search.
    if (!bucket) bucket = std::make_unique<TacMetadataObjectHashBucket>(*this);
    return *bucket;
}

TacMetadataObjectHashBucket& TacMetadataObjectHash::GetBucketOfText(const std::u16string& text) {
    return GetBucket(HashText(text));
}

TacMetadataObjectHashBucket& TacMetadataObjectHash::GetBucketOfIdentifier(const TastTokenIdentifier& identifier) {
    // Empty names go to the last bucket; the qualified-name variant below must choose the same
    // one, or such objects would not be found.
    return identifier.IsEmpty() ? GetBucket(BucketCount() - 1) : GetBucketOfText(identifier.Text());
}

TacMetadataObjectHashBucket& TacMetadataObjectHash::GetBucketOfQualifiedName(const TSQLQualifiedName& name) {
    // Token 0 has to be the object's own name, since AddName enters objects by that and not by a
    // prefix.
    return name.GetCount() == 0 ? GetBucket(BucketCount() - 1) : GetBucketOfText(name.GetToken(0)->Text());
}

// Counts the buckets created so far, including those that have become empty again.
int TacMetadataObjectHash::UsedBuckets() const {
    return static_cast<int>(
        std::count_if(buckets_.begin(), buckets_.end(), [](const auto& b) { return b != nullptr; }));
}

namespace {

bool InContainerList(const TacMetadataObject& object) { return object.Container() != nullptr && object.IsListed(); }

} // namespace

void TacMetadataObjectHash::AddName(TacMetadataObject& object) {
    // An object outside the container's list is left out, so setting names before it is added has
    // no effect here.
    if (!InContainerList(object)) return;
    TacMetadataObjectHashBucket& bucket = GetBucketOfIdentifier(object.Name());
    // The key is saved in the object because by the time of removal the name may already be a
    // different one.
    object.nameKey_ = WideUpperCase(object.Name().Text());
    bucket.Add(&object, object.nameKey_);
    object.nameBucket_ = &bucket;
}

void TacMetadataObjectHash::AddAltName(TacMetadataObject& object) {
    if (object.AltName().empty() || !InContainerList(object)) return;
    TacMetadataObjectHashBucket& bucket = GetBucketOfText(object.AltName());
    object.altNameKey_ = WideUpperCase(object.AltName());
    bucket.Add(&object, object.altNameKey_);
    object.altNameBucket_ = &bucket;
}

void TacMetadataObjectHash::RemoveName(TacMetadataObject& object) {
    if (object.nameBucket_ == nullptr) return;
    object.nameBucket_->Remove(&object, object.nameKey_);
    object.nameBucket_ = nullptr;
}

void TacMetadataObjectHash::RemoveAltName(TacMetadataObject& object) {
    if (object.altNameBucket_ == nullptr) return;
    object.altNameBucket_->Remove(&object, object.altNameKey_);
    object.altNameBucket_ = nullptr;
}

void TacMetadataObjectHash::UpdateName(TacMetadataObject& object) {
    // The removal must come first, as adding overwrites the saved key and bucket. For an object no
    // longer listed, only the removal takes effect.
    RemoveName(object);
    AddName(object);
}

void TacMetadataObjectHash::UpdateAltName(TacMetadataObject& object) {
    RemoveAltName(object);
    AddAltName(object);
}

TacMetadataObject* TacMetadataObjectHash::FindByName(const TastTokenIdentifier& name, const TastTokenIdentifier& schema,
                                                     const TSQLQualifiedName* database,
                                                     TacMetadataObjectTest isOfClass) {
    // The list can also hold objects entered by an equal alternate name; MatchesName compares the
    // real name and passes over them. With several matches, the one entered earliest is returned.
    for (TacMetadataObject* object : GetBucketOfIdentifier(name).Entered(WideUpperCase(name.Text())))
        if (isOfClass(*object) && object->MatchesName(name, schema, database)) return object;
    return nullptr;
}

TacMetadataObject* TacMetadataObjectHash::FindByQualifiedName(const TSQLQualifiedName& name,
                                                              TacMetadataObjectTest isOfClass) {
    const std::u16string key = name.GetCount() > 0 ? WideUpperCase(name.GetToken(0)->Text()) : std::u16string();
    for (TacMetadataObject* object : GetBucketOfQualifiedName(name).Entered(key))
        if (isOfClass(*object) && object->MatchesQualifiedName(name)) return object;
    return nullptr;
}

TacMetadataObject* TacMetadataObjectHash::FindByAltName(const std::u16string& text, TacMetadataObjectTest isOfClass) {
    // Names and alternate names share the keys: only the objects entered by an equal alternate name count.
    const std::u16string key = WideUpperCase(text);
    // The null test on the bucket matters because removing an alternate name leaves its key text
    // in the object. An object still listed here by its real name could otherwise match an
    // alternate name it no longer has.
    for (TacMetadataObject* object : GetBucketOfText(text).Entered(key))
        if (isOfClass(*object) && object->altNameBucket_ != nullptr && object->altNameKey_ == key) return object;
    return nullptr;
}

} // namespace velmar
