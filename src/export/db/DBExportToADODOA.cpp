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

void TDBExportToADODOA::ConvertCellText(TSMECell& cell) const {
    const TField* field = cell.Field;
    if (CharacterSet == csANSI_WINDOWS || (field && IsBlobField(field) && field->DataType() != ftMemo)) return;
    switch (field ? field->DataType() : ftUnknown) {
    case ftBytes: case ftVarBytes: return;
    default: break;
    }
    const std::string bytes = CharacterSet == csASCII_MSDOS ? Utf8ToCodePage(cell.Text, OemCodePage())
                                                            : ConvertToEBCDIC(Utf8ToAnsi(cell.Text));
    cell.Text = AnsiToUtf8(bytes);
}

void TDBExportToADODOA::ExportData() {
    if (TableName.empty()) throw Exception(Format(GetLanguageString(SMsgPropertyNotSpecified), {"TableName"}));
    visible_.clear();
    for (int c = 0; c < Columns.Count(); ++c)
        if (Columns[c].Visible) visible_.push_back(&Columns[c]);
    OpenTarget();
    cell_ = TSMECell();
    try {
        std::string fileName = FileName;
        if (OnGetFileName) OnGetFileName(*this, 0, fileName);
        OpenDatabaseFile(fileName);
        if (!TableExists(TableName)) {
            BeginCreateTable(TableName);
            CreateTableFields();
        }
        OpenTable();
        TSMECustomDataEngine& engine = *Engine();
        engine.DisableControls();
        engine.BeforeExecute();
        engine.First();
        Statistic.TotalCount = 0;
        Statistic.RowsWritten = 0;
        WalkRecords();
        engine.AfterExecute();
        engine.EnableControls();
    } catch (...) {
        try {
            CloseTarget();
        } catch (const std::exception&) {
            // The first error is the one to report.
        }
        throw;
    }
    CloseTarget();
}

void TDBExportToADODOA::ExportRecord(int record) {
    ++Statistic.TotalCount;
    AppendRow();
    for (std::size_t k = 0; k < visible_.size(); ++k) {
        FillDataCell(*visible_[k], record, cell_);
        FinishCell(cell_);
        Statistic.CurrentColumn = static_cast<int>(k);
        SetFieldValue(static_cast<int>(k), cell_);
    }
    PostRow();
}

} // namespace velmar
