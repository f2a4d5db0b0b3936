/*
 * Fills a list of fields from rows of column information. LoadFields drives the steps Open, First,
 * Eof, Next and Close, and for each row asks for the name, then for each property whose Has method
 * answers true. The dataset layer finds its columns by name in Open and reads them from the
 * current row; the variants layer between it and the base turns raw flag values into Booleans.
 * Dataset and the column names must therefore be set before Open looks them up, and the dataset
 * must live until the load ends.
 */
#include "sql/metadata/MetadataFieldsFetcher.h"

#include "data/TDataSet.h"
#include "sql/SQLContext.h"
#include "sql/SQLTextHelpers.h"
#include "sql/metadata/MetadataFetcherColumns.h"
#include "sql/metadata/MetadataField.h"
#include "sql/metadata/MetadataFieldsList.h"
#include "sql/tree/QualifiedName.h"

#include <array>

namespace velmar {

namespace {

// The flag rule of the variants layer; fallback is the base answer.
bool FlagOf(const Value& value, const std::vector<Value>& trueValues, const std::vector<Value>& falseValues,
            bool fallback) {
    if (value.IsEmpty()) return fallback;
    if (value.Type() == VarType::Boolean) return value.AsBoolean();
    // The true list alone decides when it is not empty. With true values {Y} and false values {N},
    // an X matches nothing and gives false, and the false list is not looked at.
    if (!trueValues.empty()) return VarEqualsAnyOf(value, trueValues);
    // With only {N} given, N is false and every other value, X included, is true.
    if (!falseValues.empty()) return !VarEqualsAnyOf(value, falseValues);
    try {
        return value.AsBoolean();
    } catch (const std::exception&) {
        // A value that does not convert gives the fallback instead of ending the whole load.
        return fallback;
    }
}

} // namespace

std::u16string TacBaseMetadataFieldsFetcher::TrimValue(const std::u16string& text) const {
    return TrimFetchedText(text, TrimValues);
}

// The base names nothing, and LoadFields skips a row with an empty name.
void TacBaseMetadataFieldsFetcher::GetFieldName(TSQLQualifiedName& name) { name.Clear(); }

void TacBaseMetadataFieldsFetcher::LoadFields(TacMetadataFieldsList& fields) {
    // Stands outside the try, so the Close in the handler runs only after an Open that succeeded.
    Open();
    try {
        fields.WithinUpdate([&] {
            for (First(); !Eof(); Next()) {
                TastPtr<TSQLQualifiedName> name = NewNode<TSQLQualifiedName>(context_);
                GetFieldName(*name);
                if (name->IsEmpty()) continue;
                // Rows that repeat a name share one field. If ID comes with size 4 and then with
                // size 8, the list has one ID of size 8.
                int index = fields.IndexOfQualifiedName(*name);
                if (index < 0) {
                    fields.AddField().SetName(*name);
                    // Relies on AddField putting the new field last.
                    index = fields.GetCount() - 1;
                }
                TacMetadataField& field = fields.GetField(index);
                field.WithinUpdate([&] {
                    // Descriptions are filled only while empty, so the first text found stays; the
                    // properties below are overwritten by each row that reports them.
                    if (field.ShortDescription.empty() && HasDescription()) field.ShortDescription = GetDescription();
                    if (field.LongDescription.empty() && HasLongDescription())
                        field.LongDescription = GetLongDescription();
                    if (HasFieldTypeName()) {
                        const std::u16string type = GetFieldTypeName();
                        // Cuts the arguments off the type: "numeric (10,2)" becomes "numeric ",
                        // then "numeric" by the trim, which is done here whatever TrimValues says.
                        // Without a bracket find gives npos and substr keeps the whole text.
                        field.FieldTypeName = TrimFetchedText(type.substr(0, type.find(u'(')), true);
                    }
                    if (HasSize()) field.Size = GetSize();
                    if (HasPrecision()) field.Precision = GetPrecision();
                    if (HasScale()) field.Scale = GetScale();
                    if (HasPrimaryKey()) field.PrimaryKey = GetPrimaryKey();
                    if (HasNullable()) field.Nullable = GetNullable();
                    if (HasReadOnly()) field.ReadOnly = GetReadOnly();
                });
            }
        });
    } catch (...) {
        // Closes before passing the exception on, so that a query opened for this load is freed on
        // failure as well.
        Close();
        throw;
    }
    Close();
}

bool TacBaseMetadataFieldsFetcherVariants::GetPrimaryKey() {
    // The fallback is the base's false: a flag without a value makes no primary key.
    return FlagOf(GetPrimaryKeyValue(), PrimaryKeyTrueValues, PrimaryKeyFalseValues,
                  TacBaseMetadataFieldsFetcher::GetPrimaryKey());
}

bool TacBaseMetadataFieldsFetcherVariants::GetNullable() {
    // Here the fallback is true, so a column of unknown nullability counts as nullable.
    return FlagOf(GetNullableValue(), NullableTrueValues, NullableFalseValues,
                  TacBaseMetadataFieldsFetcher::GetNullable());
}

bool TacBaseMetadataFieldsFetcherVariants::GetReadOnly() {
    return FlagOf(GetReadOnlyValue(), ReadOnlyTrueValues, ReadOnlyFalseValues,
                  TacBaseMetadataFieldsFetcher::GetReadOnly());
}

void TacMetadataFieldsFetcherFromDataset::Open() {
    // Pairs each column pointer with the setting that names it. All are looked up again at every
    // Open, so none is left over from an earlier dataset; an unset name, an absent column or no
    // dataset gives null, which turns the matching Has method off. A new column needs its pair
    // here.
    const std::array<std::pair<TField**, const std::string*>, 11> columns{{
        {&name_, &NameFieldName},
        {&primaryKey_, &PrimaryKeyFieldName},
        {&nullable_, &NullableFieldName},
        {&readOnly_, &ReadOnlyFieldName},
        {&typeName_, &TypeNameFieldName},
        {&size_, &SizeFieldName},
        {&precision_, &PrecisionFieldName},
        {&scale_, &ScaleFieldName},
        {&defaultValue_, &DefaultValueFieldName},
        {&description_, &DescriptionFieldName},
        {&longDescription_, &LongDescriptionFieldName},
    }};
    for (const auto& [column, name] : columns) *column = Dataset != nullptr ? FindColumn(*Dataset, *name) : nullptr;
}

void TacMetadataFieldsFetcherFromDataset::First() {
    if (Dataset != nullptr) Dataset->First();
}

// Without a dataset this is true at once, and the load ends with no rows read.
bool TacMetadataFieldsFetcherFromDataset::Eof() { return Dataset == nullptr || Dataset->IsEmpty() || Dataset->Eof(); }

void TacMetadataFieldsFetcherFromDataset::Next() {
    if (Dataset != nullptr) Dataset->Next();
}

void TacMetadataFieldsFetcherFromDataset::GetFieldName(TSQLQualifiedName& name) {
    name.Clear();
    const std::u16string text = TrimValue(ColumnText(name_));
    // With TrimValues set, a name of blanks only becomes empty and its row is skipped.
    if (!text.empty()) name.AddName(text, FetcherCaseSensitive(Context()));
}

std::u16string TacMetadataFieldsFetcherFromDataset::GetFieldTypeName() { return TrimValue(ColumnText(typeName_)); }

int TacMetadataFieldsFetcherFromDataset::GetSize() { return ColumnInteger(size_); }

int TacMetadataFieldsFetcherFromDataset::GetPrecision() { return ColumnInteger(precision_); }

int TacMetadataFieldsFetcherFromDataset::GetScale() { return ColumnInteger(scale_); }

std::u16string TacMetadataFieldsFetcherFromDataset::GetDefaultValue() { return TrimValue(ColumnText(defaultValue_)); }

// Returned as read, with outer blanks kept even when TrimValues is set.
std::u16string TacMetadataFieldsFetcherFromDataset::GetDescription() { return ColumnText(description_); }

std::u16string TacMetadataFieldsFetcherFromDataset::GetLongDescription() { return ColumnText(longDescription_); }

Value TacMetadataFieldsFetcherFromDataset::GetPrimaryKeyValue() {
    // Hands over the raw value; FlagOf decides what it means, and answers an empty one with the
    // fallback.
    return primaryKey_ != nullptr ? primaryKey_->Value() : Value();
}

Value TacMetadataFieldsFetcherFromDataset::GetNullableValue() {
    return nullable_ != nullptr ? nullable_->Value() : Value();
}

Value TacMetadataFieldsFetcherFromDataset::GetReadOnlyValue() {
    return readOnly_ != nullptr ? readOnly_->Value() : Value();
}

} // namespace velmar
