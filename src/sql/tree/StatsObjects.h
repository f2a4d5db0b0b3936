#pragma once

#include "rtl/WeakRef.h"
#include "sql/tree/StatsIndex.h"
#include "sql/tree/StatsMergeMarks.h"

#include <memory>
#include <vector>

namespace velmar {

class TacMetadataField;
class TacMetadataObject;

// One database object a query uses, with the distinct aliases it is used under.
class TacStatsObject {
public:
    // The name is copied into the context; a null name gives an empty one.
    TacStatsObject(TacBaseSQLContext& context, TacWeakRef<TacMetadataObject> metadataObject,
                   const TSQLQualifiedName* name);

    TacBaseSQLContext& Context() const { return context_; }
    // Null when the object is known by name only, or when it is gone.
    TacMetadataObject* MetadataObject() const { return metadataObject_.Get(); }
    const TacWeakRef<TacMetadataObject>& MetadataObjectRef() const { return metadataObject_; }
    const TSQLQualifiedName& ObjectName() const { return *objectName_; }
    TastIdentifiersList& Aliases() const { return *aliases_; }
    // Copies the metadata object, the name and the aliases.
    void Assign(const TacStatsObject& source);

private:
    TacBaseSQLContext& context_;
    TacWeakRef<TacMetadataObject> metadataObject_;
    TastPtr<TSQLQualifiedName> objectName_;
    TastPtr<TastIdentifiersList> aliases_;
};

// One column a query uses.
class TacStatsColumn {
public:
    // The names are copied into the context; null names give empty ones.
    TacStatsColumn(TacBaseSQLContext& context, TacWeakRef<TacMetadataObject> metadataObject,
                   const TSQLQualifiedName* objectName, TacWeakRef<TacMetadataField> metadataField,
                   const TSQLQualifiedName* fieldName);

    TacBaseSQLContext& Context() const { return context_; }
    TacMetadataField* MetadataField() const { return metadataField_.Get(); }
    const TacWeakRef<TacMetadataField>& MetadataFieldRef() const { return metadataField_; }
    TacMetadataObject* MetadataObject() const { return metadataObject_.Get(); }
    const TacWeakRef<TacMetadataObject>& MetadataObjectRef() const { return metadataObject_; }
    const TSQLQualifiedName& ObjectName() const { return *objectName_; }
    const TSQLQualifiedName& FieldName() const { return *fieldName_; }
    void Assign(const TacStatsColumn& source);

private:
    TacBaseSQLContext& context_;
    TacWeakRef<TacMetadataField> metadataField_;
    TacWeakRef<TacMetadataObject> metadataObject_;
    TastPtr<TSQLQualifiedName> objectName_;
    TastPtr<TSQLQualifiedName> fieldName_;
};

// The objects a subtree uses, each once, in order of addition. A list merged into another of the same context
// shares its entries with it, as the columns' lists do; an entry gains aliases, so a list copies an entry it
// shares before giving it one.
class TacStatsObjects {
public:
    explicit TacStatsObjects(TacBaseSQLContext& context) : context_(context), index_(context) {}
    // Out of line: every node frees its lists, mostly without any, and the inline form bloated each one.
    ~TacStatsObjects();

    TacBaseSQLContext& Context() const { return context_; }
    void Clear();
    int GetCount() const { return static_cast<int>(items_.size()); }
    // Raises EListError for an index outside the list.
    const TacStatsObject& GetItem(int index) const;
    const TacStatsObject& Add(TacWeakRef<TacMetadataObject> metadataObject, const TSQLQualifiedName* name);
    // With a metadata object, the first entry of that same object; without one, the first entry known by
    // name only whose name is the same.
    const TacStatsObject* Find(const TacMetadataObject* metadataObject, const TSQLQualifiedName* name) const;
    // Find, else Add; then the alias is added to the entry when its text is not empty and the entry lacks it.
    // Whether an entry was added.
    bool AddObject(TacWeakRef<TacMetadataObject> metadataObject, const TSQLQualifiedName* name,
                   const TastTokenIdentifier* alias);
    // Finds or adds every entry of the other list and gives it the aliases it lacks; the entries added.
    // Entries merged before, while neither list was emptied and no alias was added to the other, are not
    // read again.
    int Merge(const TacStatsObjects& other);
    // The other's objects, without their aliases.
    void Assign(const TacStatsObjects& other);

private:
    // Find's entry by its place; -1 for none.
    int IndexOf(const TacMetadataObject* metadataObject, const TSQLQualifiedName* name) const;
    // Adds the alias to the entry at index when it lacks it.
    void AddAlias(int index, const TastTokenIdentifier& alias);

    TacBaseSQLContext& context_;
    std::vector<std::shared_ptr<TacStatsObject>> items_;
    mutable TacStatsIndex index_;
    // Changes when the list is emptied or an entry gains an alias.
    std::uint64_t stamp_ = TacStatsMergeMarks::NewStamp();
    TacStatsMergeMarks merged_;
};

// The columns a subtree uses, each once, in order of addition. An entry never changes once added, so a list
// merged into another of the same context shares its entries with it rather than copying their names: every
// column a query uses is in the lists of all the nodes above it.
class TacStatsColumns {
public:
    explicit TacStatsColumns(TacBaseSQLContext& context) : context_(context), index_(context) {}
    ~TacStatsColumns();

    TacBaseSQLContext& Context() const { return context_; }
    void Clear();
    int GetCount() const { return static_cast<int>(items_.size()); }
    // Raises EListError for an index outside the list.
    const TacStatsColumn& GetItem(int index) const;
    const TacStatsColumn& Add(TacWeakRef<TacMetadataObject> metadataObject, const TSQLQualifiedName* objectName,
                              TacWeakRef<TacMetadataField> metadataField, const TSQLQualifiedName* fieldName);
    // The first entry that matches: the metadata objects where given (by identity), else the names.
    const TacStatsColumn* FindColumn(const TacMetadataObject* metadataObject, const TSQLQualifiedName* objectName,
                                     const TacMetadataField* metadataField, const TSQLQualifiedName* fieldName) const;
    // 1 when a new entry was added, 0 when one was found.
    int AddColumn(TacWeakRef<TacMetadataObject> metadataObject, const TSQLQualifiedName* objectName,
                  TacWeakRef<TacMetadataField> metadataField, const TSQLQualifiedName* fieldName);
    // AddColumn for every entry of the other list; the entries added. Entries merged before, while neither
    // list was emptied, are not read again.
    int Merge(const TacStatsColumns& other);
    // Copies of the other's entries.
    void Assign(const TacStatsColumns& other);

private:
    TacBaseSQLContext& context_;
    std::vector<std::shared_ptr<const TacStatsColumn>> items_;
    mutable TacStatsIndex index_;
    // Entries never change once added, so this changes only when the list is emptied.
    std::uint64_t stamp_ = TacStatsMergeMarks::NewStamp();
    TacStatsMergeMarks merged_;
};

} // namespace velmar
