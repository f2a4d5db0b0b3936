/*
 * Holds the description of stored procedure parameters and the list that creates and owns up to
 * them as typed items of the general metadata collection.
 */
#pragma once

#include "data/FieldType.h"
#include "data/Params.h"
#include "sql/metadata/MetadataCollection.h"
#include "sql/tree/NodeClass.h"

#include <string>

namespace velmar {

// Only declared here, so code that does more with Name() than pass the reference on must include
// the token header.
class TastTokenIdentifier;

// A parameter of a stored procedure.
class TacMetadataParameter : public TacMetadataCollectionItemBase {
public:
    TacMetadataParameter(TacUpdatablePersistent* owner, TacBaseSQLContext& context);
    ~TacMetadataParameter() override;
    VELMAR_METADATA_CLASS(TacMetadataParameter)

    TastTokenIdentifier& Name() const { return *name_; }
    std::u16string AltName;
    TFieldType FieldType = ftUnknown;
    int Precision = 0;
    int Scale = 0;
    TParamType ParamType = ptUnknown;
    int Size = 0;
    std::u16string ShortDescription;
    std::u16string LongDescription;

    // A field added to this class must also be copied in Assign, which lists them one by one.
    void Assign(const TacUpdatablePersistent& source) override;

private:
    TastPtr<TastTokenIdentifier> name_;
};

// The parameters of a stored procedure.
class TacMetadataParametersList : public TacMetadataCollectionBase {
public:
    TacMetadataParametersList(TacUpdatablePersistent* owner, TacBaseSQLContext& context);
    VELMAR_METADATA_CLASS(TacMetadataParametersList)
    std::string GetItemElementName() const override { return "parameters"; }

    // As the fields list's.
    bool Loaded = false;

    TacMetadataParameter& AddParameter();
    // The cast is unchecked; it holds because the constructor gives the collection
    // TacMetadataParameter as its item class.
    TacMetadataParameter& GetParameter(int index) const { return static_cast<TacMetadataParameter&>(GetItem(index)); }
    void Assign(const TacUpdatablePersistent& source) override;
};

} // namespace velmar
