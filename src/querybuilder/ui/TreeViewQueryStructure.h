#pragma once

#include "querybuilder/QueryBuilder.h"
#include "querybuilder/SQLBuilderPlainText.h"
#include "querybuilder/TreeOptions.h"
#include "querybuilder/ui/TreeView.h"

namespace velmar {

class TacQueryBuilderControlOwner;
class TacSubQuery;
class TacUnionGroup;
class TacUnionSubQuery;
class UserDialogs;

// The query model as a tree: every sub-query with its union groups and SELECT blocks, each block with its
// output columns and FROM objects. The tree is rebuilt after every change of the query, keeping the expansion
// and selection of the objects that remain; selecting a node activates its sub-query and SELECT block, a
// double click opens the object's properties dialog. The builder must outlive the tree.
class TacTreeViewQueryStructure : public TacTreeView {
public:
    TacTreeViewQueryStructure(TacQueryBuilder& builder, UserDialogs& dialogs, QWidget* parent = nullptr);
    ~TacTreeViewQueryStructure() override;

    // The builder's settings of this tree; the tree rebuilds itself when they change.
    TacTreeOptions& Options() const { return options_; }

    void BeginUpdate();
    void EndUpdate();
    void Rebuild();
    // Selects the first node of the object (a sub-query, a SELECT block, a row of a select list), else of the
    // nearest owner that has one; activates nothing.
    void SelectSubQuery(TacQueryBuilderControlOwner& object);
    // The model object of the node; null for a folder node.
    static TacQueryBuilderControlOwner* NodeObject(const QTreeWidgetItem* node);

protected:
    void showEvent(QShowEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void Change();
    // What selecting the object's node does.
    void Activate(TacQueryBuilderControlOwner& object);
    void ActivateUnionSubQuery(TacUnionSubQuery& block);
    void AddSubQueryNode(QTreeWidgetItem* parent, TacSubQuery& subQuery);
    void AddUnionGroupNode(QTreeWidgetItem* parent, TacUnionGroup& group, const QString& text);
    void AddUnionSubQueryParts(QTreeWidgetItem* node, TacUnionSubQuery& block);
    // Nodes keep their object as a control-owner pointer, the form in which NodeObject reads it back.
    QTreeWidgetItem* AddNode(QTreeWidgetItem* parent, const QString& text, int imageIndex,
                             TacQueryBuilderControlOwner* object);

    UserDialogs& dialogs_;
    TacTreeOptions& options_;
    EventToken optionsToken_ = 0;
    int updateCount_ = 0;
    // While a node's object is being activated, the builder's requests to show what became active are the
    // echo of that selection and leave it as the user made it.
    bool activating_ = false;
    // Attached to the builder only to hear of every change of the query.
    TacSQLBuilderPlainText changes_;
    EventToken showToken_ = 0;
};

} // namespace velmar
