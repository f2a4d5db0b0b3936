#pragma once

#include "data/TDataSet.h"

#include <string>

namespace velmar {

// An editable dataset held in memory. Define FieldDefs, then CreateDataSet opens it empty. When an open
// client dataset with a FileName closes (Close or destruction) it writes its whole content to that
// file as an XML data packet (UTF-8); the file is replaced only once the new content is complete.
// Closing discards the rows.
class TClientDataSet : public TDataSet {
public:
    TClientDataSet() = default;
    // Closes (writing the file); an error while writing is lost here, as a destructor cannot raise it.
    ~TClientDataSet() override;

    // EDatabaseError "No fields defined. Cannot create dataset" without field definitions.
    void CreateDataSet();

    // One field name shows the rows sorted by that field's value (texts without regard to case first,
    // then by case; equal values in insertion order);
    // "" shows them in insertion order. EDatabaseError "Field '%s' not found" for an unknown name.
    const std::string& IndexFieldNames() const { return indexFieldNames_; }
    void SetIndexFieldNames(const std::string& names);

    const std::string& FileName() const { return fileName_; }
    void SetFileName(std::string fileName) { fileName_ = std::move(fileName); }

    // Writes the content as an XML data packet; EFCreateError "Cannot create file "%s". %s" naming the
    // file when it cannot be written.
    void SaveToFile(const std::string& fileName);

    bool CanModify() const override { return true; }

protected:
    void InitFieldDefs() override {}
    void InternalInitFieldDefs() override {}
    // EDatabaseError "Missing data provider or data packet" unless CreateDataSet opens it.
    void InternalOpen() override;
    bool InternalFetch(std::vector<Value>& row) override;
    void InternalClose() override;

private:
    void ApplyIndex();

    std::string indexFieldNames_;
    std::string fileName_;
    bool creating_ = false;
};

} // namespace velmar
