#pragma once

#include "export/DBExportBaseComponent.h"

#include <functional>
#include <string>
#include <vector>

namespace velmar {

enum TSMERestriction { erDisabled, erReadOnly, erReadWrite };

// What each page or setting of an export wizard lets the user do.
struct TSMEUserAccess {
    bool Specification = true;
    TSMERestriction TableType = erReadWrite;
    TSMERestriction SourceFileName = erReadWrite;
    TSMERestriction FieldMapping = erReadWrite;
    TSMERestriction ActionAfter = erReadWrite;
    TSMERestriction TextType = erReadWrite;
    TSMERestriction FieldDelimiter = erReadWrite;
    TSMERestriction TextQualifier = erReadWrite;
    TSMERestriction RecordSeparator = erReadWrite;
    TSMERestriction Header = erReadWrite;
    TSMERestriction Footer = erReadWrite;
    TSMERestriction Layout = erReadWrite;
    TSMERestriction ColorStyle = erReadWrite;
    TSMERestriction DataFormats = erReadWrite;
    TSMERestriction PageOrientation = erReadWrite;
    TSMERestriction PageMargins = erReadWrite;
    TSMERestriction AccessVersion = erDisabled;
    TSMERestriction KeyGenerator = erDisabled;
};

enum TSMEFieldDisplayFormat { dfFull, dfFieldCaption, dfFieldName };
enum TSMEWizardStyle { wsWindows95, wsWindows2000 };

// A set of export formats.
class TExportFormatTypes {
public:
    bool Contains(TTableTypeExport t) const { return (bits_ & Bit(t)) != 0; }
    void Include(TTableTypeExport t) { bits_ |= Bit(t); }
    void Exclude(TTableTypeExport t) { bits_ &= ~Bit(t); }

private:
    static unsigned Bit(TTableTypeExport t) { return 1u << static_cast<unsigned>(t); }
    unsigned bits_ = 0;
};

// The settings of an export wizard. No wizard is shown: the component holds the settings, and its run
// writes nothing.
class TSMEWizardDlg : public TDBExportBaseComponent {
public:
    TSMEWizardDlg();

    TSMEFieldDisplayFormat FieldDisplayFormat = dfFull;
    int HelpContext = 0;
    TExportFormatTypes Formats;
    std::string Title;
    std::string Picture; // image bytes
    bool ShowPicture = true;
    std::string Icon; // icon bytes
    bool ConfirmCancelExit = true;
    bool ConfirmFileOverwrite = false;
    bool ConfirmExecuteStart = false;
    std::string InitialDir;
    TSMEWizardStyle WizardStyle = wsWindows95;
    TSMEUserAccess UserAccess;
    bool SetupSpecificationOnly = false;

    std::function<void(TSMEWizardDlg& sender, std::vector<std::string>& files)> OnGetSpecifications;
    std::function<void(TSMEWizardDlg& sender, int& modalResult)> OnClose;
    std::function<void(TSMEWizardDlg& sender)> OnShow;
    std::function<void(TSMEWizardDlg& sender, bool& allow)> OnStepChange;

    void Assign(const TDBExportBaseComponent& source) override;

    // Every format; the table formats are always available here.
    static TExportFormatTypes GetAvailableFormats();
};

} // namespace velmar
