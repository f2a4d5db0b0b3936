#include "app/MDIForm.h"

#include "app/Form2.h"
#include "rtl/Files.h"
#include "ui/Application.h"
#include "ui/DBGrid.h"
#include "ui/DBNavigator.h"
#include "ui/UserDialogs.h"

#include <Qsci/qscilexersql.h>
#include <Qsci/qsciscintilla.h>

#include <QAction>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <QShowEvent>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTime>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <exception>

namespace velmar {

namespace {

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

} // namespace

TMDIForm::TMDIForm(UserDialogs& dialogs, TForm2& aboutBox, QWidget* parent)
    : QMainWindow(parent), dialogs_(dialogs), aboutBox_(aboutBox) {
    setObjectName(QStringLiteral("MDIForm"));
    dstabelas.SetDataSet(&tabelas);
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

    FormCreate();
}

TMDIForm::~TMDIForm() = default;

void TMDIForm::CreateMenu() {
    QMenuBar* MainMenu1 = menuBar();
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    const auto addItem = [](QMenu* menu, const char* name, const QString& caption) {
        QAction* item = menu->addAction(caption);
        item->setObjectName(QString::fromLatin1(name));
        return item;
    };

    QMenu* File1 = Named(MainMenu1->addMenu(QStringLiteral("File")), "File1");
    addItem(File1, "New1", QStringLiteral("New"));
    addItem(File1, "Open1", QStringLiteral("Open"));
    addItem(File1, "SaveAs1", QStringLiteral("Save"));
    File1->addSeparator();
    QAction* Exit1 = addItem(File1, "Exit1", QStringLiteral("Exit"));
    connect(Exit1, &QAction::triggered, this, [this] { Guarded([this] { Exit1Click(); }); });

    QMenu* Process1 = Named(MainMenu1->addMenu(QStringLiteral("Process ")), "Process1");
    addItem(Process1, "Convertto1", QStringLiteral("Convert to :"))->setEnabled(false);
    static constexpr std::pair<const char*, const char*> exportItems[] = {
        {"XT1", "TXT"},  {"XLS1", "XLS"},
        {"DOC1", "DOC"}, {"HTML1", "HTML"},
        {"DBF1", "DBF"}, {"SQL1", "SQL"},
        {"XML1", "XML"}, {"CSV1", "MDB (Access)"},
        {"RTF1", "RTF"}, {"PPS1", "SAV"},
        {"PDF1", "PDF"}, {"Quattro1", "Quattro"},
        {"SLK1", "SLK"}, {"Lottus1231", "Lotus 1-2-3"},
        {"DIF1", "DIF"},
    };
    for (const auto& [name, caption] : exportItems) addItem(Process1, name, QString::fromLatin1(caption));

    QMenu* About1 = Named(MainMenu1->addMenu(QStringLiteral("About...")), "About1");
    QAction* AboutUs1 = addItem(About1, "AboutUs1", QStringLiteral("About Us"));
    connect(AboutUs1, &QAction::triggered, this, [this] { Guarded([this] { AboutUs1Click(); }); });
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

    auto* top = new QHBoxLayout;
    top->addWidget(AdvGlowButton9);
    top->addWidget(AdvGlowButton10);
    top->addSpacing(24);
    top->addWidget(Edit3, 1);
    top->addWidget(AdvGlowButton11);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(top);
    layout->addWidget(DBGrid1, 1, Qt::AlignLeft | Qt::AlignTop);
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
    QueryBuilder = MakePanel("QueryBuilder");
    QueryBuilder->setFocusPolicy(Qt::StrongFocus);
    auto* builderLayout = new QHBoxLayout(panelBuilder);
    builderLayout->setContentsMargins(0, 0, 0, 0);
    builderLayout->addWidget(panelBuilderLeft);
    builderLayout->addWidget(QueryBuilder, 1, Qt::AlignLeft | Qt::AlignTop);

    Panel1 = MakePanel("Panel1");
    Panel1->setFixedHeight(20);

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
    topLayout->addStretch();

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

    auto* odbcGroup = Named(new QWidget, "odbcGroup");
    auto* memoString = Named(new QPlainTextEdit, "memoString");
    memoString->setFixedHeight(memoString->fontMetrics().height() * 2);
    AdvGlowButton6 = MakeButton("AdvGlowButton6", QStringLiteral("Edit"));
    auto* odbcLayout = new QHBoxLayout(odbcGroup);
    odbcLayout->addWidget(MakeLabel("lbString", QStringLiteral("Connection &string:")));
    odbcLayout->addWidget(memoString, 1);
    odbcLayout->addWidget(AdvGlowButton6);
    odbcGroup->hide();

    auto* AccessPanel = MakePanel("AccessPanel");
    auto* memo1 = MakeEdit("memo1");
    AdvGlowButton7 = MakeButton("AdvGlowButton7", QStringLiteral("Open File"));
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(memo1, 1);
    fileRow->addWidget(AdvGlowButton7);
    auto* accessLayout = new QFormLayout(AccessPanel);
    accessLayout->addRow(MakeCaption(QStringLiteral("File :")), fileRow);
    accessLayout->addRow(MakeCaption(QStringLiteral("User :")), MakeEdit("Edit2"));
    accessLayout->addRow(MakeCaption(QStringLiteral("Password :")), MakeEdit("Edit1", {}, true));
    AccessPanel->hide();

    auto* DataBasePanel = MakePanel("DataBasePanel");
    abrir = MakeButton("abrir", QStringLiteral("..."));
    auto* baseRow = new QHBoxLayout;
    baseRow->addWidget(MakeEdit("base"), 1);
    baseRow->addWidget(abrir);
    auto* Label6 = MakeLabel("Label6", QStringLiteral("Schema Name"));
    auto* schema = MakeEdit("schema");
    auto* serverLayout = new QFormLayout(DataBasePanel);
    serverLayout->addRow(MakeCaption(QStringLiteral("Server Name or IP :")),
                         MakeEdit("ip", QStringLiteral("localhost")));
    serverLayout->addRow(MakeCaption(QStringLiteral("DataBase")), baseRow);
    serverLayout->addRow(MakeCaption(QStringLiteral("Port")), MakeEdit("vPorta", QStringLiteral("0")));
    serverLayout->addRow(Label6, schema);
    serverLayout->addRow(MakeCaption(QStringLiteral("Login")), MakeEdit("login"));
    serverLayout->addRow(MakeCaption(QStringLiteral("Password")), MakeEdit("password", {}, true));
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
    Edit3->setText(QString::fromStdString(ProgramFolder()));
    VConnection.Database.clear();
    FSQLFileName.clear();

    const QString panelStyle = AdvToolBarOfficeStyler1.PanelStyleSheet();
    for (QWidget* panel : std::initializer_list<QWidget*>{
             Panel2, Panel3, panelGrid, panelGridTop, QueryBuilder, panelBuilder, pnlServerVersion, panelBuilderTop,
             panelBuilderLeft, StatusBox, AdvGlowButton1, AdvGlowButton2, AdvGlowButton3, AdvGlowButton5,
             AdvGlowButton4, AdvGlowButton6})
        panel->setStyleSheet(panelStyle);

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
    QueryBuilder->show();
    QueryBuilder->setFocus();
}

bool TMDIForm::IsTableListEmpty() { return tabelas.RecordCount() == 0; }

void TMDIForm::BuildTableList() {}

bool TMDIForm::ResultHasRecord() { return DataSource.DataSet() != nullptr && !DataSource.DataSet()->Eof(); }

} // namespace velmar
