#include "export/SMEWizardDlg.h"

namespace velmar {

TSMEWizardDlg::TSMEWizardDlg() : Formats(GetAvailableFormats()) { SetTableType(teText); }

TExportFormatTypes TSMEWizardDlg::GetAvailableFormats() {
    TExportFormatTypes formats;
    for (int t = teParadox; t <= teADO; ++t) formats.Include(static_cast<TTableTypeExport>(t));
    return formats;
}

} // namespace velmar
