#pragma once

#include "rtl/Event.h"
#include "sql/metadata/MetadataBase.h"
#include "sql/metadata/MetadataObjectHash.h"
#include "sql/tree/NodeClass.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace velmar {

class TacMetadataFilter;
class TacMetadataObject;
class TacMetadataProcedure;
class TacMetadataQualifiedNamesList;
class TacMetadataTable;
class TacMetadataView;
class TastTokenIdentifier;
class TSQLIdentifiersCollection;
class TSQLQualifiedName;

// The database metadata of one connection for one query builder: its objects in order of addition, found by
// name through a hash, the connection's default database and schemas, and the names of user-defined
// aggregate functions.
class TacMetadataContainer : public TacMetadataBase {
public:
    using TacMetadataObjectNotification = std::function<void(TacMetadataContainer& sender, TacMetadataObject& object)>;
    using TacMetadataObjectVisibleEvent =
        std::function<void(TacMetadataContainer& sender, TacMetadataObject& object, bool& visible)>;
    using TacMetadataObjectNotificationEvent = MulticastEvent<TacMetadataContainer&, TacMetadataObject&>;
    enum class TNotifyKind { Added, Removed };

    static constexpr std::uint32_t HashBucketCount = 1024;

    TacMetadataContainer(TacUpdatablePersistent* owner, TacBaseSQLContext& context);
    ~TacMetadataContainer() override;
    VELMAR_METADATA_CLASS(TacMetadataContainer)

    int GetCount() const { return static_cast<int>(objects_.size()); }
    // Raises EListError for an index outside the list.
    TacMetadataObject& GetObject(int index) const;
    int IndexOfObject(const TacMetadataObject* object) const;
    int GetCapacity() const { return static_cast<int>(objects_.capacity()); }
    void SetCapacity(int capacity) { objects_.reserve(static_cast<std::size_t>(capacity)); }
    // Takes the object, which must have been made with this container as owner; its index.
    int AddObject(std::unique_ptr<TacMetadataObject> object);
    // Moves the source's objects, in their order, to the end of this container's list.
    void TakeObjects(TacMetadataContainer& source);
    // Frees the objects and forgets the defaults; keeps the aggregate names and Offline.
    void Clear();

    const TSQLQualifiedName& DefaultDatabase() const { return *defaultDatabase_; }
    // Copies the name; null empties.
    void SetDefaultDatabase(const TSQLQualifiedName* name);
    TSQLIdentifiersCollection& DefaultSchemas() const { return *defaultSchemas_; }
    TacMetadataQualifiedNamesList& CustomAggregateFunctions() const { return *customAggregateFunctions_; }
    bool Offline() const { return offline_; }
    void SetOffline(bool offline) { offline_ = offline; }
    bool HasMetadata = false;
    // When set, the loaders stop before their next row.
    bool AbortLoading = false;
    // The relation loader records each foreign key on the referencing object.
    bool LoadInvertedRelations = false;

    // The name completed with the default database and schemas; the first object of the class the name or
    // one of its completions denotes, or null.
    TacMetadataObject* FindObjectByName(const TSQLQualifiedName& name, TacMetadataObjectTest isOfClass);
    TacMetadataObject* FindObject(const TSQLQualifiedName& name);
    TacMetadataTable* FindTable(const TSQLQualifiedName& name);
    TacMetadataView* FindView(const TSQLQualifiedName& name);
    TacMetadataProcedure* FindProcedure(const TSQLQualifiedName& name);
    // Exactly by the three parts, without defaults.
    TacMetadataObject* FindObjectInHash(const TastTokenIdentifier& name, const TastTokenIdentifier& schema,
                                        const TSQLQualifiedName* database, TacMetadataObjectTest isOfClass);
    TacMetadataObject* FindObjectAnyKind(const TastTokenIdentifier& name, const TastTokenIdentifier& schema,
                                         const TSQLQualifiedName* database);
    // The alternate name compared without regard to case.
    TacMetadataObject* FindObjectOfClassByAltName(const std::u16string& text, TacMetadataObjectTest isOfClass);
    TacMetadataObject* FindObjectByAltName(const std::u16string& text);

    // Loads the objects, relations and user-defined aggregates of the database (null: the connection's
    // default) that the filter (null: all) accepts, through the SQL context. Adds to what is there.
    void LoadMetadata(const TacMetadataFilter* filter, const TSQLQualifiedName* database);
    // Fetches the fields of every object whose fields are not loaded.
    void LoadMissingFields();
    void CheckSyntaxProvider() const;
    void CheckMetadataProvider() const;
    bool IsObjectVisible(TacMetadataObject& object);

    // The XML form, without a processing instruction.
    std::u16string GetXMLText();
    // The XML form with its declaration, in UTF-8. Raises EFCreateError naming the file.
    void SaveToXMLFile(const std::string& fileName);
    // Adds what the text's "metadata" element holds. The whole text is read before the container changes, so
    // a text that is not well-formed ("Error parsing XML: %s", with the line), has another root or holds a
    // value that does not convert raises and leaves the container as it was.
    void LoadFromXMLString(const std::u16string& text);
    // The same in place of what the container holds.
    void ReplaceFromXMLText(const std::u16string& text);
    void LoadFromXMLText(const std::u16string& text) { ReplaceFromXMLText(text); }

    // Copies of the source's objects and defaults; not its aggregate names, Offline or handlers.
    void Assign(const TacUpdatablePersistent& source) override;
    TacMetadataObjectHash& Hash() const { return *hash_; }
    void RebuildHash();
    void NotifyObject(TacMetadataObject& object, TNotifyKind kind);
    int CalcUsedBuckets() const;

    TacMetadataObjectVisibleEvent GetMetadataObjectVisible;
    TacMetadataObjectNotification OnObjectAdded;
    TacMetadataObjectNotification OnObjectRemoved;
    TacMetadataObjectNotification OnObjectMetadataLoading;
    TacMetadataObjectNotification OnObjectMetadataLoaded;
    TacMetadataObjectNotificationEvent& ObjectAddedEvent() { return objectAddedEvent_; }
    TacMetadataObjectNotificationEvent& ObjectRemovedEvent() { return objectRemovedEvent_; }
    void DoObjectAdded(TacMetadataObject& object);
    void DoObjectRemoved(TacMetadataObject& object);
    void DoObjectMetadataLoading(TacMetadataObject& object);
    void DoObjectMetadataLoaded(TacMetadataObject& object);

private:
    std::vector<std::unique_ptr<TacMetadataObject>> objects_;
    std::unique_ptr<TacMetadataObjectHash> hash_;
    bool offline_ = false;
    TastPtr<TSQLQualifiedName> defaultDatabase_;
    TastPtr<TSQLIdentifiersCollection> defaultSchemas_;
    std::unique_ptr<TacMetadataQualifiedNamesList> customAggregateFunctions_;
    TacMetadataObjectNotificationEvent objectAddedEvent_{MulticastEventOrder::CallsHandlersAddedWhileRaising};
    TacMetadataObjectNotificationEvent objectRemovedEvent_{MulticastEventOrder::CallsHandlersAddedWhileRaising};
};

} // namespace velmar
