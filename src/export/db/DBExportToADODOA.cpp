#include "export/db/DBExportToADODOA.h"

#include "data/Field.h"
#include "drivers/ZExactNumeric.h"
#include "export/ExportConversions.h"
#include "export/QualifiedNames.h"
#include "export/SMEMessages.h"
#include "rtl/CodePage.h"
#include "rtl/Exception.h"
#include "rtl/SysUtils.h"

#include <algorithm>

namespace velmar {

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

std::string TDBExportToADODOA::CellBytes(const TSMECell& cell) {
    // The cell's text shows the bytes for reading; the table takes the bytes
    // themselves.
    if (cell.TextEdited) return cell.Text;
    if (cell.Field) return cell.Field->AsBytes();
    return cell.HasValue() ? cell.Value().AsBytes() : cell.Text;
}

bool TDBExportToADODOA::FitsCurrency(const Value& value) {
    Currency money;
    switch (value.Type()) {
    case VarType::Float: return Currency::TryFromDouble(value.AsFloat(), money);
    case VarType::String: {
        const std::string text = value.AsString();
        return text.find_first_not_of("-0123456789.") != std::string::npos ||
               ExactNumericValue(text, ftBCD).Type() == VarType::Currency;
    }
    default: return true;
    }
}

void TDBExportToADODOA::ConvertCellText(TSMECell& cell) const {
    const TField* field = cell.Field;
    if (CharacterSet == csANSI_WINDOWS || (field && IsBlobField(field) && field->DataType() != ftMemo)) return;
    switch (field ? field->DataType() : ftUnknown) {
    case ftBytes:
    case ftVarBytes: return;
    default: break;
    }
    // The bytes are stored as the legacy ANSI text they would be read as.
    const int legacy = LegacyAnsiCodePage();
    const std::string bytes = CharacterSet == csASCII_MSDOS ? Utf8ToCodePage(cell.Text, OemCodePage())
                                                            : ConvertToEBCDIC(Utf8ToCodePage(cell.Text, legacy));
    cell.Text = CodePageToUtf8(bytes, legacy);
}

namespace {

// The source as the record loop holds it: controls disabled, cursor saved.
// Whichever way the loop ends, the cursor goes back where it was and the
// controls are enabled again.
class SourceHold {
public:
    explicit SourceHold(TSMECustomDataEngine& engine) : engine_(engine) {
        engine_.DisableControls();
        try {
            engine_.BeforeExecute();
        } catch (...) {
            engine_.EnableControls();
            throw;
        }
    }
    SourceHold(const SourceHold&) = delete;
    SourceHold& operator=(const SourceHold&) = delete;
    ~SourceHold() {
        try {
            if (holding_) engine_.AfterExecute();
        } catch (const std::exception&) {
            // The failure that ended the loop is the one to report.
        }
        try {
            engine_.EnableControls();
        } catch (const std::exception&) {}
    }
    // The loop ended well: a failure to restore the cursor is the run's own.
    void Release() {
        holding_ = false;
        engine_.AfterExecute();
    }

private:
    TSMECustomDataEngine& engine_;
    bool holding_ = true;
};

// The table a query reads, as its FROM clause names it; empty for a dataset
// without a statement.
std::string QueryTableName(const TDataSet* dataSet) {
    const std::string sql = dataSet ? dataSet->SourceSQL() : std::string();
    const std::size_t from = PositionAfterFrom(sql);
    return from == std::string::npos ? std::string() : LeadingQualifiedName(sql.substr(from));
}

} // namespace

std::string TDBExportToADODOA::TargetTableName() const {
    return TableName.empty() ? QueryTableName(GetSourceDataSet()) : TableName;
}

void TDBExportToADODOA::ExportData() {
    const std::string tableName = TargetTableName();
    if (tableName.empty()) throw Exception(Format(GetLanguageString(SMsgPropertyNotSpecified), {"TableName"}));
    visible_.clear();
    for (int c = 0; c < Columns.Count(); ++c)
        if (Columns[c].Visible) visible_.push_back(&Columns[c]);
    OpenTarget();
    cell_ = TSMECell();
    try {
        std::string fileName = FileName;
        if (OnGetFileName) OnGetFileName(*this, 0, fileName);
        OpenDatabaseFile(fileName);
        if (!TableExists(tableName)) {
            BeginCreateTable(tableName);
            CreateTableFields(tableName);
        }
        OpenTable(tableName);
        TSMECustomDataEngine& engine = *Engine();
        SourceHold source(engine);
        engine.First();
        // Known for certain only once the rows are written: a source may not tell how many it has, and
        // records may be refused.
        Statistic.TotalCount = std::max(engine.GetRecordCount(), 0);
        Statistic.RowsWritten = 0;
        WalkRecords();
        Statistic.TotalCount = Statistic.RowsWritten;
        source.Release();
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

void TDBExportToADODOA::ValueLeftOut(bool required, TValueLoss reason) {
    if (!required) {
        ValueNotWritten(reason);
        return;
    }
    ValueNotWritten(TValueLoss::RequiredNotHeld);
    rowLeftOut_ = true;
}

void TDBExportToADODOA::ExportRecord(int record) {
    AppendRow();
    rowLeftOut_ = false;
    const int lossesBefore = Statistic.ValuesNotWritten;
    lossesAfterCell_.clear();
    for (std::size_t k = 0; k < visible_.size(); ++k) {
        FillDataCell(*visible_[k], record, cell_);
        FinishCell(cell_);
        Statistic.CurrentColumn = static_cast<int>(k);
        SetFieldValue(static_cast<int>(k), cell_);
        lossesAfterCell_.push_back(Statistic.ValuesNotWritten);
    }
    if (!rowLeftOut_) {
        PostRow();
        ++Statistic.RowsWritten;
        return;
    }
    CancelRow();
    // The row's other values are lost with it; one already counted for a reason of its own (the count went
    // up while its cell was written) is not counted again.
    int before = lossesBefore;
    for (std::size_t k = 0; k < lossesAfterCell_.size(); ++k) {
        if (lossesAfterCell_[k] == before) ValueNotWritten(*visible_[k], TValueLoss::RowRefused);
        before = lossesAfterCell_[k];
    }
}

} // namespace velmar
