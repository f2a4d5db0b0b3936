/*
 * Holds a relation between two objects and finds equal relations in a list. The child's database,
 * schema and name are kept as separate parts, and the full name is derived from them, so the
 * setters rebuild it before they report a change. Relations are compared by child and by their
 * field lists, not by cardinality or side.
 */
#include "sql/metadata/MetadataRelation.h"

#include "sql/metadata/MetadataQualifiedNamesList.h"
#include "sql/tree/QualifiedName.h"

namespace velmar {

TacMetadataRelation::TacMetadataRelation(TacUpdatablePersistent* owner, TacBaseSQLContext& context)
    : TacMetadataCollectionItemBase(owner, context),
      keyFields_(std::make_unique<TacMetadataQualifiedNamesList>(this, context)),
      childDatabase_(NewNode<TSQLQualifiedName>(context)), childSchema_(NewNode<TastTokenIdentifier>(context)),
      childName_(NewNode<TastTokenIdentifier>(context)), childFullName_(NewNode<TSQLQualifiedName>(context)),
      childFields_(std::make_unique<TacMetadataQualifiedNamesList>(this, context)) {}

TacMetadataRelation::~TacMetadataRelation() = default;

void TacMetadataRelation::SetChildDatabase(const TSQLQualifiedName* name) {
    AssignQualifiedName(*childDatabase_, name);
    RebuildChildName();
    Changed();
}

void TacMetadataRelation::SetChildSchema(const TastTokenIdentifier* schema) {
    AssignIdentifier(*childSchema_, schema);
    RebuildChildName();
    Changed();
}

void TacMetadataRelation::SetChildName(const TastTokenIdentifier* name) {
    AssignIdentifier(*childName_, name);
    RebuildChildName();
    Changed();
}

// Has to run after a change to one of the three parts; otherwise ChildFullName would still give
// the old child.
void TacMetadataRelation::RebuildChildName() {
    BuildFullName(*childFullName_, *childDatabase_, *childSchema_, *childName_);
}

void TacMetadataRelation::Assign(const TacUpdatablePersistent& source) {
    WithinUpdate([&] {
        TacMetadataBase::Assign(source);
        const auto* from = dynamic_cast<const TacMetadataRelation*>(&source);
        if (from == nullptr || from == this) return;
        ForeignKeySide = from->ForeignKeySide;
        keyFields_->Assign(*from->keyFields_);
        SetKeyCardinality(from->keyCardinality_);
        // The parts are assigned directly and not through their setters, so the full name is
        // rebuilt once, after all three are in place.
        childSchema_->Assign(*from->childSchema_);
        childName_->Assign(*from->childName_);
        childDatabase_->Assign(*from->childDatabase_);
        RebuildChildName();
        childFields_->Assign(*from->childFields_);
        SetChildCardinality(from->childCardinality_);
        Changed();
    });
}

TacMetadataRelationsList::TacMetadataRelationsList(TacUpdatablePersistent* owner, TacBaseSQLContext& context)
    : TacMetadataCollectionBase(owner, &ItemOf<TacMetadataRelation>, context) {}

namespace {

// Compares position by position, since key and child fields pair up by index: (a, b) and (b, a)
// are different lists.
bool SameNames(const TacMetadataQualifiedNamesList& a, const TacMetadataQualifiedNamesList& b) {
    if (a.GetCount() != b.GetCount()) return false;
    for (int i = 0; i < a.GetCount(); ++i)
        if (!a.GetItem(i).SameName(b.GetItem(i))) return false;
    return true;
}

} // namespace

// A linear search that returns the lowest matching index. The fetcher relies on this to find an
// older copy ahead of a relation it has just added.
int TacMetadataRelationsList::FindRelation(const TacMetadataQualifiedNamesList& keyFields,
                                           const TastTokenIdentifier& childSchema, const TastTokenIdentifier& childName,
                                           const TacMetadataQualifiedNamesList& childFields,
                                           const TSQLQualifiedName* childDatabase) const {
    // A null database is compared as an empty name, the same as a relation whose child database
    // was not set.
    const TacQualifiedNameParts database =
        childDatabase != nullptr ? childDatabase->NameParts() : TacQualifiedNameParts{};
    for (int i = 0; i < GetCount(); ++i) {
        const TacMetadataRelation& relation = GetRelation(i);
        const TacQualifiedNameParts ownDatabase = relation.ChildDatabase().NameParts();
        if (relation.ChildName().SameIdentifier(childName) && relation.ChildSchema().SameIdentifier(childSchema) &&
            Context().SameQualifiedName(&ownDatabase, &database) && SameNames(relation.KeyFields(), keyFields) &&
            SameNames(relation.ChildFields(), childFields))
            return i;
    }
    return -1;
}

} // namespace velmar
