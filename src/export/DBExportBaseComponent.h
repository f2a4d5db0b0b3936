#pragma once

#include "data/TDataSet.h"
#include "export/DBExportStyle.h"
#include "export/SMEColumns.h"
#include "export/SMEDataEngine.h"
#include "export/SMEDataFormats.h"
#include "export/SMESendTo.h"
#include "export/SMEStatistic.h"
#include "export/SMEUserInterface.h"

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace velmar {

enum TSMOption {
    soFieldMask, soShowMessage, soBlankRowAfterCaptions, soMergeData, soWaitCursor, soDisableControls,
    soUseFieldNameAsCaption, soColLines, soRowLines, soColorsFonts, soExportBlankValues, soExportBands
};

class TSMOptions {
public:
    TSMOptions(std::initializer_list<TSMOption> options = {}) {
        for (TSMOption o : options) Include(o);
    }
    bool Contains(TSMOption o) const { return (bits_ & Bit(o)) != 0; }
    void Include(TSMOption o) { bits_ |= Bit(o); }
    void Exclude(TSMOption o) { bits_ &= ~Bit(o); }
    bool operator==(const TSMOptions&) const = default;

private:
    static unsigned Bit(TSMOption o) { return 1u << static_cast<unsigned>(o); }
    unsigned bits_ = 0;
};

enum TTableTypeExport {
    teParadox, teDBase, teText, teHTML, teXLS, teExcel, teWord, teSYLK, teDIF, teWKS, teQuattro, teSQL, teXML,
    teAccess, teClipboard, teRTF, teSPSS, tePDF, teLDIF, teADO
};
enum TActionAfterExport { aeNone, aeOpenView, aeEMail };
enum TCharacterSet { csANSI_WINDOWS, csASCII_MSDOS, csEBCDIC };
enum TSMELayout { elColumnar, elReversedColumnar, elTabularForm };
enum TColumnSource { csDBGrid, csDataSet, csDataEngine };

// The base of every export target: settings, the column source, the column model and the export run.
// Execute never raises: the outcome is Statistic.Result, and with soShowMessage a message on the
// installed user interface.
class TDBExportBaseComponent {
public:
    TDBExportBaseComponent();
    virtual ~TDBExportBaseComponent();
    TDBExportBaseComponent(const TDBExportBaseComponent&) = delete;
    TDBExportBaseComponent& operator=(const TDBExportBaseComponent&) = delete;

    // Settings shared by every target.
    bool AnimatedStatus = true;
    TSMEDataFormats DataFormats;
    std::string KeyGenerator = "TAMLO SOFTWARE";
    bool SelectedRecord = false;
    bool BlankIfZero = false;
    TSMOptions Options{soShowMessage, soWaitCursor, soDisableControls, soColLines, soRowLines};
    bool RightToLeft = false;
    TSMESendTo SendTo;
    bool ExportIfEmpty = true;
    TSMEStatistic Statistic;

    // Settings the writers use.
    TActionAfterExport ActionAfterExport = aeNone;
    std::string FileName;
    bool AddTitle = false;
    TCharacterSet CharacterSet = csANSI_WINDOWS;
    std::vector<std::string> Header;
    std::vector<std::string> Footer;
    int RowsPerFile = 0;
    TSMELayout Layout = elColumnar;
    TSMEPageSetup PageSetup;
    TDBExportStyle ExportStyle;
    std::string TableName;
    std::string TextQualifier;  // one character; empty for none
    std::string Separator = "\t";
    std::string RecordSeparator = "\r\n";
    bool Fixed = false;

    // The column source.
    TSMEColumns Columns;
    TSMEColumnBands Bands;
    TSMEDataGrid* DBGrid = nullptr;
    TDataSet* DataSet = nullptr;
    TSMECustomDataEngine* DataEngine = nullptr;
    TColumnSource ColumnSource = csDBGrid;

    std::function<void(TDBExportBaseComponent& sender, int id, std::string& text)> OnGetLanguageString;
    std::function<void(TDBExportBaseComponent& sender, bool& accept)> OnBeforeRecord;
    std::function<void(TDBExportBaseComponent& sender, bool& abort)> OnAfterRecord;
    std::function<void(TDBExportBaseComponent& sender)> OnBeforeExecute;
    std::function<void(TDBExportBaseComponent& sender)> OnAfterExecute;
    std::function<void(TDBExportBaseComponent& sender, int curFileNumber, std::string& fileName)> OnGetFileName;
    std::function<void(TDBExportBaseComponent& sender, int curValue, int maxValue, bool& abort)> OnProgress;
    std::function<void(TDBExportBaseComponent& sender, TField* field, std::string& text, TFont& font,
                       TAlignment& alignment, TColor& background, TCellType& cellType)>
        OnGetCellParams;

    TTableTypeExport TableType() const { return tableType_; }
    // Also replaces the extension of a non-empty FileName by the one of the type.
    virtual void SetTableType(TTableTypeExport value);
    static std::string GetExtensionByTableType(TTableTypeExport tableType);

    // 0 for formats that are not text; the text writer answers 1 (fixed width) or 2 (delimited).
    virtual int GetTextType() const { return 0; }

    void Execute();

    // Copies every setting, the columns, the source and the event handlers of another component (the
    // statistic's counters and result included, its run state not). Writers add their own settings.
    virtual void Assign(const TDBExportBaseComponent& source);

    // The text and cell kind of a field's current value.
    virtual void FieldValueText(TField* field, std::string& text);
    TCellType GetFieldCellType(TField* field) const;
    void GetStyleColor(int row, TColor& color) const { ExportStyle.GetStyleColor(row, color); }
    // The value of a system variable ("ROWNO", "COLNO", "COUNT", "ERRCOUNT", "GENERATOR"), any case;
    // empty for another name.
    Value GetSystemVariable(const std::string& name) const;
    // The dataset behind the run (or behind the configured source between runs).
    TDataSet* GetSourceDataSet() const;

    std::string GetLanguageString(int id);
    bool ShowProgress(const std::string& caption, const std::string& status, const std::string& cancelCaption,
                      int minimum, int maximum, int position);
    // The status line and bar for record number; only every UpdateStep-th record unless forced.
    bool UpdateProgress(const std::string& text, int number, bool force = false);
    bool CloseProgress();
    bool IsCanceled() const;
    void SetCanceled(bool value);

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
    virtual std::string DefaultExt() const { return ".EXP"; }
    virtual void ChooseDataEngine();
    virtual void FreeDataEngine();
    virtual void Prepare();
    virtual void Finish();
    virtual void DoActionAfterExport();

    void ShowMessage(const std::string& text, TSMEMessageIcon icon) const;

private:
    void RestoreFormats();
    // Closes the window and gives back the formats, the cursor, the controls and the engine; idempotent.
    void ReleaseRun();

    TTableTypeExport tableType_ = teParadox;
    TSMECustomDataEngine* engine_ = nullptr;
    std::unique_ptr<TSMECustomDataEngine> ownedEngine_;
    std::unique_ptr<TSMEProgressWindow> progressForm_;
    bool canceled_ = false;
    bool controlsDisabled_ = false;
    bool waitCursor_ = false;
    bool formatsSaved_ = false;
    std::string savedDecimalSeparator_;
    std::string savedDateSeparator_;
    std::string savedTimeSeparator_;
    std::string savedThousandSeparator_;
    std::string savedCurrencyString_;
};

// Numeric and text fields as the writers tell them apart: IsNumericField by the numeric field types,
// IsNumericFieldClass also for decimals of any precision, IsStringField for text and blob fields.
bool IsNumericField(const TField* field);
bool IsNumericFieldClass(const TField* field);
bool IsStringField(const TField* field);

} // namespace velmar
