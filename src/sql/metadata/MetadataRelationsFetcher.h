#pragma once

#include "sql/metadata/MetadataFetcherQuery.h"

#include "sql/tree/NodeClass.h"

#include <climits>
#include <memory>
#include <string>
#include <vector>

namespace velmar {

class TDataSet;
class TField;
class TacBaseSQLContext;
class TacMetadataContainer;
class TacMetadataFilter;
class TacMetadataObject;
class TacMetadataRelation;
class TastTokenIdentifier;
class TSQLQualifiedName;

// Turns rows of foreign-key information into relations between objects of the container. Each key is held
// by the referenced object and names the referencing one as its child (or, with the container's
// LoadInvertedRelations, the other way round); its key and child fields pair up in the order of the rows.
// Keys whose objects are not in the container are skipped.
class TacBaseMetadataRelationsFetcher {
public:
    explicit TacBaseMetadataRelationsFetcher(TacBaseSQLContext& context);
    virtual ~TacBaseMetadataRelationsFetcher();
    TacBaseMetadataRelationsFetcher(const TacBaseMetadataRelationsFetcher&) = delete;
    TacBaseMetadataRelationsFetcher& operator=(const TacBaseMetadataRelationsFetcher&) = delete;

    // The filter is kept but not consulted: relations reach only objects in the container.
    void LoadRelations(TacMetadataContainer& container, const TacMetadataFilter* filter,
                       const TSQLQualifiedName* database);
    TacBaseSQLContext& Context() const { return context_; }

    const TacMetadataFilter* Filter = nullptr;
    TacMetadataContainer* Container = nullptr;
    bool TrimValues = false;
    // SQL texts that fix the referenced (PK) or referencing (FK) object for every row when not empty.
    std::u16string PKObjectName;
    std::u16string PKSchemaName;
    std::u16string PKDatabaseName;
    std::u16string FKObjectName;
    std::u16string FKSchemaName;
    std::u16string FKDatabaseName;

protected:
    virtual void Open();
    virtual void First() {}
    virtual void GetPKObject(TSQLQualifiedName& database, TastTokenIdentifier& schema, TastTokenIdentifier& name);
    virtual void GetFKObject(TSQLQualifiedName& database, TastTokenIdentifier& schema, TastTokenIdentifier& name);
    // Object and relation are null while the rows of a skipped key are passed over.
    virtual void BeginRelation(TacMetadataObject* /*object*/, TacMetadataRelation* /*relation*/) {}
    virtual void BeginRelationFields(TacMetadataObject* /*object*/, TacMetadataRelation* /*relation*/) {}
    virtual void GetFieldPair(TacMetadataObject* /*object*/, TacMetadataRelation* /*relation*/,
                              TSQLQualifiedName& /*keyField*/, TSQLQualifiedName& /*childField*/) {}
    virtual bool IsRelationEnd(TacMetadataObject* /*object*/, TacMetadataRelation* /*relation*/) { return true; }
    virtual void NextRelationField(TacMetadataObject* /*object*/, TacMetadataRelation* /*relation*/) {}
    virtual void EndRelationFields(TacMetadataObject* /*object*/, TacMetadataRelation* /*relation*/) {}
    virtual void EndRelation(TacMetadataObject* /*object*/, TacMetadataRelation* /*relation*/) {}
    virtual void NextRelation() {}
    virtual bool Eof() { return true; }
    virtual void Close();

    std::u16string TrimValue(const std::u16string& text) const;
    bool IdentCaseSensitive() const;

private:
    struct FixedObject {
        TastPtr<TastTokenIdentifier> Name;
        TastPtr<TastTokenIdentifier> Schema;
        TastPtr<TSQLQualifiedName> Database;
    };

    FixedObject ParseFixed(const std::u16string& name, const std::u16string& schema,
                           const std::u16string& database) const;
    static void CopyFixed(const FixedObject& fixed, TSQLQualifiedName& database, TastTokenIdentifier& schema,
                          TastTokenIdentifier& name);
    // One key from the current row on; the relation made, or null when the key was skipped.
    TacMetadataRelation* LoadKey(const TSQLQualifiedName* database, const TSQLQualifiedName* defaultDatabase);
    void SkipKey();
    // A key listed twice keeps its later relation only.
    static void DropEarlierCopy(TacMetadataRelation& relation);
    void LoadPairs(TacMetadataObject& object, TacMetadataRelation& relation, bool inverted);

    TacBaseSQLContext& context_;
    FixedObject fixedPK_;
    FixedObject fixedFK_;
};

// Reads the keys from named columns of a dataset it does not own. Outside list mode one row is one column
// pair and a key ends where the ordinal does not increase, where the key id changes or at the end of the
// rows; in list mode (ColumnListSeparator set) one row is a whole key whose column-name columns hold lists
// separated by ";".
class TacMetadataRelationsFetcherFromDataset : public TacBaseMetadataRelationsFetcher {
public:
    using TacBaseMetadataRelationsFetcher::TacBaseMetadataRelationsFetcher;

    std::u16string ColumnListSeparator;
    TDataSet* Dataset = nullptr;
    std::string PKDatabaseFieldName;
    std::string PKSchemaFieldName;
    std::string PKNameFieldName;
    std::string FKDatabaseFieldName;
    std::string FKSchemaFieldName;
    std::string FKNameFieldName;
    std::string PKColumnFieldName;
    std::string FKColumnFieldName;
    std::string OrdinalFieldName;
    std::string KeyIdFieldName;

protected:
    void Open() override;
    void First() override;
    bool Eof() override;
    void GetPKObject(TSQLQualifiedName& database, TastTokenIdentifier& schema, TastTokenIdentifier& name) override;
    void GetFKObject(TSQLQualifiedName& database, TastTokenIdentifier& schema, TastTokenIdentifier& name) override;
    void BeginRelation(TacMetadataObject* object, TacMetadataRelation* relation) override;
    void BeginRelationFields(TacMetadataObject* object, TacMetadataRelation* relation) override;
    void GetFieldPair(TacMetadataObject* object, TacMetadataRelation* relation, TSQLQualifiedName& keyField,
                      TSQLQualifiedName& childField) override;
    bool IsRelationEnd(TacMetadataObject* object, TacMetadataRelation* relation) override;
    void NextRelationField(TacMetadataObject* object, TacMetadataRelation* relation) override;
    void NextRelation() override;

private:
    bool ListMode() const { return !ColumnListSeparator.empty(); }
    void ReadObject(TField* databaseColumn, TField* schemaColumn, TField* nameColumn, TSQLQualifiedName& database,
                    TastTokenIdentifier& schema, TastTokenIdentifier& name) const;
    void AddFieldName(TSQLQualifiedName& field, const std::u16string& text) const;

    TField* pkDatabase_ = nullptr;
    TField* pkSchema_ = nullptr;
    TField* pkName_ = nullptr;
    TField* fkDatabase_ = nullptr;
    TField* fkSchema_ = nullptr;
    TField* fkName_ = nullptr;
    TField* pkColumn_ = nullptr;
    TField* fkColumn_ = nullptr;
    TField* ordinal_ = nullptr;
    TField* keyId_ = nullptr;
    int position_ = 0;
    int keyIdValue_ = 0;
    std::vector<std::u16string> keyList_;
    std::vector<std::u16string> childList_;
};

// Opens its own SQL text through the context's metadata provider and owns the dataset.
class TacMetadataRelationsFetcherFromQuery
    : public TacMetadataFetcherFromQuery<TacMetadataRelationsFetcherFromDataset> {
public:
    using TacMetadataFetcherFromQuery::TacMetadataFetcherFromQuery;
};

// The text split at each ";", each piece trimmed; no piece for an empty text or after a trailing ";".
std::vector<std::u16string> SplitFieldNames(const std::u16string& text);

} // namespace velmar
