/*
 * Fills a single-column tree whose nodes pair a model object with an image index. SetNodeImage
 * stores the index in the node and takes the icon from the owning tree, so SetImageList can swap
 * the list and then refresh every existing node from its stored index. A drag gets its data from
 * the model, which leaves the choice of what can be dragged to the mimeData of a subclass.
 */
#include "querybuilder/ui/TreeView.h"

#include "querybuilder/ui/DisplaySettings.h"

#include <QDrag>
#include <QHeaderView>
#include <QMouseEvent>
#include <QStyle>

namespace velmar {

TacTreeView::TacTreeView(TacQueryBuilder& builder, QWidget* parent) : QTreeWidget(parent), builder_(builder) {
    setHeaderHidden(true);
    setColumnCount(1);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setExpandsOnDoubleClick(true);
}

void TacTreeView::SetImageList(const TacImageList& images) {
    if (images == images_) return;
    images_ = images;
    icons_ = QueryBuilderImages(images_, *style());
    for (QTreeWidgetItem* node : NodeList()) SetNodeImage(*node, node->data(0, ImageIndexRole).toInt());
}

QTreeWidgetItem* TacTreeView::AddChildNode(QTreeWidgetItem* parent, const QString& text, int imageIndex, void* object) {
    auto* node = parent == nullptr ? new QTreeWidgetItem(this) : new QTreeWidgetItem(parent);
    node->setText(0, text);
    node->setData(0, ObjectRole, QVariant::fromValue(object));
    // The node must already belong to the tree here, because SetNodeImage finds the images through
    // node.treeWidget().
    SetNodeImage(*node, imageIndex);
    return node;
}

void TacTreeView::SetNodeImage(QTreeWidgetItem& node, int imageIndex) {
    // The index is kept even when it lies outside the list, so a later list that contains it can
    // supply the icon.
    node.setData(0, ImageIndexRole, imageIndex);
    const auto* tree = dynamic_cast<const TacTreeView*>(node.treeWidget());
    const std::string* image = tree != nullptr ? ImageAt(tree->images_, imageIndex) : nullptr;
    node.setData(0, ImageRole, image != nullptr ? QString::fromStdString(*image) : QString());
    node.setIcon(0, image != nullptr ? tree->icons_[static_cast<std::size_t>(imageIndex)] : QIcon());
}

bool TacTreeView::IsOnItem(const QTreeWidgetItem& node, const QPoint& point) const {
    // The item's rectangle starts after the indent and the expand button, and runs to the column's end.
    const QRect rect = visualItemRect(&node);
    int width = fontMetrics().horizontalAdvance(node.text(0)) + 2 * style()->pixelMetric(QStyle::PM_FocusFrameHMargin);
    // With text 50 wide, a margin of 2 and an icon 16 wide, the width is 50 + 4 + 16 + 4 = 74, so
    // a point 74 to the right of the left edge is already off the item.
    if (!node.icon(0).isNull()) width += iconSize().width() + 4;
    return rect.contains(point) && point.x() < rect.left() + width;
}

std::vector<QTreeWidgetItem*> TacTreeView::NodeList() const {
    std::vector<QTreeWidgetItem*> nodes;
    for (QTreeWidgetItemIterator it(const_cast<TacTreeView*>(this)); *it != nullptr; ++it) nodes.push_back(*it);
    return nodes;
}

void TacTreeView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton)
        if (QTreeWidgetItem* node = itemAt(event->position().toPoint())) setCurrentItem(node);
    QTreeWidget::mousePressEvent(event);
}

void TacTreeView::startDrag(Qt::DropActions supportedActions) {
    QMimeData* dragged = model()->mimeData(selectedIndexes());
    // Null means that the selection offers nothing to drag, so no drag starts.
    if (dragged == nullptr) return;
    auto* drag = new QDrag(this);
    drag->setMimeData(dragged);
    drag->exec(supportedActions, defaultDropAction());
}

} // namespace velmar
