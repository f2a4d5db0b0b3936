#pragma once

#include "querybuilder/DisplaySettings.h"

#include <QIcon>
#include <QTreeWidget>

#include <vector>

namespace velmar {

class TacQueryBuilder;

// The base of the builder's two trees: read-only for the user, the selection stays visible without focus and
// a right click selects the node under the mouse. Every node carries a model object (or none) and an image
// index into the tree's image list, whose name it keeps beside its icon.
class TacTreeView : public QTreeWidget {
public:
    static constexpr int ObjectRole = Qt::UserRole;
    static constexpr int ImageIndexRole = Qt::UserRole + 1;
    // The name of the node's image; empty when its index lies outside the image list.
    static constexpr int ImageRole = Qt::UserRole + 2;

    TacTreeView(TacQueryBuilder& builder, QWidget* parent);

    TacQueryBuilder& QueryBuilder() const { return builder_; }
    // The images that nodes show by index; an index outside the list shows none.
    void SetImageList(const TacImageList& images);
    QTreeWidgetItem* AddChildNode(QTreeWidgetItem* parent, const QString& text, int imageIndex, void* object);
    static void SetNodeImage(QTreeWidgetItem& node, int imageIndex);
    // Whether the point, in viewport coordinates, lies on the node's icon or text.
    bool IsOnItem(const QTreeWidgetItem& node, const QPoint& point) const;
    // Every node in the order of the node list: depth first, parents before their children.
    std::vector<QTreeWidgetItem*> NodeList() const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    // A drag out of the tree shows no picture of its node.
    void startDrag(Qt::DropActions supportedActions) override;

    template <class T>
    static T* NodeData(const QTreeWidgetItem* node) {
        return node == nullptr ? nullptr : static_cast<T*>(node->data(0, ObjectRole).value<void*>());
    }

private:
    TacQueryBuilder& builder_;
    TacImageList images_;
    std::vector<QIcon> icons_;
};

} // namespace velmar
