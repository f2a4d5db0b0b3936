/*
 * Keeps the names, expression, fields and relations of a metadata object in step with each other
 * and with the container's lookup hash. A name setter copies its part, rebuilds the full name,
 * re-enters the object in the hash and then reports the change. Fields are loaded late:
 * EnsureFields either derives them from the expression or calls the LoadMetadata of the kind,
 * which goes to the SQL context. A synonym looks its target up in the container at each call and
 * forwards its lists there, so GetFields and OwnFields can be two different lists.
 */
#include "sql/metadata/MetadataObject.h"

#include "rtl/Exception.h"
#include "rtl/Finally.h"
#include "rtl/Unicode.h"
#include "sql/SyntaxProvider.h"
#include "sql/language/QBMessages.h"
#include "sql/metadata/MetadataContainer.h"
#include "sql/metadata/MetadataField.h"
#include "sql/metadata/MetadataFieldsList.h"
#include "sql/metadata/MetadataParameter.h"
#include "sql/metadata/MetadataRelation.h"
#include "sql/tree/DatabaseObject.h"
#include "sql/tree/FromObject.h"
#include "sql/tree/FromSource.h"
#include "sql/tree/NodeWithCollection.h"
#include "sql/tree/QualifiedName.h"

#include <algorithm>
#include <vector>

namespace velmar {

namespace {

// A null owner is accepted and gives an object without a container: it is in no hash, has no
// default prefixes to leave out and raises no loading events.
TacMetadataContainer* ContainerOf(TacUpdatablePersistent* owner) {
    if (owner == nullptr) return nullptr;
    auto* container = dynamic_cast<TacMetadataContainer*>(owner);
    if (container == nullptr) throw EInvalidCast("Invalid class typecast");
    return container;
}

// Turns a missing provider into an exception with a readable message, so that callers can use the
// result without a check of their own.
TacBaseSyntaxProvider& RequireSyntaxProvider(const TacBaseSQLContext& context) {
    if (context.SyntaxProvider() == nullptr) throw Exception(QBMessageText(acQBNoSyntaxProvider));
    return *context.SyntaxProvider();
}

} // namespace

TacMetadataObject::TacMetadataObject(TacUpdatablePersistent* owner, TacBaseSQLContext& context)
    : TacMetadataBase(owner, context), container_(ContainerOf(owner)), dbLink_(NewNode<TSQLQualifiedName>(context)),
      database_(NewNode<TSQLQualifiedName>(context)), schema_(NewNode<TastTokenIdentifier>(context)),
      name_(NewNode<TastTokenIdentifier>(context)), fullName_(NewNode<TSQLQualifiedName>(context)),
      fields_(std::make_unique<TacMetadataFieldsList>(this, context)),
      relations_(std::make_unique<TacMetadataRelationsList>(this, context)) {}

TacMetadataObject::~TacMetadataObject() = default;

void TacMetadataObject::SetDatabase(const TSQLQualifiedName* database) {
    // The part is copied before the rebuild, because the full name and the hash entry are both
    // made from the stored parts.
    AssignQualifiedName(*database_, database);
    RebuildQualifiedName();
    Changed();
}

void TacMetadataObject::SetSchema(const TastTokenIdentifier* schema) {
    AssignIdentifier(*schema_, schema);
    RebuildQualifiedName();
    Changed();
}

void TacMetadataObject::SetName(const TastTokenIdentifier* name) {
    AssignIdentifier(*name_, name);
    RebuildQualifiedName();
    Changed();
}

// Has to run after a change to any name part or to the link. The hash still finds the old entry,
// because the object keeps the key it was entered by. Re-entering also happens when only the
// schema or database changed, and it puts the object behind the others with the same name.
void TacMetadataObject::RebuildQualifiedName() {
    BuildFullName(*fullName_, *database_, *schema_, *name_);
    if (dbLink_->GetCount() > 0) fullName_->DatabaseLink.Reset(dbLink_->Clone(Context()));
    if (container_ != nullptr) container_->Hash().UpdateName(*this);
}

void TacMetadataObject::SetAltName(const std::u16string& altName) {
    // An equal text ends here, without touching the hash or reporting a change.
    if (altName == altName_) return;
    altName_ = altName;
    // The new text must already be stored, since the hash reads it from the object; the old entry
    // is removed by its saved key.
    if (container_ != nullptr) container_->Hash().UpdateAltName(*this);
    Changed();
}

void TacMetadataObject::SetExpression(const std::u16string& text) {
    if (text == expression_) return;
    TastPtr<TSQLFromSource> parsed;
    // Parsing comes before both assignments, so an exception leaves the old text and the old tree
    // together. An empty text leaves the tree null, which makes the object an ordinary,
    // non-virtual one.
    if (!text.empty()) parsed = NodeCast<TSQLFromSource>(Context().ParseFromObject(text));
    expression_ = text;
    expressionAST_ = std::move(parsed);
}

bool TacMetadataObject::MatchesQualifiedName(const TSQLQualifiedName& name) const { return name.SameName(*fullName_); }

// The database link takes no part in the comparison, so objects that differ only in their link
// match the same arguments.
bool TacMetadataObject::MatchesName(const TastTokenIdentifier& name, const TastTokenIdentifier& schema,
                                    const TSQLQualifiedName* database) const {
    if (!name.SameIdentifier(*name_) || !schema.SameIdentifier(*schema_)) return false;
    const TacQualifiedNameParts own = database_->NameParts();
    const TacQualifiedNameParts other = database != nullptr ? database->NameParts() : TacQualifiedNameParts{};
    return Context().SameQualifiedName(&own, &other);
}

std::u16string TacMetadataObject::GetQualifiedNameStr() const { return fullName_->GetNameStr(); }

const std::u16string& TacMetadataObject::GetNameText() const { return name_->Text(); }

// Take an object db1.dbo.Orders without a link, where db1 is the default database and dbo a
// default schema. With all three parts asked for, opsSkipAll gives Orders and opsSkipNone gives
// db1.dbo.Orders. Any other skipping value drops just the database and gives dbo.Orders.
TastPtr<TSQLQualifiedName> TacMetadataObject::BuildQualifiedName(bool withDatabase, bool withSchema, bool withName,
                                                                 TacObjectPrefixSkipping skipping) const {
    TastPtr<TSQLQualifiedName> result = NewNode<TSQLQualifiedName>(Context());
    // The defaults belong to the local connection, so the prefixes of a linked object are written
    // whatever the skipping says.
    const bool local = dbLink_->GetCount() == 0;
    bool databaseWritten = false;
    if (withDatabase && database_->GetCount() > 0) {
        const bool skip = local && skipping != TacObjectPrefixSkipping::opsSkipNone && container_ != nullptr &&
                          database_->SameName(container_->DefaultDatabase());
        if (!skip) {
            result->AppendParts(*database_);
            databaseWritten = true;
        }
    }
    if (withSchema && !schema_->IsEmpty()) {
        // Once the database is written the schema stays as well: with db2 not the default, the
        // result is db2.dbo.Orders and not db2.Orders, which would read db2 as the schema.
        const bool skip = local && skipping == TacObjectPrefixSkipping::opsSkipAll && !databaseWritten &&
                          container_ != nullptr && container_->DefaultSchemas().Contains(*schema_);
        if (!skip) result->AddPart(schema_->Clone(Context()));
    }
    if (withName) result->AddPart(name_->Clone(Context()));
    // The link counts as part of the database prefix, so a caller that asks for no database gets
    // no link either.
    if (withDatabase && !local) result->DatabaseLink.Reset(dbLink_->Clone(Context()));
    return result;
}

std::u16string TacMetadataObject::GetNameSQL(bool withDatabase, bool withSchema, bool withName,
                                             TSQLBuilder& builder) const {
    // The builder decides twice here: its skipping setting picks the parts, and then it renders
    // them as SQL text.
    return BuildQualifiedName(withDatabase, withSchema, withName, builder.ObjectPrefixSkipping())->GetSQLText(builder);
}

TacMetadataFieldsList& TacMetadataObject::GetFields() { return *fields_; }

void TacMetadataObject::SetFields(const TacMetadataFieldsList& fields) {
    // Assigning the object's own list to itself is a no-op, which lets callers pass back what
    // GetFields gave them.
    if (&fields != fields_.get()) fields_->Assign(fields);
}

TacMetadataRelationsList& TacMetadataObject::GetRelations() { return *relations_; }

void TacMetadataObject::SetRelations(const TacMetadataRelationsList& relations) {
    if (&relations != relations_.get()) relations_->Assign(relations);
}

std::u16string TacMetadataObject::RealNameText() const { return fullName_->GetRealNameStr(); }

std::u16string TacMetadataObject::GetProbeSQL(const std::u16string& fields) {
    return RequireSyntaxProvider(Context()).GetFieldsProbeSQL(fields, RealNameText());
}

// Loads at most once: the Loaded flag of the reported list ends the call, and for a synonym that
// is the flag of its target. An exception thrown on the way skips the loaded event at the end.
void TacMetadataObject::EnsureFields(bool force) {
    if (GetFields().Loaded) return;
    WithinUpdate([&] {
        // The event comes first because its handler may fill the fields itself; a non-virtual
        // object then needs neither a syntax provider nor a metadata provider.
        if (container_ != nullptr) container_->DoObjectMetadataLoading(*this);
        // A virtual object gets its fields from its expression, so it needs no provider check here
        // and is loaded even when the container is offline.
        if (IsVirtualObject()) {
            LoadVirtualFields();
        } else if (!GetFields().Loaded) {
            RequireSyntaxProvider(Context());
            if (Context().MetadataProvider() == nullptr) throw Exception(QBMessageText(acQBNoMetadataProvider));
            // Both providers are required even if the offline container then prevents the fetch.
            // Without force, an offline object simply stays without newly fetched fields.
            if (container_ == nullptr || !container_->Offline() || force) {
                // Cleared before the fetch, so that an error found afterwards belongs to this
                // fetch and not to an earlier one.
                fieldsLoadError_.clear();
                LoadMetadata();
                if (!fieldsLoadError_.empty())
                    throw Exception("Cannot load the fields of " + Utf16ToUtf8(GetQualifiedNameStr()) + ": " +
                                    fieldsLoadError_);
            }
        }
        if (container_ != nullptr) container_->DoObjectMetadataLoaded(*this);
    });
}

void TacMetadataObject::LoadVirtualFields() {
    // Preparing the expression can ask for the fields of this same object again. That inner call
    // returns here with nothing loaded, which ends the recursion.
    if (loadingVirtualFields_) return;
    loadingVirtualFields_ = true;
    // The flag is reset even if the preparation throws; otherwise later loads would return at once
    // and the object would stay without fields.
    Finally([&] { expressionAST_->PrepareAndFixup({}, {}); }, [&] { loadingVirtualFields_ = false; });
    SetFields(expressionAST_->Fields());
    TacMetadataFieldsList& fields = GetFields();
    // Runs from the end because a deletion shifts the later items down: deleting index 1 of three
    // fields moves index 2 to 1, and that one has already been checked.
    for (int i = fields.GetCount() - 1; i >= 0; --i)
        if (fields.GetItem(i).IsVirtualCalculatedField()) fields.Delete(i);
}

// Copies content but not membership: the container, the listed flag and the hash buckets stay
// those of this object. A source that is not a metadata object passes on only what the base class
// copies.
void TacMetadataObject::Assign(const TacUpdatablePersistent& source) {
    WithinUpdate([&] {
        TacMetadataBase::Assign(source);
        // A synonym finds the lists it reports through its container, which GetFields may change.
        auto* from = dynamic_cast<TacMetadataObject*>(const_cast<TacUpdatablePersistent*>(&source));
        if (from == nullptr || from == this) return;
        // The four parts are copied directly and not through the setters, so the full name is
        // rebuilt and the hash updated once, when the parts belong together.
        dbLink_->Assign(*from->dbLink_);
        database_->Assign(*from->database_);
        schema_->Assign(*from->schema_);
        name_->Assign(*from->name_);
        RebuildQualifiedName();
        expression_ = from->expression_;
        // The tree is cloned into this object's context, so the text needs no second parse and the
        // two objects share no nodes.
        expressionAST_ = from->expressionAST_ ? from->expressionAST_->Clone(Context()) : nullptr;
        System = from->System;
        Visible = from->Visible;
        // Goes through the setter because the alternate name has a hash entry of its own.
        SetAltName(from->altName_);
        LongDescription = from->LongDescription;
        ShortDescription = from->ShortDescription;
        // The object's own lists: a synonym reports its target's, which are neither the synonym's to copy nor
        // the target's to be overwritten through it.
        TacMetadataObject::SetFields(from->OwnFields());
        TacMetadataObject::SetRelations(from->OwnRelations());
        Changed();
    });
}

std::u16string TacMetadataTable::GetProbeSQL(const std::u16string& fields) {
    return RequireSyntaxProvider(Context()).GetTableFieldsProbeSQL(fields, RealNameText());
}

// The kinds differ in which loader of the context they call; the loader receives the object
// itself.
void TacMetadataTable::LoadMetadata() { Context().LoadTableFields(*this); }

std::u16string TacMetadataView::GetProbeSQL(const std::u16string& fields) {
    return RequireSyntaxProvider(Context()).GetViewFieldsProbeSQL(fields, RealNameText());
}

void TacMetadataView::LoadMetadata() { Context().LoadViewFields(*this); }

TacMetadataProcedure::TacMetadataProcedure(TacUpdatablePersistent* owner, TacBaseSQLContext& context)
    : TacMetadataObject(owner, context), parameters_(std::make_unique<TacMetadataParametersList>(this, context)) {}

TacMetadataProcedure::~TacMetadataProcedure() = default;

void TacMetadataProcedure::SetParameters(const TacMetadataParametersList& parameters) {
    if (&parameters != parameters_.get()) parameters_->Assign(parameters);
}

std::u16string TacMetadataProcedure::GetProbeSQL(const std::u16string& fields) {
    // Without loaded parameters the number of arguments is unknown, so no query is built.
    if (!parameters_->Loaded) return {};
    std::u16string arguments;
    // Three parameters give null,null,null, and none give an empty argument list.
    for (int i = 0; i < parameters_->GetCount(); ++i) arguments += i > 0 ? u",null" : u"null";
    return RequireSyntaxProvider(Context()).GetProcedureFieldsProbeSQL(fields, RealNameText(), arguments);
}

void TacMetadataProcedure::Assign(const TacUpdatablePersistent& source) {
    WithinUpdate([&] {
        TacMetadataObject::Assign(source);
        // Parameters are copied only from another procedure; from any other kind this one takes
        // the common parts and keeps its own parameters.
        if (const auto* from = dynamic_cast<const TacMetadataProcedure*>(&source)) SetParameters(*from->parameters_);
    });
}

void TacMetadataProcedure::LoadMetadata() { Context().LoadProcedureFields(*this); }

TacMetadataSynonym::TacMetadataSynonym(TacUpdatablePersistent* owner, TacBaseSQLContext& context)
    : TacMetadataObject(owner, context), refDatabase_(NewNode<TSQLQualifiedName>(context)),
      refSchema_(NewNode<TastTokenIdentifier>(context)), refName_(NewNode<TastTokenIdentifier>(context)),
      refShortName_(NewNode<TSQLQualifiedName>(context)), refFullName_(NewNode<TSQLQualifiedName>(context)) {}

TacMetadataSynonym::~TacMetadataSynonym() = default;

void TacMetadataSynonym::SetRefDatabase(const TSQLQualifiedName* database) {
    AssignQualifiedName(*refDatabase_, database);
    RebuildReferenceNames();
    Changed();
}

void TacMetadataSynonym::SetRefSchema(const TastTokenIdentifier* schema) {
    AssignIdentifier(*refSchema_, schema);
    RebuildReferenceNames();
    Changed();
}

void TacMetadataSynonym::SetRefName(const TastTokenIdentifier* name) {
    AssignIdentifier(*refName_, name);
    RebuildReferenceNames();
    Changed();
}

// With the reference db1, dbo and Orders, the short name becomes dbo.Orders and the full name
// db1.dbo.Orders. The container's hash needs no update, because a synonym is entered there by its
// own names and not by those of its target.
void TacMetadataSynonym::RebuildReferenceNames() {
    const TastPtr<TSQLQualifiedName> noDatabase = NewNode<TSQLQualifiedName>(Context());
    BuildFullName(*refShortName_, *noDatabase, *refSchema_, *refName_);
    BuildFullName(*refFullName_, *refDatabase_, *refSchema_, *refName_);
}

// Follows a single step and keeps no pointer: the target is searched by name each time, so adding
// or removing it in the container takes effect at the next call.
TacMetadataObject* TacMetadataSynonym::DirectReference() const {
    if (refName_->IsEmpty() || Container() == nullptr) return nullptr;
    return Container()->FindObjectAnyKind(*refName_, *refSchema_, refDatabase_.get());
}

// Returns the direct target even when that is a synonym too; the loop only checks that the chain
// ends. For A to B to table C the result is B, whose own GetFields goes on to C. For A to B and
// back to A it is null, so both fall back to their own lists and the forwarding cannot recurse
// without end.
TacMetadataObject* TacMetadataSynonym::GetReferencedObject() const {
    TacMetadataObject* target = DirectReference();
    std::vector<const TacMetadataSynonym*> passed{this};
    for (TacMetadataObject* next = target; next != nullptr;) {
        const auto* synonym = dynamic_cast<const TacMetadataSynonym*>(next);
        if (synonym == nullptr) break;
        if (std::find(passed.begin(), passed.end(), synonym) != passed.end()) return nullptr;
        passed.push_back(synonym);
        next = synonym->DirectReference();
    }
    return target;
}

TacMetadataFieldsList& TacMetadataSynonym::GetFields() {
    TacMetadataObject* target = GetReferencedObject();
    return target != nullptr ? target->GetFields() : TacMetadataObject::GetFields();
}

void TacMetadataSynonym::SetFields(const TacMetadataFieldsList& fields) {
    // Writing is forwarded like reading, so setting the fields of a synonym changes its target.
    // Assign avoids this by calling the base version by name.
    if (TacMetadataObject* target = GetReferencedObject())
        target->SetFields(fields);
    else
        TacMetadataObject::SetFields(fields);
}

TacMetadataRelationsList& TacMetadataSynonym::GetRelations() {
    TacMetadataObject* target = GetReferencedObject();
    return target != nullptr ? target->GetRelations() : TacMetadataObject::GetRelations();
}

void TacMetadataSynonym::SetRelations(const TacMetadataRelationsList& relations) {
    if (TacMetadataObject* target = GetReferencedObject())
        target->SetRelations(relations);
    else
        TacMetadataObject::SetRelations(relations);
}

std::u16string TacMetadataSynonym::GetProbeSQL(const std::u16string& fields) {
    return RequireSyntaxProvider(Context()).GetSynonymFieldsProbeSQL(fields, RealNameText());
}

// The target loads through its own LoadFields, which does nothing if its fields are there and
// forces the fetch if not. With no target in the container, the context is asked for the fields of
// the synonym itself.
void TacMetadataSynonym::LoadMetadata() {
    if (TacMetadataObject* target = GetReferencedObject())
        target->LoadFields();
    else
        Context().LoadSynonymFields(*this);
}

void TacMetadataSynonym::Assign(const TacUpdatablePersistent& source) {
    WithinUpdate([&] {
        TacMetadataObject::Assign(source);
        const auto* from = dynamic_cast<const TacMetadataSynonym*>(&source);
        // From another kind only the common parts are taken and the present reference is kept.
        if (from == nullptr || from == this) return;
        SetRefDatabase(from->refDatabase_.get());
        SetRefSchema(from->refSchema_.get());
        SetRefName(from->refName_.get());
        Changed();
    });
}

TastPtr<TSQLFromObject> CreateSQLFromObject(TacBaseSQLContext& context, TacMetadataObject& object,
                                            const TastTokenIdentifier* alias) {
    TastPtr<TSQLFromObject> source = NewNode<TSQLFromObject>(context);
    TastPtr<TSQLDatabaseObject> name = NewNode<TSQLDatabaseObject>(context);
    // An alternate name stands in for the whole qualified name as a single part, without database,
    // schema or link.
    if (!object.AltName().empty()) {
        name->AddName(object.AltName(), false);
    } else {
        name->AppendParts(object.FullName());
        if (object.FullName().DatabaseLink) name->DatabaseLink.Reset(object.FullName().DatabaseLink->Clone(context));
    }
    // Must precede the move below, which empties the local pointer. The back reference stays valid
    // after the return, since only ownership of the source changes hands.
    name->Datasource = source.get();
    source->ObjectName.Reset(std::move(name));
    source->SetMetadataObject(&object);
    if (alias != nullptr) {
        TastPtr<TSQLAliasObjectAlias> objectAlias = NewNode<TSQLAliasObjectAlias>(context);
        objectAlias->AliasName.Reset(alias->Clone(context));
        source->Alias.Reset(std::move(objectAlias));
    }
    return source;
}

} // namespace velmar
