#pragma once

#include "querybuilder/AddObjectFormOptions.h"
#include "querybuilder/DisplaySettings.h"
#include "querybuilder/FieldsListOptions.h"
#include "querybuilder/LinkOptions.h"
#include "querybuilder/LinkPainter.h"
#include "querybuilder/PopupMenu.h"
#include "querybuilder/Query.h"
#include "querybuilder/QueryBuilderViews.h"
#include "querybuilder/SelectListOptions.h"
#include "querybuilder/TreeOptions.h"
#include "querybuilder/UnionSubQueryBase.h"
#include "querybuilder/UserMessageParams.h"
#include "rtl/Event.h"
#include "rtl/Finally.h"
#include "sql/SQLBuilder.h"
#include "sql/SQLContext.h"
#include "sql/language/QBLocalizer.h"

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace velmar {

class IacExpressionBuilderParams;
class TacBaseMetadataProvider;
class TacDatasource;
class TSQLFromSource;
class TacUnionSubQuery;
class TacBaseSQLBuilder;
class TacBaseSyntaxProvider;
class TacMetadataContainer;
class TacLink;
class TacMetadataField;
class TacMetadataFieldsList;
class TacMetadataFilter;
class TacMetadataObject;
class TacMetadataRelation;
class TacParametersList;
class TacQueryStatistics;
class TacSelectItem;
class TSQLQualifiedName;
class TSQLSelectStatement;

// Where a syntax error sits in the text: 0-based position, 1-based column and line.
struct TacPos {
    int Pos = -1;
    int Col = -1;
    int Line = 0;
};

// The query builder without its views: the one door between the outside and the query model. It owns the SQL
// context, the metadata container and the top query; SQL text goes in through QueryText (parsed by the syntax
// provider and loaded into the model, or kept unparsed in sleep mode) and comes out through QueryText and the
// attached SQL text components. Every delivered change of the model ends in NotifySQLUpdated, which fires
// OnSQLUpdated of the builder and of each attached component.
class TacQueryBuilder {
public:
    // How a drag over the diagram stands: it came in, left, or moved.
    enum class TDragState : std::uint8_t { dsDragEnter, dsDragLeave, dsDragMove };
    using TNotifyEvent = std::function<void(TacQueryBuilder& sender)>;
    using TacAllowEvent = std::function<void(TacQueryBuilder& sender, bool& allow)>;
    using TacSQLErrorEvent =
        std::function<void(TacQueryBuilder& sender, const std::u16string& sql, const std::string& error,
                           const std::u16string& errorToken, const TacPos& errorTokenPos)>;
    using TacControlEvent =
        std::function<void(TacQueryBuilder& sender, TacQueryBuilderControlOwner& owner, TControl& control)>;
    using TacPropertiesDialogEvent =
        std::function<void(TacQueryBuilder& sender, TacQueryBuilderControlOwner& owner, bool& allow)>;
    using TacAfterPropertiesDialogEvent =
        std::function<void(TacQueryBuilder& sender, TacQueryBuilderControlOwner& owner)>;
    using TacFilterDatabaseObjectEvent =
        std::function<void(TacQueryBuilder& sender, const std::u16string& objectName, bool& visible)>;
    using TacUserMessageEvent = std::function<void(TacQueryBuilder& sender, const TacUserMessageParams& params)>;
    using TacBeforeDeleteDatasourceEvent = std::function<void(TacQueryBuilder& sender, TacUnionSubQuery& unionSubQuery,
                                                              TacDatasource& datasource, bool& allow)>;
    using TacBeforeAddDatasourceEvent = std::function<void(TacQueryBuilder& sender, TacUnionSubQuery& unionSubQuery,
                                                           TSQLFromSource& source, bool& allow, int& left, int& top)>;
    using TacAfterAddDatasourceEvent =
        std::function<void(TacQueryBuilder& sender, TacUnionSubQuery& unionSubQuery, TacDatasource& datasource)>;

    using TacCustomizeDatasourceCaptionEvent = std::function<void(
        TacQueryBuilder& sender, TacUnionSubQuery& unionSubQuery, TacDatasource& datasource, std::u16string& caption)>;
    using TacCustomizeDatasourceFieldsListEvent =
        std::function<void(TacQueryBuilder& sender, TacDatasource& datasource, TacMetadataFieldsList& fields)>;
    // source is what the views give for the dragged object; x and y are in the work area's coordinates.
    using TacDragOverEvent = std::function<void(TacUnionSubQuery& sender, const std::any& source, int x, int y,
                                                TDragState state, bool& accept)>;
    using TacDragDropEvent = std::function<void(TacUnionSubQuery& sender, const std::any& source, int x, int y)>;
    using TacCustomExpressionBuilderEvent =
        std::function<void(TacQueryBuilder& sender, const std::shared_ptr<IacExpressionBuilderParams>& params)>;
    // field is null for the datasource's all-columns entry.
    using TacDatasourceFieldAllowEvent =
        std::function<void(TacQueryBuilder& sender, TacUnionSubQuery& unionSubQuery, TacDatasource& datasource,
                           TacMetadataField* field, bool& allow)>;
    using TacBeforeDatasourceFieldDragEvent = TacDatasourceFieldAllowEvent;
    using TacDatasourceFieldAddedEvent =
        std::function<void(TacQueryBuilder& sender, TacUnionSubQuery& unionSubQuery, TacDatasource& datasource,
                           TacMetadataField* field, TacSelectItem& selectItem)>;
    using TacDatasourceFieldRemovedEvent = std::function<void(TacQueryBuilder& sender, TacUnionSubQuery& unionSubQuery,
                                                              TacDatasource& datasource, TacMetadataField* field)>;
    // A field of one datasource dragged onto a field of another; relation is the metadata's relation between
    // the two fields, null when none.
    using TacOnLinkCreating =
        std::function<void(TacQueryBuilder& sender, TacUnionSubQuery& unionSubQuery, TacDatasource& fromDatasource,
                           TacMetadataField& fromField, TacDatasource& toDatasource, TacMetadataField& toField,
                           const TacMetadataRelation* relation, bool& allow)>;
    using TacLinkCreatedEvent = std::function<void(TacQueryBuilder& sender, TacLink& link)>;
    using TacValidatePopupMenuEvent = std::function<void(TacQueryBuilder& sender, TacQueryBuilderControlOwner& owner,
                                                         TControl* forControl, TacPopupMenu& menu)>;

    // The builder starts with the syntax provider its owner hands it, or with none: it has no dialect of its own.
    explicit TacQueryBuilder(TacBaseSyntaxProvider* syntaxProvider = nullptr);
    ~TacQueryBuilder();
    TacQueryBuilder(const TacQueryBuilder&) = delete;
    TacQueryBuilder& operator=(const TacQueryBuilder&) = delete;

    TacBaseSQLContext& SQLContext() const { return *sqlContext_; }
    TacMetadataContainer& MetadataContainer() const { return *metadataContainer_; }
    TacMetadataFilter& MetadataFilter() const { return *metadataFilter_; }
    TacQuery& Query() const { return *query_; }

    // Every provider, the one the builder starts with too, is the caller's. Setting none leaves the builder
    // without one.
    TacBaseSyntaxProvider* SyntaxProvider() const;
    void SetSyntaxProvider(TacBaseSyntaxProvider* provider);
    TacBaseMetadataProvider* MetadataProvider() const;
    void SetMetadataProvider(TacBaseMetadataProvider* provider);
    bool WorkOffline() const;
    void SetWorkOffline(bool value);
    // Loads the container anew through both providers, then every datasource reads its metadata again;
    // raises when either provider is missing.
    void ReloadMetadata();
    // Every datasource of every sub-query reads its metadata and fields again.
    void RefreshDatasources();
    // The datasources of every sub-query.
    std::vector<TacDatasource*> GetAllDatasources() const;
    // The visible tables (views) of the container that are system objects or not, as system says, by their
    // names without quotes in container order; the list is emptied first.
    void GetTableNames(std::vector<std::u16string>& names, bool system) const;
    void GetViewNames(std::vector<std::u16string>& names, bool system) const;
    // Whether the container holds such an object by that name.
    bool IsTableName(const TSQLQualifiedName& name) const;
    bool IsViewName(const TSQLQualifiedName& name) const;
    bool IsProcedureName(const TSQLQualifiedName& name) const;

    // Formatting of the builder's own printers.
    TacObjectPrefixSkipping ObjectPrefixSkipping() const;
    void SetObjectPrefixSkipping(TacObjectPrefixSkipping value);
    TacSkipKeywordMode OuterKeywordInLinks() const;
    void SetOuterKeywordInLinks(TacSkipKeywordMode value);
    TacSkipKeywordMode InnerKeywordInLinks() const;
    void SetInnerKeywordInLinks(TacSkipKeywordMode value);
    TacSkipKeywordMode AsKeywordInExpressionAlias() const;
    void SetAsKeywordInExpressionAlias(TacSkipKeywordMode value);
    TacSkipKeywordMode AsKeywordInObjectAlias() const;
    void SetAsKeywordInObjectAlias(TacSkipKeywordMode value);
    bool UseAltNames() const;
    void SetUseAltNames(bool value);
    bool QuoteAllIdentifiers() const;
    void SetQuoteAllIdentifiers(bool value);

    bool CanReorderDatasources() const { return canReorderDatasources_; }
    void SetCanReorderDatasources(bool value);
    bool ParsingErrorOnUnknownObjects = false;
    // A datasource's caption starts with the number of its checked fields.
    bool TableChecksCountInCaption = false;
    // The settings of the query-structure and metadata trees; setting one copies it into the builder's own.
    TacTreeOptions& TreeOptions() { return treeOptions_; }
    void SetTreeOptions(const TacTreeOptions& value) { treeOptions_.Assign(value); }
    TacMetadataTreeOptions& TreeOptionsMetadata() { return treeOptionsMetadata_; }
    void SetTreeOptionsMetadata(const TacMetadataTreeOptions& value) { treeOptionsMetadata_.Assign(value); }
    // Every datasource sorts its fields again when these change.
    TacFieldsListOptions& FieldsListOptions() { return fieldsListOptions_; }
    void SetFieldsListOptions(const TacFieldsListOptions& value);
    TacAddObjectFormOptions& AddObjectFormOptions() { return addObjectFormOptions_; }
    void SetAddObjectFormOptions(const TacAddObjectFormOptions& value) { addObjectFormOptions_.Assign(value); }
    TacSelectListOptions& SelectListOptions() { return selectListOptions_; }
    void SetSelectListOptions(const TacSelectListOptions& value) { selectListOptions_.Assign(value); }
    // The width of the criteria grid's Expression column, kept in SelectListOptions.
    int ColumnWidthExpression() const { return selectListOptions_.ExpressionColumnWidth(); }
    void SetColumnWidthExpression(int value) { selectListOptions_.SetExpressionColumnWidth(value); }
    TacLinkOptions& LinkOptions() { return linkOptions_; }
    void SetLinkOptions(const TacLinkOptions& value);
    bool AllowSleepMode = true;
    bool LoadJoinsFromWhereClause = true;
    // The diagram: the width of a new datasource window, and the grid that windows snap to as they move.
    int DefaultTableWidth = 160;
    bool SnapToGrid = true;
    int GridSize() const { return gridSize_; }
    // Clamped to 0..100.
    void SetGridSize(int value);

    // The look of the datasource windows, the criteria grid and the diagram's background. A change refreshes
    // the controls (ApplySettings).
    const TacFont& TableFont() const { return tableFont_; }
    void SetTableFont(const TacFont& value) { SetDisplay(tableFont_, value); }
    TacColor TableColor() const { return tableColor_; }
    void SetTableColor(TacColor value) { SetDisplay(tableColor_, value); }
    const TacFont& GridFont() const { return gridFont_; }
    void SetGridFont(const TacFont& value) { SetDisplay(gridFont_, value); }
    TacColor GridColor() const { return gridColor_; }
    void SetGridColor(TacColor value) { SetDisplay(gridColor_, value); }
    TacColor BkColor() const { return bkColor_; }
    void SetBkColor(TacColor value) { SetDisplay(bkColor_, value); }
    // The bytes of a picture file; empty for none.
    const std::string& BkImage() const { return bkImage_; }
    void SetBkImage(const std::string& value) { SetDisplay(bkImage_, value); }
    TacBkImagePos BkImagePos() const { return bkImagePos_; }
    void SetBkImagePos(TacBkImagePos value) { SetDisplay(bkImagePos_, value); }
    TacBkImageDarkness BkImageDarkness() const { return bkImageDarkness_; }
    void SetBkImageDarkness(TacBkImageDarkness value) { SetDisplay(bkImageDarkness_, value); }
    // Kept with the builder's settings; the datasource windows take their icon from AddObjectFormOptions.
    bool UseTableIcons() const { return useTableIcons_; }
    void SetUseTableIcons(bool value) { SetDisplay(useTableIcons_, value); }
    // The highest a datasource window sizes itself; 0 for no limit. A negative value is taken as 0.
    int MaxTableHeight() const { return maxTableHeight_; }
    void SetMaxTableHeight(int value) { SetDisplay(maxTableHeight_, value < 0 ? 0 : value); }
    // The painter that draws the link lines, the builder's own; none has the links drawn in the Access style.
    // Setting one frees the old painter and refreshes the controls.
    TacQueryBuilderLinkPainter* LinkPainter() const { return linkPainter_.get(); }
    void SetLinkPainter(std::unique_ptr<TacQueryBuilderLinkPainter> painter);
    // The class name of the painter, empty for none. Setting a name puts a new painter of the registered class
    // of that name in place of the old one; an unknown name gives an Access-style painter.
    std::string LinkPainterClassName() const;
    void SetLinkPainterClassName(const std::string& value);
    // The panes, splitters, tabs and union bars of the builder's window. A change refreshes the controls.
    TacBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TacBorderStyle value) { SetDisplay(borderStyle_, value); }
    TacColor BorderColor() const { return borderColor_; }
    void SetBorderColor(TacColor value) { SetDisplay(borderColor_, value); }
    int BorderWidth() const { return borderWidth_; }
    void SetBorderWidth(int value) { SetDisplay(borderWidth_, value < 0 ? 0 : value); }
    int SplitterHeight() const { return splitterHeight_; }
    void SetSplitterHeight(int value) { SetDisplay(splitterHeight_, value < 0 ? 0 : value); }
    int TreeSplitterWidth() const { return treeSplitterWidth_; }
    void SetTreeSplitterWidth(int value) { SetDisplay(treeSplitterWidth_, value < 0 ? 0 : value); }
    const TacFont& TreeFont() const { return treeFont_; }
    void SetTreeFont(const TacFont& value) { SetDisplay(treeFont_, value); }
    bool TabHotTrack() const { return tabHotTrack_; }
    void SetTabHotTrack(bool value) { SetDisplay(tabHotTrack_, value); }
    TacTabStyle TabStyle() const { return tabStyle_; }
    void SetTabStyle(TacTabStyle value) { SetDisplay(tabStyle_, value); }
    TacColor SubqueriesTabColor() const { return subqueriesTabColor_; }
    void SetSubqueriesTabColor(TacColor value) { SetDisplay(subqueriesTabColor_, value); }
    TacUnionNavBarPosition UnionNavBarPos() const { return unionNavBarPos_; }
    void SetUnionNavBarPos(TacUnionNavBarPosition value) { SetDisplay(unionNavBarPos_, value); }
    bool ColumnsPaneVisible() const { return columnsPaneVisible_; }
    void SetColumnsPaneVisible(bool value) { SetDisplay(columnsPaneVisible_, value); }
    // The height of a new criteria-grid pane; 0 for 3/8 of the window's height. A value below 60 is taken as
    // 0; the pane gets at most 6/8 of the window's height.
    int DefColumnsPaneHeight() const { return defColumnsPaneHeight_; }
    void SetDefColumnsPaneHeight(int value) { SetDisplay(defColumnsPaneHeight_, value < 60 ? 0 : value); }
    // The diagram and the grid take text dropped from other programs.
    bool OLEDragDrop = false;
    // The grid's Expression and criteria cells are edited through OnCustomExpressionBuilder.
    bool UseCustomExpressionBuilder = false;
    // The reading order of the builder's texts (bdLeftToRight, bdRightToLeft); none for the application's.
    std::optional<std::uint8_t> BiDiMode() const { return biDiMode_; }
    void SetBiDiMode(std::optional<std::uint8_t> value) { SetDisplay(biDiMode_, value); }
    // Follows a change of the user-interface language: the fonts take the language's charset and the builder
    // its reading order (without a language DEFAULT_CHARSET and the application's order), then ApplySettings.
    void LanguageChanged();
    // Refreshes every control from the display settings, then tells SettingsApplied.
    void ApplySettings();
    // The views that are no control of a model object follow the display settings here.
    MulticastEvent<> SettingsApplied;
    // Lets the query-structure tree show the object (its node, else the nearest owner's that has one), while
    // TreeOptions has the tree visible. The builder asks it for the active sub-query and SELECT block.
    void UpdateQueryStructureTree(TacQueryBuilderControlOwner& object);
    MulticastEvent<TacQueryBuilderControlOwner&> QueryStructureTreeShows;
    // Views that show names follow a change of UseAltNames here.
    MulticastEvent<> UseAltNamesChanged;

    // SQL text. Reading gives the kept text while asleep, else the model's SQL with real names (empty for an
    // empty query). Writing loads the text into the model; a text the model cannot hold (not a query) is kept
    // unparsed in sleep mode when AllowSleepMode is set.
    std::u16string QueryText();
    void SetQueryText(const std::u16string& text);
    bool IsQueryTextLoadable(const std::u16string& text) const;
    // The text's statement, bound to the metadata; a blank text gives the statement of an empty query. A
    // syntax error is raised, or handed to OnSQLError and then null is returned.
    TastPtr<TSQLSelectStatement> ParseQueryText(const std::u16string& text);
    bool Asleep() const { return asleep_; }
    // Empties the model to one empty union sub-query.
    void ClearQuery();

    // The builder's lock, which locks the model as well.
    void BeginUpdate();
    void EndUpdate();
    bool IsUpdating() const { return updateCount_ > 0; }
    template <class Action>
    void WithinUpdate(Action&& action) {
        BeginUpdate();
        Finally(action, [this] { EndUpdate(); });
    }

    // The statement built from the model with its statistics, kept until the next change.
    TSQLSelectStatement& GetQueryStatement();
    // The same statement, bound to its sources, for those who only write it: its statistics are left to be
    // made when the statement is asked for with them.
    TSQLSelectStatement& GetBoundStatement();
    bool HasQueryStatement() const { return static_cast<bool>(queryStatement_); }
    // The report on the statement built from the model, made when it is first read after a change, so that writing
    // the text alone does not pay for it; empty and not valid after a change of metadata until the next build.
    TacQueryStatistics& QueryStatistics();
    // Builds the statement afresh with its statistics and fills the report; the statement's parameters.
    TacParametersList& BuildQueryStatement();
    // The parameters of the query, built with the statement.
    TacParametersList& Parameters() const { return *parameters_; }
    void InvalidateQueryStatement();
    // Whether the statement selects nothing from nothing: one SELECT block of no items or only "*", with no
    // FROM items, no WITH items, no WHERE, no ORDER BY and no DISTINCT.
    static bool IsEmptyStatement(const TSQLSelectStatement& statement);
    void NotifySQLUpdated();

    // The sub-query whose diagram is shown: the top query unless another is chosen.
    TacSubQuery* ActiveSubQuery() const { return activeSubQuery_; }
    void SetActiveSubQuery(TacSubQuery* subQuery);
    void DoActiveUnionSubQueryChanged();
    int GetSubQueryCount() const { return static_cast<int>(subQueries_.size()); }
    // "Query" followed by the next number that names no datasource of any SELECT block; the numbers start
    // again at 1 when the query model is cleared.
    TastPtr<TastTokenIdentifier> CreateUniqueQueryName();
    TacSubQuery& GetSubQuery(int index) const;
    void RegisterSubQuery(TacSubQuery& subQuery);
    void UnregisterSubQuery(TacSubQuery& subQuery);

    // The class of union sub-query made for each SELECT block.
    void SetUnionSubQueryFactory(TacUnionSubQueryFactory factory) { unionSubQueryFactory_ = std::move(factory); }
    const TacUnionSubQueryFactory& UnionSubQueryFactory() const { return unionSubQueryFactory_; }

    // The SQL text components, notified in the order they were attached.
    void AttachSQLBuilder(TacBaseSQLBuilder& builder);
    void DetachSQLBuilder(TacBaseSQLBuilder& builder);

    // Views and controls.
    IacQueryBuilderViews* Views() const { return views_; }
    // The views make the model's controls when they create theirs; setting none destroys the controls.
    void SetViews(IacQueryBuilderViews* views);
    void CreateControls();
    void DestroyControls();
    bool ControlsCreated() const { return controlsCreated_; }
    // Frees the control on a later turn of the views' event loop.
    void ReleaseControl(std::unique_ptr<TControl> control);
    int ReleasedControlCount() const { return static_cast<int>(releasedControls_.size()); }
    // The posted work: freeing released controls, and undoing a change refused while asleep.
    void ProcessPostedMessages();

    void DoAfterCreateControl(TacQueryBuilderControlOwner& owner, TControl& control);
    void DoBeforeDestroyControl(TacQueryBuilderControlOwner& owner, TControl& control);
    bool DoBeforePropertiesDialog(TacQueryBuilderControlOwner& owner);
    void DoAfterPropertiesDialog(TacQueryBuilderControlOwner& owner);
    void DoCustomizeDatasourceFieldsList(TacDatasource& datasource, TacMetadataFieldsList& fields);

    // The shared popup menu that model objects fill for the control clicked.
    TacPopupMenu& PopupMenu() { return popupMenu_; }
    void ClearPopupMenu() { popupMenu_.Clear(); }
    TacMenuItem& AddPopupMenuItem(TacMenuItem* parent, std::u16string caption, bool enabled, bool checked,
                                  bool isDefault, std::function<void()> onClick);
    void DoValidatePopupMenu(TacQueryBuilderControlOwner& owner, TControl* forControl);
    // Message 0 (an alias names another column already), 1 (deleting an alias duplicated a column name) or 2
    // (a new output column duplicates a name and cannot take an alias): to OnUserMessage, else as a warning
    // of the views. Another id raises.
    void ShowUserMessage(std::uint8_t id);
    // Runs what a user did in a view; an error it raises is shown as a warning of the views (none without
    // views) instead of reaching the window system's event loop.
    void RunReportingErrors(const std::function<void()>& action);
    // A drag the diagram does not know, handed to OnDragOver and OnDragDrop with the active SELECT block as
    // sender. Accepted only when OnDragOver is assigned, there is an active block and the handler agrees.
    bool DoWorkAreaDragOver(const std::any& source, int x, int y, TDragState state);
    void DoWorkAreaDragDrop(const std::any& source, int x, int y);

    TNotifyEvent OnSQLUpdated;
    TacSQLErrorEvent OnSQLError;
    TacAllowEvent OnWakeQuery;
    TNotifyEvent OnSleep;
    TNotifyEvent OnWake;
    TNotifyEvent OnActiveSubQueryChanged;
    TNotifyEvent OnActiveUnionSubQueryChanged;
    // Around the making and the freeing of the window's child controls, the model's controls among them.
    TNotifyEvent OnBeforeCreateControls;
    TNotifyEvent OnAfterCreateControls;
    TNotifyEvent OnBeforeDestroyControls;
    TNotifyEvent OnAfterDestroyControls;
    TacControlEvent OnAfterCreateControl;
    TacControlEvent OnBeforeDestroyControl;
    TacPropertiesDialogEvent OnBeforePropertiesDialog;
    TacAfterPropertiesDialogEvent OnAfterPropertiesDialog;
    TacFilterDatabaseObjectEvent OnFilterTable;
    TacFilterDatabaseObjectEvent OnFilterView;
    TacFilterDatabaseObjectEvent OnFilterProcedure;
    TacFilterDatabaseObjectEvent OnFilterSynonym;
    TacUserMessageEvent OnUserMessage;
    TacBeforeDeleteDatasourceEvent OnBeforeDeleteDatasource;
    TacBeforeAddDatasourceEvent OnBeforeAddDatasource;
    TacAfterAddDatasourceEvent OnAfterAddDatasource;
    TacCustomizeDatasourceCaptionEvent OnCustomizeDatasourceCaption;
    TacCustomizeDatasourceFieldsListEvent OnCustomizeDatasourceFieldsList;
    TacValidatePopupMenuEvent OnValidatePopupMenu;
    TacBeforeDatasourceFieldDragEvent OnBeforeDatasourceFieldDrag;
    TacDatasourceFieldAllowEvent OnDatasourceFieldAdding;
    TacDatasourceFieldAddedEvent OnDatasourceFieldAdded;
    TacDatasourceFieldAllowEvent OnDatasourceFieldRemoving;
    TacDatasourceFieldRemovedEvent OnDatasourceFieldRemoved;
    // A field of a datasource is made an output column, or stops being one, by its check box in the
    // datasource's window or by a drop on the criteria grid: the events above with the datasource's SELECT
    // block. The asking ones answer whether the change may go ahead; without a SELECT block it may.
    bool DoDatasourceFieldAdding(TacDatasource& datasource, TacMetadataField* field);
    void DoDatasourceFieldAdded(TacDatasource& datasource, TacMetadataField* field, TacSelectItem& selectItem);
    bool DoDatasourceFieldRemoving(TacDatasource& datasource, TacMetadataField* field);
    void DoDatasourceFieldRemoved(TacDatasource& datasource, TacMetadataField* field);
    TacOnLinkCreating OnLinkDragOver;
    TacOnLinkCreating OnLinkCreating;
    TacLinkCreatedEvent OnLinkCreated;
    TacDragOverEvent OnDragOver;
    TacDragDropEvent OnDragDrop;
    TacCustomExpressionBuilderEvent OnCustomExpressionBuilder;

private:
    enum class TPostedMessage { UndoRefusedChange, FreeControls };

    void DoSetQueryText(const std::u16string& text);
    // Loads the statement into a new model and puts it in place of the old one only when the load succeeded.
    void LoadStatement(TastPtr<TSQLSelectStatement> statement);
    void InstallQuery(std::unique_ptr<TacQuery> query);
    // A copy of the model's statement, bound, in place of the one kept; its parameters listed.
    void BindQueryStatement();
    // The kept statement's statistics, merged upward, and the report filled from them.
    void MakeStatementStatistics();
    void ClearQueryModel();
    void SetSleepText(const std::u16string& text);
    void EnterSleepMode();
    void LeaveSleepMode();
    void PostMessage(TPostedMessage message);
    void PostFreeControls();
    void UndoRefusedChange();
    void DoActiveSubQueryChanged();
    void SQLContextChanged();
    void MetadataChanged();
    void IsObjectVisible(TacMetadataObject& object, bool& visible);
    template <class Kind>
    void GetObjectNames(std::vector<std::u16string>& names, bool system) const;
    // Writes the option into all six printers within one update of the context.
    template <class Value>
    void SetAllPrinters(void (TSQLBuilder::*set)(Value), Value value);
    std::vector<TSQLBuilderFast*> Printers() const;
    std::u16string StatementText(TastNode& statement);
    template <class Value>
    void SetDisplay(Value& setting, const Value& value) {
        if (setting == value) return;
        setting = value;
        ApplySettings();
    }
    TacUnionSubQuery* ActiveUnionSubQuery() const;
    void LoadDatabasesNamedBy(TSQLSelectStatement& statement);

    std::vector<std::unique_ptr<TControl>> releasedControls_;
    int gridSize_ = 2;
    int queryNameCounter_ = 1;
    bool canReorderDatasources_ = true;
    std::unique_ptr<TacBaseSQLContext> sqlContext_;
    EventToken syntaxChangedToken_ = 0;
    std::unique_ptr<TacMetadataContainer> metadataContainer_;
    EventToken metadataChangedToken_ = 0;
    std::unique_ptr<TacMetadataFilter> metadataFilter_;
    std::vector<TacBaseSQLBuilder*> sqlBuilders_;
    std::vector<TacSubQuery*> subQueries_;
    TacUnionSubQueryFactory unionSubQueryFactory_;
    std::unique_ptr<TacQuery> query_;
    TacSubQuery* activeSubQuery_ = nullptr;
    TastPtr<TSQLSelectStatement> queryStatement_;
    // Whether the statistics of the statement kept were made; a change of metadata empties the report
    // without asking for them again.
    bool statementStatisticsMade_ = false;
    std::unique_ptr<TacQueryStatistics> queryStatistics_;
    std::unique_ptr<TacParametersList> parameters_;
    int updateCount_ = 0;
    // Active (union) sub-query changes made while the builder was updating, announced at its last EndUpdate.
    bool activeSubQueryChangePending_ = false;
    bool activeUnionSubQueryChangePending_ = false;
    bool asleep_ = false;
    std::u16string sleepText_;
    bool settingSleepText_ = false;
    bool destroying_ = false;
    IacQueryBuilderViews* views_ = nullptr;
    bool controlsCreated_ = false;
    std::vector<TPostedMessage> postedMessages_;
    TacTreeOptions treeOptions_;
    TacMetadataTreeOptions treeOptionsMetadata_;
    TacFieldsListOptions fieldsListOptions_;
    TacAddObjectFormOptions addObjectFormOptions_;
    TacSelectListOptions selectListOptions_;
    TacLinkOptions linkOptions_;
    TacPopupMenu popupMenu_;
    TacFont tableFont_;
    TacColor tableColor_;
    TacFont gridFont_;
    TacColor gridColor_;
    TacColor bkColor_ = 0xFFFFFF;
    std::string bkImage_;
    TacBkImagePos bkImagePos_ = TacBkImagePos::bkipTopLeft;
    TacBkImageDarkness bkImageDarkness_ = TacBkImageDarkness::bgidWhite;
    bool useTableIcons_ = true;
    int maxTableHeight_ = 0;
    std::unique_ptr<TacQueryBuilderLinkPainter> linkPainter_;
    TacBorderStyle borderStyle_ = TacBorderStyle::qbbs3D;
    TacColor borderColor_ = 0x000080;
    int borderWidth_ = 0;
    int splitterHeight_ = 3;
    int treeSplitterWidth_ = 3;
    TacFont treeFont_;
    bool tabHotTrack_ = false;
    TacTabStyle tabStyle_ = TacTabStyle::tsTabs;
    TacColor subqueriesTabColor_;
    TacUnionNavBarPosition unionNavBarPos_ = TacUnionNavBarPosition::unbTopRight;
    bool columnsPaneVisible_ = true;
    int defColumnsPaneHeight_ = 0;
    std::optional<std::uint8_t> biDiMode_;
    // Tells the builder of a change of language for as long as the builder lives.
    TacQBLocalizerStandalone languageWatcher_{u"Query Builder"};
};

} // namespace velmar
