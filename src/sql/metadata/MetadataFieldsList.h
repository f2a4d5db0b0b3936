#pragma once

#include "data/FieldType.h"
#include "sql/metadata/MetadataCollection.h"

#include <string>

namespace velmar {

class TacMetadataField;
class TastToken;
class TFieldDef;
class TSQLQualifiedName;

// An owning list of fields: an object's columns, a datasource's, a SELECT block's output.
class TacMetadataFieldsList : public TacMetadataCollectionBase {
public:
    TacMetadataFieldsList(TacUpdatablePersistent* owner, TacBaseSQLContext& context);
    explicit TacMetadataFieldsList(TacBaseSQLContext& context) : TacMetadataFieldsList(nullptr, context) {}
    VELMAR_METADATA_CLASS(TacMetadataFieldsList)
    std::string GetItemElementName() const override { return "field"; }

    // The list holds what the server (or the XML form) reported, even when that is nothing. Set by the first
    // AddField and by Assign from a loaded list; Clear keeps it.
    bool Loaded = false;

    TacMetadataField& AddField();
    TacMetadataField& AddFieldWith(const TSQLQualifiedName& name, TFieldType fieldType, int size, bool nullable,
                                   bool readOnly, const std::u16string& shortDescription,
                                   const std::u16string& longDescription, const std::u16string& altName);
    // The text read as an SQL name, as it stands or within the dialect's quotes; raises "Invalid object name"
    // when it reads neither way.
    TacMetadataField& AddFieldByNameText(const std::u16string& text);
    TacMetadataField& AddFieldByToken(const TastToken& token);
    TacMetadataField& AddFieldFrom(const TFieldDef& definition);
    TacMetadataField& GetItem(int index) const;
    TacMetadataField& GetField(int index) const { return GetItem(index); }
    // The first field named by the text: read as an SQL name with a syntax provider (a text that does not
    // read as a name finds nothing), else compared without regard to case with one-part names. -1 for none.
    int IndexOfName(const std::u16string& text) const;
    int IndexOfQualifiedName(const TSQLQualifiedName& name) const;
    // Copies of the source's fields, and its Loaded.
    void Assign(const TacUpdatablePersistent& source) override;
    // Each field takes the statistics of the source's field at its index; how many entries the fields gained.
    int TakeStatistics(const TacMetadataFieldsList& source);
};

} // namespace velmar
