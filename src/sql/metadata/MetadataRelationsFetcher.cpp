/*
 * Reads foreign keys from a source and stores them as relations on the objects of a container.
 * LoadRelations walks the keys; LoadKey reads both ends, finds the object that holds the relation
 * and has LoadPairs read the column pairs through overridable steps. The dataset fetcher knows two
 * layouts: in list mode a row holds a whole key with its columns separated by semicolons,
 * otherwise a row holds one pair. In the second layout reading the pairs is what moves the
 * dataset, so skipped keys are read through as well. position_ carries the place within the key
 * between the steps.
 */
#include "sql/metadata/MetadataRelationsFetcher.h"

#include "data/TDataSet.h"
#include "sql/SQLContext.h"
#include "sql/SyntaxProvider.h"
#include "sql/metadata/MetadataContainer.h"
#include "sql/metadata/MetadataFetcherColumns.h"
#include "sql/metadata/MetadataObject.h"
#include "sql/metadata/MetadataObjectsFetcher.h"
#include "sql/metadata/MetadataQualifiedNamesList.h"
#include "sql/metadata/MetadataRelation.h"
#include "sql/tree/QualifiedName.h"
#include "sql/tree/Token.h"

namespace velmar {

namespace {

template <class T>
TastPtr<T> TakeNode(TastNodeHandle handle) {
    // The type is checked before the handle gives up its node, so the static_cast below is valid;
    // a node of another kind yields null and is not released.
    if (handle == nullptr || NodeAs<T>(handle.get()) == nullptr) return {};
    return TastPtr<T>(static_cast<T*>(handle.release()));
}

} // namespace

// Empty pieces in the middle are kept so that key and child columns stay paired by position:
// "A;;B" gives A, an empty text and B. A semicolon at the end adds no piece, so "A;B;" gives two,
// and an empty text gives none.
std::vector<std::u16string> SplitFieldNames(const std::u16string& text) {
    std::vector<std::u16string> pieces;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(u';', start);
        if (end == std::u16string::npos) end = text.size();
        pieces.push_back(TrimFetchedText(text.substr(start, end - start), true));
        start = end + 1;
    }
    return pieces;
}

TacBaseMetadataRelationsFetcher::TacBaseMetadataRelationsFetcher(TacBaseSQLContext& context) : context_(context) {}

TacBaseMetadataRelationsFetcher::~TacBaseMetadataRelationsFetcher() = default;

std::u16string TacBaseMetadataRelationsFetcher::TrimValue(const std::u16string& text) const {
    return TrimFetchedText(text, TrimValues);
}

bool TacBaseMetadataRelationsFetcher::IdentCaseSensitive() const { return FetcherCaseSensitive(context_); }

TacBaseMetadataRelationsFetcher::FixedObject
TacBaseMetadataRelationsFetcher::ParseFixed(const std::u16string& name, const std::u16string& schema,
                                            const std::u16string& database) const {
    // A part whose text is empty, or does not parse to the expected kind of node, stays null,
    // which CopyFixed takes as not fixed.
    FixedObject fixed;
    if (!name.empty()) fixed.Name = TakeNode<TastTokenIdentifier>(context_.ParseIdentifierQuoted(TrimValue(name)));
    if (!schema.empty())
        fixed.Schema = TakeNode<TastTokenIdentifier>(context_.ParseIdentifierQuoted(TrimValue(schema)));
    if (!database.empty())
        fixed.Database = TakeNode<TSQLQualifiedName>(context_.ParseQualifiedNameQuoted(TrimValue(database)));
    return fixed;
}

void TacBaseMetadataRelationsFetcher::CopyFixed(const FixedObject& fixed, TSQLQualifiedName& database,
                                                TastTokenIdentifier& schema, TastTokenIdentifier& name) {
    if (fixed.Name) name.Assign(*fixed.Name);
    if (fixed.Schema) schema.Assign(*fixed.Schema);
    if (fixed.Database) database.Assign(*fixed.Database);
}

// The fixed names are parsed once for a load and not for each key, so the name options have to be
// set before LoadRelations is called.
void TacBaseMetadataRelationsFetcher::Open() {
    fixedPK_ = ParseFixed(PKObjectName, PKSchemaName, PKDatabaseName);
    fixedFK_ = ParseFixed(FKObjectName, FKSchemaName, FKDatabaseName);
}

void TacBaseMetadataRelationsFetcher::Close() {
    fixedPK_ = {};
    fixedFK_ = {};
}

void TacBaseMetadataRelationsFetcher::GetPKObject(TSQLQualifiedName& database, TastTokenIdentifier& schema,
                                                  TastTokenIdentifier& name) {
    CopyFixed(fixedPK_, database, schema, name);
}

void TacBaseMetadataRelationsFetcher::GetFKObject(TSQLQualifiedName& database, TastTokenIdentifier& schema,
                                                  TastTokenIdentifier& name) {
    CopyFixed(fixedFK_, database, schema, name);
}

void TacBaseMetadataRelationsFetcher::LoadRelations(TacMetadataContainer& container, const TacMetadataFilter* filter,
                                                    const TSQLQualifiedName* database) {
    Filter = filter;
    Container = &container;
    container.WithinUpdate([&] {
        TastPtr<TSQLQualifiedName> defaultDatabase;
        if (FetcherSyntaxProvider(context_).SupportsDatabases() && (database == nullptr || database->IsEmpty()))
            defaultDatabase = container.DefaultDatabase().Clone(context_);
        Open();
        try {
            First();
            // AbortLoading is looked at between keys, so a key already begun is read to its end.
            while (!Eof() && !container.AbortLoading) {
                // Null means that the key was skipped. The check for an older copy has to wait
                // until LoadKey has read the pairs, because the comparison includes the field
                // lists.
                if (TacMetadataRelation* relation = LoadKey(database, defaultDatabase.get()))
                    DropEarlierCopy(*relation);
                NextRelation();
            }
        } catch (...) {
            // Closes on the error path too, so the parsed names do not outlast the load.
            Close();
            throw;
        }
        Close();
    });
}

// Lets a reloaded relation replace its older copy. With an equal relation at index 2 and the new
// one at 5, the search gives 2 and that one is deleted; when the search finds the new relation
// itself, nothing is deleted.
void TacBaseMetadataRelationsFetcher::DropEarlierCopy(TacMetadataRelation& relation) {
    auto& list = static_cast<TacMetadataRelationsList&>(*relation.OwnerList());
    const int earlier = list.FindRelation(relation.KeyFields(), relation.ChildSchema(), relation.ChildName(),
                                          relation.ChildFields(), &relation.ChildDatabase());
    if (earlier >= 0 && earlier < list.IndexOf(&relation)) list.Delete(earlier);
}

TacMetadataRelation* TacBaseMetadataRelationsFetcher::LoadKey(const TSQLQualifiedName* database,
                                                              const TSQLQualifiedName* defaultDatabase) {
    const bool caseSensitive = IdentCaseSensitive();
    const bool databases = FetcherSyntaxProvider(context_).SupportsDatabases();
    // The database the source gave for an end wins, then the one the caller asked for, then the
    // container's default. Dialects without databases leave the name empty.
    const auto fillDatabase = [&](TSQLQualifiedName& name) {
        if (!databases || !name.IsEmpty()) return;
        if (database != nullptr && !database->IsEmpty())
            name.Assign(*database);
        else if (defaultDatabase != nullptr && !defaultDatabase->IsEmpty())
            name.Assign(*defaultDatabase);
    };
    TastPtr<TSQLQualifiedName> pkDatabase = NewNode<TSQLQualifiedName>(context_);
    TastPtr<TastTokenIdentifier> pkSchema = TastTokenIdentifier::CreateWithCase(context_, {}, caseSensitive);
    TastPtr<TastTokenIdentifier> pkName = TastTokenIdentifier::CreateWithCase(context_, {}, caseSensitive);
    GetPKObject(*pkDatabase, *pkSchema, *pkName);
    if (pkName->IsEmpty()) {
        // Returning without SkipKey would leave a dataset with one row per pair on the same row,
        // since NextRelation does not move it there, and the loop in LoadRelations would not end.
        SkipKey();
        return nullptr;
    }
    fillDatabase(*pkDatabase);
    TastPtr<TSQLQualifiedName> fkDatabase = NewNode<TSQLQualifiedName>(context_);
    TastPtr<TastTokenIdentifier> fkSchema = TastTokenIdentifier::CreateWithCase(context_, {}, caseSensitive);
    TastPtr<TastTokenIdentifier> fkName = TastTokenIdentifier::CreateWithCase(context_, {}, caseSensitive);
    GetFKObject(*fkDatabase, *fkSchema, *fkName);
    if (fkName->IsEmpty()) {
        SkipKey();
        return nullptr;
    }
    fillDatabase(*fkDatabase);

    const bool inverted = Container->LoadInvertedRelations;
    // By default the relation goes to the referenced object and names the referencing one as its
    // child; inverted, it is the other way round. For orders.customer_id pointing to customers.id,
    // customers gets a relation with child orders, or, inverted, orders gets one with child
    // customers and ForeignKeySide set.
    TacMetadataObject* object = inverted ? Container->FindObjectAnyKind(*fkName, *fkSchema, fkDatabase.get())
                                         : Container->FindObjectAnyKind(*pkName, *pkSchema, pkDatabase.get());
    // A key whose holding object is not in the container is read past and dropped; the child is
    // not looked up at all.
    if (object == nullptr) {
        SkipKey();
        return nullptr;
    }
    TacMetadataRelation& relation = object->GetRelations().AddRelation();
    relation.WithinUpdate([&] {
        if (inverted) {
            relation.SetChildSchema(pkSchema.get());
            relation.SetChildName(pkName.get());
            relation.SetChildDatabase(pkDatabase.get());
            relation.ForeignKeySide = true;
        } else {
            relation.SetChildSchema(fkSchema.get());
            relation.SetChildName(fkName.get());
            relation.SetChildDatabase(fkDatabase.get());
        }
    });
    BeginRelation(object, &relation);
    try {
        LoadPairs(*object, relation, inverted);
    } catch (...) {
        // EndRelation runs on the error path as well, so a fetcher can pair it with BeginRelation.
        // LoadPairs does the same for the field steps.
        EndRelation(object, &relation);
        throw;
    }
    EndRelation(object, &relation);
    return &relation;
}

void TacBaseMetadataRelationsFetcher::LoadPairs(TacMetadataObject& object, TacMetadataRelation& relation,
                                                bool inverted) {
    BeginRelationFields(&object, &relation);
    try {
        bool emptyKeyField = false;
        relation.WithinUpdate([&] {
            // The end is tested before the first pair, so a key may yield no pairs. GetFieldPair
            // and NextRelationField may rely on this test having just returned false.
            while (!IsRelationEnd(&object, &relation)) {
                TastPtr<TSQLQualifiedName> keyField = NewNode<TSQLQualifiedName>(context_);
                TastPtr<TSQLQualifiedName> childField = NewNode<TSQLQualifiedName>(context_);
                GetFieldPair(&object, &relation, *keyField, *childField);
                // GetFieldPair gives the referenced column first whatever the direction, so an
                // inverted relation swaps the two to keep its own object's columns in KeyFields.
                relation.KeyFields().Add(inverted ? *childField : *keyField);
                relation.ChildFields().Add(inverted ? *keyField : *childField);
                if (keyField->IsEmpty()) emptyKeyField = true;
                NextRelationField(&object, &relation);
            }
            // One unnamed referenced column empties the whole key list, so that it is not left
            // partly named; the child fields stay. When inverted, KeyFields holds the referencing
            // columns, which the gap does not concern.
            if (emptyKeyField && !inverted) relation.KeyFields().Clear();
        });
    } catch (...) {
        EndRelationFields(&object, &relation);
        throw;
    }
    EndRelationFields(&object, &relation);
}

// Passes null for the object and the relation, so overrides of these steps have to accept null for
// both.
void TacBaseMetadataRelationsFetcher::SkipKey() {
    // The pairs are read as for a relation, so that the rows of the key are passed over whatever position the
    // previous key left behind.
    BeginRelation(nullptr, nullptr);
    BeginRelationFields(nullptr, nullptr);
    while (!IsRelationEnd(nullptr, nullptr)) {
        TastPtr<TSQLQualifiedName> keyField = NewNode<TSQLQualifiedName>(context_);
        TastPtr<TSQLQualifiedName> childField = NewNode<TSQLQualifiedName>(context_);
        // The names are thrown away, but the call is still needed: in the dataset fetcher it
        // stores the row's ordinal in position_, which IsRelationEnd compares with the next row to
        // see where the key stops.
        GetFieldPair(nullptr, nullptr, *keyField, *childField);
        NextRelationField(nullptr, nullptr);
    }
    EndRelationFields(nullptr, nullptr);
    EndRelation(nullptr, nullptr);
}

// Looks the columns up once for the whole load. They are found in Dataset, so it has to be set
// before this call and stay the same until the load ends.
void TacMetadataRelationsFetcherFromDataset::Open() {
    TacBaseMetadataRelationsFetcher::Open();
    const auto required = [&](const std::string& name) {
        // A column without a configured name stays null, and the reading steps test for that.
        return name.empty() || Dataset == nullptr ? nullptr : RequireColumn(*Dataset, name);
    };
    const auto optional = [&](const std::string& name) {
        return Dataset == nullptr ? nullptr : FindColumn(*Dataset, name);
    };
    pkDatabase_ = optional(PKDatabaseFieldName);
    pkSchema_ = optional(PKSchemaFieldName);
    pkName_ = required(PKNameFieldName);
    fkDatabase_ = optional(FKDatabaseFieldName);
    fkSchema_ = optional(FKSchemaFieldName);
    fkName_ = required(FKNameFieldName);
    pkColumn_ = required(PKColumnFieldName);
    fkColumn_ = required(FKColumnFieldName);
    ordinal_ = optional(OrdinalFieldName);
    keyId_ = optional(KeyIdFieldName);
}

void TacMetadataRelationsFetcherFromDataset::First() {
    if (Dataset != nullptr) Dataset->First();
    // Marks that no key has been begun: an ordinal is not greater than INT_MAX and no list is that
    // long, so by either measure IsRelationEnd answers true until BeginRelation resets the
    // position.
    position_ = INT_MAX;
}

// Without a dataset the source counts as exhausted, so a load adds no relations.
bool TacMetadataRelationsFetcherFromDataset::Eof() { return Dataset == nullptr || Dataset->Eof(); }

void TacMetadataRelationsFetcherFromDataset::ReadObject(TField* databaseColumn, TField* schemaColumn,
                                                        TField* nameColumn, TSQLQualifiedName& database,
                                                        TastTokenIdentifier& schema, TastTokenIdentifier& name) const {
    const bool caseSensitive = IdentCaseSensitive();
    // A name or schema column that exists replaces the fixed value, even with an empty text; an
    // empty name then makes LoadKey skip the key.
    if (nameColumn != nullptr) {
        name.SetText(TrimValue(ColumnText(nameColumn)));
        name.CaseSensitive = caseSensitive;
    }
    if (schemaColumn != nullptr) {
        schema.SetText(TrimValue(ColumnText(schemaColumn)));
        schema.CaseSensitive = caseSensitive;
    }
    const std::u16string databaseText = TrimValue(ColumnText(databaseColumn));
    // An empty text adds no part, so the name can stay empty and fillDatabase can still supply a
    // database.
    if (!databaseText.empty()) database.AddName(databaseText, caseSensitive);
}

void TacMetadataRelationsFetcherFromDataset::GetPKObject(TSQLQualifiedName& database, TastTokenIdentifier& schema,
                                                         TastTokenIdentifier& name) {
    // The fixed names go in first, so that values from the dataset's columns can take their place.
    TacBaseMetadataRelationsFetcher::GetPKObject(database, schema, name);
    ReadObject(pkDatabase_, pkSchema_, pkName_, database, schema, name);
}

void TacMetadataRelationsFetcherFromDataset::GetFKObject(TSQLQualifiedName& database, TastTokenIdentifier& schema,
                                                         TastTokenIdentifier& name) {
    TacBaseMetadataRelationsFetcher::GetFKObject(database, schema, name);
    ReadObject(fkDatabase_, fkSchema_, fkName_, database, schema, name);
}

void TacMetadataRelationsFetcherFromDataset::BeginRelation(TacMetadataObject*, TacMetadataRelation*) {
    // Lies below the ordinals a source gives, so the first row of a key is accepted whether its
    // numbering starts at 0 or 1.
    position_ = -INT_MAX;
    // Remembers the id of the key's first row; a later row with another id belongs to the next
    // key.
    if (keyId_ != nullptr) keyIdValue_ = ColumnInteger(keyId_);
}

void TacMetadataRelationsFetcherFromDataset::BeginRelationFields(TacMetadataObject*, TacMetadataRelation*) {
    if (!ListMode() || pkColumn_ == nullptr || fkColumn_ == nullptr || Eof()) return;
    // Replaces the start value of BeginRelation, because in list mode position_ is an index into
    // the two lists.
    position_ = 0;
    keyList_ = SplitFieldNames(TrimValue(ColumnText(pkColumn_)));
    childList_ = SplitFieldNames(TrimValue(ColumnText(fkColumn_)));
}

void TacMetadataRelationsFetcherFromDataset::AddFieldName(TSQLQualifiedName& field, const std::u16string& text) const {
    // An empty text leaves the field name empty, which is how LoadPairs recognises an unnamed key
    // column.
    if (!text.empty()) field.AddName(text, IdentCaseSensitive());
}

void TacMetadataRelationsFetcherFromDataset::GetFieldPair(TacMetadataObject*, TacMetadataRelation*,
                                                          TSQLQualifiedName& keyField, TSQLQualifiedName& childField) {
    if (ListMode()) {
        // The index is valid because IsRelationEnd has compared position_ with the sizes of both
        // lists, so that test has to come before this call.
        AddFieldName(keyField, keyList_[static_cast<std::size_t>(position_)]);
        AddFieldName(childField, childList_[static_cast<std::size_t>(position_)]);
        return;
    }
    if (pkColumn_ == nullptr || fkColumn_ == nullptr) return;
    AddFieldName(keyField, TrimValue(ColumnText(pkColumn_)));
    AddFieldName(childField, TrimValue(ColumnText(fkColumn_)));
    // Kept so that the next row has to carry a greater ordinal to belong to the same key.
    if (ordinal_ != nullptr) position_ = ColumnInteger(ordinal_);
}

// In list mode the shorter list decides: "a;b" against "x" gives one pair. With a row per pair,
// the ordinals 1, 2, 1 end the first key at the third row, as 1 is not above 2, and the key ids 7,
// 7, 8 end it there too. This needs the rows of a key to be adjacent and in ordinal order. Without
// an ordinal or key id column, the remaining rows count as one key.
bool TacMetadataRelationsFetcherFromDataset::IsRelationEnd(TacMetadataObject*, TacMetadataRelation*) {
    if (Eof()) return true;
    if (ListMode())
        return position_ >= static_cast<int>(keyList_.size()) || position_ >= static_cast<int>(childList_.size());
    if (ordinal_ != nullptr && ColumnInteger(ordinal_) <= position_) return true;
    return keyId_ != nullptr && ColumnInteger(keyId_) != keyIdValue_;
}

void TacMetadataRelationsFetcherFromDataset::NextRelationField(TacMetadataObject*, TacMetadataRelation*) {
    if (!ListMode()) {
        // With a row per pair this also steps off the key's last row, so the dataset already
        // stands on the next key when IsRelationEnd reports the end.
        Dataset->Next();
    } else if (position_ < static_cast<int>(keyList_.size()) && position_ < static_cast<int>(childList_.size())) {
        ++position_;
    }
}

void TacMetadataRelationsFetcherFromDataset::NextRelation() {
    // Moves only in list mode, where the row stayed in place while its lists were read. In the
    // other layout a further step here would lose the first pair of the next key.
    if (ListMode() && Dataset != nullptr) Dataset->Next();
}

} // namespace velmar
