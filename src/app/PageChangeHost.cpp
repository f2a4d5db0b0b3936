/*
 * Runs three page checks in a fixed order, asking the host again before each.
 */
#include "app/PageChangeHost.h"

namespace velmar {

void DispatchPageChange(PageChangeHost& host) {
    if (host.ActivePage() == TMDIPage::WizardQuery) host.OpenQueryBuilder();
    // The page test comes first because IsTableListEmpty can raise.
    if (host.ActivePage() == TMDIPage::TablesExports && host.IsTableListEmpty()) host.BuildTableList();
    if (host.ActivePage() == TMDIPage::ResultQuery && !host.ResultHasRecord())
        host.SetActivePage(TMDIPage::WizardQuery);
}

} // namespace velmar
