#pragma once

#include "app/AQBParamsModel.h"
#include "app/ExportCommandHost.h"
#include "app/MDIExportCommands.h"
#include "app/MDIFormComponents.h"
#include "app/MDIFormLayout.h"
#include "app/PageChangeHost.h"
#include "app/session/DatabaseSession.h"
#include "ui/HandlerGuard.h"
#include "ui/QtExportUserInterface.h"
#include "ui/ToolBarStyler.h"

#include <QMainWindow>

#include <functional>
#include <memory>
#include <string>
#include <vector>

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
class TacQueryBuilderControl;
class TForm2;
class UserDialogs;

// The program's one working window: connection settings, table list, SQL editor, visual query and query
// result on five pages, the export commands in the menu and tool buttons, and a clock in the status bar.
class TMDIForm : public QMainWindow, private PageChangeHost, public ExportCommandHost {
public:
    TMDIForm(UserDialogs& dialogs, TForm2& aboutBox, QWidget* parent = nullptr);
    ~TMDIForm() override;

    void FormCreate();
    void FormShow();
    void AdvToolBarPager1Change();
    void Exit1Click();
    void AboutUs1Click();

    // Connecting.
    void ComboBox1Select();
    void AdvGlowButton5Click();
    void AdvGlowButton4Click();
    void AdvGlowButton6Click();
    void AdvGlowButton7Click();
    void abrirClick();

    // The table list.
    void AdvGlowButton9Click();
    void AdvGlowButton10Click();
    void DBGrid1DblClick();

    // Script files, the editor and the builder, and the run.
    void New1Click();
    void Open1Click();
    void SaveAs1Click();
    void acSQLBuilderPlainTextSQLUpdated();
    // Runs the query; false when it did not run (not asked to, the builder offline, the parameters cancelled).
    bool SetRun(bool run);
    void AdvShapeButton6Click();

    // FormShow's starting size: the window grows until its large controls get the sizes for a screen of
    // the given width, within the screen's available geometry; the controls then follow the window.
    void ApplyScreenLayout(int screenWidth, const QRect& available);

    // What the export commands read.
    bool IsConnected() override;
    TMDIPage ActivePage() const override;
    void SetActivePage(TMDIPage page) override;
    bool RunQuery(bool forwardOnly) override;
    bool ResultHasRecord() override;
    std::vector<TTableListRow> TableListRows() override;
    void OpenTable(const TTableListRow& table) override;
    void ClearResult() override;
    std::string ExportFolder() override;
    void SetExportFolder(const std::string& folder) override;

    // For tests: the connection, the query builder's model, the remembered script name and the result.
    const TZConnection& Connection() const { return session_.Connection(); }
    const TADOConnection& ADOConnection1() const { return session_.ADOConnection(); }
    const TMDIFormComponents& Components() const { return components_; }
    TDataSet* ResultDataSet() const { return session_.ResultDataSet(); }
    TacQueryBuilder& QueryBuilderModel() { return session_.QueryBuilder(); }
    const std::string& SQLFileName() const { return FSQLFileName; }

protected:
    void showEvent(QShowEvent* event) override;
    // Enter adds no line to the one-line connection string.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OpenQueryBuilder() override;
    bool IsTableListEmpty() override;
    void BuildTableList() override;

    // What the connection page holds, for the session to connect with.
    TConnectionSettings ConnectionSettings() const;
    const TConnectionType* ChosenType() const;
    // The buttons, the dialect list and the status bar show the session's connection as it now is.
    void ShowConnection();
    void OnClick(QToolButton* button, void (TMDIForm::*handler)());
    void OnTrigger(QAction* item, void (TMDIForm::*handler)());
    void OnClick(QToolButton* button, void (TMDIExportCommands::*handler)());
    void OnTrigger(QAction* item, void (TMDIExportCommands::*handler)());
    void ShowBuilderMessage(const QString& text);
    // The editor's text handed to the builder. False, with the builder's message shown beside the result,
    // when the builder cannot read it; the builder then keeps its previous query.
    bool EditorToBuilder();
    // The run button: the run, the result page and "Error no record"; whether the query ran.
    bool RunAndShow();
    std::u16string EditorText() const;

    // Runs an event handler the way the application does: an error ends the handler and its message is shown.
    void Guarded(const std::function<void()>& handler);
    // Shows an error the way Guarded does, for widgets that report their own errors.
    ErrorReport ShowError();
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
    // The connection, its dialect and metadata, the table list and the result the window shows.
    TDatabaseSession session_;
    TMDIFormComponents components_{session_.Connection()};
    // The export components' progress window and messages, and the fifteen export commands over the result
    // grid; made once the grid exists.
    QtExportUserInterface exportInterface_{dialogs_, this};
    std::unique_ptr<TMDIExportCommands> exportCommands_;

    std::string FSQLFileName;
    // The file names the database browse and the Access open offered last.
    std::string OpenDialog1FileName;
    std::string OpenDialog1Filter = "All files (*.*)|*.*";
    std::string OpenDialog1DefaultExt;
    std::string ODFileName;

    // The next result is opened for an export that reads it once.
    bool resultForwardOnly_ = false;
    // The editor holds text the query builder could not read, and the builder its earlier query.
    bool editorUnread_ = false;
    // The parameter values the user gave last, offered again by the next run (an export's included).
    TAQBParamAnswers paramAnswers_;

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
    TacQueryBuilderControl* QueryBuilder = nullptr;
    QFrame* Panel1 = nullptr;
    QLabel* lbBuilderError = nullptr;

    QFrame* panelGrid = nullptr;
    QFrame* panelGridTop = nullptr;
    velmar::DBNavigator* DBNavigator = nullptr;
    QToolButton* Button1 = nullptr;
    DBGrid* Grid = nullptr;
    QLabel* lbBuilderMessage = nullptr;

    QComboBox* ComboBox1 = nullptr;
    QLabel* lbString = nullptr;
    QPlainTextEdit* memoString = nullptr;
    QFrame* AccessPanel = nullptr;
    QLineEdit* memo1 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QFrame* DataBasePanel = nullptr;
    QLineEdit* ip = nullptr;
    QLineEdit* base = nullptr;
    QLineEdit* vPorta = nullptr;
    QLabel* Label6 = nullptr;
    QLineEdit* schema = nullptr;
    QLineEdit* login = nullptr;
    QLineEdit* password = nullptr;
    QToolButton* AdvGlowButton5 = nullptr;
    QToolButton* AdvGlowButton4 = nullptr;
    QToolButton* AdvGlowButton6 = nullptr;
    QToolButton* AdvGlowButton7 = nullptr;
    QToolButton* abrir = nullptr;

    QFrame* StatusBox = nullptr;
    QStatusBar* ProgressBar1 = nullptr;
    QLabel* connectionPanel = nullptr;
    QLabel* clockPanel = nullptr;
    QTimer* clockTimer = nullptr;
};

} // namespace velmar
