#pragma once

#include "app/MDIFormLayout.h"
#include "app/PageChangeHost.h"
#include "data/ClientDataSet.h"
#include "data/DataSource.h"
#include "drivers/ZConnection.h"
#include "ui/ToolBarStyler.h"

#include <QMainWindow>

#include <functional>
#include <string>

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QStatusBar;
class QTabWidget;
class QTimer;
class QToolButton;
class QWidget;
class QsciLexerSQL;
class QsciScintilla;

namespace velmar {

class DBGrid;
class DBNavigator;
class TForm2;
class UserDialogs;

// The program's one working window: connection settings, table list, SQL editor, visual query and query
// result on five pages, the export commands in the menu and tool buttons, and a clock in the status bar.
class TMDIForm : public QMainWindow, private PageChangeHost {
public:
    TMDIForm(UserDialogs& dialogs, TForm2& aboutBox, QWidget* parent = nullptr);
    ~TMDIForm() override;

    void FormCreate();
    void FormShow();
    void AdvToolBarPager1Change();
    void Exit1Click();
    void AboutUs1Click();

    // FormShow's sizing of the large controls for a screen of the given width.
    void ApplyScreenLayout(int screenWidth);

protected:
    void showEvent(QShowEvent* event) override;

private:
    TMDIPage ActivePage() const override;
    void SetActivePage(TMDIPage page) override;
    void OpenQueryBuilder() override;
    bool IsTableListEmpty() override;
    void BuildTableList() override;
    bool ResultHasRecord() override;

    // Runs an event handler the way the application does: an error ends the handler and its message is shown.
    void Guarded(const std::function<void()>& handler);
    // Shows an error the way Guarded does, for widgets that report their own errors.
    std::function<void(const std::exception&)> ShowError();
    void UpdateClock();

    void CreateMenu();
    QWidget* CreateQueryPage();
    QWidget* CreateTablesExportsPage();
    QWidget* CreateWizardQueryPage();
    QWidget* CreateResultQueryPage();
    QWidget* CreateConnectionSettingsPage();
    QFrame* CreateStatusBox();

    UserDialogs& dialogs_;
    TForm2& aboutBox_;

    std::string FSQLFileName;

    TZConnection VConnection;

    // The table list and the query result, each behind the data source of its grid.
    TClientDataSet tabelas;
    TDataSource dstabelas;
    TDataSource DataSource;

    ToolBarStyler AdvToolBarOfficeStyler1;

    QFrame* Panel2 = nullptr;
    QToolButton* AdvGlowButton1 = nullptr;
    QToolButton* AdvGlowButton2 = nullptr;
    QToolButton* AdvGlowButton3 = nullptr;
    QFrame* Panel3 = nullptr;
    QTabWidget* AdvToolBarPager1 = nullptr;
    QWidget* AdvPage3 = nullptr;
    QWidget* AdvPage2 = nullptr;
    QWidget* AdvPage4 = nullptr;
    QWidget* AdvPage5 = nullptr;
    QWidget* AdvPage1 = nullptr;

    QsciScintilla* editSQL = nullptr;
    QsciLexerSQL* SynSQLSyn1 = nullptr;

    QToolButton* AdvGlowButton9 = nullptr;
    QToolButton* AdvGlowButton10 = nullptr;
    QLineEdit* Edit3 = nullptr;
    QToolButton* AdvGlowButton11 = nullptr;
    DBGrid* DBGrid1 = nullptr;

    QFrame* panelBuilderTop = nullptr;
    QLabel* pnlServerVersion = nullptr;
    QToolButton* AdvShapeButton6 = nullptr;
    QLabel* lbSyntaxProvider = nullptr;
    QComboBox* cbSyntaxProvider = nullptr;
    QToolButton* sbConnect = nullptr;
    QToolButton* sbEditMetadataContainer = nullptr;
    QFrame* panelBuilder = nullptr;
    QFrame* panelBuilderLeft = nullptr;
    QFrame* QueryBuilder = nullptr;
    QFrame* Panel1 = nullptr;

    QFrame* panelGrid = nullptr;
    QFrame* panelGridTop = nullptr;
    velmar::DBNavigator* DBNavigator = nullptr;
    QToolButton* Button1 = nullptr;
    DBGrid* Grid = nullptr;

    QComboBox* ComboBox1 = nullptr;
    QToolButton* AdvGlowButton5 = nullptr;
    QToolButton* AdvGlowButton4 = nullptr;
    QToolButton* AdvGlowButton6 = nullptr;
    QToolButton* AdvGlowButton7 = nullptr;
    QToolButton* abrir = nullptr;

    QFrame* StatusBox = nullptr;
    QStatusBar* ProgressBar1 = nullptr;
    QLabel* clockPanel = nullptr;
    QTimer* clockTimer = nullptr;
};

} // namespace velmar
