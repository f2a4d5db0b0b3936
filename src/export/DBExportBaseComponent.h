#pragma once

#include "export/ExportRunFiles.h"
#include "export/SMECell.h"
#include "export/SMEExportSettings.h"
#include "export/SMEProgress.h"
#include "export/SMEStatistic.h"
#include "rtl/FormatSettings.h"

#include <memory>
#include <string>
#include <vector>

namespace velmar {

class TSMEFetchWait;

// The base of every export target: settings, the column source, the column model and the export run.
// Execute never raises: the outcome is Statistic.Result, and with soShowMessage a message on the
// installed user interface.
class TDBExportBaseComponent : public TSMEExportSettings {
public:
    TDBExportBaseComponent();
    virtual ~TDBExportBaseComponent();
    TDBExportBaseComponent(const TDBExportBaseComponent&) = delete;
    TDBExportBaseComponent& operator=(const TDBExportBaseComponent&) = delete;

    TSMEStatistic Statistic;

    TTableTypeExport TableType() const { return tableType_; }
    // Also replaces the extension of a non-empty FileName by the one of the type.
    virtual void SetTableType(TTableTypeExport value);
    static std::string GetExtensionByTableType(TTableTypeExport tableType);

    // 0 for formats that are not text; the text writer answers 1 (fixed width) or 2 (delimited).
    virtual int GetTextType() const { return 0; }

    void Execute();
    // The final names of the files the last run left behind, in the order it wrote them: the numbered
    // files of a split run, a DBF table's memo file, an HTML page's pictures, an XML file's stylesheet.
    // Empty after a failed run and for a target that does not write its file through RunFiles.
    const std::vector<std::string>& WrittenFiles() const { return writtenFiles_; }

    // Copies every setting, the columns, the source and the event handlers of another component (the
    // statistic's counters and result included, its run state not). Writers add their own settings.
    virtual void Assign(const TDBExportBaseComponent& source);

    // The text of a field's current value, made with the run's format settings.
    virtual void FieldValueText(TField* field, std::string& text);
    TCellType GetFieldCellType(TField* field) const;
    // The name a file gives a column: its field name with soUseFieldNameAsCaption, else its title caption.
    std::string ColumnName(const TSMEColumn& column) const;
    void GetStyleColor(int row, TColor& color) const { ExportStyle.GetStyleColor(row, color); }
    // The value of a system variable ("ROWNO", "COLNO", "COUNT", "ERRCOUNT", "GENERATOR"), any case;
    // empty for another name.
    Value GetSystemVariable(const std::string& name) const;
    // The dataset behind the run (or behind the configured source between runs).
    TDataSet* GetSourceDataSet() const;
    // The number and date formats of the run: the process's settings with DataFormats' separators and
    // currency string. Texts of a run are made with these; the process-wide settings stay untouched.
    const FormatSettings& RunFormats() const { return runFormats_; }

    std::string GetLanguageString(int id);
    TSMEProgress& Progress() { return progress_; }
    bool IsCanceled() const { return progress_.IsCanceled(); }
    void SetCanceled(bool value) { progress_.SetCanceled(value); }

    // Mails a file (or, with a body text, that text) through the desktop's mail program; 0 on success.
    int SendFileByMail(const std::string& fileName, const std::string& bodyText);

    // Run state, valid during Execute.
    TSMECustomDataEngine* Engine() const { return engine_; }
    int RecordCount = 0;
    int VisibleColumnCount = 0;
    bool UserColumns = false;

protected:
    // The format's body, run between Prepare and Finish.
    virtual void ExportData() {}
    virtual void ChooseDataEngine();
    virtual void FreeDataEngine();
    virtual void Prepare();
    virtual void Finish();
    virtual void DoActionAfterExport();
    // The end message of a completed run; a writer adds what the user must know of its file.
    // generated names the files the run wrote.
    virtual std::string CompletedMessage(const std::string& generated);

    // The record loop every target shares: progress, cancel, OnBeforeRecord, OnProgress and OnAfterRecord
    // around ExportRecord, which gets the number of the record among those accepted. RecordPassed follows
    // every record the loop moves past, accepted or not.
    void WalkRecords();
    virtual void ExportRecord(int record) { (void)record; }
    virtual void RecordPassed() {}

    // A data column's cell of the current record: value, text, type and look, without the events.
    void FillDataCell(const TSMEColumn& column, int record, TSMECell& cell);
    // A data cell of a field whose stored value is of another kind: the value as it is stored, typed by its
    // own kind.
    void OtherKindCell(TSMECell& cell) const;
    // OnGetCellParams (TextEdited tells whether it changed the text), then the target's character set.
    void FinishCell(TSMECell& cell);
    // Counts a value the target could not hold whole, in the column of the data cell being written (none
    // outside the rows); the run then ends with a message saying how many, where and why.
    void ValueNotWritten(TValueLoss reason);
    // The same for a value of another column of the record being written.
    void ValueNotWritten(const TSMEColumn& column, TValueLoss reason);
    // An error of a value as the user reads it: in which column and row of data it happened.
    std::string AtCurrentCell(const std::string& message) const;
    // An error of a whole row of data: which row.
    std::string AtCurrentRow(const std::string& message) const;
    // Whether the column's date-times keep their time of day in the target; where they do not, the time is
    // counted as dropped whole rather than its fractions of a second.
    virtual bool KeepsTimeOfDay(const TSMEColumn& column) const {
        (void)column;
        return true;
    }
    // The pattern of the text a date-time of the field (none: a column without one) is written as, from which
    // the run tells whether its milliseconds show; empty where the format writes the value itself, or a text of
    // its own that keeps every millisecond.
    virtual std::string DateTimeTextPattern(const TField* field, TDateTime value) const;
    // Whether the format writes a date-time as its value (a number of days, a typed field) unless soFieldMask
    // makes every value a text.
    virtual bool WritesDateTimeValues() const { return false; }
    // Whether the date-time text of soFieldMask is made with DataFormats' patterns rather than the field's.
    virtual bool MasksDatesWithDataFormats() const { return false; }
    // The cell text in the target's character set; binary values pass unchanged.
    virtual void ConvertCellText(TSMECell& cell) const;
    // Whether the format's own encoding can hold UTF-8 text, so that its Windows character set is the
    // process's ANSI page even where that is UTF-8; the others write the language's legacy page.
    virtual bool HoldsUtf8() const { return true; }
    // Whether a NUL byte can stand in the format's text; where it would end or break the text, ConvertCellText
    // makes it "?" and the value is counted.
    virtual bool HoldsNul() const { return true; }
    // The code page of the target's character set; EBCDIC bytes are made from the legacy ANSI page.
    virtual int CharacterSetCodePage() const;

    void ShowMessage(const std::string& text, TSMEMessageIcon icon) const;
    // Every file the run writes, opened through here; Finish commits them unless the run failed.
    TSMERunFiles& RunFiles() { return runFiles_; }

private:
    // Discards the files not committed, closes the window and gives back the cursor, the controls and the
    // engine; idempotent.
    void ReleaseRun();
    // Cuts a date-time's part of a millisecond from the cell's value, which no target writes, and counts it, as
    // it counts the milliseconds of a value written as a text that does not show them.
    void CountFractionNotWritten(const TSMEColumn& column, TSMECell& cell);

    TTableTypeExport tableType_ = teParadox;
    TSMECustomDataEngine* engine_ = nullptr;
    std::unique_ptr<TSMECustomDataEngine> ownedEngine_;
    TSMEProgress progress_{Statistic.UpdateStep};
    // While a run with a desktop goes on, a row that keeps the run waiting does not freeze the desktop.
    std::unique_ptr<TSMEFetchWait> fetchWait_;
    TSMERunFiles runFiles_;
    std::vector<std::string> writtenFiles_;
    FormatSettings runFormats_;
    std::string textBeforeEvent_;
    // Records the run has exported, for the window's last count.
    int recordsExported_ = 0;
    // The data cell being written, for the losses: its column (none outside the rows) and record.
    const TSMEColumn* lossColumn_ = nullptr;
    int lossRecord_ = 0;
    bool controlsDisabled_ = false;
    bool waitCursor_ = false;
};

// Numeric and text fields as the writers tell them apart: IsNumericField by the numeric field types,
// IsNumericFieldClass also for decimals of any precision, IsStringField for text and blob fields,
// IsBinaryField for bytes that are not text (blobs that are not memos, OLE, typed binary, pictures).
bool IsNumericField(const TField* field);
bool IsNumericFieldClass(const TField* field);
bool IsStringField(const TField* field);
// A field of the blob classes: memos and binary values alike.
bool IsBlobField(const TField* field);
bool IsBinaryField(const TField* field);
bool IsBinaryFieldType(TFieldType type);

} // namespace velmar
