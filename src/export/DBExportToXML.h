#pragma once

#include "export/DBExportToCellFile.h"

#include <unordered_set>
#include <vector>

namespace velmar {

enum TSMEXMLFormat { xmlIE, xmlIECompact, xmlClientDataset, xmlElement, xmlMSSQL };
enum TSMEBLOBEncoding { beNone, beEncode64 };

struct TSMEXMLTags {
    std::string RecordsTag = "RECORDS";
    std::string RecordTag = "RECORD";
    std::string RowTag = "ROW";
};

// The records as XML in one of five dialects (values as attributes or as elements), optionally with a
// description of the columns and an XSL stylesheet file that shows them as an HTML table.
class TDBExportToXML : public TDBExportToCellFile {
public:
    TDBExportToXML();

    TSMEXMLFormat Format = xmlIE;
    bool GenerateXSL = false; // beside the output file; a stream of the caller's gets none
    TSMEBLOBEncoding BLOBEncoding = beEncode64;
    TSMEXMLTags XMLTags;
    char QuoteTerm = '"'; // around attribute values: '\'' or '"'

    void FieldValueText(TField* field, std::string& text) override;
    // Its date-times keep every millisecond.
    std::string DateTimeTextPattern(const TField*, TDateTime) const override { return {}; }

    // The column's type text in the column description.
    std::string XMLFieldTypeText(TFieldType fieldType, int size, bool required, bool readOnly) const;
    // The stylesheet for the current dialect and tags.
    std::string StylesheetText() const;

protected:
    bool CanAddTitle() const override { return false; }
    void ConvertCellText(TSMECell& cell) const override;
    void BeginFile() override;
    void EndFile() override;
    void BeginRow(bool headerRow) override;
    void EndRow(bool headerRow) override;
    void WriteCell(const TSMECell& cell) override;

private:
    // Names and values in the bytes of the file: with the Windows and MS-DOS character sets UTF-8 is
    // converted here, characters the code page lacks becoming references; EBCDIC was converted already.
    int TargetCodePage() const;
    std::string FileText(const std::string& text) const;
    // A valid name, as UTF-8, made of the characters the file's code page has.
    std::string TagName(const std::string& name) const;
    std::string WriteStylesheet();
    void WriteColumnDescription();

    TSMEXMLTags fileTags_; // XMLTags in the file's bytes
    std::vector<std::string> columnNames_; // the visible columns' tag names
    std::unordered_set<std::string> rowNames_; // attribute names of the row being written
};

std::string PadNumber(int n, int width);
// Blanks, "%", "(" and ")" become "_".
std::string SanitizeTagName(const std::string& name);
// Every occurrence of oldText (case counts) replaced by newText.
std::string ReplaceText(const std::string& text, const std::string& oldText, const std::string& newText);

} // namespace velmar
