/*
 * Shows one SELECT block's diagram on a canvas that scrolls, and handles the wheel, mouse and drag
 * input over it. An event filter on the canvas and its child widgets notices when one is added,
 * removed, moved, resized, shown or hidden, and UpdateScrollRange then sizes the canvas anew. Drag
 * events have their point mapped from the viewport to the canvas; KindOf sorts what they carry,
 * and AcceptsDrag and Drop branch on that same kind. Drops run through RunDrop, which undoes added
 * datasources on an error.
 */
#include "querybuilder/ui/QueryBuilderWorkArea.h"

#include "querybuilder/Datasource.h"
#include "querybuilder/SubQuery.h"
#include "querybuilder/UnionSubQuery.h"
#include "querybuilder/ui/PopupMenuView.h"
#include "querybuilder/ui/QueryBuilderControl.h"
#include "querybuilder/ui/QueryBuilderDataSourceControl.h"
#include "querybuilder/ui/TreeViewMetadata.h"

#include <QChildEvent>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

namespace velmar {

namespace {

// Paints the builder's background colour and picture from its own origin, which is the diagram's.
class TacWorkAreaCanvas : public QWidget {
public:
    explicit TacWorkAreaCanvas(TacQueryBuilderWorkArea& area) : area_(area) {
        setObjectName("WorkAreaCanvas");
        // Qt no longer clears the background before painting, so paintEvent has to fill the whole
        // exposed rectangle itself.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        const TacColor colour = area_.QueryBuilder().BkColor();
        // The colour goes down first, because a single picture may leave much of the canvas
        // uncovered and may have transparent parts.
        painter.fillRect(event->rect(), colour ? QColor(QRgb(*colour)) : palette().color(QPalette::Base));
        const QPixmap& picture = area_.BackgroundPicture();
        if (picture.isNull()) return;
        if (area_.QueryBuilder().BkImagePos() == TacBkImagePos::bkipTile)
            painter.drawTiledPixmap(rect(), picture);
        else
            painter.drawPixmap(QPoint(0, 0), picture);
    }

private:
    TacQueryBuilderWorkArea& area_;
};

} // namespace

TacQueryBuilderWorkArea::TacQueryBuilderWorkArea(TacQueryBuilder& builder, TacUnionSubQuery& unionSubQuery,
                                                 QWidget* parent)
    : QScrollArea(parent), builder_(builder), unionSubQuery_(unionSubQuery) {
    // UpdateScrollRange alone decides the canvas size; a resizable widget would be sized by
    // QScrollArea as well.
    setWidgetResizable(false);
    // A click focuses the builder's window before the work area (mousePressEvent), not the other way round.
    setFocusPolicy(Qt::TabFocus);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    auto* canvas = new TacWorkAreaCanvas(*this);
    canvas->installEventFilter(this);
    // The scroll area owns the canvas from here on. This must come before ApplySettings, which
    // reaches the canvas through widget().
    setWidget(canvas);
    settingsToken_ = builder_.SettingsApplied.Add([this] { ApplySettings(); });
    ApplySettings();
}

// The handler captures this, so it must be gone before the work area is. The builder has to
// outlive the work area.
TacQueryBuilderWorkArea::~TacQueryBuilderWorkArea() { builder_.SettingsApplied.Remove(settingsToken_); }

TacQueryBuilderWorkArea* TacQueryBuilderWorkArea::Of(QWidget* widget) {
    for (; widget != nullptr; widget = widget->parentWidget())
        if (auto* area = dynamic_cast<TacQueryBuilderWorkArea*>(widget)) return area;
    return nullptr;
}

void TacQueryBuilderWorkArea::ApplySettings() {
    backgroundPicture_ = QPixmap();
    backgroundPicture_.loadFromData(reinterpret_cast<const uchar*>(builder_.BkImage().data()),
                                    static_cast<uint>(builder_.BkImage().size()));
    Canvas()->update();
}

void TacQueryBuilderWorkArea::UpdateScrollRange() {
    QWidget* canvas = Canvas();
    QSize extent(0, 0);
    for (QObject* child : canvas->children()) {
        const auto* control = qobject_cast<QWidget*>(child);
        // isHidden rather than isVisible: a child that was shown still counts while the work area
        // itself is not on screen yet.
        if (control == nullptr || control->isHidden()) continue;
        // QRect::right() is left + width - 1, hence the + 1. A child at x 700 and 200 wide ends at
        // 900, so in a viewport 800 wide the canvas becomes 900 wide.
        extent = extent.expandedTo(QSize(control->geometry().right() + 1, control->geometry().bottom() + 1));
    }
    const QSize size = extent.expandedTo(viewport()->size());
    if (canvas->size() != size) canvas->resize(size);
}

bool TacQueryBuilderWorkArea::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Canvas()) {
        if (event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildRemoved) {
            QObject* child = static_cast<QChildEvent*>(event)->child();
            // ChildAdded can arrive while the child is still being constructed, so nothing more
            // specific than being a widget is asked of it here.
            if (child->isWidgetType()) {
                if (event->type() == QEvent::ChildAdded) child->installEventFilter(this);
                UpdateScrollRange();
            }
        }
        // QScrollArea watches its widget through this same function and updates the scroll bars
        // when the canvas is resized, so the event must reach the base class.
        return QScrollArea::eventFilter(watched, event);
    }
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
        // A child that was moved to another parent still has this filter installed; its events no
        // longer concern the canvas.
        if (watched->parent() == Canvas()) UpdateScrollRange();
        break;
    default: break;
    }
    return QScrollArea::eventFilter(watched, event);
}

void TacQueryBuilderWorkArea::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    // The viewport's size is the canvas's lower limit, so the canvas must follow it even when
    // nothing on the diagram has moved.
    UpdateScrollRange();
    // The union bar stands in a corner of the visible part, which a new block's panel knows only once its
    // layout has sized it, after the panel was shown.
    if (TacSubQuery* subQuery = unionSubQuery_.ParentSubQuery()) subQuery->RealignUnionBar();
}

void TacQueryBuilderWorkArea::wheelEvent(QWheelEvent* event) {
    QScrollBar* bar = nullptr;
    if (event->modifiers() == Qt::NoModifier)
        bar = verticalScrollBar();
    else if (event->modifiers() == Qt::ShiftModifier)
        bar = horizontalScrollBar();
    // With another modifier, such as Ctrl, or without a visible bar, the event is left for the
    // parent widget.
    if (bar == nullptr || !bar->isVisible()) {
        event->ignore();
        return;
    }
    const QPoint delta = event->angleDelta();
    // The turn may be reported in x instead of y, so x serves when y is 0. One notch of a common
    // wheel is 120: turned away from the user, it takes a bar at 300 to 180. setValue keeps the
    // result within the bar's range.
    bar->setValue(bar->value() - (delta.y() != 0 ? delta.y() : delta.x()));
    event->accept();
}

void TacQueryBuilderWorkArea::mousePressEvent(QMouseEvent* event) {
    TacQueryBuilderControl::FocusBuilderOf(*this);
    // The focus policy leaves out clicks, so the focus is set by hand, and last, so that the work
    // area ends up with it.
    setFocus(Qt::MouseFocusReason);
    QScrollArea::mousePressEvent(event);
}

void TacQueryBuilderWorkArea::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
    builder_.RunReportingErrors([this] { unionSubQuery_.ShowPropertiesDialog(); });
}

void TacQueryBuilderWorkArea::contextMenuEvent(QContextMenuEvent* event) {
    PopupModelMenu(builder_, unionSubQuery_.GetWorkAreaPopupMenu(nullptr), this, event->globalPos());
}

// The order of the tests matters. The program's own formats come first, since such drags have a
// source too and would otherwise count as internal. Qt names a source only for drags begun in this
// application, so text is taken as dkText only when no source is known.
TacQueryBuilderWorkArea::TDragKind TacQueryBuilderWorkArea::KindOf(const QDropEvent& event) const {
    const QMimeData* offered = event.mimeData();
    if (offered == nullptr) return TDragKind::dkNone;
    if (offered->hasFormat(TacQueryBuilderDatasourceFieldsList::MimeType)) return TDragKind::dkField;
    if (offered->hasFormat(TacTreeViewMetadata::MimeType)) return TDragKind::dkMetadata;
    if (event.source() != nullptr) return TDragKind::dkInternal;
    return offered->hasText() ? TDragKind::dkText : TDragKind::dkNone;
}

TacTreeViewMetadata* TacQueryBuilderWorkArea::MetadataTree(const QDropEvent& event) const {
    if (auto* tree = dynamic_cast<TacTreeViewMetadata*>(event.source())) return tree;
    // A drag whose source the window system does not know, from a tree of this builder.
    for (QTreeWidget* widget : window()->findChildren<QTreeWidget*>()) {
        auto* tree = dynamic_cast<TacTreeViewMetadata*>(widget);
        // The window may also hold the tree of another builder, so the builder is compared.
        if (tree != nullptr && &tree->QueryBuilder() == &builder_) return tree;
    }
    return nullptr;
}

bool TacQueryBuilderWorkArea::AcceptsDrag(const QDropEvent& event, QPoint point, TacQueryBuilder::TDragState state) {
    switch (KindOf(event)) {
    case TDragKind::dkMetadata: {
        const TacTreeViewMetadata* tree = MetadataTree(event);
        // What is dragged is taken from the tree's current item, not from the mime data; Drop does
        // the same.
        return tree != nullptr && tree->NodeObject(tree->currentItem()) != nullptr;
    }
    case TDragKind::dkInternal: return builder_.DoWorkAreaDragOver(event.source(), point.x(), point.y(), state);
    case TDragKind::dkText: return builder_.OLEDragDrop;
    case TDragKind::dkField:
    case TDragKind::dkNone: break;
    }
    return false;
}

void TacQueryBuilderWorkArea::Drop(const QDropEvent& event, QPoint point) {
    switch (KindOf(event)) {
    case TDragKind::dkMetadata:
        if (TacTreeViewMetadata* tree = MetadataTree(event); tree != nullptr && tree->currentItem() != nullptr)
            RunDrop([&] { tree->AddNodeToQuery(tree->currentItem(), point); });
        break;
    case TDragKind::dkInternal:
        RunDrop([&] { builder_.DoWorkAreaDragDrop(event.source(), point.x(), point.y()); });
        break;
    case TDragKind::dkText:
        // Checked here again because dropEvent calls Drop without asking AcceptsDrag.
        if (builder_.OLEDragDrop)
            RunDrop([&] {
                unionSubQuery_.AddObjectByTextAt(event.mimeData()->text().toStdU16String(), point.x(), point.y());
            });
        break;
    case TDragKind::dkField:
    case TDragKind::dkNone: break;
    }
}

void TacQueryBuilderWorkArea::RunDrop(const std::function<void()>& drop) {
    const std::vector<TacDatasource*> before = unionSubQuery_.GetDatasources();
    builder_.RunReportingErrors([&] {
        try {
            drop();
        } catch (...) {
            // Whatever is not in the list taken before the drop was added by it: with a and b
            // before and a, b and c now, only c is freed. This happens before the rethrow, so the
            // error is reported after the clean-up.
            for (TacDatasource* datasource : unionSubQuery_.GetDatasources())
                if (std::find(before.begin(), before.end(), datasource) == before.end()) datasource->Free();
            throw;
        }
    });
}

void TacQueryBuilderWorkArea::AnswerDrag(QDropEvent& event, TacQueryBuilder::TDragState state) {
    // The mapping adds the scrolled distance: 50 below the viewport's top with the canvas scrolled
    // down by 300 is y 350 on the canvas.
    if (AcceptsDrag(event, Canvas()->mapFrom(viewport(), event.position().toPoint()), state)) {
        // Always a copy, so a source that also offers a move is not told to remove its data.
        event.setDropAction(Qt::CopyAction);
        event.accept();
    } else {
        event.ignore();
    }
}

void TacQueryBuilderWorkArea::dragEnterEvent(QDragEnterEvent* event) {
    AnswerDrag(*event, TacQueryBuilder::TDragState::dsDragEnter);
}

void TacQueryBuilderWorkArea::dragMoveEvent(QDragMoveEvent* event) {
    AnswerDrag(*event, TacQueryBuilder::TDragState::dsDragMove);
}

void TacQueryBuilderWorkArea::dropEvent(QDropEvent* event) {
    event->setDropAction(Qt::CopyAction);
    event->accept();
    Drop(*event, Canvas()->mapFrom(viewport(), event->position().toPoint()));
}

} // namespace velmar
