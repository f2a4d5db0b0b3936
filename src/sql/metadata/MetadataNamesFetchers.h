#pragma once

#include "sql/metadata/MetadataFetcherQuery.h"

#include <memory>
#include <string>

namespace velmar {

class TDataSet;
class TField;
class TacBaseSQLContext;
class TastTokenIdentifier;
class TSQLIdentifiersCollection;
class TSQLQualifiedName;
class TSQLQualifiedNamesList;

// Turns rows into database names; a row with an empty name adds none. Does not empty the list first.
class TacBaseMetadataDatabasesFetcher {
public:
    explicit TacBaseMetadataDatabasesFetcher(TacBaseSQLContext& context) : context_(context) {}
    virtual ~TacBaseMetadataDatabasesFetcher() = default;
    TacBaseMetadataDatabasesFetcher(const TacBaseMetadataDatabasesFetcher&) = delete;
    TacBaseMetadataDatabasesFetcher& operator=(const TacBaseMetadataDatabasesFetcher&) = delete;

    void LoadDatabases(TSQLQualifiedNamesList& list);
    TacBaseSQLContext& Context() const { return context_; }

    bool TrimValues = false;

protected:
    virtual void Open() {}
    virtual void First() {}
    virtual bool Eof() { return true; }
    virtual void GetDatabaseName(TSQLQualifiedName& name);
    virtual void Next() {}
    virtual void Close() {}

private:
    TacBaseSQLContext& context_;
};

// Reads the name from a named column of a dataset it does not own; the column must exist.
class TacMetadataDatabasesFetcherFromDataset : public TacBaseMetadataDatabasesFetcher {
public:
    using TacBaseMetadataDatabasesFetcher::TacBaseMetadataDatabasesFetcher;

    TDataSet* Dataset = nullptr;
    std::string NameFieldName;

protected:
    void Open() override;
    void First() override;
    bool Eof() override;
    void Next() override;
    void GetDatabaseName(TSQLQualifiedName& name) override;

private:
    TField* name_ = nullptr;
};

// Opens its own SQL text through the context's metadata provider and owns the dataset; an empty text loads
// nothing.
class TacMetadataDatabasesFetcherFromQuery
    : public TacMetadataFetcherFromQuery<TacMetadataDatabasesFetcherFromDataset> {
public:
    using TacMetadataFetcherFromQuery::TacMetadataFetcherFromQuery;

protected:
    std::unique_ptr<TDataSet> RunQuery() override;
};

// Turns rows into schema names; a row with an empty name adds none. Does not empty the collection first.
class TacBaseMetadataSchemasFetcher {
public:
    explicit TacBaseMetadataSchemasFetcher(TacBaseSQLContext& context) : context_(context) {}
    virtual ~TacBaseMetadataSchemasFetcher() = default;
    TacBaseMetadataSchemasFetcher(const TacBaseMetadataSchemasFetcher&) = delete;
    TacBaseMetadataSchemasFetcher& operator=(const TacBaseMetadataSchemasFetcher&) = delete;

    void LoadSchemas(TSQLIdentifiersCollection& schemas);
    TacBaseSQLContext& Context() const { return context_; }

    bool TrimValues = false;

protected:
    virtual void Open() {}
    virtual void First() {}
    virtual bool Eof() { return true; }
    virtual void GetSchemaName(TastTokenIdentifier& schema);
    virtual void Next() {}
    virtual void Close() {}

private:
    TacBaseSQLContext& context_;
};

class TacMetadataSchemasFetcherFromDataset : public TacBaseMetadataSchemasFetcher {
public:
    using TacBaseMetadataSchemasFetcher::TacBaseMetadataSchemasFetcher;

    TDataSet* Dataset = nullptr;
    std::string NameFieldName;

protected:
    void Open() override;
    void First() override;
    bool Eof() override;
    void Next() override;
    void GetSchemaName(TastTokenIdentifier& schema) override;

private:
    TField* name_ = nullptr;
};

class TacMetadataSchemasFetcherFromQuery : public TacMetadataFetcherFromQuery<TacMetadataSchemasFetcherFromDataset> {
public:
    using TacMetadataFetcherFromQuery::TacMetadataFetcherFromQuery;

protected:
    std::unique_ptr<TDataSet> RunQuery() override;
};

} // namespace velmar
