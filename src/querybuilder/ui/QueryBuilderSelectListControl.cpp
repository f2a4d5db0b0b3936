/*
 * Shows a select list as an editable table with one row for each item and a run of criteria
 * columns at the right end. Reads go from the view through the model to GetCellText and the select
 * item; writes go from the in-place editor through the delegate to SetCellText, which lets the
 * change handlers refuse them. Rebuild ties this together: it works out visibleColumns_ and
 * criteriaColumnCount_, resizes the model to fit and then brings editor and row buttons up to
 * date. Since ColumnKind reads visibleColumns_, a column number has a meaning only for the layout
 * of the last Rebuild. Row commands reach the select list from keys, row buttons and header drags,
 * and drops add new items.
 */
#include "querybuilder/ui/QueryBuilderSelectListControl.h"

#include "querybuilder/DataSourceObject.h"
#include "querybuilder/PopupMenu.h"
#include "querybuilder/QueryBuilder.h"
#include "querybuilder/QueryBuilderMessages.h"
#include "querybuilder/SelectItem.h"
#include "querybuilder/SelectList.h"
#include "querybuilder/UnionSubQuery.h"
#include "querybuilder/ui/DisplaySettings.h"
#include "querybuilder/ui/PopupMenuView.h"
#include "querybuilder/ui/QueryBuilderControl.h"
#include "querybuilder/ui/QueryBuilderDataSourceControl.h"
#include "querybuilder/ui/QueryBuilderSelectListInplaceEdit.h"
#include "rtl/Exception.h"
#include "rtl/Unicode.h"
#include "sql/SQLBuilder.h"
#include "sql/SQLContext.h"
#include "sql/SyntaxProvider.h"
#include "sql/WideStrings.h"
#include "sql/language/QBMessages.h"
#include "sql/metadata/MetadataField.h"
#include "sql/metadata/MetadataFieldsList.h"
#include "sql/tree/DatabaseObject.h"
#include "sql/tree/ExpressionItem.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QColor>
#include <QDropEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <array>

namespace velmar {

namespace {

QString Text(const TacQBMessage& message) { return QString::fromStdString(QBMessageText(message)); }

QString ToQString(const std::u16string& text) { return QString::fromStdU16String(text); }

// The check box of a check-box cell, centred in the cell.
QRect CheckBoxRect(const QRect& cell, const QStyle& style) {
    // The delegate's paint and mousePressEvent both take the box from here, so the area that
    // reacts to a click is the one that is drawn. A 13 pixel indicator in a cell 21 pixels wide
    // starts at 10 - 6 = 4.
    const QSize size(style.pixelMetric(QStyle::PM_IndicatorWidth), style.pixelMetric(QStyle::PM_IndicatorHeight));
    return QRect(cell.center() - QPoint(size.width() / 2, size.height() / 2), size);
}

// The datasource as the expression drop-down names it: its alias, else its database object's name; empty for
// a datasource with neither.
std::u16string DatasourceName(TacDatasource& datasource, TSQLBuilder& printer) {
    std::u16string name = datasource.GetAlias();
    if (!name.empty()) return name;
    auto* object = dynamic_cast<TacDataSourceObject*>(&datasource);
    if (object == nullptr || object->GetObjectName() == nullptr) return {};
    return object->GetObjectName()->GetSQLText(printer);
}

// The field's own name, unless the builder uses alternative names and this field has one. An
// alternative name is plain text, so the quotes are put on here by the printer's setting: icAll
// quotes it in each case, icIfNeed only when the context does not take it for a plain identifier.
// Without a syntax provider there are no quote characters to use, and the name goes out bare.
std::u16string FieldName(const TacMetadataField& field, TacQueryBuilder& builder) {
    if (!builder.UseAltNames() || field.AltName.empty()) return field.GetNameStr();
    TacBaseSQLContext& context = builder.SQLContext();
    const TacIdentQuotation quotation = context.DefaultPrinter().QuoteIdentifiers();
    const bool quote = quotation == TacIdentQuotation::icAll ||
                       (quotation == TacIdentQuotation::icIfNeed && !context.IsPlainIdentifier(field.AltName));
    TacBaseSyntaxProvider* provider = builder.SyntaxProvider();
    if (!quote || provider == nullptr) return field.AltName;
    return provider->GetOpeningQuote() + field.AltName + provider->GetClosingQuote();
}

QStringList ToStringList(const TacWideStrings& strings) {
    QStringList list;
    for (int i = 0; i < strings.GetCount(); ++i) list << ToQString(strings.Get(i));
    return list;
}

// The glyphs of the toolbar column: up, down, insert, delete, and the corner button's collapse and expand.
enum class TToolbarGlyph { tgUp, tgDown, tgInsert, tgDelete, tgCollapse, tgExpand };

// Draws on a square grid of quarters, so the glyph scales with the size: at 12 pixels the low,
// middle and high lines lie at 3, 6 and 9.
QIcon ToolbarGlyph(TToolbarGlyph glyph, int size, const QColor& colour) {
    QPixmap pixmap(size, size);
    // A new pixmap has undefined contents, so it has to be cleared before the glyph is drawn.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour, 1.5));
    painter.setBrush(colour);
    const double low = size * 0.25;
    const double high = size * 0.75;
    const double middle = size * 0.5;
    switch (glyph) {
    case TToolbarGlyph::tgUp:
        painter.drawPolygon(QPolygonF{QPointF(low, high), QPointF(high, high), QPointF(middle, low)});
        break;
    case TToolbarGlyph::tgDown:
        painter.drawPolygon(QPolygonF{QPointF(low, low), QPointF(high, low), QPointF(middle, high)});
        break;
    case TToolbarGlyph::tgInsert:
        painter.drawLine(QPointF(middle, low), QPointF(middle, high));
        painter.drawLine(QPointF(low, middle), QPointF(high, middle));
        break;
    case TToolbarGlyph::tgDelete:
        painter.drawLine(QPointF(low, low), QPointF(high, high));
        painter.drawLine(QPointF(low, high), QPointF(high, low));
        break;
    case TToolbarGlyph::tgCollapse:
        painter.drawPolygon(QPolygonF{QPointF(high, low), QPointF(high, high), QPointF(low, middle)});
        break;
    case TToolbarGlyph::tgExpand:
        painter.drawPolygon(QPolygonF{QPointF(low, low), QPointF(low, high), QPointF(high, middle)});
        break;
    }
    return QIcon(pixmap);
}

// Width of the grip's strip at the left of the row header. Rebuild adds the row buttons' width to
// it and UpdateToolbarButtons places the buttons to its right, so all three have to agree.
constexpr int kRowIndicatorWidth = 8;

// False also for an item without an expression, as the cast of a null pointer gives null. Such
// conditions get a fixed pick list in their criteria cells instead of free text alone.
bool IsConditionExpression(const TacSelectItem& item) {
    const auto* expression = dynamic_cast<const TSQLExpressionItem*>(item.Expression());
    return expression != nullptr && expression->IsCondition();
}

} // namespace

// The row indicator: every row shows a grip of three dots where it is dragged to move.
class TacSelectListRowIndicator : public QHeaderView {
public:
    explicit TacSelectListRowIndicator(QWidget* parent) : QHeaderView(Qt::Vertical, parent) {}

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override {
        QHeaderView::paintSection(painter, rect, logicalIndex);
        // The style leaves the painter clipped to what it drew.
        painter->setClipRect(rect);
        const QPalette& colours = palette();
        for (const int top : {3, 7, 11}) {
            const QPoint dot = rect.topLeft() + QPoint(3, top);
            // The light square goes first, one pixel down and right, and the dark dot covers most
            // of it; what stays visible is a light edge that makes the dot look raised. In the
            // other order the dark dot would lose its corner.
            painter->fillRect(QRect(dot + QPoint(1, 1), QSize(2, 2)), colours.color(QPalette::Base));
            painter->fillRect(QRect(dot, QSize(2, 2)), colours.color(QPalette::Dark));
        }
    }
};

// The grid's cells as a table model: every read and write goes to the grid's cell operations. Rows and columns
// are only added or taken at the ends, so that an editor keeps its cell across a refresh.
class TacSelectListGridModel : public QAbstractTableModel {
public:
    explicit TacSelectListGridModel(TacQueryBuilderSelectListControl& grid) : QAbstractTableModel(&grid), grid_(grid) {}

    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : rows_; }
    int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : columns_; }

    QVariant data(const QModelIndex& index, int role) const override {
        // Check-box cells give nothing for any role, so the base painting leaves the cell without
        // text and the delegate draws the box on top.
        if (grid_.IsCheckCell(index.column())) return {};
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return ToQString(grid_.GetCellText(index.column(), index.row()));
        // Text the grid could not read is still shown, because GetCellText returns it; here it
        // gets its message as a tool tip and red as its colour.
        const TacUnreadableCellText* unreadable = grid_.UnreadableCell(index.column(), index.row());
        if (unreadable == nullptr) return {};
        if (role == Qt::ToolTipRole) return ToQString(unreadable->Message);
        if (role == Qt::ForegroundRole) return QColor(Qt::red);
        return {};
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole) return {};
        return grid_.ColumnCaption(section);
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override {
        Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        // The view opens an editor only on cells with this flag, so CanEditCell decides for
        // clicks, keys and ShowEditorOnCurrentCell alike.
        if (grid_.CanEditCell(index.column(), index.row())) flags |= Qt::ItemIsEditable;
        return flags;
    }

    bool setData(const QModelIndex& index, const QVariant& value, int role) override {
        if (role != Qt::EditRole) return false;
        // The delegate does not come through here: its setModelData calls SetCellText directly,
        // after checking that the user typed something. This path serves other callers of the
        // model.
        grid_.SetCellText(index.column(), index.row(), value.toString().toStdU16String());
        return true;
    }

    void Resize(int rows, int columns) {
        // The begin and end methods are protected in the base class, and C++ lets a derived class
        // take their address only through its own name, hence the TacSelectListGridModel
        // qualifier.
        ResizeAxis(rows_, rows, &TacSelectListGridModel::beginInsertRows, &TacSelectListGridModel::endInsertRows,
                   &TacSelectListGridModel::beginRemoveRows, &TacSelectListGridModel::endRemoveRows);
        ResizeAxis(columns_, columns, &TacSelectListGridModel::beginInsertColumns,
                   &TacSelectListGridModel::endInsertColumns, &TacSelectListGridModel::beginRemoveColumns,
                   &TacSelectListGridModel::endRemoveColumns);
    }

    // A resize says nothing about cells that stay in place but now show another item or another
    // kind of column, so all cells and captions are announced as changed. With no rows or no
    // columns there is no valid last index, and the signal is left out.
    void Refresh() {
        if (rows_ > 0 && columns_ > 0) emit dataChanged(index(0, 0), index(rows_ - 1, columns_ - 1));
        if (columns_ > 0) emit headerDataChanged(Qt::Horizontal, 0, columns_ - 1);
    }

private:
    using TBegin = void (QAbstractItemModel::*)(const QModelIndex&, int, int);
    using TEnd = void (QAbstractItemModel::*)();

    // Grows or shrinks one axis at its end. Going from 3 to 5 announces 3 to 4 as inserted, going
    // from 5 to 3 announces 3 to 4 as removed, and an equal count sends no signal. The count has
    // to change between the begin and the end call, since views ask for it as soon as the end call
    // notifies them.
    void ResizeAxis(int& count, int target, TBegin beginInsert, TEnd endInsert, TBegin beginRemove, TEnd endRemove) {
        if (target > count) {
            (this->*beginInsert)({}, count, target - 1);
            count = target;
            (this->*endInsert)();
        } else if (target < count) {
            (this->*beginRemove)({}, target, count - 1);
            count = target;
            (this->*endRemove)();
        }
    }

    TacQueryBuilderSelectListControl& grid_;
    int rows_ = 0;
    int columns_ = 0;
};

namespace {

// Makes the grid's editors, draws its check boxes, and gives the editor's keys to the grid and the editor
// before the item view's own handling of Enter and Esc.
class TacSelectListGridDelegate : public QStyledItemDelegate {
public:
    explicit TacSelectListGridDelegate(TacQueryBuilderSelectListControl& grid)
        : QStyledItemDelegate(&grid), grid_(grid) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override {
        return grid_.CreateEditor(index.column(), index.row(), parent);
    }

    void setEditorData(QWidget* editor, const QModelIndex&) const override {
        // The cast holds because createEditor makes no other kind of editor.
        static_cast<TacQueryBuilderSelectListInplaceEdit*>(editor)->UpdateContents();
    }

    // Leaving a cell writes only what the user typed: an untouched editor may show a row that has since moved.
    void setModelData(QWidget* editor, QAbstractItemModel*, const QModelIndex& index) const override {
        const auto& edit = static_cast<const TacQueryBuilderSelectListInplaceEdit&>(*editor);
        if (edit.Modified()) grid_.SetCellText(index.column(), index.row(), edit.currentText().toStdU16String());
    }

    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex&) const override {
        editor->setGeometry(option.rect);
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // The base goes first, since its background would otherwise cover the box.
        QStyledItemDelegate::paint(painter, option, index);
        if (!grid_.IsCheckCell(index.column())) return;
        const bool enabled = grid_.CanToggleCheckCell(index.column(), index.row());
        // A grouping cell that cannot be toggled stays blank, while a select cell in that state
        // still shows a disabled box. That disabled box is unchecked in each case, as
        // IsCellChecked answers false for a cell that cannot be toggled.
        if (!enabled && ColumnKind(index) == slcGrouping) return;
        QStyleOptionButton box;
        box.rect = CheckBoxRect(option.rect, *grid_.style());
        box.state = enabled ? QStyle::State_Enabled : QStyle::State_None;
        box.state |= grid_.IsCellChecked(index.column(), index.row()) ? QStyle::State_On : QStyle::State_Off;
        grid_.style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, &grid_);
    }

protected:
    // Offers a key first to the row commands, then to the editor, then to the two special cases
    // below, and last to the base class. The order matters: the base filter has its own meaning
    // for Tab, Enter and Esc and would close the editor before the grid had its say.
    bool eventFilter(QObject* object, QEvent* event) override {
        auto* editor = dynamic_cast<TacQueryBuilderSelectListInplaceEdit*>(object);
        if (editor != nullptr && event->type() == QEvent::KeyPress) {
            const auto& key = static_cast<const QKeyEvent&>(*event);
            if (grid_.HandleRowKey(key) || editor->HandleKey(key)) return true;
            // Without tab navigation Tab leaves the grid, as from any other control, with the text committed.
            if ((key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab) && !grid_.tabKeyNavigation()) {
                // The base filter would take Tab as a move to the next cell. Committing here and
                // returning false skips it, so the key goes on to the editor and moves the focus
                // like any Tab.
                emit commitData(editor);
                return false;
            }
            // Up and Down move to the row above or below, as they do in the grid, and choose no item of the
            // list, which would replace the cell's text.
            if ((key.key() == Qt::Key_Up || key.key() == Qt::Key_Down) && key.modifiers() == Qt::NoModifier &&
                !editor->view()->isVisible()) {
                // A fresh event goes to the grid, whose key handling moves the current cell; that
                // in turn closes this editor and opens one on the new cell. With the drop-down
                // list open the condition fails, and the arrows move within the list.
                QKeyEvent forwarded(key.type(), key.key(), key.modifiers());
                QApplication::sendEvent(&grid_, &forwarded);
                return true;
            }
        }
        // The editor stays while the focus only goes to its grid.
        const QWidget* focus = QApplication::focusWidget();
        // Skipping the base filter is what keeps the editor open, because the base commits and
        // closes an editor that loses the focus. False still lets the editor itself see the event.
        if (editor != nullptr && event->type() == QEvent::FocusOut && (focus == &grid_ || focus == grid_.viewport()))
            return false;
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    TacQueryBuilderSelectListControlColumn ColumnKind(const QModelIndex& index) const {
        return grid_.ColumnKind(index.column());
    }

    TacQueryBuilderSelectListControl& grid_;
};

} // namespace

// Sets up the view in an order that later steps rely on. The model starts with no rows and no
// columns, so header, model and delegate can be attached before Rebuild gives them contents. The
// options handler comes last, so a change of options cannot reach a half-built grid.
TacQueryBuilderSelectListControl::TacQueryBuilderSelectListControl(TacSelectList& selectList, QWidget* parent)
    : QTableView(parent), selectList_(selectList), model_(new TacSelectListGridModel(*this)), toolbarButtonSize_(12),
      toolbarToggle_(new QToolButton(this)), options_(selectList.QueryBuilder().SelectListOptions()) {
    setVerticalHeader(new TacSelectListRowIndicator(this));
    setModel(model_);
    // The toggle button takes the place of the table's own corner button, which selects all cells.
    setCornerButtonEnabled(false);
    toolbarToggle_->setObjectName("ToolbarToggle");
    toolbarToggle_->setAutoRaise(true);
    connect(toolbarToggle_, &QToolButton::clicked, this, [this] { ToggleToolbarColumn(); });
    setItemDelegate(new TacSelectListGridDelegate(*this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    // The grid shows an editor on the current cell whenever that cell can be edited, so no trigger
    // is left out; ShowEditorOnCurrentCell passes the same set.
    setEditTriggers(QAbstractItemView::AllEditTriggers);
    setWordWrap(false);
    setFrameShape(QFrame::NoFrame);
    // A click focuses the builder's window before the grid (mousePressEvent), not the other way round.
    setFocusPolicy(Qt::TabFocus);
    verticalHeader()->setSectionsMovable(true);
    // Row heights come from the font in UpdateControl and cannot be dragged.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setFixedHeight(18);
    // Captions stand at the left of their columns, none set apart for the current column.
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    horizontalHeader()->setHighlightSections(false);
    // The logical index is dropped: RowMoved puts the header back after each move, so the visual
    // positions from and to are also item positions.
    connect(verticalHeader(), &QHeaderView::sectionMoved, this, [this](int, int from, int to) { RowMoved(from, to); });
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DropOnly);
    horizontalHeader()->setAcceptDrops(true);
    // Drops on the caption row go to the header and not to this view, so eventFilter has to pick
    // them up there.
    horizontalHeader()->installEventFilter(this);
    verticalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(verticalHeader(), &QHeaderView::customContextMenuRequested, this,
            [this](const QPoint& position) { ShowRowMenu(position); });
    Rebuild();
    optionsToken_ = options_.AddChangeHandler([this](TacUpdatablePersistent*) { UpdateControl(selectList_); });
}

// The handler holds a pointer to this grid, so it has to leave the options before the grid is
// gone.
TacQueryBuilderSelectListControl::~TacQueryBuilderSelectListControl() { options_.RemoveChangeHandler(optionsToken_); }

void TacQueryBuilderSelectListControl::SetVisible(bool visible) { setVisible(visible); }

// Without a parent the grid is also hidden, and Qt no longer deletes it together with the old
// parent.
void TacQueryBuilderSelectListControl::RemoveFromParent() { setParent(nullptr); }

// From here on UpdateControl, Rebuild and UpdateToolbarButtons return at once, so a late
// notification does not read the select list.
void TacQueryBuilderSelectListControl::MarkDestroying() { destroying_ = true; }

void TacQueryBuilderSelectListControl::UpdateControl(TacQueryBuilderControlOwner&) {
    const TacQueryBuilder& builder = selectList_.QueryBuilder();
    if (destroying_ || !builder.ColumnsPaneVisible()) return;
    // The font comes before Rebuild, which measures the captions, and before the row height, which
    // is the font's height plus 5: a height of 16 gives rows of 21 pixels.
    ApplyFontAndColor(*this, builder.GridFont(), builder.GridColor());
    Rebuild();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 5);
    setTabKeyNavigation(SelectListOptions().AcceptTabs());
}

int TacQueryBuilderSelectListControl::GetCurrentRow() const { return currentIndex().row(); }

// With no current cell the column is -1, and column 0 is taken instead, as an index with a
// negative part would be invalid and clear the current cell.
void TacQueryBuilderSelectListControl::SetCurrentRow(int row) {
    setCurrentIndex(model_->index(row, std::max(GetCurrentColumn(), 0)));
}

int TacQueryBuilderSelectListControl::GetCurrentColumn() const { return currentIndex().column(); }

void TacQueryBuilderSelectListControl::SetCurrentColumn(int column) {
    setCurrentIndex(model_->index(std::max(GetCurrentRow(), 0), column));
}

// Brings columns, rows, widths, editor and buttons in line with the select list and the options.
// The steps build on each other: old widths are read while the old layout still holds, the new
// layout is worked out, the model is resized to it, and only then are widths set, cells refreshed
// and the editor checked.
void TacQueryBuilderSelectListControl::Rebuild() {
    if (destroying_) return;
    const TacSelectListOptions& options = SelectListOptions();
    // Indexed by column kind, so the widths have to stand in the order of the enumeration.
    std::array<int, slcColumnKinds> widths{options.SelectColumnWidth(),         options.ExpressionColumnWidth(),
                                           options.AggregateColumnWidth(),      options.AliasColumnWidth(),
                                           options.SortTypeColumnWidth(),       options.SortOrderColumnWidth(),
                                           options.GroupingColumnWidth(),       options.GroupingTypeColumnWidth(),
                                           options.ConditionsTypeColumnWidth(), options.ConditionsColumnWidth()};
    std::vector<int> criteriaWidths;
    // This loop must run before visibleColumns_ changes, as ColumnKind still answers for the old
    // layout here. Widths the user has dragged are kept by kind, those of criteria columns by
    // position. On the first call there are no columns and the options' widths stand; later they
    // apply only to columns that were not on show.
    for (int column = 0; column < model_->columnCount({}); ++column) {
        const TacQueryBuilderSelectListControlColumn kind = ColumnKind(column);
        if (kind == slcConditions)
            criteriaWidths.push_back(columnWidth(column));
        else
            widths[kind] = columnWidth(column);
    }

    int criteria = 0;
    bool grouped = false;
    for (int row = 0; row < selectList_.GetCount(); ++row) {
        criteria = std::max(criteria, selectList_.GetItem(row).GetCriteriaCellCount());
        grouped = grouped || selectList_.GetItem(row).Grouping();
    }
    // One more than the fullest row uses, so that there is a free column for another criterion: if
    // the longest row has 3 criteria, 4 columns are wanted, or the minimum if that is larger.
    criteriaColumnCount_ = std::max(MinCriteriaColumns, criteria + 1);
    visibleColumns_.clear();
    for (int kind = 0; kind < slcColumnKinds; ++kind) {
        // MS style grouping puts aggregate, grouping and criteria type together in the one
        // grouping type column, so those three give way to it. In the other style the criteria
        // type column appears once at least one row is grouped. The criteria kind is never hidden
        // and comes last, and ColumnKind counts on both.
        const bool hidden = options.UseMSStyleGrouping()
                                ? kind == slcAggregate || kind == slcGrouping || kind == slcConditionsType
                                : kind == slcGroupingType || (kind == slcConditionsType && !grouped);
        if (!hidden) visibleColumns_.push_back(static_cast<TacQueryBuilderSelectListControlColumn>(kind));
    }

    // With 12 pixel buttons this is 8 + 4 * 12 + 2 = 58 pixels, and 8 when the buttons are hidden.
    verticalHeader()->setFixedWidth(kRowIndicatorWidth +
                                    (options.ShowToolbarColumn() ? 4 * toolbarButtonSize_ + 2 : 0));
    // The criteria kind stands once in visibleColumns_ but takes criteriaColumnCount_ columns,
    // hence the -1: 8 visible kinds and 3 criteria columns make 7 + 3 = 10.
    model_->Resize(selectList_.GetCount(), static_cast<int>(visibleColumns_.size()) - 1 + criteriaColumnCount_);
    for (int column = 0; column < model_->columnCount({}); ++column) {
        int criteriaColumn = 0;
        const TacQueryBuilderSelectListControlColumn kind = ColumnKind(column, &criteriaColumn);
        int width = options.ConditionsColumnWidth();
        if (kind != slcConditions)
            width = widths[kind];
        else if (criteriaColumn < static_cast<int>(criteriaWidths.size()))
            width = criteriaWidths[static_cast<std::size_t>(criteriaColumn)];
        // The options' widths suit a smaller font than the platform's; no caption is cut.
        setColumnWidth(column, std::max(width, horizontalHeader()->sectionSizeHint(column)));
    }
    model_->Refresh();
    // An editor that survived the resize may now stand on a cell that cannot be edited, for
    // example because its row has become empty. It is then closed; otherwise it reloads its text,
    // as the row may hold another item.
    TacQueryBuilderSelectListInplaceEdit* editor = Editor();
    if (editor != nullptr && !CanEditCell(editor->Column(), editor->Row()))
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    else if (editor != nullptr)
        editor->UpdateContents();
    // Comes after the check above, so that a closed editor is replaced when the current cell can
    // be edited.
    ShowEditorOnCurrentCell();
    UpdateToolbarButtons();
}

// Answers -1 for a hidden kind. For slcConditions it gives the first criteria column, since that
// kind stands last in the list.
int TacQueryBuilderSelectListControl::ColumnIndex(TacQueryBuilderSelectListControlColumn kind) const {
    const auto found = std::find(visibleColumns_.begin(), visibleColumns_.end(), kind);
    return found == visibleColumns_.end() ? -1 : static_cast<int>(found - visibleColumns_.begin());
}

// Maps a column to its kind. From the last entry of visibleColumns_ on, each column is a criteria
// column: with 8 visible kinds the first is column 7, and column 9 gives criteriaColumn 2. For a
// column before that, criteriaColumn comes out negative and must not be used.
TacQueryBuilderSelectListControlColumn TacQueryBuilderSelectListControl::ColumnKind(int column,
                                                                                    int* criteriaColumn) const {
    const int firstCriteria = static_cast<int>(visibleColumns_.size()) - 1;
    if (criteriaColumn != nullptr) *criteriaColumn = column - firstCriteria;
    return column >= firstCriteria ? slcConditions : visibleColumns_[static_cast<std::size_t>(column)];
}

// Null for a row outside the list, including the -1 that stands for no row in Qt, so callers need
// to test only the pointer.
TacSelectItem* TacQueryBuilderSelectListControl::GetRowItem(int row) const {
    return row >= 0 && row < selectList_.GetCount() ? &selectList_.GetItem(row) : nullptr;
}

QString TacQueryBuilderSelectListControl::ColumnCaption(int column) const {
    int criteriaColumn = 0;
    switch (ColumnKind(column, &criteriaColumn)) {
    case slcSelect: return Text(acQBGCSelect);
    case slcExpression: return Text(acQBGCExpression);
    case slcAggregate: return Text(acQBGCAggregate);
    case slcAlias: return Text(acQBGCAlias);
    case slcSortType: return Text(acQBGCSortType);
    case slcSortOrder: return Text(acQBGCSortOrder);
    case slcGrouping: return Text(acQBGCGrouping);
    case slcGroupingType: return Text(acQBGCGroupBy);
    case slcConditionsType: return Text(acQBGCCriteriaType);
    // The first criteria column carries the caption for criteria, those after it the one for "or".
    case slcConditions: return Text(criteriaColumn == 0 ? acQBGCCriteria : acQBGCOr);
    }
    return {};
}

const TacUnreadableCellText* TacQueryBuilderSelectListControl::UnreadableCell(int column, int row) const {
    const TacSelectItem* item = GetRowItem(row);
    if (item == nullptr) return nullptr;
    int criteriaColumn = 0;
    switch (ColumnKind(column, &criteriaColumn)) {
    case slcExpression: return item->UnreadableExpression();
    case slcConditions: return item->UnreadableCriterion(criteriaColumn);
    default: return nullptr;
    }
}

// The text a cell shows and the old value against which an edit is compared. Text that could not
// be read goes before the item's own text, so the user finds what was typed and can correct it.
// Check-box kinds have no text.
std::u16string TacQueryBuilderSelectListControl::GetCellText(int column, int row) const {
    const TacSelectItem* item = GetRowItem(row);
    if (item == nullptr) return {};
    if (const TacUnreadableCellText* unreadable = UnreadableCell(column, row)) return unreadable->Text;
    int criteriaColumn = 0;
    switch (ColumnKind(column, &criteriaColumn)) {
    case slcExpression: return item->GetExpressionText();
    case slcAggregate: return item->GetAggregateText();
    case slcAlias: return item->GetAliasText();
    case slcSortType: return item->GetSortTypeText();
    case slcSortOrder: return item->GetSortOrderText();
    case slcGroupingType: return item->GetGroupingTypeText();
    case slcConditionsType:
        if (!item->CanHaveCriteria()) return {};
        if (item->ConditionsType() == TacSelectItem::ctWhere) return Text(acQBConditionsTypeWhere).toStdU16String();
        if (item->ConditionsType() == TacSelectItem::ctHaving) return Text(acQBConditionsTypeHaving).toStdU16String();
        return {};
    case slcConditions: return item->GetCriterionText(criteriaColumn);
    case slcSelect:
    case slcGrouping: return {};
    }
    return {};
}

// Asks the changing handler, if one is set, and tells whether there is anything to write. The
// values are compared after the handler has run, so a new value that ends up equal to the old one
// counts as no change. The row has to exist: both callers have checked it, and it is not tested
// again here.
bool TacQueryBuilderSelectListControl::ChangeCell(int column, int row, const std::u16string& oldValue,
                                                  std::u16string& newValue) {
    bool allow = true;
    if (OnGridCellChanging) OnGridCellChanging(*this, *GetRowItem(row), column, row, oldValue, newValue, allow);
    return allow && newValue != oldValue;
}

// The way in for text edits, from the delegate as well as the model. The kind is found before the
// edit runs, because an edit can lead to a refresh that changes the columns.
void TacQueryBuilderSelectListControl::SetCellText(int column, int row, const std::u16string& text) {
    TacSelectItem* item = GetRowItem(row);
    if (item == nullptr) return;
    const std::u16string oldValue = GetCellText(column, row);
    std::u16string newValue = text;
    if (!ChangeCell(column, row, oldValue, newValue)) return;
    int criteriaColumn = 0;
    const TacQueryBuilderSelectListControlColumn kind = ColumnKind(column, &criteriaColumn);
    selectList_.QueryBuilder().RunReportingErrors([&] { ApplyCellText(*item, kind, criteriaColumn, newValue); });
    if (OnGridCellChanged) OnGridCellChanged(*this, *item, column, row, oldValue, newValue);
}

void TacQueryBuilderSelectListControl::ApplyCellText(TacSelectItem& item, TacQueryBuilderSelectListControlColumn kind,
                                                     int criteriaColumn, const std::u16string& newValue) {
    switch (kind) {
    case slcExpression: item.EditExpression(newValue); break;
    case slcAggregate: item.EditAggregate(newValue); break;
    case slcAlias: item.EditAlias(newValue); break;
    case slcSortType: item.SetSortTypeText(newValue); break;
    case slcSortOrder: item.SetSortOrderText(newValue); break;
    case slcGroupingType: item.SetGroupingTypeText(newValue); break;
    case slcConditions: item.SetCriterionText(criteriaColumn, newValue); break;
    case slcConditionsType: {
        // Blank text leaves the type as it is. The word HAVING and its translated caption both
        // count, in any case, so " having " gives ctHaving; other text falls back to ctWhere.
        const QString type = ToQString(newValue).trimmed();
        if (type.isEmpty()) break;
        const bool having = type.compare(u"HAVING", Qt::CaseInsensitive) == 0 ||
                            type.compare(Text(acQBConditionsTypeHaving), Qt::CaseInsensitive) == 0;
        item.SetConditionsType(having ? TacSelectItem::ctHaving : TacSelectItem::ctWhere);
        break;
    }
    case slcSelect:
    // Check-box cells are written by ToggleCheckCell and not as text.
    case slcGrouping: break;
    }
}

// The drop-down entries for a cell, empty for a missing row and for kinds without a list.
QStringList TacQueryBuilderSelectListControl::GetPickListItems(int column, int row) const {
    TacSelectItem* item = GetRowItem(row);
    if (item == nullptr) return {};
    TacQueryBuilder& builder = selectList_.QueryBuilder();
    TacBaseSyntaxProvider* provider = builder.SyntaxProvider();
    QStringList items;
    TacWideStrings strings;
    switch (ColumnKind(column)) {
    case slcExpression: {
        // Without a syntax provider there is nothing to forbid the asterisk entry, so the option
        // alone decides.
        const bool asterisk = !builder.FieldsListOptions().HideAsteriskItem() &&
                              (provider == nullptr || provider->AllowsObjectAllColumns());
        for (TacDatasource* datasource : selectList_.UnionSubQuery().GetDatasources()) {
            const std::u16string name = DatasourceName(*datasource, selectList_.SQLContext().DefaultPrinter());
            // A datasource with neither alias nor object name cannot prefix a field, so its fields
            // are left out. One with the alias o and a field Id adds "o.*", if the asterisk is
            // allowed, and "o.Id".
            if (name.empty()) continue;
            if (asterisk) items << ToQString(name + u".*");
            const TacMetadataFieldsList* fields = datasource->GetFields();
            for (int i = 0; fields != nullptr && i < fields->GetCount(); ++i)
                items << ToQString(name + u"." + FieldName(fields->GetField(i), builder));
        }
        return items;
    }
    case slcSortType: {
        const QString ascending = ToQString(item->GetSortTypeName(TacSelectItem::stAscending));
        const QString descending = ToQString(item->GetSortTypeName(TacSelectItem::stDescending));
        items << QString() << ascending << descending;
        // The entries for the order of nulls need both a syntax that supports them and the option.
        // The list then has 7 entries, otherwise 3, with the blank one first.
        if (provider != nullptr && provider->SupportsNullsOrdering() &&
            SelectListOptions().ShowNullOrderingInSortTypeColumn())
            items << ascending + " Nulls First" << ascending + " Nulls Last" << descending + " Nulls First"
                  << descending + " Nulls Last";
        return items;
    }
    case slcSortOrder: {
        const int sorted = static_cast<int>(selectList_.SortOrder().size());
        // An unsorted item would become one more sorted item, so it may also take the place after
        // the last. With 3 sorted items it is offered 1 to 4, while an item that is already sorted
        // gets 1 to 3.
        const int last = item->SortType() == TacSelectItem::stNone ? sorted + 1 : sorted;
        for (int i = 1; i <= last; ++i) items << QString::number(i);
        return items;
    }
    case slcGroupingType: item->GetGroupingTypePickList(strings); return ToStringList(strings);
    case slcAggregate: item->GetAggregatePickList(strings); return ToStringList(strings);
    case slcConditionsType: return {Text(acQBConditionsTypeWhere), Text(acQBConditionsTypeHaving)};
    case slcConditions:
        if (IsConditionExpression(*item)) return {QStringLiteral("= True"), QStringLiteral("= False")};
        return {};
    case slcSelect:
    case slcAlias:
    case slcGrouping: return {};
    }
    return {};
}

// Decides where an editor may open. The expression can be edited in each existing row, since that
// is how an empty row gets filled; aggregate, grouping type and criteria have to wait until the
// row is no longer empty. Check-box kinds answer false because a click or the space bar toggles
// them without an editor.
bool TacQueryBuilderSelectListControl::CanEditCell(int column, int row) const {
    const TacSelectItem* item = GetRowItem(row);
    if (item == nullptr) return false;
    switch (ColumnKind(column)) {
    case slcExpression: return true;
    case slcAlias: return item->CanHaveAlias();
    case slcSortType:
    case slcSortOrder: return item->IsSortable();
    case slcAggregate:
    case slcGroupingType: return !item->IsEmpty();
    case slcConditionsType:
    case slcConditions: return !item->IsEmpty() && item->CanHaveCriteria();
    case slcSelect:
    case slcGrouping: return false;
    }
    return false;
}

// The sub-queries found inside the cell's expression or criterion; other kinds of cell have none.
// GetCellEditStyle gives a cell an ellipsis button when this list is not empty.
std::vector<TacSubQuery*> TacQueryBuilderSelectListControl::CellSubQueries(int column, int row) const {
    const TacSelectItem* item = GetRowItem(row);
    int criteriaColumn = 0;
    const TacQueryBuilderSelectListControlColumn kind = ColumnKind(column, &criteriaColumn);
    if (item == nullptr) return {};
    if (kind == slcExpression) return item->CollectProxiesFor(item->Expression());
    if (kind == slcConditions) return item->CollectProxiesFor(item->GetCriterion(criteriaColumn));
    return {};
}

TacEditStyle TacQueryBuilderSelectListControl::GetCellEditStyle(int column, int row) const {
    const TacSelectItem* item = GetRowItem(row);
    const bool custom = selectList_.QueryBuilder().UseCustomExpressionBuilder;
    switch (ColumnKind(column)) {
    case slcExpression:
        return custom || !CellSubQueries(column, row).empty() ? TacEditStyle::esEllipsis : TacEditStyle::esPickList;
    case slcConditions:
        // Tested before the custom expression builder, so a condition keeps its list of "= True"
        // and "= False" even where other criteria cells get an ellipsis button.
        if (item != nullptr && IsConditionExpression(*item)) return TacEditStyle::esPickList;
        return custom || !CellSubQueries(column, row).empty() ? TacEditStyle::esEllipsis : TacEditStyle::esSimple;
    case slcAggregate:
    case slcSortType:
    case slcSortOrder:
    case slcGroupingType:
    case slcConditionsType: return TacEditStyle::esPickList;
    case slcSelect:
    case slcAlias:
    case slcGrouping: return TacEditStyle::esSimple;
    }
    return TacEditStyle::esSimple;
}

bool TacQueryBuilderSelectListControl::IsCheckCell(int column) const {
    const TacQueryBuilderSelectListControlColumn kind = ColumnKind(column);
    return kind == slcSelect || kind == slcGrouping;
}

// A select box needs a selectable item, a grouping box an item that is an expression. Painting,
// reading and toggling all ask here, so they agree on which boxes are live.
bool TacQueryBuilderSelectListControl::CanToggleCheckCell(int column, int row) const {
    const TacSelectItem* item = GetRowItem(row);
    if (item == nullptr) return false;
    const TacQueryBuilderSelectListControlColumn kind = ColumnKind(column);
    return (kind == slcSelect && item->IsSelectable()) || (kind == slcGrouping && item->IsExpression());
}

// A box that cannot be toggled reads as unchecked, whatever the item's own flag says.
bool TacQueryBuilderSelectListControl::IsCellChecked(int column, int row) const {
    const TacSelectItem* item = GetRowItem(row);
    if (item == nullptr || !CanToggleCheckCell(column, row)) return false;
    return ColumnKind(column) == slcSelect ? item->Output() : item->Grouping();
}

void TacQueryBuilderSelectListControl::ToggleCheckCell(int column, int row) {
    if (!CanToggleCheckCell(column, row)) return;
    TacSelectItem& item = *GetRowItem(row);
    // The states travel as the texts "1" and "0", so the same handlers serve check boxes and text
    // cells. If the new value comes back from the handler as anything but "1", the box is turned
    // off.
    const std::u16string oldValue = IsCellChecked(column, row) ? u"1" : u"0";
    std::u16string newValue = oldValue == u"1" ? u"0" : u"1";
    if (!ChangeCell(column, row, oldValue, newValue)) return;
    const bool on = newValue == u"1";
    selectList_.QueryBuilder().RunReportingErrors([&] {
        if (ColumnKind(column) == slcSelect)
            item.EditOutput(on);
        else
            item.SetGrouping(on);
    });
    if (OnGridCellChanged) OnGridCellChanged(*this, item, column, row, oldValue, newValue);
}

// The view owns the editor and frees it; editor_ merely remembers the latest one, and Editor()
// gives it out while it is not hidden.
TacQueryBuilderSelectListInplaceEdit* TacQueryBuilderSelectListControl::CreateEditor(int column, int row,
                                                                                     QWidget* parent) {
    editor_ = new TacQueryBuilderSelectListInplaceEdit(*this, column, row, parent);
    return editor_;
}

TacQueryBuilderSelectListInplaceEdit* TacQueryBuilderSelectListControl::Editor() const {
    // A closed editor is hidden at once and freed on a later turn.
    TacQueryBuilderSelectListInplaceEdit* editor = editor_.data();
    return editor != nullptr && !editor->isHidden() ? editor : nullptr;
}

// Ctrl with Up, Down, Insert or Delete, and no other modifier. Both the delegate's filter and
// keyPressEvent call this, so the keys work with and without an open editor. True is returned even
// when the command cannot run on the row; otherwise Ctrl+Delete, for instance, would go on to
// delete text in the editor.
bool TacQueryBuilderSelectListControl::HandleRowKey(const QKeyEvent& event) {
    if (event.modifiers() != Qt::ControlModifier) return false;
    const int key = event.key();
    if (key != Qt::Key_Up && key != Qt::Key_Down && key != Qt::Key_Insert && key != Qt::Key_Delete) return false;
    using enum TRowCommand;
    RunRowCommand(GetCurrentRow(), key == Qt::Key_Up       ? rcMoveUp
                                   : key == Qt::Key_Down   ? rcMoveDown
                                   : key == Qt::Key_Insert ? rcInsertEmpty
                                                           : rcDelete);
    return true;
}

// Used both to enable the row buttons and to check a command before it runs, so that the two
// cannot differ.
bool TacQueryBuilderSelectListControl::CanRunRowCommand(const TacSelectItem& item, TRowCommand command) {
    switch (command) {
    case TRowCommand::rcMoveUp: return item.CanMoveUp();
    case TRowCommand::rcMoveDown: return item.CanMoveDown();
    case TRowCommand::rcInsertEmpty: return item.CanInsertEmpty();
    case TRowCommand::rcDelete: return item.CanDelete();
    }
    return false;
}

// Checks row and command again, because a key press has had no check before and a button's state
// dates from the last time the buttons were made.
void TacQueryBuilderSelectListControl::RunRowCommand(int row, TRowCommand command) {
    TacSelectItem* item = GetRowItem(row);
    if (item == nullptr || !CanRunRowCommand(*item, command)) return;
    selectList_.QueryBuilder().RunReportingErrors([&] {
        switch (command) {
        case TRowCommand::rcMoveUp: item->MoveUp(); break;
        case TRowCommand::rcMoveDown: item->MoveDown(); break;
        case TRowCommand::rcInsertEmpty: item->InsertEmptyBefore(); break;
        case TRowCommand::rcDelete: item->DeleteClick(); break;
        }
    });
}

void TacQueryBuilderSelectListControl::ToggleToolbarColumn() {
    // Only the option changes here. The handler added in the constructor then updates the grid,
    // and with it the header's width and the buttons.
    options_.SetShowToolbarColumn(!options_.ShowToolbarColumn());
}

// Finds the buttons by the "row" property that UpdateToolbarButtons gives them, in the order they
// were made: up, down, insert, delete. Pointers to buttons that are already freed are passed over.
std::vector<QToolButton*> TacQueryBuilderSelectListControl::ToolbarButtons(int row) const {
    std::vector<QToolButton*> buttons;
    for (const QPointer<QToolButton>& button : toolbarButtons_)
        if (button != nullptr && button->property("row").toInt() == row) buttons.push_back(button.data());
    return buttons;
}

// Throws away the row buttons and makes new ones for the rows in view. Since buttons exist only
// for those rows, this has to run again after a rebuild, a change of geometry and a vertical
// scroll.
void TacQueryBuilderSelectListControl::UpdateToolbarButtons() {
    if (destroying_) return;
    // A button may be running its own click: the old ones go on a later turn.
    for (const QPointer<QToolButton>& button : toolbarButtons_)
        if (button != nullptr) {
            button->hide();
            button->deleteLater();
        }
    toolbarButtons_.clear();
    const QColor glyphColour = palette().color(QPalette::ButtonText);
    const bool shown = options_.ShowToolbarColumn();
    toolbarToggle_->setIcon(
        ToolbarGlyph(shown ? TToolbarGlyph::tgCollapse : TToolbarGlyph::tgExpand, toolbarButtonSize_, glyphColour));
    // Covers the corner above the row header and left of the captions. This happens before the
    // return below, so the toggle stays in place when the row buttons are hidden and can bring
    // them back.
    toolbarToggle_->setGeometry(frameWidth(), frameWidth(), verticalHeader()->width(), horizontalHeader()->height());
    toolbarToggle_->raise();
    if (!shown) return;
    QHeaderView& header = *verticalHeader();
    const int size = toolbarButtonSize_;
    using enum TRowCommand;
    constexpr std::array<std::pair<TRowCommand, TToolbarGlyph>, 4> kinds{
        std::pair(rcMoveUp, TToolbarGlyph::tgUp), std::pair(rcMoveDown, TToolbarGlyph::tgDown),
        std::pair(rcInsertEmpty, TToolbarGlyph::tgInsert), std::pair(rcDelete, TToolbarGlyph::tgDelete)};
    // Starts at the topmost row in view. With no rows rowAt gives -1, which becomes 0, and the
    // loop ends at once.
    for (int row = std::max(rowAt(0), 0); row < model_->rowCount({}); ++row) {
        const int top = header.sectionViewportPosition(row);
        // Rows from here on lie below the visible part.
        if (top >= header.viewport()->height()) break;
        const TacSelectItem& item = *GetRowItem(row);
        for (std::size_t i = 0; i < kinds.size(); ++i) {
            auto* button = new QToolButton(header.viewport());
            button->setAutoRaise(true);
            button->setProperty("row", row);
            button->setIcon(ToolbarGlyph(kinds[i].second, size, glyphColour));
            button->setIconSize(QSize(size, size));
            // With 12 pixel buttons the four start at 9, 21, 33 and 45 and end before 57, inside
            // the header's 58 pixels.
            button->setGeometry(kRowIndicatorWidth + static_cast<int>(i) * size + 1, top + 2, size, size);
            button->setEnabled(CanRunRowCommand(item, kinds[i].first));
            connect(button, &QToolButton::clicked, this,
                    [this, row, command = kinds[i].first] { RunRowCommand(row, command); });
            button->show();
            toolbarButtons_.emplace_back(button);
        }
    }
}

void TacQueryBuilderSelectListControl::updateGeometries() {
    // The base sets the sizes of the headers, from which the buttons and the toggle take their
    // places.
    QTableView::updateGeometries();
    UpdateToolbarButtons();
}

void TacQueryBuilderSelectListControl::scrollContentsBy(int dx, int dy) {
    QTableView::scrollContentsBy(dx, dy);
    // A sideways scroll leaves the row header where it is.
    if (dy != 0) UpdateToolbarButtons();
}

void TacQueryBuilderSelectListControl::keyPressEvent(QKeyEvent* event) {
    if (HandleRowKey(*event)) return;
    if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier && IsCheckCell(GetCurrentColumn())) {
        ToggleCheckCell(GetCurrentColumn(), GetCurrentRow());
        return;
    }
    QTableView::keyPressEvent(event);
}

// Empty on purpose of the base class's search, which would jump to another cell whose text starts
// with the typed letters.
void TacQueryBuilderSelectListControl::keyboardSearch(const QString&) {}

// The focus goes to the builder first and then to the grid, which has to ask for it because its
// focus policy covers only the Tab key. The base call then makes the clicked cell current, and the
// check box is handled after that. A box reacts to a plain left click inside its square; a click
// elsewhere in the cell just selects it.
void TacQueryBuilderSelectListControl::mousePressEvent(QMouseEvent* event) {
    TacQueryBuilderControl::FocusBuilderOf(*this);
    setFocus(Qt::MouseFocusReason);
    QTableView::mousePressEvent(event);
    const QModelIndex index = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && event->modifiers() == Qt::NoModifier && index.isValid() &&
        IsCheckCell(index.column()) && CheckBoxRect(visualRect(index), *style()).contains(event->position().toPoint()))
        ToggleCheckCell(index.column(), index.row());
    // The check box may have taken the row away.
    if (TacSelectItem* item = GetRowItem(GetCurrentRow())) selectList_.QueryBuilder().UpdateQueryStructureTree(*item);
}

void TacQueryBuilderSelectListControl::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    // The base commits and closes the editor of the cell being left, so it has to run before the
    // new cell gets its own; otherwise Editor() would still find the old one and no new one would
    // open.
    QTableView::currentChanged(current, previous);
    ShowEditorOnCurrentCell();
}

bool TacQueryBuilderSelectListControl::AcceptsTextDrop(const QDropEvent& event) const {
    return SelectListOptions().OLEDragAndDrop() && event.mimeData() != nullptr && event.mimeData()->hasText();
}

// The fields list being dragged, provided its datasource belongs to the same union sub-query as
// this grid. Fields from elsewhere give null, and such a drag can then still count as a text drop
// if it carries text and the option allows it.
TacQueryBuilderDatasourceFieldsList* TacQueryBuilderSelectListControl::DraggedFields(const QDropEvent& event) const {
    TacQueryBuilderDatasourceFieldsList* list = TacQueryBuilderDatasourceFieldsList::DraggedFrom(event);
    return list != nullptr && list->Window().Datasource().UnionSubQuery() == &selectList_.UnionSubQuery() ? list
                                                                                                          : nullptr;
}

void TacQueryBuilderSelectListControl::dragEnterEvent(QDragEnterEvent* event) { dragMoveEvent(event); }

void TacQueryBuilderSelectListControl::dragMoveEvent(QDragMoveEvent* event) { AnswerDrag(*event); }

void TacQueryBuilderSelectListControl::AnswerDrag(QDragMoveEvent& event) const {
    if (DraggedFields(event) == nullptr && !AcceptsTextDrop(event)) {
        event.ignore();
        return;
    }
    // The drop is answered as a copy, so that the source does not remove what was dragged.
    event.setDropAction(Qt::CopyAction);
    event.accept();
}

bool TacQueryBuilderSelectListControl::eventFilter(QObject* watched, QEvent* event) {
    // The header row takes drops as the rows do.
    if (watched == horizontalHeader()) {
        switch (event->type()) {
        case QEvent::DragEnter:
        // A drag-enter event is a kind of drag-move event in Qt, so the one cast serves both.
        case QEvent::DragMove: AnswerDrag(static_cast<QDragMoveEvent&>(*event)); return true;
        case QEvent::Drop: DropAt(static_cast<QDropEvent&>(*event), -1); return true;
        default: break;
        }
    }
    return QTableView::eventFilter(watched, event);
}

void TacQueryBuilderSelectListControl::dropEvent(QDropEvent* event) {
    // Below the last row rowAt gives -1, which DropAt treats like a drop on the header.
    DropAt(*event, rowAt(event->position().toPoint().y()));
}

// Takes a field from a datasource window or, failing that, plain text. Fields are tried first, so
// a drag that carries both a known field and text goes in as a field.
void TacQueryBuilderSelectListControl::DropAt(QDropEvent& event, int row) {
    if (TacQueryBuilderDatasourceFieldsList* list = DraggedFields(event)) {
        event.setDropAction(Qt::CopyAction);
        event.accept();
        // In front of the row under the mouse; on the header or below the rows, in front of the trailing
        // empty row.
        const int index = row >= 0 ? row : std::max(selectList_.GetCount() - 1, 0);
        TacDatasource& datasource = list->Window().Datasource();
        TacMetadataField* field = list->RowField(list->currentRow());
        TacQueryBuilder& builder = selectList_.QueryBuilder();
        builder.RunReportingErrors([&] {
            selectList_.WithinUpdate([&] {
                // Handlers can refuse the field before anything is inserted. The field may be
                // null, and InsertField then gets a null name. The handlers for the added field
                // run after the output flag is set, so they see the finished item.
                if (!builder.DoDatasourceFieldAdding(datasource, field)) return;
                TacSelectItem& item =
                    selectList_.InsertField(index, datasource, field != nullptr ? &field->Name() : nullptr);
                item.SetOutput(true);
                builder.DoDatasourceFieldAdded(datasource, field, item);
            });
        });
        return;
    }
    if (!AcceptsTextDrop(event)) {
        event.ignore();
        return;
    }
    const std::u16string text = event.mimeData()->text().toStdU16String();
    event.setDropAction(Qt::CopyAction);
    event.accept();
    // The row under the mouse plays no part for text: AddExpression is given the text alone.
    selectList_.QueryBuilder().RunReportingErrors([&] { selectList_.AddExpression(text); });
}

// Called after a rebuild and after a change of the current cell. An editor that is already open is
// left alone, so typing in progress is not lost to a refresh.
void TacQueryBuilderSelectListControl::ShowEditorOnCurrentCell() {
    const QModelIndex current = currentIndex();
    if (current.isValid() && Editor() == nullptr && CanEditCell(current.column(), current.row()))
        edit(current, QAbstractItemView::AllEditTriggers, nullptr);
}

void TacQueryBuilderSelectListControl::ShowRowMenu(const QPoint& position) {
    const int row = verticalHeader()->logicalIndexAt(position);
    TacSelectItem* item = GetRowItem(row);
    // A click on the header below the last row finds no item and shows no menu.
    if (item == nullptr) return;
    // Makes the row current before the menu opens, so the user sees which row the menu is for.
    SetCurrentRow(row);
    PopupModelMenu(selectList_.QueryBuilder(), item->GetPopupMenu(this), this, verticalHeader()->mapToGlobal(position));
}

void TacQueryBuilderSelectListControl::RowMoved(int from, int to) {
    // The header only shows the move; the select list makes it and the grid is refreshed from it.
    QHeaderView& header = *verticalHeader();
    // Moving the section back would send sectionMoved again and call this method in turn, so the
    // header's signals are blocked for the rest of the method.
    const QSignalBlocker blocker(header);
    // Undoes the user's drag: for a row dragged from 1 to 3 the header moves 3 back to 1, and the
    // select list then moves the item from 1 to 3. Without this the header's order would be added
    // to the list's own, and the row would appear in the wrong place.
    header.moveSection(to, from);
    selectList_.QueryBuilder().RunReportingErrors([&] { selectList_.MoveItem(from, to); });
}

} // namespace velmar
