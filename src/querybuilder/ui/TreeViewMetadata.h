#pragma once

#include "querybuilder/TreeOptions.h"
#include "querybuilder/ui/TreeView.h"
#include "rtl/Event.h"

class QMimeData;

namespace velmar {

class TacDatasource;
class TacMetadataContainer;
class TacMetadataObject;
class UserDialogs;

// The builder's metadata container as a tree of folders (database, schema, object kind, as the options
// group them) over the tables, views, procedures and synonyms it holds. A double click on an object node adds
// the object to the active SELECT block; dragging an object node out offers MimeType, which the diagram
// answers with AddNodeToQuery of the tree's current node at the drop point. The builder must outlive the tree.
class TacTreeViewMetadata : public TacTreeView {
public:
    // The drag's data: the dragged object's qualified name; the drag's source is the tree itself.
    static constexpr const char* MimeType = "application/x-velmar-metadata-object";

    TacTreeViewMetadata(TacQueryBuilder& builder, UserDialogs& dialogs, QWidget* parent = nullptr);
    ~TacTreeViewMetadata() override;

    // The builder's settings of this tree; the tree rebuilds itself in full when they change.
    TacMetadataTreeOptions& Options() const { return options_; }

    // Refills the tree from the container; unless forced, only when objects were added or removed since the
    // container's last change notification.
    void Rebuild(bool force);
    // Adds the object to the active SELECT block with its window at the point; the new datasource or null.
    TacDatasource* AddObjectToQuery(TacMetadataObject& object, const QPoint& point);
    TacDatasource* AddNodeToQuery(const QTreeWidgetItem* node, const QPoint& point = {});
    // The object of the node, while the container still holds it.
    TacMetadataObject* NodeObject(const QTreeWidgetItem* node) const;

protected:
    void showEvent(QShowEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QList<QTreeWidgetItem*>& items) const override;

private:
    struct TKindNode;

    void ContainerChanged();
    void PlaceObject(TacMetadataObject& object, bool singleDatabase);
    QTreeWidgetItem* FolderNode(QTreeWidgetItem* parent, const QString& text, int imageIndex);
    QString DatabaseText(const TacMetadataObject& object) const;
    QString ObjectText(const TacMetadataObject& object, bool withDatabase, bool withSchema, bool nameOnly) const;
    void ExpandToDefaultLevel(QTreeWidgetItem& node, int depth);
    bool SharesOneDatabase(const std::vector<TacMetadataObject*>& objects) const;

    UserDialogs& dialogs_;
    TacMetadataContainer& container_;
    TacMetadataTreeOptions& options_;
    EventToken optionsToken_ = 0;
    EventToken altNamesToken_ = 0;
    bool objectsModified_ = false;
    EventToken changeToken_ = 0;
    EventToken addedToken_ = 0;
    EventToken removedToken_ = 0;
};

} // namespace velmar
