#include "export/db/DBExportToADODOA.h"

#include "data/Field.h"
#include "export/ExportConversions.h"
#include "export/SMEMessages.h"
#include "rtl/CodePage.h"
#include "rtl/Exception.h"
#include "rtl/SysUtils.h"

namespace velmar {

bool IsBlobField(const TField* field) { return dynamic_cast<const TBlobField*>(field) != nullptr; }

void TDBExportToADODOA::Assign(const TDBExportBaseComponent& source) {
    TDBExportBaseComponent::Assign(source);
    if (const auto* other = dynamic_cast<const TDBExportToADODOA*>(&source)) {
        UserName = other->UserName;
        Password = other->Password;
        UseCurrentInstance = other->UseCurrentInstance;
    }
}

bool TDBExportToADODOA::HoldsBytes(const TSMEColumn& column, const TField* field) {
    if (field) return IsBlobField(field) && field->DataType() != ftMemo;
    return column.DataType == ctMEMO || column.DataType == ctGraphic;
}

void TDBExportToADODOA::ConvertCellText(const TField* field, std::string& text) const {
    if (CharacterSet == csANSI_WINDOWS || (field && IsBlobField(field) && field->DataType() != ftMemo)) return;
    switch (field ? field->DataType() : ftUnknown) {
    case ftBytes: case ftVarBytes: return;
    default: break;
    }
    const std::string bytes = CharacterSet == csASCII_MSDOS ? Utf8ToCodePage(text, OemCodePage())
                                                            : ConvertToEBCDIC(Utf8ToAnsi(text));
    text = AnsiToUtf8(bytes);
}

void TDBExportToADODOA::ExportData() {
    if (TableName.empty()) throw Exception(Format(GetLanguageString(SMsgPropertyNotSpecified), {"TableName"}));
    visible_.clear();
    for (int c = 0; c < Columns.Count(); ++c)
        if (Columns[c].Visible) visible_.push_back(&Columns[c]);
    OpenTarget();
    CellFont = TFont();
    try {
        std::string fileName = FileName;
        if (OnGetFileName) OnGetFileName(*this, 0, fileName);
        OpenDatabaseFile(fileName);
        if (!TableExists(TableName)) {
            BeginCreateTable(TableName);
            CreateTableFields();
        }
        OpenTable();
        ExportRecords();
    } catch (...) {
        CellFont = TFont();
        try {
            CloseTarget();
        } catch (const std::exception&) {
            // The first error is the one to report.
        }
        throw;
    }
    CellFont = TFont();
    CloseTarget();
}

void TDBExportToADODOA::ExportRecords() {
    TSMECustomDataEngine& engine = *Engine();
    engine.DisableControls();
    engine.BeforeExecute();
    engine.First();
    Statistic.TotalCount = 0;
    Statistic.RowsWritten = 0;
    const std::string exporting = GetLanguageString(SMsgExporting);
    while (!IsCanceled() && !engine.Eof()) {
        if (AnimatedStatus) UpdateProgress(exporting, Statistic.TotalCount);
        bool accept = true;
        if (OnBeforeRecord) OnBeforeRecord(*this, accept);
        if (accept) {
            if (OnProgress) {
                bool abort = false;
                OnProgress(*this, Statistic.TotalCount, engine.GetRecordCount(), abort);
                if (abort) {
                    SetCanceled(true);
                    break;
                }
            }
            ++Statistic.TotalCount;
            WriteRecord();
        }
        engine.Next();
        ++Statistic.RowsWritten;
        bool abort = false;
        if (OnAfterRecord) OnAfterRecord(*this, abort);
        if (abort) SetCanceled(true);
    }
    engine.AfterExecute();
    engine.EnableControls();
}

void TDBExportToADODOA::WriteRecord() {
    TSMECustomDataEngine& engine = *Engine();
    AppendRow();
    int k = 0;
    for (int c = 0; c < Columns.Count(); ++c) {
        const TSMEColumn& column = Columns[c];
        if (!column.Visible) continue;
        TColor color = column.Color;
        CellFont = column.Font;
        TAlignment alignment = column.Alignment;
        TCellType cellType = column.DataType;
        TField* field = column.ColumnKind == ckField && engine.IsDataRow(Statistic.RowsWritten)
                            ? engine.FieldOfColumn(&column)
                            : nullptr;
        std::string text;
        if (field) {
            FieldValueText(field, text);
            cellType = GetFieldCellType(field);
        } else if (column.ColumnKind == ckConstant) {
            text = column.FieldName;
        } else if (column.ColumnKind == ckSysVar) {
            text = GetSystemVariable(column.FieldName).AsString();
        } else {
            Value value;
            engine.GetValue(column, value);
            text = value.AsString();
        }
        if (OnGetCellParams) OnGetCellParams(*this, field, text, CellFont, alignment, color, cellType);
        ConvertCellText(field, text);
        Statistic.CurrentColumn = k;
        SetFieldValue(k, field, text);
        ++k;
    }
    PostRow();
}

} // namespace velmar
