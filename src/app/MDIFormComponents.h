#pragma once

#include "dialects/auto/AutoSyntaxProvider.h"
#include "dialects/sql2003/SQL2003SyntaxProvider.h"
#include "dialects/sql89/SQL89SyntaxProvider.h"
#include "dialects/sql92/SQL92SyntaxProvider.h"
#include "drivers/ZQuery.h"
#include "export/SMEWizardDlg.h"
#include "export/db/DBExportToADO.h"

#include <memory>

namespace velmar {

class TZConnection;

// The components the main window holds that no command uses: spare dialects beside the ones a connection
// installs, a query on the window's connection, an ADO table target and the export wizard. They are made
// with their settings and left alone.
struct TMDIFormComponents {
    explicit TMDIFormComponents(TZConnection& connection);

    std::unique_ptr<TacBaseSyntaxProvider> acUniversalSyntaxProvider1;
    std::unique_ptr<TacBaseSyntaxProvider> acUniversalSyntaxProvider3;
    TacAutoSyntaxProvider acAutoSyntaxProvider1;
    TacAutoSyntaxProvider acAutoSyntaxProvider2;
    TacSQL92SyntaxProvider acSQL92SyntaxProvider1;
    TacSQL89SyntaxProvider acSQL89SyntaxProvider1;
    TacSQL2003SyntaxProvider acSQL2003SyntaxProvider1;
    TZQuery ZQuery1;
    TDBExportToADO ADO1;
    TSMEWizardDlg SMEWizardDlg1;
};

} // namespace velmar
