#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace velmar {

class TacMetadataObject;
class TacMetadataObjectHash;
class TastTokenIdentifier;
class TSQLQualifiedName;

// The class an object must be of (or derive from) to be found.
using TacMetadataObjectTest = bool (*)(const TacMetadataObject& object);

// The objects of one hash bucket, in the order they were entered; not owned. Each is entered under a key,
// the upper-cased text it was entered by; a name can only denote objects entered under its own key, so a
// lookup reads those alone and does not slow down as the bucket fills.
class TacMetadataObjectHashBucket {
public:
    explicit TacMetadataObjectHashBucket(TacMetadataObjectHash& hash) : hash_(hash) {}

    TacMetadataObjectHash& Hash() const { return hash_; }
    void Add(TacMetadataObject* object, const std::u16string& key);
    // Removes the first occurrence under the key.
    void Remove(const TacMetadataObject* object, const std::u16string& key);
    void Clear();
    int GetCount() const { return static_cast<int>(objects_.size()); }
    TacMetadataObject* GetItem(int index) const;
    // The objects entered under the key, in the order they were entered.
    const std::vector<TacMetadataObject*>& Entered(const std::u16string& key) const;

private:
    TacMetadataObjectHash& hash_;
    std::vector<TacMetadataObject*> objects_;
    std::unordered_map<std::u16string, std::vector<TacMetadataObject*>> byKey_;
};

// Finds the objects of a container by name and by alternate name. Names and alternate names share the
// buckets; a bucket is made on first use and lives as long as the hash. Which of a bucket's objects a name
// denotes is decided by the dialect's name rules afterwards, so a bucket is chosen without regard to case.
class TacMetadataObjectHash {
public:
    explicit TacMetadataObjectHash(std::uint32_t bucketCount);
    ~TacMetadataObjectHash();
    TacMetadataObjectHash(const TacMetadataObjectHash&) = delete;
    TacMetadataObjectHash& operator=(const TacMetadataObjectHash&) = delete;

    std::uint32_t BucketCount() const { return static_cast<std::uint32_t>(buckets_.size()); }
    // Empties every bucket; the buckets stay.
    void Clear();
    // Rotate left by 2 and xor over the UTF-16 code units of the upper-cased text.
    static std::uint32_t HashText(const std::u16string& text);
    TacMetadataObjectHashBucket& GetBucket(std::uint32_t hashValue);
    TacMetadataObjectHashBucket& GetBucketOfText(const std::u16string& text);
    // The last bucket for an empty identifier or a name without parts.
    TacMetadataObjectHashBucket& GetBucketOfIdentifier(const TastTokenIdentifier& identifier);
    TacMetadataObjectHashBucket& GetBucketOfQualifiedName(const TSQLQualifiedName& name);
    // The number of buckets made so far.
    int UsedBuckets() const;

    // Only objects in their container's list are entered.
    void AddName(TacMetadataObject& object);
    void AddAltName(TacMetadataObject& object);
    void RemoveName(TacMetadataObject& object);
    void RemoveAltName(TacMetadataObject& object);
    void UpdateName(TacMetadataObject& object);
    void UpdateAltName(TacMetadataObject& object);

    TacMetadataObject* FindByName(const TastTokenIdentifier& name, const TastTokenIdentifier& schema,
                                  const TSQLQualifiedName* database, TacMetadataObjectTest isOfClass);
    TacMetadataObject* FindByQualifiedName(const TSQLQualifiedName& name, TacMetadataObjectTest isOfClass);
    TacMetadataObject* FindByAltName(const std::u16string& text, TacMetadataObjectTest isOfClass);

private:
    std::vector<std::unique_ptr<TacMetadataObjectHashBucket>> buckets_;
};

} // namespace velmar
