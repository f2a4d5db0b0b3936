#pragma once

#include "sql/metadata/MetadataFetcherQuery.h"

#include "rtl/Value.h"
#include "sql/tree/NodeClass.h"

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
class TastTokenIdentifier;
class TSQLIdentifiersCollection;
class TSQLQualifiedName;

// The kind of metadata object a fetcher makes: a new object of the kind in the container; null makes none.
using TacMetadataObjectClass = std::unique_ptr<TacMetadataObject> (*)(TacMetadataContainer& container,
                                                                      TacBaseSQLContext& context);

// Made for the table, view, procedure and synonym classes.
template <class T>
std::unique_ptr<TacMetadataObject> ConstructMetadataObject(TacMetadataContainer& container, TacBaseSQLContext& context);

template <class T>
constexpr TacMetadataObjectClass MetadataObjectClassOf() {
    return &ConstructMetadataObject<T>;
}

// Turns rows of catalogue information into metadata objects of the container. Subclasses say where the rows
// come from through the steps; the creator sets the fields, runs LoadObjects once and frees the fetcher.
class TacBaseMetadataObjectsFetcher {
public:
    explicit TacBaseMetadataObjectsFetcher(TacBaseSQLContext& context);
    virtual ~TacBaseMetadataObjectsFetcher();
    TacBaseMetadataObjectsFetcher(const TacBaseMetadataObjectsFetcher&) = delete;
    TacBaseMetadataObjectsFetcher& operator=(const TacBaseMetadataObjectsFetcher&) = delete;

    // Adds the objects of the rows that the filter accepts, in the database (null: the container's default,
    // asked of the dialect when the container has none). Stops before the next row when the container's
    // AbortLoading is set; what was added stays when an error passes.
    void LoadObjects(TacMetadataContainer& container, const TacMetadataFilter* filter,
                     const TSQLQualifiedName* database);
    void SetSystemSchemas(const TSQLIdentifiersCollection& schemas);
    TSQLIdentifiersCollection& SystemSchemas() const { return *systemSchemas_; }
    TacBaseSQLContext& Context() const { return context_; }

    // Set by LoadObjects; a creator that opens the query itself sets it first, as the query takes its
    // conditions when it opens.
    const TacMetadataFilter* Filter = nullptr;
    TacMetadataContainer* Container = nullptr;
    // The kind of a row whose kind is not otherwise known; null skips such rows.
    TacMetadataObjectClass DefaultObjectClass = nullptr;
    // Trim the name texts read from the rows.
    bool TrimValues = false;

protected:
    virtual void Open() {}
    virtual void First() {}
    virtual bool Eof() { return true; }
    virtual TacMetadataObjectClass GetObjectClass() { return DefaultObjectClass; }
    virtual bool IsSystemObject() { return false; }
    virtual void GetSchemaAndName(TastTokenIdentifier& schema, TastTokenIdentifier& name);
    virtual void GetSynonymReference(TSQLQualifiedName& refDatabase, TastTokenIdentifier& refSchema,
                                     TastTokenIdentifier& refName);
    virtual std::u16string GetDescription() { return {}; }
    virtual std::u16string GetLongDescription() { return {}; }
    virtual void Next() {}
    virtual void Close() {}

    std::u16string TrimValue(const std::u16string& text) const;
    bool IdentCaseSensitive() const;

private:
    // One row as an object; false when the row makes none.
    void LoadRow(const TSQLQualifiedName* database, const TastTokenIdentifier* publicSchema);

    TacBaseSQLContext& context_;
    TastPtr<TSQLIdentifiersCollection> systemSchemas_;
};

// Decides an object's kind and system flag by comparing raw values of the rows with configured values. Each
// configured list holds the values that match; an empty list matches nothing.
class TacBaseMetadataObjectsFetcherVariants : public TacBaseMetadataObjectsFetcher {
public:
    using TacBaseMetadataObjectsFetcher::TacBaseMetadataObjectsFetcher;

    std::vector<Value> TableTypeValues;
    std::vector<Value> SystemTableTypeValues;
    std::vector<Value> ViewTypeValues;
    std::vector<Value> SystemViewTypeValues;
    std::vector<Value> ProcedureTypeValues;
    std::vector<Value> SystemProcedureTypeValues;
    std::vector<Value> SynonymTypeValues;
    std::vector<Value> SystemSynonymTypeValues;
    std::vector<Value> SystemFlagValues;
    std::vector<Value> UserFlagValues;

protected:
    virtual Value GetTypeValue() { return {}; }
    virtual Value GetSystemFlagValue() { return {}; }
    virtual Value GetUserFlagValue() { return {}; }
    TacMetadataObjectClass GetObjectClass() override;
    bool IsSystemObject() override;
};

// Reads each step's value from a named column of a dataset it does not own. Empty names and columns the
// dataset lacks read as nothing.
class TacMetadataObjectFetcherFromDataset : public TacBaseMetadataObjectsFetcherVariants {
public:
    using TacBaseMetadataObjectsFetcherVariants::TacBaseMetadataObjectsFetcherVariants;

    TDataSet* Dataset = nullptr;
    std::string SchemaFieldName;
    std::string NameFieldName;
    std::string TypeFieldName;
    std::string SystemFlagFieldName;
    std::string UserFlagFieldName;
    std::string DescriptionFieldName;
    std::string LongDescriptionFieldName;
    // The whole target name of a synonym in one text, read as a qualified name.
    std::string RefFullNameFieldName;
    std::string RefDatabaseFieldName;
    std::string RefSchemaFieldName;
    std::string RefNameFieldName;

protected:
    void Open() override;
    void First() override;
    bool Eof() override;
    void Next() override;
    void GetSchemaAndName(TastTokenIdentifier& schema, TastTokenIdentifier& name) override;
    void GetSynonymReference(TSQLQualifiedName& refDatabase, TastTokenIdentifier& refSchema,
                             TastTokenIdentifier& refName) override;
    std::u16string GetDescription() override;
    std::u16string GetLongDescription() override;
    Value GetTypeValue() override;
    Value GetSystemFlagValue() override;
    Value GetUserFlagValue() override;

private:
    TField* schema_ = nullptr;
    TField* name_ = nullptr;
    TField* type_ = nullptr;
    TField* systemFlag_ = nullptr;
    TField* userFlag_ = nullptr;
    TField* description_ = nullptr;
    TField* longDescription_ = nullptr;
    TField* refFullName_ = nullptr;
    TField* refDatabase_ = nullptr;
    TField* refSchema_ = nullptr;
    TField* refName_ = nullptr;
};

// Opens its own SQL text through the context's metadata provider and owns the dataset. Each of the four
// object-kind placeholders in the text becomes the filter's condition for that kind, or "(0=0)".
class TacMetadataObjectFetcherFromQuery : public TacMetadataFetcherFromQuery<TacMetadataObjectFetcherFromDataset> {
public:
    using TacMetadataFetcherFromQuery::TacMetadataFetcherFromQuery;

protected:
    std::unique_ptr<TDataSet> RunQuery() override;
};

// The placeholders a catalogue query writes where the filter's condition on the rows of a kind belongs.
inline constexpr char16_t kTablesFilterPlaceholder[] = u"{D2A96EA6-30C3-45CB-9C88-C71927284386}";
inline constexpr char16_t kViewsFilterPlaceholder[] = u"{ECDC625C-F3BD-4A65-AC25-828D3C06DAD0}";
inline constexpr char16_t kProceduresFilterPlaceholder[] = u"{C9B6D410-A51F-4FD8-9A70-F947D847697A}";
inline constexpr char16_t kSynonymsFilterPlaceholder[] = u"{9A785FEF-8428-4D8A-8059-21AA7B87C31E}";

} // namespace velmar
