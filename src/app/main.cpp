/*
 * Starts the program and runs its event loop. Process-wide setup comes first, then the application
 * object, then the one dialogs object that error reporting, the registered dialogs and the main
 * window share. Control stays in exec until the loop ends, and its result becomes the exit code.
 */
#include "app/ApplicationName.h"
#include "app/Form2.h"
#include "app/MDIForm.h"
#include "app/session/ProgramUnits.h"
#include "dialects/access/ui/QueryPropsAccessDialog.h"
#include "dialects/db2/ui/QueryPropsDb2Dialog.h"
#include "dialects/firebird/ui/QueryPropsFbDialog.h"
#include "dialects/interbase/ui/QueryPropsIbDialog.h"
#include "dialects/mssql/ui/QueryPropsMSDialog.h"
#include "dialects/mysql/ui/QueryPropsMYDialog.h"
#include "dialects/oracle/ui/QueryPropsOracleDialog.h"
#include "dialects/postgresql/ui/QueryPropsPgDialog.h"
#include "dialects/sqlite/ui/QueryPropsSQLiteDialog.h"
#include "dialects/sybase/ui/QueryPropsSbDialog.h"
#include "querybuilder/ui/QueryBuilderForms.h"
#include "rtl/Files.h"
#include "rtl/HeapRetention.h"
#include "ui/GuardedApplication.h"
#include "ui/QtUserDialogs.h"
#include "ui/ShellOpen.h"

int main(int argc, char* argv[]) {
    using namespace velmar;
    KeepFreedHeapPages();
    InitializeProgramUnits();
    GuardedApplication application(argc, argv);
    NameApplication();

    QtUserDialogs dialogs;
    // The lambda holds dialogs by reference, so the report is cleared again before main returns
    // and dialogs is destroyed.
    application.SetErrorReport([&dialogs](const std::exception& error) { dialogs.ShowException(error); });
    RegisterQueryBuilderForms(dialogs);
    RegisterQueryPropsSQLiteDialog(dialogs);
    RegisterQueryPropsPgDialog(dialogs);
    RegisterQueryPropsMYDialog(dialogs);
    RegisterQueryPropsIbDialog(dialogs);
    RegisterQueryPropsFbDialog(dialogs);
    mssql::RegisterQueryPropsMSDialog(dialogs);
    oracle::RegisterQueryPropsOracleDialog(dialogs);
    sybase::RegisterQueryPropsSbDialog(dialogs);
    db2::RegisterQueryPropsDb2Dialog(dialogs);
    access::RegisterQueryPropsAccessDialog(dialogs);
    TForm2 aboutBox(ProgramFolder(), ShellOpen);
    TMDIForm mainForm(dialogs, aboutBox);
    // The window needs dialogs in its constructor, so the parent can be set only afterwards.
    // Locals die in reverse order, which keeps dialogs and aboutBox alive until mainForm is gone.
    dialogs.SetParent(&mainForm);
    mainForm.showMaximized();
    const int result = QApplication::exec();
    // The dialogs go before the application does.
    application.SetErrorReport({});
    return result;
}
