#include "export/DBExportBaseComponent.h"

#include "data/DataSource.h"
#include "export/ExportShell.h"
#include "export/SMEMessages.h"
#include "rtl/Exception.h"
#include "rtl/Files.h"
#include "rtl/FormatSettings.h"
#include "rtl/SysUtils.h"

#include <utility>

namespace velmar {

bool IsNumericField(const TField* field) {
    if (!field) return false;
    switch (field->DataType()) {
    case ftSmallint: case ftInteger: case ftWord: case ftFloat: case ftCurrency: case ftBCD: case ftAutoInc:
    case ftLargeint: return true;
    default: return false;
    }
}

bool IsNumericFieldClass(const TField* field) {
    return field && (IsNumericField(field) || field->DataType() == ftFMTBcd);
}

bool IsStringField(const TField* field) {
    if (!field) return false;
    // Wide and fixed-length texts are texts as much as plain strings are; every blob field class counts.
    switch (field->DataType()) {
    case ftString: case ftMemo: case ftFmtMemo: case ftWideString: case ftFixedChar: case ftFixedWideChar:
    case ftWideMemo: case ftGuid: case ftBlob: case ftGraphic: case ftParadoxOle: case ftDBaseOle: case ftTypedBinary:
    case ftOraBlob: case ftOraClob: return true;
    default: return false;
    }
}

TDBExportBaseComponent::TDBExportBaseComponent() {
    DataFormats.LoadRegionalSettings();
    DataFormats.BooleanTrue = SMEBooleanTrue;
    DataFormats.BooleanFalse = SMEBooleanFalse;
    FileName = ProgramFolder() + "DBExport" + DefaultExt();
}

TDBExportBaseComponent::~TDBExportBaseComponent() = default;

std::string TDBExportBaseComponent::GetExtensionByTableType(TTableTypeExport tableType) {
    static constexpr const char* extensions[] = {".DB",  ".DBF", ".TXT", ".HTM", ".XLS", ".XLS", ".DOC",
                                                 ".SLK", ".DIF", ".WK1", ".WQ1", ".SQL", ".XML", ".MDB",
                                                 "",     ".RTF", ".SAV", ".PDF", ".LDIF", ""};
    return extensions[tableType];
}

void TDBExportBaseComponent::SetTableType(TTableTypeExport value) {
    if (!FileName.empty()) FileName = ChangeFileExt(FileName, GetExtensionByTableType(value));
    tableType_ = value;
}

void TDBExportBaseComponent::Assign(const TDBExportBaseComponent& source) {
    if (&source == this) return;
    AnimatedStatus = source.AnimatedStatus;
    DataFormats = source.DataFormats;
    KeyGenerator = source.KeyGenerator;
    SelectedRecord = source.SelectedRecord;
    BlankIfZero = source.BlankIfZero;
    Options = source.Options;
    RightToLeft = source.RightToLeft;
    SendTo = source.SendTo;
    ExportIfEmpty = source.ExportIfEmpty;
    Statistic.TotalCount = source.Statistic.TotalCount;
    Statistic.TotalErrors = source.Statistic.TotalErrors;
    Statistic.UpdateStep = source.Statistic.UpdateStep;
    Statistic.Result = source.Statistic.Result;
    ActionAfterExport = source.ActionAfterExport;
    FileName = source.FileName;
    AddTitle = source.AddTitle;
    CharacterSet = source.CharacterSet;
    Header = source.Header;
    Footer = source.Footer;
    RowsPerFile = source.RowsPerFile;
    Layout = source.Layout;
    PageSetup = source.PageSetup;
    ExportStyle = source.ExportStyle;
    TableName = source.TableName;
    tableType_ = source.tableType_;
    TextQualifier = source.TextQualifier;
    Separator = source.Separator;
    RecordSeparator = source.RecordSeparator;
    Fixed = source.Fixed;
    Columns = source.Columns;
    Bands = source.Bands;
    DBGrid = source.DBGrid;
    DataSet = source.DataSet;
    DataEngine = source.DataEngine;
    ColumnSource = source.ColumnSource;
    OnGetLanguageString = source.OnGetLanguageString;
    OnBeforeRecord = source.OnBeforeRecord;
    OnAfterRecord = source.OnAfterRecord;
    OnBeforeExecute = source.OnBeforeExecute;
    OnAfterExecute = source.OnAfterExecute;
    OnGetFileName = source.OnGetFileName;
    OnProgress = source.OnProgress;
    OnGetCellParams = source.OnGetCellParams;
}

std::string TDBExportBaseComponent::GetLanguageString(int id) {
    std::string text = SMEMessageText(id);
    if (OnGetLanguageString) OnGetLanguageString(*this, id, text);
    return text;
}

void TDBExportBaseComponent::ShowMessage(const std::string& text, TSMEMessageIcon icon) const {
    if (TSMEUserInterface* ui = SMEUserInterface()) ui->ShowMessage(text, icon);
}

void TDBExportBaseComponent::Execute() {
    try {
        Prepare();
        ExportData();
    } catch (const std::exception& e) {
        Statistic.Result = erFailed;
        if (Options.Contains(soShowMessage))
            ShowMessage(GetLanguageString(SMsgExportError) + ": " + e.what(), miInformation);
    } catch (...) {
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

void TDBExportBaseComponent::Prepare() {
    Statistic.Result = erInProgress;
    Statistic.RowsWritten = 0;
    Statistic.CurrentColumn = 0;
    Statistic.PicturesSkipped = 0;
    UserColumns = !Columns.Empty();
    if (OnBeforeExecute) OnBeforeExecute(*this);
    ChooseDataEngine();
    RecordCount = engine_->GetRecordCount();
    if (DataFormats.UseRegionalSettings) DataFormats.LoadRegionalSettings();

    FormatSettings& process = DefaultFormatSettings();
    savedDecimalSeparator_ = std::exchange(process.DecimalSeparator, DataFormats.DecimalSeparator);
    savedDateSeparator_ = std::exchange(process.DateSeparator, DataFormats.DateSeparator);
    savedTimeSeparator_ = std::exchange(process.TimeSeparator, DataFormats.TimeSeparator);
    savedThousandSeparator_ = std::exchange(process.ThousandSeparator, DataFormats.ThousandSeparator);
    savedCurrencyString_ = std::exchange(process.CurrencyString, DataFormats.CurrencyString);
    formatsSaved_ = true;

    if (Options.Contains(soDisableControls)) {
        engine_->DisableControls();
        controlsDisabled_ = true;
    }
    if (Options.Contains(soWaitCursor)) {
        if (TSMEUserInterface* ui = SMEUserInterface()) ui->SetWaitCursor(true);
        waitCursor_ = true;
    }
    canceled_ = false;
    if (AnimatedStatus) {
        if (RecordCount < 0) RecordCount = 0;
        ShowProgress(KeyGenerator, GetLanguageString(SMsgExporting), GetLanguageString(SMsgCancel), 0, RecordCount, 0);
    }
    if (!UserColumns) engine_->FillColumns(Columns, Bands, RightToLeft);
    Statistic.TotalCount = 0;
    VisibleColumnCount = 0;
    for (int i = 0; i < Columns.Count(); ++i)
        if (Columns[i].Visible) ++VisibleColumnCount;
    if (ExtractFileExt(FileName).empty()) FileName += GetExtensionByTableType(tableType_);
}

void TDBExportBaseComponent::RestoreFormats() {
    if (!formatsSaved_) return;
    formatsSaved_ = false;
    FormatSettings& process = DefaultFormatSettings();
    process.DecimalSeparator = savedDecimalSeparator_;
    process.DateSeparator = savedDateSeparator_;
    process.TimeSeparator = savedTimeSeparator_;
    process.ThousandSeparator = savedThousandSeparator_;
    process.CurrencyString = savedCurrencyString_;
}

void TDBExportBaseComponent::Finish() {
    // Whatever fails below, the window, the formats, the cursor, the controls and the engine come back.
    struct Release {
        TDBExportBaseComponent& self;
        ~Release() { self.ReleaseRun(); }
    } release{*this};

    if (!UserColumns) {
        Columns.Clear();
        Bands.Clear();
    }
    std::string message;
    if (Statistic.Result != erFailed) {
        if (IsCanceled()) {
            message = GetLanguageString(SMsgExportCanceled);
            Statistic.Result = erCanceled;
        } else {
            Statistic.Result = erCompleted;
            message = Format(GetLanguageString(SMsgFileGenerated), {FileName});
        }
    }
    if (OnProgress) {
        bool abort = false;
        OnProgress(*this, RecordCount, RecordCount, abort);
    }
    if (AnimatedStatus) {
        UpdateProgress(message, RecordCount, true);
        CloseProgress();
    }
    if (Options.Contains(soShowMessage) && !message.empty() && !AnimatedStatus) ShowMessage(message, miInformation);
    if (Statistic.Result != erFailed) DoActionAfterExport();
    ReleaseRun();
    if (OnAfterExecute) OnAfterExecute(*this);
}

void TDBExportBaseComponent::ReleaseRun() {
    CloseProgress();
    RestoreFormats();
    if (waitCursor_) {
        waitCursor_ = false;
        if (TSMEUserInterface* ui = SMEUserInterface()) ui->SetWaitCursor(false);
    }
    if (controlsDisabled_) {
        controlsDisabled_ = false;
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
    if (!Options.Contains(soFieldMask)) text = field->AsString();
    else if (field->DataType() == ftBoolean)
        text = field->IsNull() ? std::string() : field->AsBoolean() ? DataFormats.BooleanTrue : DataFormats.BooleanFalse;
    else text = field->DisplayText();
    if (!BlankIfZero) return;
    switch (field->DataType()) {
    case ftSmallint: case ftInteger: case ftWord: case ftFloat: case ftCurrency: case ftBCD: case ftAutoInc:
    case ftLargeint: case ftDate: case ftTime: case ftDateTime:
        if (field->IsNull() || field->AsFloat() == 0) text.clear();
        break;
    default:
        if (field->IsNull()) text.clear();
    }
}

TCellType TDBExportBaseComponent::GetFieldCellType(TField* field) const {
    if (!field) return ctString;
    // Only a blank-if-zero test needs the value itself.
    return BlankIfZero ? CellTypeOfValue(field->DataType(), field->Value(), true) : CellTypeOfFieldType(field->DataType());
}

Value TDBExportBaseComponent::GetSystemVariable(const std::string& name) const {
    const std::string upper = UpperCase(name);
    if (upper == "ROWNO") {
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

bool TDBExportBaseComponent::ShowProgress(const std::string& caption, const std::string& status,
                                          const std::string& cancelCaption, int minimum, int maximum,
                                          int position) {
    CloseProgress();
    TSMEUserInterface* ui = SMEUserInterface();
    if (!ui) return false;
    try {
        progressForm_ = ui->CreateProgressWindow();
        ui->ProcessMessages();
        progressForm_->SetCaption(caption);
        progressForm_->SetStatus(status);
        progressForm_->SetCancelCaption(cancelCaption);
        progressForm_->SetRange(minimum, maximum);
        progressForm_->SetPosition(position);
        progressForm_->StartAnimation();
        progressForm_->Show();
        ui->ProcessMessages();
        return true;
    } catch (const std::exception&) {
        ui->ShowMessage(SMEMessageText(SMsgCantCreateProcessDialog), miError);
        progressForm_.reset();
        return false;
    }
}

bool TDBExportBaseComponent::UpdateProgress(const std::string& text, int number, bool force) {
    if (!force && Statistic.UpdateStep > 0 && number % Statistic.UpdateStep != 0) return true;
    if (!progressForm_) return false;
    progressForm_->SetStatus(text + " (" + std::to_string(number) + "/" + std::to_string(progressForm_->Maximum()) +
                             ")");
    progressForm_->SetPosition(number);
    progressForm_->Repaint();
    if (TSMEUserInterface* ui = SMEUserInterface()) ui->ProcessMessages();
    return true;
}

bool TDBExportBaseComponent::CloseProgress() {
    if (!progressForm_) return false;
    try {
        // The cancel flag outlives the window: a run reads it after the window is gone.
        canceled_ = canceled_ || progressForm_->Canceled();
        progressForm_->StopAnimation();
        progressForm_.reset();
        if (TSMEUserInterface* ui = SMEUserInterface()) ui->ProcessMessages();
        return true;
    } catch (const std::exception&) {
        progressForm_.reset();
        return false;
    }
}

bool TDBExportBaseComponent::IsCanceled() const { return progressForm_ ? progressForm_->Canceled() : canceled_; }

void TDBExportBaseComponent::SetCanceled(bool value) {
    if (progressForm_) progressForm_->SetCanceled(value);
    else canceled_ = value;
}

void TDBExportBaseComponent::DoActionAfterExport() {
    switch (ActionAfterExport) {
    case aeOpenView: StartProgramDetached({"xdg-open", FileName}); break;
    case aeEMail: SendFileByMail(FileName, ""); break;
    case aeNone: break;
    }
}

int TDBExportBaseComponent::SendFileByMail(const std::string& fileName, const std::string& bodyText) {
    const int result = SendTo.Send(KeyGenerator, fileName, bodyText);
    if (result != 0 && Options.Contains(soShowMessage))
        ShowMessage("Error sending mail (" + std::to_string(result) + ")", miError);
    return result;
}

} // namespace velmar
