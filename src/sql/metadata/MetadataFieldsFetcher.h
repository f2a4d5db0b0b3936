#pragma once

#include "sql/metadata/MetadataFetcherQuery.h"

#include "rtl/Value.h"

#include <memory>
#include <string>
#include <vector>

namespace velmar {

class TDataSet;
class TField;
class TacBaseSQLContext;
class TacMetadataFieldsList;
class TSQLQualifiedName;

// Turns rows of column information into the fields of a metadata object: a row names a field (found by name
// or added) and overwrites what it reports of it; descriptions the field has stay.
class TacBaseMetadataFieldsFetcher {
public:
    explicit TacBaseMetadataFieldsFetcher(TacBaseSQLContext& context) : context_(context) {}
    virtual ~TacBaseMetadataFieldsFetcher() = default;
    TacBaseMetadataFieldsFetcher(const TacBaseMetadataFieldsFetcher&) = delete;
    TacBaseMetadataFieldsFetcher& operator=(const TacBaseMetadataFieldsFetcher&) = delete;

    // Does not empty the list first.
    void LoadFields(TacMetadataFieldsList& fields);
    TacBaseSQLContext& Context() const { return context_; }

    bool TrimValues = false;

protected:
    virtual void Open() {}
    virtual void First() {}
    virtual bool Eof() { return true; }
    virtual void GetFieldName(TSQLQualifiedName& name);
    virtual bool HasPrimaryKey() { return false; }
    virtual bool GetPrimaryKey() { return false; }
    virtual bool HasNullable() { return false; }
    virtual bool GetNullable() { return true; }
    virtual bool HasReadOnly() { return false; }
    virtual bool GetReadOnly() { return false; }
    virtual bool HasFieldTypeName() { return false; }
    virtual std::u16string GetFieldTypeName() { return {}; }
    virtual bool HasSize() { return false; }
    virtual int GetSize() { return 0; }
    virtual bool HasPrecision() { return false; }
    virtual int GetPrecision() { return 0; }
    virtual bool HasScale() { return false; }
    virtual int GetScale() { return 0; }
    virtual bool HasDefaultValue() { return false; }
    virtual std::u16string GetDefaultValue() { return {}; }
    virtual bool HasDescription() { return false; }
    virtual std::u16string GetDescription() { return {}; }
    virtual bool HasLongDescription() { return false; }
    virtual std::u16string GetLongDescription() { return {}; }
    virtual void Next() {}
    virtual void Close() {}

    std::u16string TrimValue(const std::u16string& text) const;

private:
    TacBaseSQLContext& context_;
};

// Turns the flag columns into Booleans: a Boolean value is itself; else the configured true values match,
// or else the false values do not; else the value converted to a Boolean. An empty value or one that does
// not convert gives the base answer.
class TacBaseMetadataFieldsFetcherVariants : public TacBaseMetadataFieldsFetcher {
public:
    using TacBaseMetadataFieldsFetcher::TacBaseMetadataFieldsFetcher;

    std::vector<Value> PrimaryKeyTrueValues;
    std::vector<Value> PrimaryKeyFalseValues;
    std::vector<Value> NullableTrueValues;
    std::vector<Value> NullableFalseValues;
    std::vector<Value> ReadOnlyTrueValues;
    std::vector<Value> ReadOnlyFalseValues;

protected:
    virtual Value GetPrimaryKeyValue() { return {}; }
    virtual Value GetNullableValue() { return {}; }
    virtual Value GetReadOnlyValue() { return {}; }
    bool GetPrimaryKey() override;
    bool GetNullable() override;
    bool GetReadOnly() override;
};

// Reads the steps from named columns of a dataset it does not own; a step whose column is absent reports
// nothing.
class TacMetadataFieldsFetcherFromDataset : public TacBaseMetadataFieldsFetcherVariants {
public:
    using TacBaseMetadataFieldsFetcherVariants::TacBaseMetadataFieldsFetcherVariants;

    TDataSet* Dataset = nullptr;
    std::string NameFieldName;
    std::string PrimaryKeyFieldName;
    std::string NullableFieldName;
    std::string ReadOnlyFieldName;
    std::string TypeNameFieldName;
    std::string SizeFieldName;
    std::string PrecisionFieldName;
    std::string ScaleFieldName;
    std::string DefaultValueFieldName;
    std::string DescriptionFieldName;
    std::string LongDescriptionFieldName;

protected:
    void Open() override;
    void First() override;
    bool Eof() override;
    void Next() override;
    void GetFieldName(TSQLQualifiedName& name) override;
    bool HasPrimaryKey() override { return primaryKey_ != nullptr; }
    bool HasNullable() override { return nullable_ != nullptr; }
    bool HasReadOnly() override { return readOnly_ != nullptr; }
    bool HasFieldTypeName() override { return typeName_ != nullptr; }
    std::u16string GetFieldTypeName() override;
    bool HasSize() override { return size_ != nullptr; }
    int GetSize() override;
    bool HasPrecision() override { return precision_ != nullptr; }
    int GetPrecision() override;
    bool HasScale() override { return scale_ != nullptr; }
    int GetScale() override;
    bool HasDefaultValue() override { return defaultValue_ != nullptr; }
    std::u16string GetDefaultValue() override;
    bool HasDescription() override { return description_ != nullptr; }
    std::u16string GetDescription() override;
    bool HasLongDescription() override { return longDescription_ != nullptr; }
    std::u16string GetLongDescription() override;
    Value GetPrimaryKeyValue() override;
    Value GetNullableValue() override;
    Value GetReadOnlyValue() override;

private:
    TField* name_ = nullptr;
    TField* primaryKey_ = nullptr;
    TField* nullable_ = nullptr;
    TField* readOnly_ = nullptr;
    TField* typeName_ = nullptr;
    TField* size_ = nullptr;
    TField* precision_ = nullptr;
    TField* scale_ = nullptr;
    TField* defaultValue_ = nullptr;
    TField* description_ = nullptr;
    TField* longDescription_ = nullptr;
};

// Opens its own SQL text through the context's metadata provider and owns the dataset.
class TacMetadataFieldsFetcherFromQuery : public TacMetadataFetcherFromQuery<TacMetadataFieldsFetcherFromDataset> {
public:
    using TacMetadataFetcherFromQuery::TacMetadataFetcherFromQuery;
};

} // namespace velmar
