/*
 * Owns the metadata objects of a context and finds them by name. The objects sit in an ordered
 * list, while a hash indexes them by name and alternative name; NotifyObject keeps the hash in
 * step as objects come and go, then tells the handlers. Lookups by qualified name try the name as
 * given and then fill in missing parts from the default database and schemas. Loading is delegated
 * to the SQL context, which receives this container to work on.
 */
#include "sql/metadata/MetadataContainer.h"

#include "rtl/Exception.h"
#include "sql/SyntaxProvider.h"
#include "sql/language/QBMessages.h"
#include "sql/metadata/MetadataFieldsList.h"
#include "sql/metadata/MetadataObject.h"
#include "sql/metadata/MetadataObjectHash.h"
#include "sql/metadata/MetadataQualifiedNamesList.h"
#include "sql/tree/NodeWithCollection.h"
#include "sql/tree/NodeWithList.h"
#include "sql/tree/QualifiedName.h"

#include <algorithm>
#include <exception>

namespace velmar {

TacMetadataContainer::TacMetadataContainer(TacUpdatablePersistent* owner, TacBaseSQLContext& context)
    : TacMetadataBase(owner, context), hash_(std::make_unique<TacMetadataObjectHash>(HashBucketCount)),
      defaultDatabase_(NewNode<TSQLQualifiedName>(context)),
      defaultSchemas_(NewNode<TSQLIdentifiersCollection>(context)),
      customAggregateFunctions_(std::make_unique<TacMetadataQualifiedNamesList>(this, context)) {}

TacMetadataContainer::~TacMetadataContainer() {
    // The removal handlers hear of every object, but the owner, which may itself be going, hears of no
    // change: the update is never ended.
    BeginUpdate();
    // This has to run in the destructor body, while the hash and the event lists that removal uses
    // still exist.
    Clear();
}

TacMetadataObject& TacMetadataContainer::GetObject(int index) const {
    CheckListIndex(index, GetCount());
    return *objects_[static_cast<std::size_t>(index)];
}

int TacMetadataContainer::IndexOfObject(const TacMetadataObject* object) const {
    const auto at =
        std::find_if(objects_.begin(), objects_.end(), [&](const auto& own) { return own.get() == object; });
    return at == objects_.end() ? -1 : static_cast<int>(at - objects_.begin());
}

int TacMetadataContainer::AddObject(std::unique_ptr<TacMetadataObject> object) {
    // An object must be made for this container before it is added. The parameter owns it, so a
    // refused object is destroyed.
    if (object->Container() != this) throw EInvalidOperation("The metadata object belongs to another container");
    TacMetadataObject& added = *objects_.emplace_back(std::move(object));
    // Set before the notification, so that handlers already see the object as listed.
    added.listed_ = true;
    NotifyObject(added, TNotifyKind::Added);
    Changed();
    return GetCount() - 1;
}

// Moves the objects over without copying them, so pointers to them stay valid. Only container and
// owner are rewired: the objects keep the SQL context they were made in. This container's handlers
// hear of the additions, but the source's removal handlers are not called.
void TacMetadataContainer::TakeObjects(TacMetadataContainer& source) {
    WithinUpdate([&] {
        SetCapacity(GetCount() + source.GetCount());
        for (std::unique_ptr<TacMetadataObject>& object : source.objects_) {
            // The source's hash is cleaned by hand, because its usual removal path is not taken
            // here.
            source.hash_->RemoveName(*object);
            source.hash_->RemoveAltName(*object);
            // The new container and owner must be in place before the notification, whose handlers
            // may ask the object for them.
            object->container_ = this;
            object->SetOwner(this);
            NotifyObject(*objects_.emplace_back(std::move(object)), TNotifyKind::Added);
        }
        // The moves leave null pointers behind, which GetCount would still count.
        source.objects_.clear();
        Changed();
    });
}

void TacMetadataContainer::Clear() {
    HasMetadata = false;
    defaultDatabase_->Clear();
    defaultSchemas_->Clear();
    // Objects are announced from the last to the first, and none is destroyed until all have been
    // announced. Handlers can therefore still use the object they are given, though it no longer
    // counts as listed.
    for (auto object = objects_.rbegin(); object != objects_.rend(); ++object) {
        (*object)->listed_ = false;
        NotifyObject(**object, TNotifyKind::Removed);
    }
    objects_.clear();
    Changed();
}

void TacMetadataContainer::SetDefaultDatabase(const TSQLQualifiedName* name) {
    AssignQualifiedName(*defaultDatabase_, name);
}

namespace {

bool IsIdentifier(const TastToken* token) { return token != nullptr && NodeAs<TastTokenIdentifier>(*token) != nullptr; }

} // namespace

// Tries the name as given, then splits it into object name, schema and database and fills the gaps
// with defaults. With default database sales and default schemas dbo and hr, on a provider that
// supports both, "Orders" is tried as sales.dbo.Orders and then as sales.hr.Orders.
TacMetadataObject* TacMetadataContainer::FindObjectByName(const TSQLQualifiedName& name,
                                                          TacMetadataObjectTest isOfClass) {
    // Token 0 is the rightmost part, the object's own name; without an identifier there, nothing
    // can be found.
    if (name.GetCount() == 0 || !IsIdentifier(name.GetToken(0))) return nullptr;
    if (TacMetadataObject* found = hash_->FindByQualifiedName(name, isOfClass)) return found;
    const TacBaseSyntaxProvider* provider = Context().SyntaxProvider();
    const bool withSchemas = provider != nullptr && provider->SupportsSchemas();
    const bool withDatabases = provider != nullptr && provider->SupportsDatabases();

    // Works on a clone, since extracting parts changes the name and the caller's must stay whole.
    TastPtr<TSQLQualifiedName> qualifier = name.Clone(Context());
    const TastPtr<TastToken> objectName = qualifier->ExtractLastPart();
    TastPtr<TastToken> schema;
    // Without schema support the part stays in the qualifier and is treated as part of the
    // database name.
    if (withSchemas && qualifier->GetCount() > 0 && IsIdentifier(qualifier->GetToken(0)))
        schema = qualifier->ExtractLastPart();
    // A lone empty part says nothing about the database; dropping it lets the default database
    // step in.
    if (qualifier->GetCount() == 1 && qualifier->GetToken(0)->Text().empty()) qualifier->ExtractLastPart();
    const TacQualifiedNameParts qualifierParts = qualifier->NameParts();
    if (TacBaseSQLContext::IsEmptyQualifiedName(&qualifierParts) && withDatabases && !defaultDatabase_->IsEmpty())
        qualifier = defaultDatabase_->Clone(Context());

    // Clones the qualifier for each attempt, so that one default schema does not leave its part
    // behind for the next.
    const auto tryWith = [&](const TastToken* schemaPart) -> TacMetadataObject* {
        TastPtr<TSQLQualifiedName> candidate = qualifier->Clone(Context());
        if (schemaPart != nullptr) candidate->AddPart(schemaPart->Clone(Context()));
        candidate->AddPart(objectName->Clone(Context()));
        return hash_->FindByQualifiedName(*candidate, isOfClass);
    };
    if (!withSchemas) return tryWith(nullptr);
    // A schema that was written out is final: the default schemas are not tried when it finds
    // nothing. An empty one counts as not given.
    if (schema && !schema->Text().empty()) return tryWith(schema.get());
    // The order of the default schemas is their priority, as the first hit wins. With no default
    // schemas the result is null.
    for (int i = 0; i < defaultSchemas_->GetCount(); ++i)
        if (TacMetadataObject* found = tryWith(&defaultSchemas_->GetItem(i))) return found;
    return nullptr;
}

TacMetadataObject* TacMetadataContainer::FindObject(const TSQLQualifiedName& name) {
    return FindObjectByName(name, &IsMetadataObjectOf<TacMetadataObject>);
}

TacMetadataTable* TacMetadataContainer::FindTable(const TSQLQualifiedName& name) {
    // The static cast here and in the two methods below depends on the class test passed with it,
    // which must admit only that class.
    return static_cast<TacMetadataTable*>(FindObjectByName(name, &IsMetadataObjectOf<TacMetadataTable>));
}

TacMetadataView* TacMetadataContainer::FindView(const TSQLQualifiedName& name) {
    return static_cast<TacMetadataView*>(FindObjectByName(name, &IsMetadataObjectOf<TacMetadataView>));
}

TacMetadataProcedure* TacMetadataContainer::FindProcedure(const TSQLQualifiedName& name) {
    return static_cast<TacMetadataProcedure*>(FindObjectByName(name, &IsMetadataObjectOf<TacMetadataProcedure>));
}

TacMetadataObject* TacMetadataContainer::FindObjectInHash(const TastTokenIdentifier& name,
                                                          const TastTokenIdentifier& schema,
                                                          const TSQLQualifiedName* database,
                                                          TacMetadataObjectTest isOfClass) {
    // Goes straight to the hash: unlike FindObjectByName, it fills in no default database or
    // schema.
    return hash_->FindByName(name, schema, database, isOfClass);
}

TacMetadataObject* TacMetadataContainer::FindObjectAnyKind(const TastTokenIdentifier& name,
                                                           const TastTokenIdentifier& schema,
                                                           const TSQLQualifiedName* database) {
    return FindObjectInHash(name, schema, database, &IsMetadataObjectOf<TacMetadataObject>);
}

TacMetadataObject* TacMetadataContainer::FindObjectOfClassByAltName(const std::u16string& text,
                                                                    TacMetadataObjectTest isOfClass) {
    return hash_->FindByAltName(text, isOfClass);
}

TacMetadataObject* TacMetadataContainer::FindObjectByAltName(const std::u16string& text) {
    return FindObjectOfClassByAltName(text, &IsMetadataObjectOf<TacMetadataObject>);
}

void TacMetadataContainer::LoadMetadata(const TacMetadataFilter* filter, const TSQLQualifiedName* database) {
    // Drops an abort request left from before this load.
    AbortLoading = false;
    HasMetadata = true;
    CheckSyntaxProvider();
    CheckMetadataProvider();
    // Resets the flag on the way out even if a load throws, so that an abort ends with the load it
    // was meant for.
    struct ClearAbort {
        bool& abort;
        ~ClearAbort() { abort = false; }
    } clearAbort{AbortLoading};
    // One update spans all three loads. An exception in one skips those after it.
    WithinUpdate([&] {
        Context().LoadObjects(*this, filter, database);
        Context().LoadRelations(*this, filter, database);
        Context().LoadUserAggregates(*this, database);
    });
}

void TacMetadataContainer::LoadMissingFields() {
    // An object whose fields fail to load does not keep the others from loading theirs; the first failure is
    // raised once all have been tried.
    std::exception_ptr firstError;
    WithinUpdate([&] {
        // The count is read again on each pass, so objects appended while fields load are visited
        // too.
        for (int i = 0; i < GetCount(); ++i) {
            TacMetadataObject& object = GetObject(i);
            if (object.GetFields().Loaded) continue;
            try {
                object.LoadFields();
            } catch (...) {
                if (!firstError) firstError = std::current_exception();
            }
        }
    });
    // Raised only after the update has ended, so the fields that did load are already reported as
    // changes.
    if (firstError) std::rethrow_exception(firstError);
}

void TacMetadataContainer::CheckSyntaxProvider() const {
    if (Context().SyntaxProvider() == nullptr) throw Exception(QBMessageText(acQBNoSyntaxProvider));
}

void TacMetadataContainer::CheckMetadataProvider() const {
    if (Context().MetadataProvider() == nullptr) throw Exception(QBMessageText(acQBNoMetadataProvider));
}

bool TacMetadataContainer::IsObjectVisible(TacMetadataObject& object) {
    // Objects are visible unless a handler says otherwise.
    bool visible = true;
    if (GetMetadataObjectVisible) GetMetadataObjectVisible(*this, object, visible);
    return visible;
}

void TacMetadataContainer::Assign(const TacUpdatablePersistent& source) {
    WithinUpdate([&] {
        // Runs first because it rejects a source that is no metadata item before anything here is
        // cleared. Another kind of metadata item passes on its Tag and leaves the objects alone.
        TacMetadataBase::Assign(source);
        const auto* from = dynamic_cast<const TacMetadataContainer*>(&source);
        if (from == this) return;
        if (from != nullptr) {
            // Goes through the normal removal, so handlers hear of the old objects, and of the
            // copies as AddObject takes them in.
            Clear();
            SetCapacity(from->GetCapacity());
            for (const auto& object : from->objects_) {
                // The clone is made with this container as its owner, which the check in AddObject
                // needs.
                std::unique_ptr<TacMetadataBase> copy = CloneMetadataItem(*object, this, Context());
                AddObject(std::unique_ptr<TacMetadataObject>(static_cast<TacMetadataObject*>(copy.release())));
            }
            Changed();
        }
        RebuildHash();
        if (from != nullptr) {
            // These must follow the copying: Clear resets the flag and empties both defaults, and
            // adding an object sets the flag to true whatever the source holds.
            HasMetadata = from->HasMetadata;
            defaultDatabase_->Assign(*from->defaultDatabase_);
            defaultSchemas_->Assign(*from->defaultSchemas_);
            Changed();
        }
    });
}

// Refills the hash from the object list alone, without calling any handler.
void TacMetadataContainer::RebuildHash() {
    hash_->Clear();
    for (const auto& object : objects_) {
        hash_->UpdateName(*object);
        hash_->UpdateAltName(*object);
    }
}

void TacMetadataContainer::NotifyObject(TacMetadataObject& object, TNotifyKind kind) {
    if (kind == TNotifyKind::Added) {
        HasMetadata = true;
        // The hash is updated before the handlers run, so a handler that looks up an added object
        // can find it, and a removed one has already left the hash.
        hash_->UpdateName(object);
        hash_->UpdateAltName(object);
        DoObjectAdded(object);
    } else {
        hash_->RemoveName(object);
        hash_->RemoveAltName(object);
        DoObjectRemoved(object);
    }
}

int TacMetadataContainer::CalcUsedBuckets() const { return hash_->UsedBuckets(); }

void TacMetadataContainer::DoObjectAdded(TacMetadataObject& object) {
    // The single assigned handler runs before the event's subscribers; removal keeps the same
    // order.
    if (OnObjectAdded) OnObjectAdded(*this, object);
    objectAddedEvent_(*this, object);
}

void TacMetadataContainer::DoObjectRemoved(TacMetadataObject& object) {
    if (OnObjectRemoved) OnObjectRemoved(*this, object);
    objectRemovedEvent_(*this, object);
}

void TacMetadataContainer::DoObjectMetadataLoading(TacMetadataObject& object) {
    // The loading notifications go to the assigned handler alone; there is no subscriber event
    // beside it.
    if (OnObjectMetadataLoading) OnObjectMetadataLoading(*this, object);
}

void TacMetadataContainer::DoObjectMetadataLoaded(TacMetadataObject& object) {
    if (OnObjectMetadataLoaded) OnObjectMetadataLoaded(*this, object);
}

} // namespace velmar
