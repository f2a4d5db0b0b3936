/*
 * Runs an export from start to end and turns source values into cells for the format writers.
 * Execute calls Prepare, which picks the data engine, columns and formats, then ExportData, which
 * a writer overrides, and last Finish, which commits or discards the files and gives back what the
 * run took. Inside ExportData a writer can use WalkRecords, which passes the accepted rows to
 * ExportRecord; for a data cell, FillDataCell comes first and FinishCell second. These steps share
 * the engine, the run's formats, the progress state and the loss counters, so they depend on
 * Prepare having set them.
 */
#include "export/DBExportBaseComponent.h"

#include "data/DataSource.h"
#include "data/Field.h"
#include "export/Bitmap.h"
#include "export/ExportConversions.h"
#include "export/ExportShell.h"
#include "export/SMEFetchWait.h"
#include "export/SMEMessages.h"
#include "rtl/CodePage.h"
#include "rtl/DateTime.h"
#include "rtl/DateTimeFormat.h"
#include "rtl/Exception.h"
#include "rtl/Files.h"
#include "rtl/FormatSettings.h"
#include "rtl/SysUtils.h"
#include "rtl/Unicode.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace velmar {

// ftFMTBcd is left out on purpose of the switch: such decimals count as numeric only through
// IsNumericFieldClass.
bool IsNumericField(const TField* field) {
    if (!field) return false;
    switch (field->DataType()) {
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftFloat:
    case ftCurrency:
    case ftBCD:
    case ftAutoInc:
    case ftLargeint: return true;
    default: return false;
    }
}

bool IsNumericFieldClass(const TField* field) {
    return field && (IsNumericField(field) || field->DataType() == ftFMTBcd);
}

// Overlaps with IsBinaryFieldType: ftBlob, ftGraphic, the OLE types, ftTypedBinary and ftOraBlob
// answer true to both, so a caller that treats bytes differently has to ask for binary as well.
// ftBytes and ftVarBytes are binary only, the memo types text only.
bool IsStringField(const TField* field) {
    if (!field) return false;
    // Wide and fixed-length texts are texts as much as plain strings are; every blob field class counts.
    switch (field->DataType()) {
    case ftString:
    case ftMemo:
    case ftFmtMemo:
    case ftWideString:
    case ftFixedChar:
    case ftFixedWideChar:
    case ftWideMemo:
    case ftGuid:
    case ftBlob:
    case ftGraphic:
    case ftParadoxOle:
    case ftDBaseOle:
    case ftTypedBinary:
    case ftOraBlob:
    case ftOraClob: return true;
    default: return false;
    }
}

bool IsBinaryFieldType(TFieldType type) {
    switch (type) {
    case ftBytes:
    case ftVarBytes:
    case ftBlob:
    case ftGraphic:
    case ftParadoxOle:
    case ftDBaseOle:
    case ftTypedBinary:
    case ftOraBlob: return true;
    default: return false;
    }
}

// Decides by the field's class, not its DataType; a null field gives false, as the cast of a null
// pointer is null.
bool IsBlobField(const TField* field) { return dynamic_cast<const TBlobField*>(field) != nullptr; }

bool IsBinaryField(const TField* field) { return field && IsBinaryFieldType(field->DataType()); }

TDBExportBaseComponent::TDBExportBaseComponent() {
    DataFormats.LoadRegionalSettings();
    DataFormats.BooleanTrue = SMEBooleanTrue;
    DataFormats.BooleanFalse = SMEBooleanFalse;
    // The writers' constructors set their table type, which gives the name their extension.
    FileName = ProgramFolder() + "DBExport";
}

TDBExportBaseComponent::~TDBExportBaseComponent() = default;

std::string TDBExportBaseComponent::GetExtensionByTableType(TTableTypeExport tableType) {
    // Indexed directly by the enumerator's value, so the entries must stay in the order of
    // TTableTypeExport and a new type needs its entry at the same position. An empty string marks
    // a type without an extension of its own.
    static constexpr const char* extensions[] = {".DB",  ".DBF", ".TXT", ".HTM", ".XLS",  ".XLS", ".DOC",
                                                 ".SLK", ".DIF", ".WK1", ".WQ1", ".SQL",  ".XML", ".MDB",
                                                 "",     ".RTF", ".SAV", ".PDF", ".LDIF", ""};
    return extensions[tableType];
}

void TDBExportBaseComponent::SetTableType(TTableTypeExport value) {
    // An empty name stays empty rather than becoming a bare extension.
    if (!FileName.empty()) FileName = ChangeFileExt(FileName, GetExtensionByTableType(value));
    tableType_ = value;
}

void TDBExportBaseComponent::Assign(const TDBExportBaseComponent& source) {
    if (&source == this) return;
    // Copies the settings part only, FileName with its extension included. That is why tableType_
    // is set directly below: SetTableType would rewrite the extension just copied.
    static_cast<TSMEExportSettings&>(*this) = source;
    tableType_ = source.tableType_;
    Statistic.TotalCount = source.Statistic.TotalCount;
    Statistic.TotalErrors = source.Statistic.TotalErrors;
    Statistic.UpdateStep = source.Statistic.UpdateStep;
    Statistic.Result = source.Statistic.Result;
}

std::string TDBExportBaseComponent::CompletedMessage(const std::string& generated) {
    // A run that had to leave values out says so instead of claiming success.
    return Statistic.ValuesNotWritten > 0
               ? Format(GetLanguageString(SMsgValuesNotWritten), {generated, Statistic.ValuesNotWritten})
               : Format(GetLanguageString(SMsgFileGenerated), {generated});
}

std::string TDBExportBaseComponent::GetLanguageString(int id) {
    std::string text = SMEMessageText(id);
    // The handler gets the built-in text and can replace it; what it leaves in text is what the
    // run shows.
    if (OnGetLanguageString) OnGetLanguageString(*this, id, text);
    return text;
}

void TDBExportBaseComponent::ShowMessage(const std::string& text, TSMEMessageIcon icon) const {
    // Without an installed user interface the message is dropped, so a run without a desktop
    // reports through Statistic.Result alone.
    if (TSMEUserInterface* ui = SMEUserInterface()) ui->ShowMessage(text, icon);
}

void TDBExportBaseComponent::Execute() {
    // A failure in Prepare or ExportData is recorded and reported here, then control falls through
    // to Finish, which sees erFailed and commits nothing.
    try {
        Prepare();
        ExportData();
    } catch (const std::exception& e) {
        Statistic.Result = erFailed;
        if (Options.Contains(soShowMessage))
            ShowMessage(GetLanguageString(SMsgExportError) + ": " + e.what(), miInformation);
    } catch (...) {
        // An exception not derived from std::exception still gets its Finish, marked as failed
        // first so that no file is committed, and is then passed on to the caller.
        Statistic.Result = erFailed;
        Finish();
        throw;
    }
    try {
        Finish();
    } catch (const std::exception& e) {
        // Finish has released the run on its way out; what remains is to report the failure.
        Statistic.Result = erFailed;
        if (Options.Contains(soShowMessage))
            ShowMessage(GetLanguageString(SMsgExportError) + ": " + e.what(), miInformation);
    }
}

// The order matters: the host's handler comes before the engine is chosen, so it can still change
// the source; the engine comes before the columns, which it fills in when the host has set none.
void TDBExportBaseComponent::Prepare() {
    Statistic.Result = erInProgress;
    fetchWait_.reset();
    if (TSMEUserInterface* ui = SMEUserInterface()) fetchWait_ = std::make_unique<TSMEFetchWait>(*ui, progress_);
    Statistic.RowsWritten = 0;
    Statistic.CurrentColumn = 0;
    Statistic.PicturesSkipped = 0;
    Statistic.ValuesNotWritten = 0;
    Statistic.Losses.Clear();
    // WalkRecords clears this only after a record succeeds, so a failed run leaves it set. Without
    // the reset, a loss noted before the first record would be charged to a column of the previous
    // run.
    lossColumn_ = nullptr;
    recordsExported_ = 0;
    // Columns the host sets in OnBeforeExecute are its own as much as those set before; a failing handler
    // still leaves the earlier ones to the host.
    UserColumns = !Columns.Empty();
    if (OnBeforeExecute) {
        OnBeforeExecute(*this);
        UserColumns = !Columns.Empty();
    }
    ChooseDataEngine();
    RecordCount = engine_->GetRecordCount();
    if (DataFormats.UseRegionalSettings) DataFormats.LoadRegionalSettings();
    // The run's formats start from the process's defaults and take over only the separators and
    // the currency string from DataFormats, after the regional settings have been reloaded into it
    // where asked.
    runFormats_ = DefaultFormatSettings();
    runFormats_.DecimalSeparator = DataFormats.DecimalSeparator;
    runFormats_.DateSeparator = DataFormats.DateSeparator;
    runFormats_.TimeSeparator = DataFormats.TimeSeparator;
    runFormats_.ThousandSeparator = DataFormats.ThousandSeparator;
    runFormats_.CurrencyString = DataFormats.CurrencyString;

    if (Options.Contains(soDisableControls)) {
        engine_->DisableControls();
        // Set only once DisableControls has returned, so ReleaseRun enables the controls only if
        // this run disabled them.
        controlsDisabled_ = true;
    }
    if (Options.Contains(soWaitCursor)) {
        if (TSMEUserInterface* ui = SMEUserInterface()) ui->SetWaitCursor(true);
        waitCursor_ = true;
    }
    // A cancel left over from the last run would end WalkRecords before its first record.
    progress_.SetCanceled(false);
    if (AnimatedStatus) {
        // A negative count means that the engine does not know the total; the window needs a
        // maximum of at least 0, and Finish puts the real number in its place.
        if (RecordCount < 0) RecordCount = 0;
        progress_.ShowProgress(KeyGenerator, GetLanguageString(SMsgExporting), GetLanguageString(SMsgCancel), 0,
                               RecordCount, 0);
    }
    if (!UserColumns) engine_->FillColumns(Columns, Bands, RightToLeft);
    Statistic.TotalCount = 0;
    VisibleColumnCount = 0;
    for (int i = 0; i < Columns.Count(); ++i)
        if (Columns[i].Visible) ++VisibleColumnCount;
    // Only a name without an extension gets one: for a PDF target "report" becomes "report.PDF",
    // while "report.out" stays as it is.
    if (ExtractFileExt(FileName).empty()) FileName += GetExtensionByTableType(tableType_);
}

void TDBExportBaseComponent::Finish() {
    // Whatever fails below, the window, the cursor, the controls and the engine come back.
    struct Release {
        TDBExportBaseComponent& self;
        ~Release() { self.ReleaseRun(); }
    } release{*this};

    // Columns filled in from the engine belong to this run alone. Left in place, they would pass
    // for the host's own in the next Prepare and hide a changed source.
    if (!UserColumns) {
        Columns.Clear();
        Bands.Clear();
    }
    // A run split into several files names them all; the commit forgets them.
    std::vector<std::string> names = runFiles_.FinalNames();
    std::string generated = FileName;
    if (names.size() > 1) {
        generated = names[0];
        for (std::size_t i = 1; i < names.size(); ++i) generated += ", " + names[i];
    }
    writtenFiles_.clear();
    // The commit comes before any message, so success is claimed only when the files have their
    // final names. A canceled run is not a failed one: the rows written up to the cancel are
    // committed too. A failing commit turns the result into erFailed, which skips the completion
    // message and the action below.
    if (Statistic.Result != erFailed) {
        try {
            runFiles_.CommitAll();
            writtenFiles_ = std::move(names);
        } catch (const std::exception& e) {
            Statistic.Result = erFailed;
            if (Options.Contains(soShowMessage))
                ShowMessage(GetLanguageString(SMsgExportError) + ": " + e.what(), miInformation);
        }
    }
    // Stays empty for a failed run, whose error has been shown already.
    std::string message;
    if (Statistic.Result != erFailed) {
        if (IsCanceled()) {
            message = GetLanguageString(SMsgExportCanceled);
            Statistic.Result = erCanceled;
        } else {
            Statistic.Result = erCompleted;
            message = CompletedMessage(generated);
        }
    }
    if (OnProgress) {
        bool abort = false;
        // A last call with the position at the total lets the host complete its own display; the
        // run is over, so its abort answer is not read.
        OnProgress(*this, RecordCount, RecordCount, abort);
    }
    if (AnimatedStatus) {
        // The window's last word counts what was exported, out of the total when it was known.
        progress_.SetMaximum(RecordCount > 0 ? RecordCount : recordsExported_);
        progress_.UpdateProgress(message, recordsExported_, true);
        progress_.CloseProgress();
    }
    // With the progress window on, the message has already appeared there.
    if (Options.Contains(soShowMessage) && !message.empty() && !AnimatedStatus) ShowMessage(message, miInformation);
    if (Statistic.Result != erFailed) DoActionAfterExport();
    // Done before OnAfterExecute so that the handler finds the cursor, the controls and the engine
    // given back. The second call from the Release guard then finds nothing left to do.
    ReleaseRun();
    if (OnAfterExecute) OnAfterExecute(*this);
}

void TDBExportBaseComponent::ReleaseRun() {
    fetchWait_.reset();
    // Files already committed are forgotten by the commit, so this removes only what a failed run
    // left.
    runFiles_.DiscardAll();
    progress_.CloseProgress();
    if (waitCursor_) {
        // Each flag is cleared before the call it guards, so a repeated ReleaseRun does not undo
        // the same thing twice.
        waitCursor_ = false;
        if (TSMEUserInterface* ui = SMEUserInterface()) ui->SetWaitCursor(false);
    }
    if (controlsDisabled_) {
        controlsDisabled_ = false;
        // ReleaseRun also runs from the destructor in Finish, where an escaping exception would
        // end the process. The engine must still exist here, hence FreeDataEngine comes last.
        try {
            engine_->EnableControls();
        } catch (const std::exception&) {
            // The run's own outcome is what the caller hears about.
        }
    }
    FreeDataEngine();
}

void TDBExportBaseComponent::ChooseDataEngine() {
    const std::string missing = GetLanguageString(SMsgPropertyNotSpecified);
    switch (ColumnSource) {
    case csDBGrid: {
        if (!DBGrid) throw Exception(Format(missing, {"DBGrid"}));
        auto engine = std::make_unique<TSMEDBGridDataEngine>();
        engine->DBGrid = DBGrid;
        ownedEngine_ = std::move(engine);
        engine_ = ownedEngine_.get();
        break;
    }
    case csDataSet: {
        if (!DataSet) throw Exception(Format(missing, {"Dataset"}));
        auto engine = std::make_unique<TSMEDatasetDataEngine>();
        engine->Dataset = DataSet;
        ownedEngine_ = std::move(engine);
        engine_ = ownedEngine_.get();
        break;
    }
    case csDataEngine:
        if (!DataEngine) throw Exception(Format(missing, {"DataEngine"}));
        // The host's engine is only borrowed: it does not go into ownedEngine_, so FreeDataEngine
        // forgets it without destroying it. The engines made for a grid or a dataset are owned and
        // end with the run.
        engine_ = DataEngine;
        break;
    }
    engine_->SelectedRecords = SelectedRecord;
}

void TDBExportBaseComponent::FreeDataEngine() {
    ownedEngine_.reset();
    engine_ = nullptr;
}

TDataSet* TDBExportBaseComponent::GetSourceDataSet() const {
    // Between runs engine_ is null and the cast gives null, so the answer comes from the
    // configured source below.
    if (auto* db = dynamic_cast<TSMECustomDBDataEngine*>(engine_)) return db->GetDataset();
    if (ColumnSource == csDataSet) return DataSet;
    if (DBGrid && DBGrid->DataSource()) return DBGrid->DataSource()->DataSet();
    return nullptr;
}

void TDBExportBaseComponent::FieldValueText(TField* field, std::string& text) {
    if (!field) {
        text.clear();
        return;
    }
    // Raw bytes would be cut at the first zero byte or end-of-file mark by the readers of text formats.
    if (IsBinaryField(field)) {
        // Two digits per byte: the bytes 00 1A FF become "001AFF". The return also keeps binary
        // values out of the BlankIfZero step.
        text = field->IsNull() ? std::string() : UpperHex(field->AsBytes());
        return;
    }
    // A memo's display text is a placeholder, not its value.
    if (!Options.Contains(soFieldMask) || IsBlobField(field))
        field->AsString(text, runFormats_);
    else if (field->DataType() == ftBoolean)
        text = field->IsNull()      ? std::string()
               : field->AsBoolean() ? DataFormats.BooleanTrue
                                    : DataFormats.BooleanFalse;
    else
        text = field->DisplayText(runFormats_);
    // Runs after the text is made and replaces it by an empty one for a null, and for the listed
    // types also for a zero: 0 becomes empty, 0.5 keeps its text. Other types, ftFMTBcd among
    // them, are blanked only when null.
    if (!BlankIfZero) return;
    switch (field->DataType()) {
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftFloat:
    case ftCurrency:
    case ftBCD:
    case ftAutoInc:
    case ftLargeint:
    case ftDate:
    case ftTime:
    case ftDateTime:
        if (field->IsNull() || field->AsFloat() == 0) text.clear();
        break;
    default:
        if (field->IsNull()) text.clear();
    }
}

void TDBExportBaseComponent::ValueNotWritten(TValueLoss reason) {
    // Inside a row the loss is charged to the column FillDataCell noted last. Outside it there is
    // no column, and row 0 is noted, which no data row has, as those count from 1.
    if (lossColumn_ != nullptr) {
        ValueNotWritten(*lossColumn_, reason);
        return;
    }
    ++Statistic.ValuesNotWritten;
    ++Statistic.TotalErrors;
    Statistic.Losses.Note({}, reason, 0);
}

void TDBExportBaseComponent::ValueNotWritten(const TSMEColumn& column, TValueLoss reason) {
    ++Statistic.ValuesNotWritten;
    ++Statistic.TotalErrors;
    // lossRecord_ counts from 0 and the user's rows from 1. A column without a field name is
    // listed by its caption.
    Statistic.Losses.Note(column.FieldName.empty() ? column.Title.Caption : column.FieldName, reason, lossRecord_ + 1);
}

std::string TDBExportBaseComponent::AtCurrentCell(const std::string& message) const {
    if (lossColumn_ == nullptr) return message;
    const std::string& name = lossColumn_->FieldName.empty() ? lossColumn_->Title.Caption : lossColumn_->FieldName;
    // For the third accepted record and a column Price this gives "Column Price, row 3: " before
    // the message.
    return "Column " + name + ", row " + std::to_string(lossRecord_ + 1) + ": " + message;
}

std::string TDBExportBaseComponent::AtCurrentRow(const std::string& message) const {
    // lossRecord_ is set by FillDataCell, so the row named is that of the last data cell filled.
    return "Row " + std::to_string(lossRecord_ + 1) + ": " + message;
}

void TDBExportBaseComponent::WalkRecords() {
    TSMECustomDataEngine& engine = *engine_;
    // Fetched once, so OnGetLanguageString is not called again for every record.
    const std::string exporting = GetLanguageString(SMsgExporting);
    // record counts accepted rows only. If OnBeforeRecord refuses the second of three rows,
    // ExportRecord gets 0 and 1, and recordsExported_ ends at 2.
    for (int record = 0; !IsCanceled() && !engine.Eof();) {
        if (AnimatedStatus) progress_.UpdateProgress(exporting, record);
        bool accept = true;
        if (OnBeforeRecord) OnBeforeRecord(*this, accept);
        if (accept) {
            if (OnProgress) {
                bool abort = false;
                OnProgress(*this, record, engine.GetRecordCount(), abort);
                // An abort here leaves the loop before the current row is written; one from
                // OnAfterRecord further down comes when the row is already out.
                if (abort) {
                    SetCanceled(true);
                    break;
                }
            }
            // Conversion errors are thrown again as the same type with column and row put in
            // front, while lossColumn_ still names the failing cell. Other exceptions pass
            // unchanged.
            try {
                ExportRecord(record);
            } catch (const EConvertError& e) {
                throw EConvertError(AtCurrentCell(e.what()));
            } catch (const EVariantTypeCastError& e) {
                throw EVariantTypeCastError(AtCurrentCell(e.what()));
            }
            // From here until the next FillDataCell no cell is being written, so a loss counted in
            // between must not be charged to this column.
            lossColumn_ = nullptr;
            recordsExported_ = ++record;
        }
        try {
            engine.Next();
        } catch (const EFetchCanceled&) {
            // Cancel reached a read that was waiting for the server: the rows before it stay written.
            if (!IsCanceled()) throw;
            break;
        }
        // Follows refused rows too, so a writer that keeps its own position in the source stays in
        // step.
        RecordPassed();
        bool abort = false;
        if (OnAfterRecord) OnAfterRecord(*this, abort);
        if (abort) SetCanceled(true);
    }
}

void TDBExportBaseComponent::FillDataCell(const TSMEColumn& column, int record, TSMECell& cell) {
    TSMECustomDataEngine& engine = *engine_;
    // Only the address is kept, so the column has to stay in place until the record is done;
    // ValueNotWritten and AtCurrentCell read it.
    lossColumn_ = &column;
    lossRecord_ = record;
    cell.Color = column.Color;
    cell.Font = column.Font;
    cell.HasFont = true;
    cell.Alignment = column.Alignment;
    cell.Span = 1;
    cell.TextEdited = false;
    cell.Binary = false;
    cell.OtherKind = false;
    // Stays null for constants, system variables and rows the engine does not count as data;
    // OnGetCellParams then gets a null field.
    cell.Field = column.ColumnKind == ckField && engine.IsDataRow(record) ? engine.FieldOfColumn(&column) : nullptr;
    switch (column.ColumnKind) {
    case ckConstant:
        // A constant column carries its text in FieldName.
        cell.Text = column.FieldName;
        cell.Type = column.DataType;
        cell.ClearValue();
        break;
    case ckSysVar: {
        Value value = GetSystemVariable(column.FieldName);
        cell.Text = value.AsString(runFormats_);
        cell.Type = column.DataType;
        // The value is moved away here, so its text has to be made first.
        cell.SetValue(std::move(value));
        break;
    }
    case ckField:
        // Tested first, because a value stored as another kind than its field declares must be
        // typed by what it is, not by the field's type.
        if (cell.Field && cell.Field->StoredOfOtherKind()) {
            OtherKindCell(cell);
        } else if (cell.Field) {
            cell.Binary = IsBinaryField(cell.Field);
            FieldValueText(cell.Field, cell.Text);
            cell.Type = GetFieldCellType(cell.Field);
            cell.ReferValue(cell.Field->Stored());
            // Needs the cell's value and so follows ReferValue.
            CountFractionNotWritten(column, cell);
        } else {
            // No field stands behind the column, so value and type come from the engine. The cell
            // type is worked out from the finished text, and the value is moved in only after its
            // last use.
            Value value;
            engine.GetValue(column, value);
            cell.Binary = IsBinaryFieldType(engine.GetFieldType(column));
            cell.Text = cell.Binary ? UpperHex(value.IsEmptyOrNull() ? std::string() : value.AsBytes())
                                    : value.AsString(runFormats_);
            cell.Type = CellTypeOfValue(engine.GetFieldType(column), Value(cell.Text), BlankIfZero);
            cell.SetValue(std::move(value));
            CountFractionNotWritten(column, cell);
        }
        break;
    }
}

void TDBExportBaseComponent::OtherKindCell(TSMECell& cell) const {
    const Value& stored = cell.Field->Stored();
    cell.OtherKind = true;
    cell.ReferValue(stored);
    // Numbers keep a numeric cell type and everything else is written as text. Neither soFieldMask
    // nor BlankIfZero is applied to such a value.
    switch (stored.Type()) {
    case VarType::Integer:
    case VarType::LargeInt: cell.Type = ctInteger; break;
    case VarType::Float:
    case VarType::Currency: cell.Type = ctDouble; break;
    default: cell.Type = ctString;
    }
    cell.Binary = stored.Type() == VarType::Bytes;
    if (cell.Binary)
        cell.Text = UpperHex(stored.AsBytes());
    else
        cell.Field->AsString(cell.Text, runFormats_);
}

// Every format writes a date-time to the millisecond at most, most of them through the run's date formats;
// those that write it as a number get it cut as the others do, which no reader rounds into the next second.
void TDBExportBaseComponent::CountFractionNotWritten(const TSMEColumn& column, TSMECell& cell) {
    if (cell.Value().Type() != VarType::DateTime) return;
    const TDateTime value = cell.Value().AsDateTime();
    // First case: a time such as 10:00:00.1234 has a part below the millisecond. The cell's value
    // is cut to 10:00:00.123 and the loss is counted whatever the text shows.
    bool dropped = HasTimeBelowMillisecond(value);
    if (dropped) {
        cell.SetValue(Value::FromDateTime(CutBelowMillisecond(value)));
    } else if (WholeSecond(value) != CutBelowMillisecond(value)) {
        // The milliseconds show where the text of the value differs from that of its whole second.
        const std::string pattern = DateTimeTextPattern(cell.Field, value);
        // Second case: whole milliseconds, as in 10:00:00.250. Where the pattern stops at seconds,
        // this value and 10:00:00 give the same text, so the fraction is lost; where it shows
        // milliseconds, the texts differ and nothing is counted. An empty pattern means that
        // nothing is dropped.
        dropped = !pattern.empty() && FormatDateTime(pattern, value, runFormats_) ==
                                          FormatDateTime(pattern, WholeSecond(value), runFormats_);
    }
    // At most one loss per value. A column that does not keep the time of day has it counted
    // elsewhere as dropped whole, so counting here would double it.
    if (dropped && KeepsTimeOfDay(column)) ValueNotWritten(TValueLoss::FractionDropped);
}

std::string TDBExportBaseComponent::DateTimeTextPattern(const TField* field, TDateTime value) const {
    const bool masked = Options.Contains(soFieldMask);
    if (WritesDateTimeValues() && !masked) return {};
    const auto* dateTimeField = dynamic_cast<const TDateTimeField*>(field);
    // Without a date-time field the pattern follows the value: "tt" when the day part is 0, which
    // leaves a time alone, otherwise "c".
    if (!dateTimeField) return std::trunc(value) == 0 ? "tt" : "c"; // as a value's own text
    if (masked && MasksDatesWithDataFormats()) return DataFormats.DateValuePattern(field->DataType(), value);
    return dateTimeField->TextPattern(runFormats_, masked);
}

void TDBExportBaseComponent::FinishCell(TSMECell& cell) {
    if (OnGetCellParams) {
        textBeforeEvent_ = cell.Text;
        OnGetCellParams(*this, cell.Field, cell.Text, cell.Font, cell.Alignment, cell.Color, cell.Type);
        // Keeps a true set earlier, so an edit is not forgotten when the handler leaves the text
        // alone.
        cell.TextEdited = cell.TextEdited || cell.Text != textBeforeEvent_;
    }
    // ConvertCellText only ever sets this flag, so a cell used again would carry the last loss
    // over. The conversion follows the event, so the handler works on Unicode text and its changes
    // are converted too.
    cell.CharactersLost = false;
    ConvertCellText(cell);
    if (cell.CharactersLost) ValueNotWritten(TValueLoss::Characters);
}

void TDBExportBaseComponent::ConvertCellText(TSMECell& cell) const {
    if (!HoldsNul() && cell.Text.find('\0') != std::string::npos) {
        std::ranges::replace(cell.Text, '\0', '?');
        cell.CharactersLost = true;
    }
    // Plain ASCII needs no page conversion, and for the Windows character set the work ends here.
    const bool ascii = IsAscii(cell.Text);
    if (ascii && CharacterSet == csANSI_WINDOWS) return;
    if (!ascii) {
        // Straight from Unicode to the target's page, so that no character the page has is lost on the way.
        const int page = CharacterSetCodePage();
        std::string bytes = Utf8ToCodePage(cell.Text, page);
        // Converting the bytes back and comparing finds the loss: a character the page lacks does
        // not return as itself. An earlier loss from a NUL is kept.
        cell.CharactersLost = cell.CharactersLost || CodePageToUtf8(bytes, page) != cell.Text;
        cell.Text = std::move(bytes);
    }
    // Comes last and takes ASCII texts as well, since EBCDIC gives even plain letters other bytes:
    // "A" goes from 41 to C1 in hexadecimal. Its input is the legacy ANSI page chosen in
    // CharacterSetCodePage.
    if (CharacterSet == csEBCDIC) cell.Text = ConvertToEBCDIC(cell.Text);
}

int TDBExportBaseComponent::CharacterSetCodePage() const {
    switch (CharacterSet) {
    case csASCII_MSDOS: return OemCodePage();
    case csEBCDIC: return LegacyAnsiCodePage();
    // A format that cannot hold UTF-8 gets the legacy page even where the process's ANSI page is
    // UTF-8.
    default: return HoldsUtf8() ? AnsiCodePage() : LegacyAnsiCodePage();
    }
}

TCellType TDBExportBaseComponent::GetFieldCellType(TField* field) const {
    if (!field) return ctString;
    // A decimal with more digits than a double keeps is held as its text, and written as one.
    if (IsNumericFieldClass(field) && field->Stored().Type() == VarType::String) return ctString;
    // Only a blank-if-zero test needs the value itself.
    return BlankIfZero ? CellTypeOfValue(field->DataType(), field->Value(), true)
                       : CellTypeOfFieldType(field->DataType());
}

std::string TDBExportBaseComponent::ColumnName(const TSMEColumn& column) const {
    return Options.Contains(soUseFieldNameAsCaption) ? column.FieldName : column.Title.Caption;
}

Value TDBExportBaseComponent::GetSystemVariable(const std::string& name) const {
    const std::string upper = UpperCase(name);
    if (upper == "ROWNO") {
        // Turns lines written into the number of the data row being made by taking off the lines
        // above the data. With two header lines, a title row and a blank row, RowsWritten is 4 at
        // the first data row: 4 + 1 - 2 = 3, less 1 for the title and 1 for the blank row gives 1.
        // The cast keeps the subtraction signed.
        int row = Statistic.RowsWritten + 1 - static_cast<int>(Header.size());
        if (AddTitle) {
            --row;
            if (Options.Contains(soBlankRowAfterCaptions)) --row;
        }
        return Value(row);
    }
    if (upper == "COLNO") return Value(Statistic.CurrentColumn);
    if (upper == "COUNT") return Value(Statistic.TotalCount);
    if (upper == "ERRCOUNT") return Value(Statistic.TotalErrors);
    if (upper == "GENERATOR") return Value(KeyGenerator);
    return Value();
}

void TDBExportBaseComponent::DoActionAfterExport() {
    // Reached for completed and canceled runs alike, after the commit, so the file already stands
    // under its final name.
    switch (ActionAfterExport) {
    case aeOpenView: StartProgramDetached({"xdg-open", FileName}); break;
    case aeEMail: SendFileByMail(FileName, ""); break;
    case aeNone: break;
    }
}

int TDBExportBaseComponent::SendFileByMail(const std::string& fileName, const std::string& bodyText) {
    // Any result but 0 is a failure. It is shown and returned, but Statistic.Result is left alone,
    // so an export whose mail fails still counts as done.
    const int result = SendTo.Send(KeyGenerator, fileName, bodyText);
    if (result != 0 && Options.Contains(soShowMessage))
        ShowMessage("Error sending mail (" + std::to_string(result) + ")", miError);
    return result;
}

} // namespace velmar
