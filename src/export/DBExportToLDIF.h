#pragma once

#include "export/DBExportToCellFile.h"

#include <vector>

namespace velmar {

// Each record as one directory entry of an LDAP data interchange file: an empty distinguished name, two
// object classes and one attribute line per non-empty value. Values that are not plain text are written
// in Base64; header, title and footer lines become comments.
class TDBExportToLDIF : public TDBExportToCellFile {
public:
    TDBExportToLDIF();

    std::string ObjectClass = "organization";

    void FieldValueText(TField* field, std::string& text) override;

protected:
    void ConvertCellText(TSMECell& cell) const override;
    void BeginFile() override;
    void BeginRow(bool headerRow) override;
    void EndRow(bool headerRow) override;
    void WriteCell(const TSMECell& cell) override;

private:
    std::vector<std::string> attributeNames_; // the visible columns' names
    bool inRecord_ = false;
};

// True when s is not empty and every byte is in the safe set of the format.
bool IsSafeLDIFString(const std::string& s);
// The value as written after the attribute name's colon: plain when a reader takes it back unchanged,
// else ":" and its Base64 form.
std::string LDIFValue(const std::string& value, bool binary);
// A valid attribute name: letters, digits and "-", beginning with a letter.
std::string LDIFAttributeName(const std::string& name);

} // namespace velmar
