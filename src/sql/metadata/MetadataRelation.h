#pragma once

#include "sql/metadata/MetadataCollection.h"
#include "sql/tree/NodeClass.h"

#include <cstdint>
#include <memory>

namespace velmar {

class TacMetadataQualifiedNamesList;
class TastTokenIdentifier;
class TSQLQualifiedName;

enum class TacRelationCardinality : std::uint8_t { rcNone, rcOne, rcMany };

// A foreign-key relation, held by one object (the owning object) and naming the other (the child). The key
// fields (the owning object's) and the child fields pair up by position.
class TacMetadataRelation : public TacMetadataCollectionItemBase {
public:
    TacMetadataRelation(TacUpdatablePersistent* owner, TacBaseSQLContext& context);
    ~TacMetadataRelation() override;
    VELMAR_METADATA_CLASS(TacMetadataRelation)

    // The owning object is the referencing side.
    bool ForeignKeySide = false;
    TacMetadataQualifiedNamesList& KeyFields() const { return *keyFields_; }
    TacMetadataQualifiedNamesList& ChildFields() const { return *childFields_; }
    TacRelationCardinality KeyCardinality() const { return keyCardinality_; }
    TacRelationCardinality ChildCardinality() const { return childCardinality_; }
    void SetKeyCardinality(TacRelationCardinality value) { SetOption(keyCardinality_, value); }
    void SetChildCardinality(TacRelationCardinality value) { SetOption(childCardinality_, value); }

    const TSQLQualifiedName& ChildDatabase() const { return *childDatabase_; }
    const TastTokenIdentifier& ChildSchema() const { return *childSchema_; }
    const TastTokenIdentifier& ChildName() const { return *childName_; }
    // The child's database parts, its schema (when not empty) and its name.
    const TSQLQualifiedName& ChildFullName() const { return *childFullName_; }
    // Copies; null empties.
    void SetChildDatabase(const TSQLQualifiedName* name);
    void SetChildSchema(const TastTokenIdentifier* schema);
    void SetChildName(const TastTokenIdentifier* name);

    void Assign(const TacUpdatablePersistent& source) override;

private:
    void RebuildChildName();

    std::unique_ptr<TacMetadataQualifiedNamesList> keyFields_;
    TacRelationCardinality keyCardinality_ = TacRelationCardinality::rcOne;
    TastPtr<TSQLQualifiedName> childDatabase_;
    TastPtr<TastTokenIdentifier> childSchema_;
    TastPtr<TastTokenIdentifier> childName_;
    TastPtr<TSQLQualifiedName> childFullName_;
    std::unique_ptr<TacMetadataQualifiedNamesList> childFields_;
    TacRelationCardinality childCardinality_ = TacRelationCardinality::rcMany;
};

// The relations of an object.
class TacMetadataRelationsList : public TacMetadataCollectionBase {
public:
    TacMetadataRelationsList(TacUpdatablePersistent* owner, TacBaseSQLContext& context);
    VELMAR_METADATA_CLASS(TacMetadataRelationsList)
    std::string GetItemElementName() const override { return "relation"; }

    TacMetadataRelation& AddRelation() { return static_cast<TacMetadataRelation&>(Add()); }
    TacMetadataRelation& GetRelation(int index) const { return static_cast<TacMetadataRelation&>(GetItem(index)); }
    // The first relation with the same child and the same key and child fields in the same order, or -1.
    int FindRelation(const TacMetadataQualifiedNamesList& keyFields, const TastTokenIdentifier& childSchema,
                     const TastTokenIdentifier& childName, const TacMetadataQualifiedNamesList& childFields,
                     const TSQLQualifiedName* childDatabase) const;
};

} // namespace velmar
