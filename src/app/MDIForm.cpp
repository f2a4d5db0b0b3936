#include "app/MDIForm.h"

#include "app/AQBParams.h"
#include "app/Form2.h"
#include "app/TableListFile.h"
#include "drivers/OdbcDriver.h"
#include "drivers/ZProtocols.h"
#include "querybuilder/ui/QueryBuilderControl.h"
#include "rtl/Files.h"
#include "rtl/Finally.h"
#include "rtl/StrToNumber.h"
#include "rtl/StringUtils.h"
#include "rtl/Unicode.h"
#include "sql/MetadataContainer.h"
#include "sql/MetadataFilter.h"
#include "sql/MetadataObject.h"
#include "sql/WideStrings.h"
#include "sql/tree/DatabaseObject.h"
#include "sql/tree/Token.h"
#include "ui/Application.h"
#include "ui/DBGrid.h"
#include "ui/DBNavigator.h"
#include "ui/UserDialogs.h"

#include <QDir>
#include <QStandardPaths>
#include <Qsci/qscilexersql.h>
#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <QShowEvent>
#include <QStatusBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTime>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <array>
#include <exception>
#include <sstream>

namespace velmar {

namespace {

// Where exports go until the user chooses: the user's documents folder (as the desktop names it), else the
// home folder. The program's own folder is a build or system folder on Linux, not the user's.
QString UserDocumentsFolder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !documents.isEmpty() && QDir(documents).exists() ? documents : QDir::homePath();
}

constexpr const char* SupportContact = "Support: support@velmar.example";

template <typename Widget>
Widget* Named(Widget* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QToolButton* MakeButton(const char* name, const QString& caption, const QString& hint = {}) {
    auto* button = Named(new QToolButton, name);
    button->setText(caption);
    button->setToolTip(hint);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return button;
}

QFrame* MakePanel(const char* name) {
    auto* panel = Named(new QFrame, name);
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setAutoFillBackground(true);
    return panel;
}

QLineEdit* MakeEdit(const char* name, const QString& text = {}, bool masked = false) {
    auto* edit = Named(new QLineEdit(text), name);
    if (masked) {
        edit->setEchoMode(QLineEdit::Password);
        edit->setStyleSheet(QStringLiteral("lineedit-password-character: 42"));
    }
    return edit;
}

QLabel* MakeLabel(const char* name, const QString& caption) { return Named(new QLabel(caption), name); }

QLabel* MakeCaption(const QString& caption) { return new QLabel(caption); }

void ApplySize(QWidget* widget, const std::optional<ControlSize>& size) {
    if (size) widget->setFixedSize(size->Width, size->Height);
}

constexpr const char* TableListFileName = "velmardatabase.xml";
constexpr const char* TableListName = "name";
constexpr const char* TableListMark = "exporta";
constexpr const char* TableListSchema = "schema";
constexpr const char* TableListWholeName = "wholename";
constexpr int TableListNameSize = 150;
constexpr int TableListWholeNameSize = 4000;

// Paints the rows of the table list whose mark is "S" green.
class MarkedRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        if (Marked(index)) option->backgroundBrush = QBrush(QColor(0, 128, 0));
    }

private:
    bool Marked(const QModelIndex& index) const {
        const QModelIndex markCell = index.sibling(index.row(), 1);
        return markCell.isValid() && markCell.data().toString() == QStringLiteral("S");
    }
};

bool StartsWithUpper(const std::string& text, const char* prefix) { return UpperCase(text).rfind(prefix, 0) == 0; }

// The lines of a text, without their CR LF or LF ends.
std::vector<std::string> TextLines(const std::string& text) {
    std::istringstream stream(text);
    std::vector<std::string> lines;
    for (std::string line; std::getline(stream, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

} // namespace

TMDIForm::TMDIForm(UserDialogs& dialogs, TForm2& aboutBox, QWidget* parent)
    : QMainWindow(parent), dialogs_(dialogs), aboutBox_(aboutBox) {
    setObjectName(QStringLiteral("MDIForm"));
    dstabelas.SetDataSet(&tabelas);
    acZEOSMetadataProvider1.SetConnection(&VConnection);
    ADOConnection1.SetLoginPrompt(false);
    acADOMetadataProvider1.SetConnection(&ADOConnection1);
    TacWideStrings functionNames;
    for (const char16_t* name : {u"Position", u"Char_Length", u"Character_Length", u"Octet_Length", u"Bit_Length",
                                 u"Extract", u"SubString", u"Upper", u"Lower", u"Convert", u"Translate", u"Trim",
                                 u"Current_Time", u"Current_Timestamp", u"NullIf", u"Coalesce"})
        functionNames.Add(name);
    for (TacUniversalSyntaxProvider* universal : {&acUniversalSyntaxProvider2, &acUniversalSyntaxProvider3})
        universal->SetBuiltinFunctionNames(functionNames);
    for (const auto& [standIn, server] :
         std::initializer_list<std::pair<TacUniversalSyntaxProvider*, TacUniversalSyntaxServerType>>{
             {&acMSAccessSyntaxProvider1, TacUniversalSyntaxServerType::ustMSAccess},
             {&acIBSyntaxProvider1, TacUniversalSyntaxServerType::ustInterbase},
             {&acMSSQLSyntaxProvider1, TacUniversalSyntaxServerType::ustMSSQL},
             {&acOracleSyntaxProvider1, TacUniversalSyntaxServerType::ustOracle},
             {&acSybaseSyntaxProvider1, TacUniversalSyntaxServerType::ustSybase}})
        standIn->SetPreferredServer(server);
    acQueryBuilder.SetSyntaxProvider(&acUniversalSyntaxProvider2);
    acQueryBuilder.SetMetadataProvider(&acZEOSMetadataProvider1);
    TacMetadataFilterItem& filter = acQueryBuilder.MetadataFilter().Add();
    filter.SchemaMask = u"agd";
    acQueryBuilder.SetQuoteAllIdentifiers(true);
    acQueryBuilder.ParsingErrorOnUnknownObjects = true;
    acQueryBuilder.DefaultTableWidth = 90;
    acQueryBuilder.SetLinkPainterClassName("TacQueryBuilderLinkPainterSimple");
    acQueryBuilder.TreeOptions().SetTreeVisible(false);
    acQueryBuilder.TreeOptionsMetadata().SetGroupingType(TacQBObjectsGroupingType::ogtDatabaseSchemaType);
    acQueryBuilder.TreeOptionsMetadata().SetSortingType(TacQBObjectsSortingType::ostSchemaTypeName);
    acSQLBuilderPlainText.ExpressionsSubQueryFormat().SetMainPartsFromNewLine(false);
    acSQLBuilderPlainText.ExpressionsSubQueryFormat().FromClauseFormat().SetNewLineAfterJoin(false);
    acSQLBuilderPlainText.SetQueryBuilder(&acQueryBuilder);
    setWindowTitle(QStringLiteral("VelMar Database Export Utility"));
    resize(804, 629);

    CreateMenu();

    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    Panel2 = MakePanel("Panel2");
    Panel2->setFixedHeight(57);
    AdvGlowButton1 = MakeButton("AdvGlowButton1", QStringLiteral("Access File"),
                                QStringLiteral("Export all Tables\nfor Access File"));
    AdvGlowButton2 = MakeButton("AdvGlowButton2", QString());
    AdvGlowButton2->hide();
    AdvGlowButton3 =
        MakeButton("AdvGlowButton3", QStringLiteral("DBF File"), QStringLiteral("Export all Tables\nfor DBF File"));
    auto* toolLayout = new QHBoxLayout(Panel2);
    toolLayout->addWidget(AdvGlowButton1);
    toolLayout->addWidget(AdvGlowButton2);
    toolLayout->addWidget(AdvGlowButton3);
    toolLayout->addStretch();
    layout->addWidget(Panel2);

    Panel3 = MakePanel("Panel3");
    AdvToolBarPager1 = Named(new QTabWidget, "AdvToolBarPager1");
    AdvPage3 = CreateQueryPage();
    AdvPage2 = CreateTablesExportsPage();
    AdvPage4 = CreateWizardQueryPage();
    AdvPage5 = CreateResultQueryPage();
    AdvPage1 = CreateConnectionSettingsPage();
    AdvToolBarPager1->addTab(AdvPage3, QStringLiteral("Query"));
    AdvToolBarPager1->addTab(AdvPage2, QStringLiteral("Tables Exports"));
    AdvToolBarPager1->addTab(AdvPage4, QStringLiteral("Wizard Query"));
    AdvToolBarPager1->addTab(AdvPage5, QStringLiteral("Result Query"));
    AdvToolBarPager1->addTab(AdvPage1, QStringLiteral("Connection Settings"));
    AdvToolBarPager1->setCurrentWidget(AdvPage1);
    AdvToolBarPager1->setStyleSheet(AdvToolBarOfficeStyler1.PagerStyleSheet());
    connect(AdvToolBarPager1, &QTabWidget::currentChanged, this,
            [this] { Guarded([this] { AdvToolBarPager1Change(); }); });
    auto* pagerLayout = new QVBoxLayout(Panel3);
    pagerLayout->setContentsMargins(0, 0, 0, 0);
    pagerLayout->addWidget(AdvToolBarPager1);
    layout->addWidget(Panel3, 1);

    StatusBox = CreateStatusBox();
    layout->addWidget(StatusBox);
    setCentralWidget(central);

    exportCommands_ = std::make_unique<TMDIExportCommands>(*this, *Grid, dialogs_, exportInterface_);
    OnClick(AdvGlowButton1, &TMDIExportCommands::AdvGlowButton1Click);
    OnClick(AdvGlowButton3, &TMDIExportCommands::AdvGlowButton3Click);
    OnClick(AdvGlowButton11, &TMDIExportCommands::AdvGlowButton11Click);

    acSQLBuilderPlainText.OnSQLUpdated = [this](TacBaseSQLBuilder&) {
        // The builder's query changed: the editor shows it from now on.
        editorUnread_ = false;
        acSQLBuilderPlainTextSQLUpdated();
    };
    FormCreate();
}

TMDIForm::~TMDIForm() {
    acSQLBuilderPlainText.OnSQLUpdated = nullptr;
    // The builder's window goes before the builder it shows.
    delete QueryBuilder;
    CloseTableList();
    DBGrid1->SetDataSource(nullptr);
    Grid->SetDataSource(nullptr);
    DBNavigator->SetDataSource(nullptr);
}

void TMDIForm::OnClick(QToolButton* button, void (TMDIForm::*handler)()) {
    connect(button, &QToolButton::clicked, this, [this, handler] { Guarded([this, handler] { (this->*handler)(); }); });
}

void TMDIForm::OnTrigger(QAction* item, void (TMDIForm::*handler)()) {
    connect(item, &QAction::triggered, this, [this, handler] { Guarded([this, handler] { (this->*handler)(); }); });
}

void TMDIForm::OnClick(QToolButton* button, void (TMDIExportCommands::*handler)()) {
    connect(button, &QToolButton::clicked, this,
            [this, handler] { Guarded([this, handler] { (exportCommands_.get()->*handler)(); }); });
}

void TMDIForm::OnTrigger(QAction* item, void (TMDIExportCommands::*handler)()) {
    connect(item, &QAction::triggered, this,
            [this, handler] { Guarded([this, handler] { (exportCommands_.get()->*handler)(); }); });
}

void TMDIForm::CreateMenu() {
    QMenuBar* MainMenu1 = menuBar();
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    const auto addItem = [](QMenu* menu, const char* name, const QString& caption) {
        QAction* item = menu->addAction(caption);
        item->setObjectName(QString::fromLatin1(name));
        return item;
    };

    QMenu* File1 = Named(MainMenu1->addMenu(QStringLiteral("File")), "File1");
    OnTrigger(addItem(File1, "New1", QStringLiteral("New")), &TMDIForm::New1Click);
    OnTrigger(addItem(File1, "Open1", QStringLiteral("Open")), &TMDIForm::Open1Click);
    OnTrigger(addItem(File1, "SaveAs1", QStringLiteral("Save")), &TMDIForm::SaveAs1Click);
    File1->addSeparator();
    OnTrigger(addItem(File1, "Exit1", QStringLiteral("Exit")), &TMDIForm::Exit1Click);

    QMenu* Process1 = Named(MainMenu1->addMenu(QStringLiteral("Process ")), "Process1");
    addItem(Process1, "Convertto1", QStringLiteral("Convert to :"))->setEnabled(false);
    static constexpr struct {
        const char* Name;
        const char* Caption;
        void (TMDIExportCommands::*Handler)();
    } exportItems[] = {
        {"XT1", "TXT", &TMDIExportCommands::XT1Click},
        {"XLS1", "XLS", &TMDIExportCommands::XLS1Click},
        {"DOC1", "DOC", &TMDIExportCommands::DOC1Click},
        {"HTML1", "HTML", &TMDIExportCommands::HTML1Click},
        {"DBF1", "DBF", &TMDIExportCommands::DBF1Click},
        {"SQL1", "SQL", &TMDIExportCommands::SQL1Click},
        {"XML1", "XML", &TMDIExportCommands::XML1Click},
        {"CSV1", "MDB (Access)", &TMDIExportCommands::CSV1Click},
        {"RTF1", "RTF", &TMDIExportCommands::RTF1Click},
        {"PPS1", "SAV", &TMDIExportCommands::PPS1Click},
        {"PDF1", "PDF", &TMDIExportCommands::PDF1Click},
        {"Quattro1", "Quattro", &TMDIExportCommands::Quattro1Click},
        {"SLK1", "SLK", &TMDIExportCommands::SLK1Click},
        {"Lottus1231", "Lotus 1-2-3", &TMDIExportCommands::Lottus1231Click},
        {"DIF1", "DIF", &TMDIExportCommands::DIF1Click},
    };
    for (const auto& item : exportItems)
        OnTrigger(addItem(Process1, item.Name, QString::fromLatin1(item.Caption)), item.Handler);

    QMenu* About1 = Named(MainMenu1->addMenu(QStringLiteral("About...")), "About1");
    OnTrigger(addItem(About1, "AboutUs1", QStringLiteral("About Us")), &TMDIForm::AboutUs1Click);
}

QWidget* TMDIForm::CreateQueryPage() {
    auto* page = Named(new QWidget, "AdvPage3");
    editSQL = Named(new QsciScintilla, "editSQL");
    SynSQLSyn1 = Named(new QsciLexerSQL(editSQL), "SynSQLSyn1");
    editSQL->setLexer(SynSQLSyn1);
    editSQL->setUtf8(true);
    editSQL->setMarginLineNumbers(0, true);
    editSQL->setMarginWidth(0, QStringLiteral("00000"));
    editSQL->setEolMode(QsciScintilla::EolWindows);
    QFont editorFont(QStringLiteral("Courier New"));
    editorFont.setPixelSize(13);
    SynSQLSyn1->setDefaultFont(editorFont);
    SynSQLSyn1->setFont(editorFont);
    editSQL->setWrapMode(QsciScintilla::WrapWord);
    editSQL->setIndentationsUseTabs(false);
    editSQL->setAutoIndent(true);
    editSQL->setCaretLineVisible(true);
    editSQL->setCaretLineBackgroundColor(QColor(0xF0, 0xFA, 0xFF));
    editSQL->setText(QStringLiteral("select * from"));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(editSQL, 1, Qt::AlignLeft | Qt::AlignTop);
    return page;
}

QWidget* TMDIForm::CreateTablesExportsPage() {
    auto* page = Named(new QWidget, "AdvPage2");
    AdvGlowButton9 = MakeButton("AdvGlowButton9", QStringLiteral("Select"), QStringLiteral("Select all Tables"));
    AdvGlowButton10 = MakeButton("AdvGlowButton10", QStringLiteral("UnSelect"), QStringLiteral("UnSelect All Tables"));
    Edit3 = MakeEdit("Edit3");
    AdvGlowButton11 = MakeButton("AdvGlowButton11", QStringLiteral("Select"), QStringLiteral("Browse the folder"));
    DBGrid1 = Named(new DBGrid(ShowError()), "DBGrid1");
    DBGrid1->SetDataSource(&dstabelas);
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setItemDelegate(new MarkedRowDelegate(DBGrid1));
    DBGrid1->SetColumnWidth(0, 742);
    DBGrid1->SetColumnWidth(1, 35);
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { Guarded([this] { DBGrid1DblClick(); }); });
    OnClick(AdvGlowButton9, &TMDIForm::AdvGlowButton9Click);
    OnClick(AdvGlowButton10, &TMDIForm::AdvGlowButton10Click);

    auto* top = new QHBoxLayout;
    top->addWidget(AdvGlowButton9);
    top->addWidget(AdvGlowButton10);
    top->addSpacing(24);
    top->addWidget(Edit3, 1);
    top->addWidget(AdvGlowButton11);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(top);
    // The list fills the page unless the screen layout gives it a size of its own.
    layout->addWidget(DBGrid1, 1);
    return page;
}

QWidget* TMDIForm::CreateWizardQueryPage() {
    auto* page = Named(new QWidget, "AdvPage4");

    panelBuilderTop = MakePanel("panelBuilderTop");
    pnlServerVersion = MakeLabel("pnlServerVersion", QStringLiteral("       Execute SQL :"));
    pnlServerVersion->setFixedWidth(170);
    pnlServerVersion->setAutoFillBackground(true);
    AdvShapeButton6 = Named(new QToolButton, "AdvShapeButton6");
    AdvShapeButton6->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
    auto* serverLayout = new QHBoxLayout(pnlServerVersion);
    serverLayout->setContentsMargins(0, 0, 4, 0);
    serverLayout->addStretch();
    serverLayout->addWidget(AdvShapeButton6);
    lbSyntaxProvider = MakeLabel("lbSyntaxProvider", QStringLiteral("SQL Syntax Provider:"));
    cbSyntaxProvider = Named(new QComboBox, "cbSyntaxProvider");
    cbSyntaxProvider->setEnabled(false);
    cbSyntaxProvider->setMinimumContentsLength(22);
    sbConnect = Named(new QToolButton, "sbConnect");
    sbConnect->hide();
    sbEditMetadataContainer = Named(new QToolButton, "sbEditMetadataContainer");
    sbEditMetadataContainer->hide();
    auto* topLayout = new QHBoxLayout(panelBuilderTop);
    topLayout->setContentsMargins(2, 2, 2, 2);
    topLayout->addWidget(pnlServerVersion);
    topLayout->addSpacing(16);
    topLayout->addWidget(lbSyntaxProvider);
    topLayout->addWidget(cbSyntaxProvider);
    topLayout->addWidget(sbConnect);
    topLayout->addWidget(sbEditMetadataContainer);
    topLayout->addStretch();

    panelBuilder = MakePanel("panelBuilder");
    panelBuilderLeft = MakePanel("panelBuilderLeft");
    panelBuilderLeft->setFixedWidth(4);
    QueryBuilder = Named(new TacQueryBuilderControl(acQueryBuilder, dialogs_), "QueryBuilder");
    QueryBuilder->setFocusPolicy(Qt::StrongFocus);
    OnClick(AdvShapeButton6, &TMDIForm::AdvShapeButton6Click);
    auto* builderLayout = new QHBoxLayout(panelBuilder);
    builderLayout->setContentsMargins(0, 0, 0, 0);
    builderLayout->addWidget(panelBuilderLeft);
    builderLayout->addWidget(QueryBuilder, 1, Qt::AlignLeft | Qt::AlignTop);

    Panel1 = MakePanel("Panel1");
    Panel1->setFixedHeight(20);
    lbBuilderError = MakeLabel("lbBuilderError", QString());
    auto* stripLayout = new QHBoxLayout(Panel1);
    stripLayout->setContentsMargins(4, 0, 4, 0);
    stripLayout->addWidget(lbBuilderError, 1);

    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(panelBuilderTop);
    layout->addWidget(panelBuilder, 1);
    layout->addWidget(Panel1);
    return page;
}

QWidget* TMDIForm::CreateResultQueryPage() {
    auto* page = Named(new QWidget, "AdvPage5");
    panelGrid = MakePanel("panelGrid");
    panelGridTop = MakePanel("panelGridTop");
    DBNavigator = Named(new velmar::DBNavigator(ShowError()), "DBNavigator");
    DBNavigator->SetDataSource(&DataSource);
    Button1 = Named(new QToolButton, "Button1");
    Button1->hide();
    auto* topLayout = new QHBoxLayout(panelGridTop);
    topLayout->setContentsMargins(2, 2, 2, 2);
    topLayout->addWidget(DBNavigator);
    topLayout->addWidget(Button1);
    lbBuilderMessage = MakeLabel("lbBuilderMessage", QString());
    topLayout->addWidget(lbBuilderMessage, 1);

    Grid = Named(new DBGrid(ShowError()), "Grid");
    Grid->SetDataSource(&DataSource);
    auto* gridLayout = new QVBoxLayout(panelGrid);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    gridLayout->addWidget(panelGridTop);
    gridLayout->addWidget(Grid, 1, Qt::AlignLeft | Qt::AlignTop);

    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(panelGrid, 1, Qt::AlignLeft | Qt::AlignTop);
    return page;
}

QWidget* TMDIForm::CreateConnectionSettingsPage() {
    auto* page = Named(new QWidget, "AdvPage1");

    ComboBox1 = Named(new QComboBox, "ComboBox1");
    ComboBox1->addItems({QStringLiteral("Access"), QStringLiteral("Firebird"), QStringLiteral("Firebird-2.0"),
                         QStringLiteral("Interbase"), QStringLiteral("MS - SQL"), QStringLiteral("Mysql"),
                         QStringLiteral("ODBC"), QStringLiteral("Oracle"), QStringLiteral("PostgreSQL"),
                         QStringLiteral("SQLite"), QStringLiteral("Sybase")});
    ComboBox1->setCurrentIndex(-1);

    connect(ComboBox1, &QComboBox::activated, this, [this] { Guarded([this] { ComboBox1Select(); }); });

    auto* odbcGroup = Named(new QWidget, "odbcGroup");
    lbString = MakeLabel("lbString", QStringLiteral("Connection &string:"));
    memoString = Named(new QPlainTextEdit, "memoString");
    memoString->setFixedHeight(memoString->fontMetrics().height() * 2);
    memoString->setTabChangesFocus(true);
    memoString->installEventFilter(this);
    AdvGlowButton6 = MakeButton("AdvGlowButton6", QStringLiteral("Edit"));
    auto* odbcLayout = new QHBoxLayout(odbcGroup);
    odbcLayout->addWidget(lbString);
    odbcLayout->addWidget(memoString, 1);
    odbcLayout->addWidget(AdvGlowButton6);
    for (QWidget* part : std::initializer_list<QWidget*>{lbString, memoString, AdvGlowButton6}) part->hide();

    AccessPanel = MakePanel("AccessPanel");
    memo1 = MakeEdit("memo1");
    AdvGlowButton7 = MakeButton("AdvGlowButton7", QStringLiteral("Open File"));
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(memo1, 1);
    fileRow->addWidget(AdvGlowButton7);
    Edit2 = MakeEdit("Edit2");
    Edit1 = MakeEdit("Edit1", {}, true);
    auto* accessLayout = new QFormLayout(AccessPanel);
    accessLayout->addRow(MakeCaption(QStringLiteral("File :")), fileRow);
    accessLayout->addRow(MakeCaption(QStringLiteral("User :")), Edit2);
    accessLayout->addRow(MakeCaption(QStringLiteral("Password :")), Edit1);
    AccessPanel->hide();

    DataBasePanel = MakePanel("DataBasePanel");
    abrir = MakeButton("abrir", QStringLiteral("..."));
    base = MakeEdit("base");
    auto* baseRow = new QHBoxLayout;
    baseRow->addWidget(base, 1);
    baseRow->addWidget(abrir);
    Label6 = MakeLabel("Label6", QStringLiteral("Schema Name"));
    schema = MakeEdit("schema");
    ip = MakeEdit("ip", QStringLiteral("localhost"));
    vPorta = MakeEdit("vPorta", QStringLiteral("0"));
    login = MakeEdit("login");
    password = MakeEdit("password", {}, true);
    auto* serverLayout = new QFormLayout(DataBasePanel);
    serverLayout->addRow(MakeCaption(QStringLiteral("Server Name or IP :")), ip);
    serverLayout->addRow(MakeCaption(QStringLiteral("DataBase")), baseRow);
    serverLayout->addRow(MakeCaption(QStringLiteral("Port")), vPorta);
    serverLayout->addRow(Label6, schema);
    serverLayout->addRow(MakeCaption(QStringLiteral("Login")), login);
    serverLayout->addRow(MakeCaption(QStringLiteral("Password")), password);
    Label6->hide();
    schema->hide();

    AdvGlowButton5 = MakeButton("AdvGlowButton5", QStringLiteral("Connect"));
    AdvGlowButton4 = MakeButton("AdvGlowButton4", QStringLiteral("disconnect"));
    AdvGlowButton4->setEnabled(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(AdvGlowButton5);
    buttons->addWidget(AdvGlowButton4);
    buttons->addStretch();

    auto* column = new QVBoxLayout;
    column->addWidget(ComboBox1);
    column->addWidget(odbcGroup);
    column->addWidget(AccessPanel);
    column->addWidget(DataBasePanel);
    column->addLayout(buttons);
    column->addStretch();
    auto* layout = new QHBoxLayout(page);
    layout->addLayout(column);
    layout->addStretch();

    OnClick(AdvGlowButton5, &TMDIForm::AdvGlowButton5Click);
    OnClick(AdvGlowButton4, &TMDIForm::AdvGlowButton4Click);
    OnClick(AdvGlowButton6, &TMDIForm::AdvGlowButton6Click);
    OnClick(AdvGlowButton7, &TMDIForm::AdvGlowButton7Click);
    OnClick(abrir, &TMDIForm::abrirClick);
    return page;
}

QFrame* TMDIForm::CreateStatusBox() {
    auto* box = MakePanel("StatusBox");
    box->setFixedHeight(30);
    ProgressBar1 = Named(new QStatusBar, "ProgressBar1");
    ProgressBar1->setSizeGripEnabled(false);
    ProgressBar1->addWidget(MakeLabel("supportPanel", QString::fromLatin1(SupportContact)), 1);
    clockPanel = MakeLabel("clockPanel", QString());
    ProgressBar1->addPermanentWidget(clockPanel);
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ProgressBar1);

    clockTimer = new QTimer(this);
    clockTimer->setInterval(1000);
    connect(clockTimer, &QTimer::timeout, this, [this] { UpdateClock(); });
    clockTimer->start();
    UpdateClock();
    return box;
}

void TMDIForm::UpdateClock() { clockPanel->setText(QTime::currentTime().toString(QStringLiteral("hh:mm:ss"))); }

void TMDIForm::FormCreate() {
    cbSyntaxProvider->addItems({QStringLiteral("ANSI SQL/92"), QStringLiteral("Microsoft SQL Server"),
                                QStringLiteral("Microsoft Access"), QStringLiteral("Oracle"), QStringLiteral("MySQL"),
                                QStringLiteral("PostgreSQL"), QStringLiteral("InterBase"), QStringLiteral("Firebird"),
                                QStringLiteral("Informix"), QStringLiteral("SQLite"), QStringLiteral("ANSI SQL/89"),
                                QStringLiteral("Sybase"), QStringLiteral("Universal")});
    cbSyntaxProvider->setCurrentIndex(0);
}

void TMDIForm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!event->spontaneous()) Guarded([this] { FormShow(); });
}

void TMDIForm::FormShow() {
    AdvToolBarPager1->setCurrentWidget(AdvPage1);
    Edit3->setText(UserDocumentsFolder());
    VConnection.Database.clear();
    FSQLFileName.clear();

    const QString panelStyle = AdvToolBarOfficeStyler1.PanelStyleSheet();
    // Each panel alone: the lists, editors and the query builder inside them keep their own colours.
    for (QWidget* panel : std::initializer_list<QWidget*>{
             Panel2, Panel3, panelGrid, panelGridTop, panelBuilder, pnlServerVersion, panelBuilderTop, panelBuilderLeft,
             StatusBox, AdvGlowButton1, AdvGlowButton2, AdvGlowButton3, AdvGlowButton5, AdvGlowButton4, AdvGlowButton6})
        panel->setStyleSheet(QStringLiteral("#%1 { %2 }").arg(panel->objectName(), panelStyle));

    const QScreen* display = screen() ? screen() : QGuiApplication::primaryScreen();
    ApplyScreenLayout(display->geometry().width());
}

void TMDIForm::ApplyScreenLayout(int screenWidth) {
    const TMDIFormLayout layout = TMDIFormLayout::ForScreenWidth(screenWidth);
    ApplySize(Grid, layout.Grid);
    ApplySize(QueryBuilder, layout.QueryBuilder);
    ApplySize(editSQL, layout.EditSQL);
    ApplySize(panelGrid, layout.PanelGrid);
    ApplySize(DBGrid1, layout.DBGrid1);
    if (layout.DBGrid1FirstColumnWidth) DBGrid1->SetColumnWidth(0, *layout.DBGrid1FirstColumnWidth);
}

void TMDIForm::AdvToolBarPager1Change() { DispatchPageChange(*this); }

void TMDIForm::Exit1Click() { close(); }

void TMDIForm::AboutUs1Click() { aboutBox_.exec(); }

std::function<void(const std::exception&)> TMDIForm::ShowError() {
    return [this](const std::exception& error) { dialogs_.ShowException(error); };
}

void TMDIForm::Guarded(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& error) {
        dialogs_.ShowException(error);
    }
}

TMDIPage TMDIForm::ActivePage() const { return static_cast<TMDIPage>(AdvToolBarPager1->currentIndex()); }

void TMDIForm::SetActivePage(TMDIPage page) { AdvToolBarPager1->setCurrentIndex(static_cast<int>(page)); }

void TMDIForm::OpenQueryBuilder() {
    EditorToBuilder();
    QueryBuilder->show();
    QueryBuilder->setFocus();
}

bool TMDIForm::IsTableListEmpty() { return tabelas.RecordCount() == 0; }

bool TMDIForm::ResultHasRecord() { return DataSource.DataSet() != nullptr && !DataSource.DataSet()->Eof(); }

bool TMDIForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == memoString && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

// Connecting.

std::string TMDIForm::ConnectionType() const { return ComboBox1->currentText().toStdString(); }

void TMDIForm::SetConnectedButtons(bool connected) {
    AdvGlowButton4->setEnabled(connected);
    AdvGlowButton5->setEnabled(!connected);
}

void TMDIForm::ComboBox1Select() {
    for (QWidget* part : std::initializer_list<QWidget*>{lbString, memoString, AdvGlowButton6, AccessPanel,
                                                         DataBasePanel, Label6, schema})
        part->hide();
    vPorta->setText(QStringLiteral("0"));
    const std::string type = ConnectionType();
    const std::string upperType = UpperCase(type);
    if (upperType == "ODBC")
        for (QWidget* part : std::initializer_list<QWidget*>{lbString, memoString, AdvGlowButton6}) part->show();
    if (upperType == "ACCESS") AccessPanel->show();
    if (type != "ODBC" && type != "Access") {
        DataBasePanel->show();
        abrir->show();
        if (type == "PostgreSQL" || type == "Oracle") {
            Label6->show();
            schema->show();
            abrir->hide();
        }
        if (type == "MS - SQL" || type == "Mysql" || type == "Sybase") abrir->hide();
    }
}

void TMDIForm::ForgetConnection() {
    RecreateTableList();
    ClearResult();
    FResultDataSet.reset();
    ZReadOnlyQuery1.Close();
    acQueryBuilder.ClearQuery();
}

void TMDIForm::AdvGlowButton5Click() {
    // Whether or not the new connection opens, nothing of the earlier one may look current.
    ForgetConnection();
    acQueryBuilder.SetMetadataProvider(&acZEOSMetadataProvider1);
    if (VConnection.Connected()) VConnection.Disconnect();
    if (FileExists("param.txt")) VConnection.Properties = TextLines(ReadFileBytes("param.txt"));

    const std::string type = ConnectionType();
    const std::string upperType = UpperCase(type);
    TacMetadataFilterItem& filter = acQueryBuilder.MetadataFilter().GetItem(0);
    if (upperType == "ODBC") {
        VConnection.Disconnect();
        VConnection.Protocol = "ado";
        VConnection.HostName.clear();
        VConnection.User.clear();
        VConnection.Password.clear();
        VConnection.Database = memoString->toPlainText().toStdString();
        VConnection.Connect();
        cbSyntaxProvider->setCurrentIndex(12);
        acQueryBuilder.SetMetadataProvider(&acADOMetadataProvider1);
        acQueryBuilder.SetSyntaxProvider(&acUniversalSyntaxProvider3);
        ADOConnection1.SetConnectionString(VConnection.Database);
        if (!ADOConnection1.Connected()) ADOConnection1.Open();
        SetConnectedButtons(true);
        // The metadata is loaded once, with the providers the dialect choice below installs.
        filter.Exclude = true;
        SetActivePage(TMDIPage::WizardQuery);
        ADOConnection1.Close();
    } else if (upperType == "ACCESS") {
        VConnection.Disconnect();
        VConnection.Protocol = "ado";
        VConnection.HostName.clear();
        VConnection.Database = "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + memo1->text().toStdString();
        VConnection.User = Edit2->text().toStdString();
        VConnection.Password = Edit1->text().toStdString();
        VConnection.Connect();
    } else {
        static constexpr std::pair<const char*, const char*> protocols[] = {{"Firebird", "firebird-1.5"},
                                                                            {"Firebird-2.0", "firebird-2.0"},
                                                                            {"Interbase", "interbase-6"},
                                                                            {"MS - SQL", "mssql"},
                                                                            {"Mysql", "mysql-4.1"},
                                                                            {"Oracle", "oracle-9i"},
                                                                            {"PostgreSQL", "postgresql-7"},
                                                                            {"SQLite", "sqlite"},
                                                                            {"Sybase", "sybase"}};
        VConnection.Disconnect();
        for (const auto& [typeText, protocol] : protocols)
            if (type == typeText) VConnection.Protocol = protocol;
        VConnection.Port = StrToInt(vPorta->text().toStdString());
        VConnection.HostName = ip->text().toStdString();
        VConnection.Database = base->text().toStdString();
        VConnection.User = login->text().toStdString();
        VConnection.Password = password->text().toStdString();
        if (upperType == "POSTGRESQL" || upperType == "ORACLE" || upperType == "SYBASE")
            VConnection.Catalog = schema->text().toStdString();
        VConnection.Connect();
    }

    if (VConnection.Connected()) {
        SetConnectedButtons(true);
        const std::string& protocol = VConnection.Protocol;
        if (!StartsWithUpper(protocol, "POST")) {
            filter.Exclude = true;
            // Oracle and ODBC load their metadata once, with their own providers, in the dialect choice.
            if (!StartsWithUpper(protocol, "ORAC") && type != "ODBC") acQueryBuilder.ReloadMetadata();
        }
        SetActivePage(TMDIPage::WizardQuery);
        RecreateTableList();
    }
    InstallDialect();
    editSQL->clear();
    ShowBuilderMessage({});
}

void TMDIForm::InstallProviders(int shown, TacBaseMetadataProvider& metadata, TacBaseSyntaxProvider& syntax) {
    cbSyntaxProvider->setCurrentIndex(shown);
    acQueryBuilder.SetMetadataProvider(&metadata);
    acQueryBuilder.SetSyntaxProvider(&syntax);
    // A stand-in takes its server's quoting and names now, not at the next metadata load.
    if (auto* universal = dynamic_cast<TacUniversalSyntaxProvider*>(&syntax); universal && VConnection.Connected())
        universal->UpdateActiveDescriptor(acQueryBuilder.SQLContext());
}

void TMDIForm::InstallDialect() {
    const std::string& protocol = VConnection.Protocol;
    TacMetadataFilterItem& filter = acQueryBuilder.MetadataFilter().GetItem(0);
    // Every schema when no schema is named.
    const std::u16string schemaMask = u"%" + Utf8ToUtf16(VConnection.Catalog) + u"%";
    const auto reloadFor = [&](TacBaseSyntaxProvider& syntax) {
        filter.Exclude = false;
        acQueryBuilder.SetSyntaxProvider(&syntax);
        filter.SchemaMask = schemaMask;
        acQueryBuilder.ReloadMetadata();
    };
    if (StartsWithUpper(protocol, "ORAC")) reloadFor(acOracleSyntaxProvider1);
    if (StartsWithUpper(protocol, "POST")) reloadFor(acPGSQLSyntaxProvider1);
    if (StartsWithUpper(protocol, "ADO")) InstallProviders(2, acZEOSMetadataProvider1, acMSAccessSyntaxProvider1);
    if (ConnectionType() == "ODBC") {
        InstallProviders(12, acADOMetadataProvider1, acUniversalSyntaxProvider3);
        acQueryBuilder.ReloadMetadata();
    }
    if (StartsWithUpper(protocol, "POST")) {
        InstallProviders(5, acZEOSMetadataProvider1, acPGSQLSyntaxProvider1);
        filter.SchemaMask = schemaMask;
    }
    if (StartsWithUpper(protocol, "FIR")) InstallProviders(7, acZEOSMetadataProvider1, acIBSyntaxProvider1);
    if (StartsWithUpper(protocol, "MYSQ")) InstallProviders(4, acZEOSMetadataProvider1, acMYSQLSyntaxProvider1);
    if (StartsWithUpper(protocol, "ORAC")) InstallProviders(3, acZEOSMetadataProvider1, acOracleSyntaxProvider1);
    if (StartsWithUpper(protocol, "MSSQ")) InstallProviders(1, acZEOSMetadataProvider1, acMSSQLSyntaxProvider1);
    if (StartsWithUpper(protocol, "SYBA")) InstallProviders(11, acZEOSMetadataProvider1, acSybaseSyntaxProvider1);
    if (StartsWithUpper(protocol, "INTE")) InstallProviders(6, acZEOSMetadataProvider1, acIBSyntaxProvider1);
    if (StartsWithUpper(protocol, "SQLI")) InstallProviders(9, acZEOSMetadataProvider1, acSQLiteSyntaxProvider1);
}

void TMDIForm::AdvGlowButton4Click() {
    if (ConnectionType() == "ODBC") {
        ADOConnection1.Close();
        VConnection.Disconnect();
        ForgetConnection();
        SetConnectedButtons(false);
        return;
    }
    std::string catalog;
    for (char c : VConnection.Catalog) catalog += c == '\'' ? std::string("''") : std::string(1, c);
    acQueryBuilder.MetadataFilter().GetItem(0).SchemaMask = Utf8ToUtf16(";schema name like '" + catalog + "'");
    acQueryBuilder.ReloadMetadata();
    VConnection.Disconnect();
    ForgetConnection();
    SetConnectedButtons(false);
    VConnection.Database.clear();
    VConnection.Catalog.clear();
    VConnection.User.clear();
    VConnection.Protocol.clear();
}

void TMDIForm::AdvGlowButton6Click() {
    std::string connectionString = memoString->toPlainText().toStdString();
    if (dialogs_.EditOdbcConnectionString(OdbcDataSources(), connectionString) && !connectionString.empty())
        memoString->setPlainText(QString::fromStdString(connectionString));
}

void TMDIForm::AdvGlowButton7Click() {
    const FileDialogSettings settings{{}, "File MDB (*.mdb)|*.mdb|All files (*.*)|*.*", "mdb"};
    OpenDialog1Filter = settings.Filter;
    OpenDialog1DefaultExt = settings.DefaultExt;
    if (dialogs_.OpenFileDialog(settings, OpenDialog1FileName) && !OpenDialog1FileName.empty())
        memo1->setText(QString::fromStdString(OpenDialog1FileName));
}

void TMDIForm::abrirClick() {
    static constexpr std::array<std::array<const char*, 3>, 3> filters = {{
        {"Firebird", "File FDB (*.fdb)|*.*|All files (*.*)|*.*", "fdb"},
        {"Interbase", "File gdb (*.gdb)|*.*|All files (*.*)|*.*", "gdb"},
        {"SQLite", "File db3 (*.db3)|*.*|All files (*.*)|*.*", "db3"},
    }};
    for (const auto& [type, filter, extension] : filters)
        if (ConnectionType() == type) {
            OpenDialog1Filter = filter;
            OpenDialog1DefaultExt = extension;
        }
    if (dialogs_.OpenFileDialog({{}, OpenDialog1Filter, OpenDialog1DefaultExt}, OpenDialog1FileName) &&
        !OpenDialog1FileName.empty())
        base->setText(QString::fromStdString(OpenDialog1FileName));
}

// The table list.

void TMDIForm::CloseTableList() {
    if (!tabelas.Active()) return;
    try {
        SaveTableList(tabelas, TableListFileName);
    } catch (const std::exception&) {
        // The file is a copy that nothing reads back: a folder that cannot take it costs nothing.
    }
    tabelas.Close();
}

void TMDIForm::RecreateTableList() {
    CloseTableList();
    tabelas.SetIndexFieldNames({});
    tabelas.FieldDefs().Clear();
    tabelas.FieldDefs().Add(TableListName, ftString, TableListNameSize);
    tabelas.FieldDefs().Add(TableListMark, ftString, 1);
    tabelas.FieldDefs().Add(TableListSchema, ftString, TableListWholeNameSize);
    tabelas.FieldDefs().Add(TableListWholeName, ftString, TableListWholeNameSize);
    tabelas.CreateDataSet();
    TField* name = tabelas.FieldByName(TableListName);
    name->SetDisplayLabel("Table");
    name->SetDisplayWidth(145);
    TField* mark = tabelas.FieldByName(TableListMark);
    mark->SetDisplayLabel("Export");
    mark->SetDisplayWidth(14);
    tabelas.FieldByName(TableListSchema)->SetVisible(false);
    tabelas.FieldByName(TableListWholeName)->SetVisible(false);
}

void TMDIForm::AppendTableListRows(bool views) {
    const TacMetadataContainer& container = acQueryBuilder.MetadataContainer();
    const bool odbc = UpperCase(ConnectionType()) == "ODBC";
    for (int i = 0; i < container.GetCount(); ++i) {
        const TacMetadataObject& object = container.GetObject(i);
        const bool isView = dynamic_cast<const TacMetadataView*>(&object) != nullptr;
        const bool isTable = dynamic_cast<const TacMetadataTable*>(&object) != nullptr;
        if ((views ? !isView : !isTable) || !object.Visible || object.System) continue;
        const std::string schemaName = Utf16ToUtf8(object.Schema().Text());
        const std::string name = Utf16ToUtf8(object.GetNameText());
        tabelas.Append();
        tabelas.FieldByName(TableListName)->SetAsString(odbc && !schemaName.empty() ? schemaName + "." + name : name);
        tabelas.FieldByName(TableListMark)->SetAsString("N");
        tabelas.FieldByName(TableListSchema)->SetAsString(schemaName);
        tabelas.FieldByName(TableListWholeName)->SetAsString(name);
        tabelas.Post();
    }
}

void TMDIForm::BuildTableList() {
    AppendTableListRows(false);
    tabelas.First();
    AppendTableListRows(true);
    tabelas.SetIndexFieldNames(TableListName);
    tabelas.First();
}

void TMDIForm::MarkAll(const char* mark) {
    tabelas.First();
    while (!tabelas.Eof()) {
        tabelas.Edit();
        tabelas.FieldByName(TableListMark)->SetAsString(mark);
        tabelas.Post();
        tabelas.Next();
    }
    tabelas.First();
}

void TMDIForm::AdvGlowButton9Click() { MarkAll("S"); }

void TMDIForm::AdvGlowButton10Click() { MarkAll("N"); }

void TMDIForm::DBGrid1DblClick() {
    tabelas.CheckActive();
    if (tabelas.IsEmpty()) return;
    tabelas.Edit();
    TField* mark = tabelas.FieldByName(TableListMark);
    mark->SetAsString(mark->AsString() == "N" ? "S" : "N");
    tabelas.Post();
}

// The editor, script files and the run.

std::u16string TMDIForm::EditorText() const { return editSQL->text().toStdU16String(); }

void TMDIForm::ShowBuilderMessage(const QString& text) {
    lbBuilderMessage->setText(text);
    lbBuilderError->setText(text);
}

bool TMDIForm::EditorToBuilder() {
    try {
        acQueryBuilder.SetQueryText(EditorText());
    } catch (const std::exception& error) {
        ShowBuilderMessage(QString::fromStdString(error.what()).replace(QLatin1Char('\r'), QLatin1Char(' ')));
        editorUnread_ = true;
        return false;
    }
    ShowBuilderMessage({});
    editorUnread_ = false;
    return true;
}

void TMDIForm::acSQLBuilderPlainTextSQLUpdated() {
    const QString text = QString::fromStdU16String(acSQLBuilderPlainText.SQLText());
    if (editSQL != nullptr) editSQL->setText(text);
}

void TMDIForm::New1Click() {
    FSQLFileName.clear();
    SetActivePage(TMDIPage::Query);
    acQueryBuilder.ClearQuery();
    editSQL->clear();
}

void TMDIForm::Open1Click() {
    SetActivePage(TMDIPage::Query);
    const FileDialogSettings settings{"Open form",
                                      "File SQL  (*.sql)|*.sql|File TXT  (*.Txt)|*.txt|All files (*.*)|*.*", "sql"};
    std::string fileName = ODFileName;
    if (!dialogs_.OpenFileDialog(settings, fileName) || Trim(fileName).empty()) return;
    ODFileName = fileName;
    editSQL->setText(QString::fromStdString(ReadFileBytes(fileName)));
    FSQLFileName = fileName;
}

void TMDIForm::SaveAs1Click() {
    if (Trim(FSQLFileName).empty()) {
        std::string fileName;
        if (dialogs_.SaveFileDialog({"Save file", "File SQL (*.sql)|*.sql|All files (*.*)|*.*", "sql"}, fileName) &&
            !Trim(fileName).empty())
            FSQLFileName = fileName;
    }
    if (FSQLFileName.empty()) return;
    std::string lines;
    for (const std::string& line : TextLines(editSQL->text().toStdString())) lines += line + "\r\n";
    WriteFileBytes(FSQLFileName, lines);
}

void TMDIForm::SetRun(bool run) {
    if (!run) return;
    const QWidget* focus = QApplication::focusWidget();
    if (focus == editSQL) EditorToBuilder();
    // The builder's query replaces the editor's text only where the builder holds that text: one it could
    // not read is run as the user typed it.
    if (!editorUnread_ && (focus == QueryBuilder || QueryBuilder->isAncestorOf(focus)))
        acSQLBuilderPlainTextSQLUpdated();
    if (acQueryBuilder.WorkOffline()) return;

    const std::u16string sql = EditorText();
    // The builder describes the parameters when it holds the editor's text; else the text's own markers do.
    const bool builderHoldsText = !acQueryBuilder.Asleep() && acSQLBuilderPlainText.SQLText() == sql;
    const bool odbc = UpperCase(ConnectionType()) == "ODBC";
    // The markers are found as the server reads the text, past the literals only it knows.
    TParams values;
    values.ParseSQL(Utf16ToUtf8(sql), true, odbc ? TSQLLiteralRules{} : ZLiteralRules(VConnection.Protocol));
    const std::vector<TAQBParamSource> parameters =
        builderHoldsText ? ParamSources(acQueryBuilder.Parameters()) : ParamSources(values);
    if (!EditQueryParams(parameters, values, this)) return;
    TacBaseMetadataProvider& provider =
        odbc ? static_cast<TacBaseMetadataProvider&>(acADOMetadataProvider1) : acZEOSMetadataProvider1;
    std::unique_ptr<TDataSet> result = provider.OpenSQL(sql, &values, resultForwardOnly_);
    DataSource.SetDataSet(result.get());
    FResultDataSet = std::move(result);
}

void TMDIForm::AdvShapeButton6Click() {
    if (!VConnection.Connected()) {
        dialogs_.MessageBox("You must first be signed\r\n\nPlease Check \r\n", "Error no signed", MessageIcon::Error);
        SetActivePage(TMDIPage::ConnectionSettings);
        return;
    }
    SetRun(true);
    SetActivePage(TMDIPage::ResultQuery);
    if (!ResultHasRecord())
        dialogs_.MessageBox("Query or Table not returned or none record.\r\n\nPlease Check \r\n", "Error no record",
                            MessageIcon::Error);
}

// What the export commands read.

bool TMDIForm::IsConnected() { return VConnection.Connected(); }

void TMDIForm::RunQuery(bool forwardOnly) {
    resultForwardOnly_ = forwardOnly;
    Finally([this] { AdvShapeButton6Click(); }, [this] { resultForwardOnly_ = false; });
}

std::vector<TTableListRow> TMDIForm::TableListRows() {
    std::vector<TTableListRow> rows;
    if (!tabelas.Active()) return rows;
    const TBookmark current = tabelas.GetBookmark();
    tabelas.DisableControls();
    for (tabelas.First(); !tabelas.Eof(); tabelas.Next())
        rows.push_back({tabelas.FieldByName(TableListSchema)->AsString(),
                        tabelas.FieldByName(TableListWholeName)->AsString(),
                        tabelas.FieldByName(TableListMark)->AsString() == "S"});
    if (tabelas.BookmarkValid(current)) tabelas.GotoBookmark(current);
    tabelas.EnableControls();
    return rows;
}

void TMDIForm::OpenTable(const TTableListRow& table) {
    const TacBaseSyntaxProvider* syntax = acQueryBuilder.SyntaxProvider();
    const auto quoted = [syntax](const std::string& name) {
        return Utf16ToUtf8(QuoteWithDoubling(Utf8ToUtf16(name), syntax->GetOpeningQuote(), syntax->GetClosingQuote()));
    };
    const std::string name =
        table.Schema.empty() ? quoted(table.Name) : quoted(table.Schema) + "." + quoted(table.Name);
    ZReadOnlyQuery1.Close();
    // The export reads the table once from start to end: keeping its rows would cost memory in
    // proportion to the table.
    ZReadOnlyQuery1.SetUniDirectional(true);
    ZReadOnlyQuery1.SetSQL("Select * from " + name);
    ZReadOnlyQuery1.Open();
    DataSource.SetDataSet(&ZReadOnlyQuery1);
}

void TMDIForm::ClearResult() { DataSource.SetDataSet(nullptr); }

std::string TMDIForm::ExportFolder() { return Edit3->text().toStdString(); }

void TMDIForm::SetExportFolder(const std::string& folder) { Edit3->setText(QString::fromStdString(folder)); }

} // namespace velmar
