/*
 * Shows a datasource as a small movable window on the diagram: a painted caption with a menu and a
 * close button, and below it a checkable list of fields. User actions on the list go to the select
 * list or the links of the datasource's SELECT block, and the check marks are then set again from
 * the model. Two flags of the window guard this loop: filling_ while rows are being built and
 * destroying_ once the window is being torn down. Whatever moves a row on the screen, such as a
 * move, a resize or a scroll, ends in RefreshLinks. RestoreState places the window from the
 * geometry copied in the constructor, and StoreState writes the current geometry back.
 */
#include "querybuilder/ui/QueryBuilderDataSourceControl.h"

#include "querybuilder/Datasource.h"
#include "querybuilder/PopupMenu.h"
#include "querybuilder/QueryBuilder.h"
#include "querybuilder/QueryBuilderMessages.h"
#include "querybuilder/SelectItem.h"
#include "querybuilder/SelectList.h"
#include "querybuilder/UnionSubQuery.h"
#include "querybuilder/ui/DisplaySettings.h"
#include "querybuilder/ui/PopupMenuView.h"
#include "querybuilder/ui/QueryBuilderControl.h"
#include "querybuilder/ui/QueryBuilderWorkArea.h"
#include "rtl/Exception.h"
#include "rtl/Unicode.h"
#include "sql/SQLContext.h"
#include "sql/SyntaxProvider.h"
#include "sql/metadata/MetadataField.h"
#include "sql/metadata/MetadataFieldsList.h"
#include "sql/tree/QualifiedName.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QDropEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOption>
#include <QStyleOptionViewItem>
#include <QtMath>

#include <algorithm>
#include <utility>

namespace velmar {

namespace {

// Pixels left free at the left, right and bottom of the fields list; at the top the list touches
// the caption.
constexpr int kFrame = 2;
// Lower bound for the width, which FitCaption raises for a longer caption.
constexpr int kMinimumWidth = 64;

} // namespace

// Shift, Ctrl and Alt rule the key out, and so does a held mouse button, so a deletion cannot
// start in the middle of a drag. Other modifiers, such as the keypad one, are let through.
bool IsPlainDeleteKey(const QKeyEvent& event) {
    return event.key() == Qt::Key_Delete &&
           (event.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == 0 &&
           QApplication::mouseButtons() == Qt::NoButton;
}

TacQueryBuilderDatasourceFieldsList::TacQueryBuilderDatasourceFieldsList(TacQueryBuilderDataSourceControl& window)
    : QListWidget(&window), window_(window), delegate_(new TacDatasourceFieldsListDelegate(*this)) {
    setItemDelegate(delegate_);
    // The handler captures this list, so it has to be removed before the list is gone; the token
    // is kept for StopFollowingOptions.
    optionsToken_ = window.Datasource().QueryBuilder().FieldsListOptions().AddChangeHandler(
        [this](TacUpdatablePersistent*) { viewport()->update(); });
    // A click focuses the builder's window before the list (Activate), not the other way round.
    setFocusPolicy(Qt::TabFocus);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setAcceptDrops(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    // Qt also sends itemChanged for changes made in code, not just for clicks. SetFields and
    // SetCheckedFields therefore block the list's signals while they write to rows.
    connect(this, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) { ClickCheck(item); });
}

TacQueryBuilderDatasourceFieldsList::~TacQueryBuilderDatasourceFieldsList() { StopFollowingOptions(); }

// The exchange empties the token, so a second call does nothing. After MarkDestroying the
// destructor's call no longer reaches for the datasource through the window.
void TacQueryBuilderDatasourceFieldsList::StopFollowingOptions() {
    if (optionsToken_)
        window_.Datasource().QueryBuilder().FieldsListOptions().RemoveChangeHandler(*std::exchange(optionsToken_, {}));
}

QIcon TacQueryBuilderDatasourceFieldsList::KeyIcon() const {
    const std::string& image = window_.Datasource().QueryBuilder().FieldsListOptions().MarkColumnOptions().PKIcon();
    return image.empty() ? QIcon() : QueryBuilderImage(image, *style());
}

// The row keeps its field as a raw pointer. Null means either that there is no such row or that it
// is the "*" row, which SetFields adds with a null field.
TacMetadataField* TacQueryBuilderDatasourceFieldsList::RowField(int row) const {
    const QListWidgetItem* row_item = item(row);
    return row_item == nullptr ? nullptr : static_cast<TacMetadataField*>(row_item->data(Qt::UserRole).value<void*>());
}

// The first row stands for the height of the others. Since the list has no frame, ten rows of 18
// pixels give 10 * 18 + 0 + 4 = 184, and an empty list gives 4.
int TacQueryBuilderDatasourceFieldsList::ContentHeight() const {
    const int rowHeight = count() > 0 ? sizeHintForRow(0) : fontMetrics().height();
    return count() * rowHeight + 2 * frameWidth() + 4;
}

// Runs after the box has changed, so checkState() is already the state the user wants. The builder
// is asked before the select list is edited and told afterwards. A null field, and with it a null
// name, stands for the "*" row.
void TacQueryBuilderDatasourceFieldsList::ClickCheck(QListWidgetItem* changed) {
    if (window_.filling_ || window_.destroying_) return;
    TacDatasource& datasource = window_.Datasource();
    if (datasource.UnionSubQuery() == nullptr) return;
    TacMetadataField* field = RowField(row(changed));
    const TSQLQualifiedName* name = field != nullptr ? &field->Name() : nullptr;
    const bool checked = changed->checkState() == Qt::Checked;
    TacSelectList& list = datasource.UnionSubQuery()->SelectList();
    TacQueryBuilder& builder = datasource.QueryBuilder();
    builder.RunReportingErrors([&] {
        list.WithinUpdate([&] {
            if (!checked) {
                if (!builder.DoDatasourceFieldRemoving(datasource, field)) return;
                list.RemoveField(datasource, name);
                builder.DoDatasourceFieldRemoved(datasource, field);
                return;
            }
            if (!builder.DoDatasourceFieldAdding(datasource, field)) return;
            // A column that the select list already has is reused and its output switched on, so
            // that checking the box does not add the field twice.
            TacSelectItem* found = list.FindField(datasource, name);
            TacSelectItem& item = found != nullptr ? *found : list.AddField(datasource, name);
            item.EditOutput(true);
            builder.DoDatasourceFieldAdded(datasource, field, item);
        });
    });
    // A refused change leaves the select list as it was; the marks show the list again.
    datasource.UpdateFieldsList();
}

// Activate comes first so that the window is raised and the list has the focus before Qt handles
// the press. The press point is kept for the left button alone and is the start from which
// mouseMoveEvent measures a drag.
void TacQueryBuilderDatasourceFieldsList::mousePressEvent(QMouseEvent* event) {
    window_.Activate();
    QListWidget::mousePressEvent(event);
    if (event->button() == Qt::LeftButton) pressPoint_ = event->position().toPoint();
}

void TacQueryBuilderDatasourceFieldsList::mouseMoveEvent(QMouseEvent* event) {
    // The release may have gone to another widget, which would leave an old press point behind.
    if (!(event->buttons() & Qt::LeftButton)) pressPoint_.reset();
    if (pressPoint_ && currentItem() != nullptr) {
        const QPoint moved = event->position().toPoint() - *pressPoint_;
        const int threshold = QApplication::startDragDistance();
        // Compares squared distances, which needs no root. With a drag distance of 10, a move by
        // (8, 7) gives 113 > 100 and starts the drag, while (6, 8) gives exactly 100 and does not.
        if (QPoint::dotProduct(moved, moved) > threshold * threshold) {
            // Forgotten before the drag starts, because the drag runs its own event loop and the
            // press must not start a second one.
            pressPoint_.reset();
            StartFieldDrag();
            return;
        }
    }
    QListWidget::mouseMoveEvent(event);
}

void TacQueryBuilderDatasourceFieldsList::mouseReleaseEvent(QMouseEvent* event) {
    pressPoint_.reset();
    // The release that ends a double click on a check box is swallowed; passed on, it would reach
    // the list as one more click on the box.
    if (std::exchange(boxDoubleClicked_, false)) {
        event->accept();
        return;
    }
    QListWidget::mouseReleaseEvent(event);
}

// Asks the style where it would draw the box, so the answer follows the current look. The point is
// in viewport coordinates.
bool TacQueryBuilderDatasourceFieldsList::IsOnCheckBox(QPoint point) const {
    const QListWidgetItem* row = itemAt(point);
    if (row == nullptr) return false;
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    option.rect = visualItemRect(row);
    // These features belong to a single item and are set by hand here; the style needs them to lay
    // out a check box beside the text.
    option.features |= QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDisplay;
    return style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, this).contains(point);
}

void TacQueryBuilderDatasourceFieldsList::StartFieldDrag() {
    TacDatasource& datasource = window_.Datasource();
    TacQueryBuilder& builder = datasource.QueryBuilder();
    bool allow = true;
    // The handler can refuse the drag by clearing allow. It is called with the SELECT block, so a
    // datasource outside a block is dragged without asking.
    if (builder.OnBeforeDatasourceFieldDrag && datasource.UnionSubQuery() != nullptr)
        builder.OnBeforeDatasourceFieldDrag(builder, *datasource.UnionSubQuery(), datasource, RowField(currentRow()),
                                            allow);
    if (!allow) return;
    auto* drag = new QDrag(this);
    drag->setMimeData(mimeData({currentItem()}));
    // Blocks until the drop or the cancel. Link is the action for a drop on another field, copy
    // the one for drops that the work area takes.
    drag->exec(Qt::CopyAction | Qt::LinkAction);
}

// Drags exactly one row; another number gives null. The data object carries the source list itself
// besides the text, which is how DraggedFrom recognises a field drag. The cast is needed because
// that object takes a non-const list from this const method.
QMimeData* TacQueryBuilderDatasourceFieldsList::mimeData(const QList<QListWidgetItem*>& items) const {
    if (items.size() != 1 || items.front() == nullptr) return nullptr;
    auto* dragData = new TacDatasourceFieldDragData(const_cast<TacQueryBuilderDatasourceFieldsList&>(*this));
    dragData->setData(MimeType, items.front()->text().toUtf8());
    return dragData;
}

// Tells a field drag from other drags by the type of the data object, not by the MIME format, so
// null sends the caller on to the work area.
TacQueryBuilderDatasourceFieldsList* TacQueryBuilderDatasourceFieldsList::DraggedFrom(const QDropEvent& event) {
    const auto* dragData = dynamic_cast<const TacDatasourceFieldDragData*>(event.mimeData());
    return dragData == nullptr ? nullptr : dragData->List.data();
}

// A link needs both datasources in the same SELECT block and a row under the pointer;
// CanLinkFields decides the rest. The dragged field is read as the source's current row at the
// time of the call, and a "*" row is passed on as a null field.
bool TacQueryBuilderDatasourceFieldsList::AcceptsField(const TacQueryBuilderDatasourceFieldsList& source,
                                                       QPoint point) const {
    TacDatasource& from = source.window_.Datasource();
    TacDatasource& to = window_.Datasource();
    TacUnionSubQuery* block = to.UnionSubQuery();
    const QListWidgetItem* target = itemAt(point);
    if (block == nullptr || from.UnionSubQuery() != block || target == nullptr) return false;
    return block->CanLinkFields(from, source.RowField(source.currentRow()), to, RowField(row(target)));
}

// A dragged field is judged by this list, and other drags by the work area below it. The enter
// flag just selects the state that the work area is told.
void TacQueryBuilderDatasourceFieldsList::AnswerDrag(QDropEvent& event, bool enter) {
    bool accept = false;
    if (const TacQueryBuilderDatasourceFieldsList* source = DraggedFrom(event))
        accept = AcceptsField(*source, event.position().toPoint());
    else if (TacQueryBuilderWorkArea* area = TacQueryBuilderWorkArea::Of(this))
        accept = area->AcceptsDrag(event, area->Canvas()->mapFrom(viewport(), event.position().toPoint()),
                                   enter ? TacQueryBuilder::TDragState::dsDragEnter
                                         : TacQueryBuilder::TDragState::dsDragMove);
    if (!accept) {
        event.ignore();
        return;
    }
    // Replaces the action proposed by the drag source, so the cursor shows a link for a field and
    // a copy for the rest.
    event.setDropAction(DraggedFrom(event) != nullptr ? Qt::LinkAction : Qt::CopyAction);
    event.accept();
}

void TacQueryBuilderDatasourceFieldsList::dragEnterEvent(QDragEnterEvent* event) { AnswerDrag(*event, true); }

void TacQueryBuilderDatasourceFieldsList::dragMoveEvent(QDragMoveEvent* event) { AnswerDrag(*event, false); }

void TacQueryBuilderDatasourceFieldsList::dropEvent(QDropEvent* event) {
    TacQueryBuilderDatasourceFieldsList* source = DraggedFrom(*event);
    if (source == nullptr) {
        if (TacQueryBuilderWorkArea* area = TacQueryBuilderWorkArea::Of(this)) {
            event->acceptProposedAction();
            area->Drop(*event, area->Canvas()->mapFrom(viewport(), event->position().toPoint()));
        }
        return;
    }
    const QPoint point = event->position().toPoint();
    // Checked again at the drop point, which decides the target row, instead of relying on the
    // answer to the last move.
    if (!AcceptsField(*source, point)) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::LinkAction);
    event->accept();
    TacDatasource& from = source->window_.Datasource();
    TacDatasource& to = window_.Datasource();
    TacMetadataField* fromField = source->RowField(source->currentRow());
    TacMetadataField* toField = RowField(row(itemAt(point)));
    // The link runs from the dragged field to the one under the pointer. AcceptsField has made
    // sure that the target's SELECT block exists and also holds the source.
    to.QueryBuilder().RunReportingErrors([&] { to.UnionSubQuery()->LinkFields(from, *fromField, to, *toField); });
}

void TacQueryBuilderDatasourceFieldsList::mouseDoubleClickEvent(QMouseEvent* event) {
    // The first click toggled the box; the double click is no double click of the row.
    if (IsOnCheckBox(event->position().toPoint())) {
        boxDoubleClicked_ = true;
        event->accept();
        return;
    }
    QListWidget::mouseDoubleClickEvent(event);
    QListWidgetItem* current = itemAt(event->position().toPoint());
    TacDatasource& datasource = window_.Datasource();
    if (current == nullptr || datasource.UnionSubQuery() == nullptr) return;
    TacMetadataField* field = RowField(row(current));
    TacSelectList& list = datasource.UnionSubQuery()->SelectList();
    // Unlike in ClickCheck no box has changed yet, so a refusal leaves no mark to put back.
    TacQueryBuilder& builder = datasource.QueryBuilder();
    // Another output column of the field, also when the field is one already.
    builder.RunReportingErrors([&] {
        list.WithinUpdate([&] {
            if (!builder.DoDatasourceFieldAdding(datasource, field)) return;
            TacSelectItem& item = list.AddField(datasource, field != nullptr ? &field->Name() : nullptr);
            item.EditOutput(true);
            builder.DoDatasourceFieldAdded(datasource, field, item);
        });
    });
}

void TacQueryBuilderDatasourceFieldsList::contextMenuEvent(QContextMenuEvent* event) {
    window_.ShowPopupMenu(event->globalPos());
}

void TacQueryBuilderDatasourceFieldsList::keyPressEvent(QKeyEvent* event) {
    if (IsPlainDeleteKey(*event)) {
        window_.DeleteDatasource();
        // Returns at once, so the list does not handle the key after its datasource has been asked
        // to go.
        return;
    }
    QListWidget::keyPressEvent(event);
}

// Scrolling changes what GetFieldRect answers for the rows, so the links have to be refreshed
// after the base class has moved the contents.
void TacQueryBuilderDatasourceFieldsList::scrollContentsBy(int dx, int dy) {
    QListWidget::scrollContentsBy(dx, dy);
    window_.RefreshLinks();
}

// The list's constructor reads the datasource through this window, so datasource_ has to be
// initialised before fieldsList_. stored_ copies the model's geometry before later moves and
// resizes, for RestoreState.
TacQueryBuilderDataSourceControl::TacQueryBuilderDataSourceControl(TacDatasource& datasource, QWidget* parent)
    : QWidget(parent), datasource_(datasource), fieldsList_(new TacQueryBuilderDatasourceFieldsList(*this)),
      stored_(datasource.GetLeft(), datasource.GetTop(), datasource.GetWidth(), datasource.GetHeight()) {
    // Qt then skips erasing the background, which obliges paintEvent to fill the whole rectangle.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAcceptDrops(true);
    setMinimumWidth(kMinimumWidth);
    // Room for the caption and one line of text: with a font 16 pixels high this is 22 + 4 + 16 +
    // 1 = 43.
    setMinimumHeight(CaptionHeight() + 2 * kFrame + fieldsList_->fontMetrics().height() + 1);
    // Hidden explicitly, so that showing the parent does not show this window before SetVisible
    // does.
    setVisible(false);
}

int TacQueryBuilderDataSourceControl::CaptionHeight() const { return fontMetrics().height() + 6; }

// Gives the place of a field in this window's coordinates. The caption stands in when the name is
// null or no row matches, so the caller gets a usable rectangle in those cases too.
QRect TacQueryBuilderDataSourceControl::GetFieldRect(TSQLQualifiedName* fieldName) const {
    const QRect caption(0, 0, width(), CaptionHeight());
    if (fieldName == nullptr) return caption;
    const TacBaseSQLContext& context = datasource_.SQLContext();
    const bool oneIdentifier = fieldName->GetCount() == 1;
    const std::u16string name = fieldName->GetNameStrNotQuoted();
    for (int row = 0; row < fieldsList_->count(); ++row) {
        const TacMetadataField* field = fieldsList_->RowField(row);
        if (field == nullptr) continue;
        // The alternative name is compared just for a name of one part, since it is a single text
        // and cannot match a qualified name.
        const bool same = context.SameQualifiedNameNodes(&field->Name(), fieldName) ||
                          (oneIdentifier && !field->AltName.empty() && WideSameText(field->AltName, name));
        if (!same) continue;
        QRect rect = fieldsList_->visualItemRect(fieldsList_->item(row));
        const int bottom = fieldsList_->viewport()->height();
        // A row scrolled out of view collapses onto the nearest edge of the list. In a viewport
        // 100 pixels high, a row from -40 to -21 ends up at 0 and one from 130 to 149 at 100.
        rect.setTop(std::clamp(rect.top(), 0, bottom));
        rect.setBottom(std::clamp(rect.bottom(), 0, bottom));
        return rect.translated(fieldsList_->viewport()->mapTo(this, QPoint(0, 0)));
    }
    return caption;
}

void TacQueryBuilderDataSourceControl::ShowPopupMenu(const QPoint& position) {
    PopupModelMenu(datasource_.QueryBuilder(), datasource_.GetPopupMenu(this), this, position);
}

void TacQueryBuilderDataSourceControl::ShowWindowMenu(const QPoint& position) {
    QMenu menu(this);
    QAction* properties = menu.addAction(QString::fromStdU16String(MenuCaption(acQBEdit)));
    menu.addSeparator();
    QAction* close = menu.addAction(QStringLiteral("Close"));
    close->setShortcut(QKeySequence(Qt::ALT | Qt::Key_F4));
    menu.setDefaultAction(close);
    // Blocks until the menu closes. The result is null when the user dismisses it, which matches
    // neither action.
    const QAction* chosen = menu.exec(position);
    if (chosen == close)
        DeleteDatasource();
    else if (chosen == properties)
        datasource_.QueryBuilder().RunReportingErrors([this] { datasource_.ShowPropertiesDialog(); });
}

QRect TacQueryBuilderDataSourceControl::MenuButtonRect() const {
    const int side = CaptionHeight() - 4;
    return {4, 2, side, side};
}

QRect TacQueryBuilderDataSourceControl::CloseButtonRect() const {
    const int side = CaptionHeight() - 4;
    return {width() - 4 - side, 2, side, side};
}

// What the two buttons leave free. With a caption 22 pixels high and a window 200 wide, the
// buttons are 18 wide at 4 and 178, so the text starts at 26 and is 148 wide.
QRect TacQueryBuilderDataSourceControl::CaptionTextRect() const {
    const int left = MenuButtonRect().right() + 5;
    return {left, 0, CloseButtonRect().left() - 4 - left, CaptionHeight()};
}

// The width outside the text does not depend on the window's size, so subtracting the text area
// leaves the fixed part. In the example of CaptionTextRect that is 200 - 148 = 52, and a text of
// 120 pixels asks for at least 172. Qt widens a window that is narrower than its new minimum.
void TacQueryBuilderDataSourceControl::FitCaption() {
    const int text = qCeil(QFontMetricsF(font()).horizontalAdvance(QString::fromStdU16String(caption_)));
    setMinimumWidth(std::max(kMinimumWidth, width() - CaptionTextRect().width() + text));
}

// The way out shared by the close button, the window menu and the Delete key. It does nothing once
// either the datasource or this window is being torn down.
void TacQueryBuilderDataSourceControl::DeleteDatasource() {
    if (datasource_.IsDestroying() || destroying_) return;
    datasource_.QueryBuilder().RunReportingErrors([this] { datasource_.DeleteClick(); });
}

void TacQueryBuilderDataSourceControl::Activate() {
    TacQueryBuilderControl::FocusBuilderOf(*this);
    // Tested after the builder has taken the focus, so that a window marked as going in the
    // meantime is not raised.
    if (destroying_) return;
    raise();
    fieldsList_->setFocus();
}

void TacQueryBuilderDataSourceControl::SetVisible(bool visible) { setVisible(visible); }

// Once off the canvas, the window is no longer deleted by Qt together with it.
void TacQueryBuilderDataSourceControl::RemoveFromParent() { setParent(nullptr); }

// From here on clicks, deletion, activation and link refreshes do nothing. The options handler is
// removed now, while the datasource can still be reached.
void TacQueryBuilderDataSourceControl::MarkDestroying() {
    destroying_ = true;
    fieldsList_->StopFollowingOptions();
}

void TacQueryBuilderDataSourceControl::ApplyTableLook() {
    const TacQueryBuilder& builder = datasource_.QueryBuilder();
    ApplyFontAndColor(*fieldsList_, builder.TableFont(), builder.TableColor());
}

void TacQueryBuilderDataSourceControl::UpdateControl(TacQueryBuilderControlOwner&) {
    ApplyTableLook();
    // Puts the width back to the builder's default, also after another one was restored; the
    // height stays.
    resize(datasource_.QueryBuilder().DefaultTableWidth, height());
    datasource_.UpdateIcon();
    update();
}

void TacQueryBuilderDataSourceControl::SetCaption(const std::u16string& caption) {
    if (caption == caption_) return;
    caption_ = caption;
    FitCaption();
    update(0, 0, width(), CaptionHeight());
}

// Rebuilds the rows with their boxes unchecked; the marks come later through SetCheckedFields. The
// rows point into the given fields list, so it has to live as long as they do.
void TacQueryBuilderDataSourceControl::SetFields(TacBaseSQLContext& context, const TacMetadataFieldsList& fields) {
    TacQueryBuilder& builder = datasource_.QueryBuilder();
    const TacBaseSyntaxProvider* provider = context.SyntaxProvider();
    // Blocks the signals of the list widget, not those of its model, so the view still follows the
    // new rows while ClickCheck stays quiet.
    const QSignalBlocker blocker(fieldsList_);
    filling_ = true;
    fieldsList_->clear();
    const auto addRow = [&](const QString& text, TacMetadataField* field) {
        auto* row = new QListWidgetItem(text, fieldsList_);
        // The rows are not marked as draggable, because mouseMoveEvent starts the drag itself.
        row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        row->setCheckState(Qt::Unchecked);
        row->setData(Qt::UserRole, QVariant::fromValue(static_cast<void*>(field)));
    };
    if (provider != nullptr && provider->AllowsObjectAllColumns() && !builder.FieldsListOptions().HideAsteriskItem())
        addRow(QStringLiteral("*"), nullptr);
    for (int i = 0; i < fields.GetCount(); ++i) {
        TacMetadataField& field = fields.GetField(i);
        const std::u16string& text =
            builder.UseAltNames() && !field.AltName.empty() ? field.AltName : field.GetNameStrNotQuoted();
        addRow(QString::fromStdU16String(text), &field);
    }
    filling_ = false;
    ApplyTableLook();
    RefreshLinks();
}

void TacQueryBuilderDataSourceControl::SetCheckedFields(const std::vector<TacMetadataField*>& fields) {
    const QSignalBlocker blocker(fieldsList_);
    for (int row = 0; row < fieldsList_->count(); ++row) {
        // The "*" row has a null field, so it is checked when the given fields contain a null
        // pointer.
        const bool checked = std::find(fields.begin(), fields.end(), fieldsList_->RowField(row)) != fields.end();
        fieldsList_->item(row)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    }
}

// The limit applies to the list alone, and zero or less means no limit. With a content of 184, a
// limit of 150 and a caption of 22, the window becomes 150 + 22 + 2 = 174 high, and resizeEvent
// gives the list its 150 again.
void TacQueryBuilderDataSourceControl::AdjustHeight() {
    const int limit = datasource_.QueryBuilder().MaxTableHeight();
    const int content = fieldsList_->ContentHeight();
    resize(width(), (limit > 0 ? std::min(content, limit) : content) + CaptionHeight() + kFrame);
}

void TacQueryBuilderDataSourceControl::SetImage(const std::string& image) {
    if (image == image_) return;
    image_ = image;
    icon_ = QueryBuilderImage(image_, *style());
    update(0, 0, width(), CaptionHeight());
}

void TacQueryBuilderDataSourceControl::StoreState(TacQueryBuilderControlOwner&) {
    datasource_.SetLeft(x());
    datasource_.SetTop(y());
    datasource_.SetWidth(width());
    datasource_.SetHeight(height());
}

void TacQueryBuilderDataSourceControl::AutoSize() {
    AdjustHeight();
    resize(datasource_.QueryBuilder().DefaultTableWidth, height());
}

// Rows and caption come first, because the automatic height depends on the rows and the minimum
// width on the caption.
void TacQueryBuilderDataSourceControl::RestoreState(TacQueryBuilderControlOwner&) {
    const int left = stored_.x();
    const int top = stored_.y();
    const int width = stored_.width();
    const int height = stored_.height();
    filling_ = true;
    if (TacMetadataFieldsList* fields = datasource_.GetFields()) SetFields(datasource_.SQLContext(), *fields);
    filling_ = false;
    datasource_.UpdateCaption();
    // Four zeros mean that no place was stored. A stored 40, 60, 0, 0 keeps its position and gets
    // an automatic size.
    if (left != 0 || top != 0 || width != 0 || height != 0) {
        MoveSnapped(QPoint(left, top));
        if (width != 0 && height != 0)
            resize(width, height);
        else
            AutoSize();
    } else {
        // Sized before the search for a free place, so the window has its final size by then.
        // Without a SELECT block the place stays 0, 0.
        AutoSize();
        int freeLeft = 0;
        int freeTop = 0;
        if (TacUnionSubQuery* unionSubQuery = datasource_.UnionSubQuery())
            unionSubQuery->FindFreePosition(datasource_, freeLeft, freeTop);
        MoveSnapped(QPoint(freeLeft, freeTop));
    }
    // Comes last because SetFields has left the boxes unchecked.
    datasource_.UpdateFieldsList();
}

// Rounds towards zero to a multiple of the grid: with a grid of 8, 37 becomes 32 and -13 becomes
// -8. The test for a positive grid also keeps the remainder from dividing by zero.
void TacQueryBuilderDataSourceControl::MoveSnapped(QPoint position) {
    const TacQueryBuilder& builder = datasource_.QueryBuilder();
    const int grid = builder.SnapToGrid ? builder.GridSize() : 0;
    if (grid > 0) position = QPoint(position.x() - position.x() % grid, position.y() - position.y() % grid);
    // The diagram scrolls from its top-left corner; nothing stands left of or above it.
    if (TacQueryBuilderWorkArea::Of(this) != nullptr)
        position = QPoint(std::max(position.x(), 0), std::max(position.y(), 0));
    move(position);
}

// Called from moves, resizes, scrolls, showing and refilling, some of which can still arrive
// during teardown, hence the guard.
void TacQueryBuilderDataSourceControl::RefreshLinks() {
    if (destroying_ || datasource_.IsDestroying()) return;
    datasource_.RefreshLinks(datasource_);
}

void TacQueryBuilderDataSourceControl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QPalette& colours = palette();
    // The focus sits in the list, not in this window, so the list tells whether the caption is
    // drawn as active.
    const bool active = fieldsList_->hasFocus();
    painter.fillRect(rect(), colours.color(QPalette::Window));
    const QRect caption(0, 0, width(), CaptionHeight());
    painter.fillRect(caption, colours.color(active ? QPalette::Highlight : QPalette::Mid));
    painter.setPen(colours.color(QPalette::Dark));
    // A one pixel pen draws the right and bottom edges just outside the given rectangle, so it is
    // made one pixel smaller to stay visible.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    if (icon_.isNull()) {
        // Without an image of its own the caption shows a menu arrow.
        QStyleOption arrow;
        arrow.initFrom(this);
        arrow.rect = MenuButtonRect();
        arrow.palette.setColor(QPalette::ButtonText,
                               colours.color(active ? QPalette::HighlightedText : QPalette::WindowText));
        style()->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrow, &painter, this);
    } else {
        icon_.paint(&painter, MenuButtonRect());
    }
    style()->standardIcon(QStyle::SP_TitleBarCloseButton, nullptr, this).paint(&painter, CloseButtonRect());
    const QRect text = CaptionTextRect();
    painter.setPen(colours.color(active ? QPalette::HighlightedText : QPalette::WindowText));
    painter.drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
                     fontMetrics().elidedText(QString::fromStdU16String(caption_), Qt::ElideRight, text.width()));
}

void TacQueryBuilderDataSourceControl::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fieldsList_->setGeometry(kFrame, CaptionHeight(), width() - 2 * kFrame, height() - CaptionHeight() - kFrame);
    RefreshLinks();
}

void TacQueryBuilderDataSourceControl::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    RefreshLinks();
}

void TacQueryBuilderDataSourceControl::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    RefreshLinks();
}

// The menu button acts on the press, the close button on the release. A press elsewhere on the
// window itself stores the grabbed point, so pressing a button does not start a move.
void TacQueryBuilderDataSourceControl::mousePressEvent(QMouseEvent* event) {
    Activate();
    if (destroying_ || event->button() != Qt::LeftButton) return;
    const QPoint point = event->position().toPoint();
    if (MenuButtonRect().contains(point))
        ShowWindowMenu(mapToGlobal(MenuButtonRect().bottomLeft()));
    else if (!CloseButtonRect().contains(point))
        grab_ = point;
}

void TacQueryBuilderDataSourceControl::mouseMoveEvent(QMouseEvent* event) {
    if (!grab_ || (event->buttons() & Qt::LeftButton) == 0) {
        grab_.reset();
        return;
    }
    // The pointer in the parent's coordinates minus the grabbed offset is the new corner: a
    // pointer at (130, 55) with a grab at (10, 5) gives (120, 50). Working from the pointer
    // instead of adding up steps keeps snapping errors from piling up.
    MoveSnapped(mapToParent(event->position().toPoint()) - *grab_);
}

void TacQueryBuilderDataSourceControl::mouseReleaseEvent(QMouseEvent* event) {
    grab_.reset();
    const QPoint point = event->position().toPoint();
    // Closing waits for the release, so a press moved off the button can still be taken back.
    if (event->button() == Qt::LeftButton && CloseButtonRect().contains(point))
        DeleteDatasource();
    else if (event->button() == Qt::RightButton && point.y() < CaptionHeight())
        ShowPopupMenu(event->globalPosition().toPoint());
}

void TacQueryBuilderDataSourceControl::mouseDoubleClickEvent(QMouseEvent* event) {
    // Positions below the caption are ignored, so a double click there opens no dialog.
    if (event->position().y() >= CaptionHeight()) return;
    datasource_.QueryBuilder().RunReportingErrors([this] { datasource_.ShowPropertiesDialog(); });
}

void TacQueryBuilderDataSourceControl::dragEnterEvent(QDragEnterEvent* event) { dragMoveEvent(event); }

void TacQueryBuilderDataSourceControl::dragMoveEvent(QDragMoveEvent* event) {
    TacQueryBuilderWorkArea* area = TacQueryBuilderWorkArea::Of(this);
    // Without a work area the point is mapped to this window itself, which keeps the call valid;
    // the drag is then refused below.
    const QPoint point = mapTo(area != nullptr ? area->Canvas() : this, event->position().toPoint());
    if (area != nullptr && area->AcceptsDrag(*event, point, TacQueryBuilder::TDragState::dsDragMove)) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void TacQueryBuilderDataSourceControl::dropEvent(QDropEvent* event) {
    // The window covers part of the canvas, so a drop on it is handed to the work area as one at
    // that spot of the diagram.
    if (TacQueryBuilderWorkArea* area = TacQueryBuilderWorkArea::Of(this)) {
        event->acceptProposedAction();
        area->Drop(*event, mapTo(area->Canvas(), event->position().toPoint()));
    }
}

void TacQueryBuilderDataSourceControl::keyPressEvent(QKeyEvent* event) {
    if (IsPlainDeleteKey(*event)) {
        DeleteDatasource();
        return;
    }
    QWidget::keyPressEvent(event);
}

} // namespace velmar
