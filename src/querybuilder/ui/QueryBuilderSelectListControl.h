#pragma once

#include "querybuilder/Controls.h"
#include "querybuilder/SelectListOptions.h"

#include <QPointer>
#include <QStringList>
#include <QTableView>

#include <functional>
#include <string>
#include <vector>

class QToolButton;

namespace velmar {

class TacQueryBuilderDatasourceFieldsList;
class TacSelectItem;
class TacSelectList;
struct TacUnreadableCellText;
class TacSubQuery;
class TacSelectListGridModel;
class TacQueryBuilderSelectListInplaceEdit;

// The column kinds of the criteria grid, in the order they stand.
enum TacQueryBuilderSelectListControlColumn : int {
    slcSelect,
    slcExpression,
    slcAggregate,
    slcAlias,
    slcSortType,
    slcSortOrder,
    slcGrouping,
    slcGroupingType,
    slcConditionsType,
    slcConditions
};
inline constexpr int slcColumnKinds = slcConditions + 1;

// How a cell is edited: plain text, text with an edit button, or text with a drop-down list.
enum class TacEditStyle { esSimple, esEllipsis, esPickList };

// The criteria grid of one SELECT block: a row per row of its select list, a column per property of a row and
// the criteria columns. Cells are read from the rows and every edit goes back through the rows' setters; the
// grid keeps no state of the query. Rows and columns here count from the first select-list row and the first
// column after the row indicator.
class TacQueryBuilderSelectListControl : public QTableView,
                                         public TControl,
                                         public IacControl,
                                         public IacSelectListControl {
public:
    using TacGridCellChangingEvent =
        std::function<void(TacQueryBuilderSelectListControl& grid, TacSelectItem& item, int column, int row,
                           const std::u16string& oldValue, std::u16string& newValue, bool& allow)>;
    using TacGridCellChangedEvent =
        std::function<void(TacQueryBuilderSelectListControl& grid, TacSelectItem& item, int column, int row,
                           const std::u16string& oldValue, const std::u16string& newValue)>;

    TacQueryBuilderSelectListControl(TacSelectList& selectList, QWidget* parent);
    ~TacQueryBuilderSelectListControl() override;

    TacSelectList& SelectList() const { return selectList_; }
    // The builder's settings of the grid; the grid lays itself out anew when they change.
    TacSelectListOptions& SelectListOptions() const { return options_; }
    static constexpr int MinCriteriaColumns = 4;
    // Fired before every change of a cell; the handler may change the new value or refuse the change.
    TacGridCellChangingEvent OnGridCellChanging;
    TacGridCellChangedEvent OnGridCellChanged;

    void SetVisible(bool visible) override;
    void RemoveFromParent() override;
    void MarkDestroying() override;
    void UpdateControl(TacQueryBuilderControlOwner& object) override;
    int GetCurrentRow() const override;
    void SetCurrentRow(int row) override;
    int GetCurrentColumn() const override;
    void SetCurrentColumn(int column) override;
    // Lays the grid out anew from the select list; widths the user dragged stay.
    void Rebuild();

    const std::vector<TacQueryBuilderSelectListControlColumn>& VisibleColumns() const { return visibleColumns_; }
    int CriteriaColumnCount() const { return criteriaColumnCount_; }
    // The column of a kind (of the first criteria column for slcConditions); -1 when hidden.
    int ColumnIndex(TacQueryBuilderSelectListControlColumn kind) const;
    // The kind of a column, and for a criteria column its number among them.
    TacQueryBuilderSelectListControlColumn ColumnKind(int column, int* criteriaColumn = nullptr) const;
    // Null for a row beyond the select list.
    TacSelectItem* GetRowItem(int row) const;

    // The cell operations. A cell keeping a text its row could not read shows that text.
    QString ColumnCaption(int column) const;
    std::u16string GetCellText(int column, int row) const;
    // The text of an Expression or criteria cell that its row could not read; null elsewhere.
    const TacUnreadableCellText* UnreadableCell(int column, int row) const;
    void SetCellText(int column, int row, const std::u16string& text);
    QStringList GetPickListItems(int column, int row) const;
    bool CanEditCell(int column, int row) const;
    TacEditStyle GetCellEditStyle(int column, int row) const;
    // The sub-queries made for the sub-selects of the row's expression (Expression column) or of the column's
    // criterion; none for other columns.
    std::vector<TacSubQuery*> CellSubQueries(int column, int row) const;
    bool IsCheckCell(int column) const;
    // Whether a check-box cell offers its check box, and whether that is checked.
    bool CanToggleCheckCell(int column, int row) const;
    bool IsCellChecked(int column, int row) const;
    void ToggleCheckCell(int column, int row);
    TacQueryBuilderSelectListInplaceEdit* CreateEditor(int column, int row, QWidget* parent);
    // The editor shown; null when none is.
    TacQueryBuilderSelectListInplaceEdit* Editor() const;
    // Ctrl+Up, Ctrl+Down, Ctrl+Ins and Ctrl+Del on the current row; true when the key is one of them.
    bool HandleRowKey(const QKeyEvent& event);

    // The toolbar column beside the row indicator: per shown row the buttons Up, Down, Insert and Delete of
    // the row. The button in the top-left corner shows and hides it.
    int ToolbarButtonSize() const { return toolbarButtonSize_; }
    QToolButton& ToolbarToggleButton() const { return *toolbarToggle_; }
    void ToggleToolbarColumn();
    // The four buttons of the row, while it is shown with the toolbar column; empty otherwise.
    std::vector<QToolButton*> ToolbarButtons(int row) const;
    // Lays the buttons out for the rows shown; the buttons of the previous layout go on a later turn.
    void UpdateToolbarButtons();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // Typed characters on a cell without editor are dropped.
    void keyboardSearch(const QString& search) override;
    void mousePressEvent(QMouseEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void updateGeometries() override;
    void scrollContentsBy(int dx, int dy) override;

private:
    enum class TRowCommand { rcMoveUp, rcMoveDown, rcInsertEmpty, rcDelete };
    void RunRowCommand(int row, TRowCommand command);
    static bool CanRunRowCommand(const TacSelectItem& item, TRowCommand command);
    void ShowEditorOnCurrentCell();
    void RowMoved(int from, int to);
    // The row menu, from a right click on the row indicator.
    void ShowRowMenu(const QPoint& position);
    bool AcceptsTextDrop(const QDropEvent& event) const;
    void AnswerDrag(QDragMoveEvent& event) const;
    // A drop on the row; -1 for the header row and below the rows.
    void DropAt(QDropEvent& event, int row);
    // The fields list of a window of this SELECT block that the drag comes from; null for other drags.
    TacQueryBuilderDatasourceFieldsList* DraggedFields(const QDropEvent& event) const;
    bool ChangeCell(int column, int row, const std::u16string& oldValue, std::u16string& newValue);
    void ApplyCellText(TacSelectItem& item, TacQueryBuilderSelectListControlColumn kind, int criteriaColumn,
                       const std::u16string& text);

    TacSelectList& selectList_;
    TacSelectListGridModel* model_;
    QPointer<TacQueryBuilderSelectListInplaceEdit> editor_;
    std::vector<TacQueryBuilderSelectListControlColumn> visibleColumns_;
    int criteriaColumnCount_ = MinCriteriaColumns;
    bool destroying_ = false;
    int toolbarButtonSize_;
    QToolButton* toolbarToggle_;
    std::vector<QPointer<QToolButton>> toolbarButtons_;
    // Held here, as the grid may outlive its select list.
    TacSelectListOptions& options_;
    EventToken optionsToken_ = 0;
};

} // namespace velmar
