/*
 * Shows the query model as a tree and turns a selection in it into an activation in the builder.
 * Rebuild notes the state of the old nodes, refills the tree from the root query through
 * AddSubQueryNode and its helpers, then puts expansion and selection back. Two guards keep the
 * program's selections apart from the user's: Change does nothing while updateCount_ is above
 * zero, and the builder's show requests are ignored while activating_ is set. Each BeginUpdate
 * needs its EndUpdate, or the tree stays frozen and ignores selections.
 */
#include "querybuilder/ui/TreeViewQueryStructure.h"

#include "querybuilder/Datasource.h"
#include "querybuilder/DatasourceGroup.h"
#include "querybuilder/Query.h"
#include "querybuilder/SelectItem.h"
#include "querybuilder/SelectList.h"
#include "querybuilder/SubQuery.h"
#include "querybuilder/UnionGroup.h"
#include "querybuilder/UnionSubQuery.h"
#include "rtl/Finally.h"
#include "sql/language/QBMessages.h"
#include "sql/tree/FromSource.h"
#include "sql/tree/Token.h"
#include "ui/UserDialogs.h"

#include <QMouseEvent>

namespace velmar {
namespace {

QString ToQString(const std::u16string& text) { return QString::fromStdU16String(text); }

// The sub-query whose chain holds the object.
TacSubQuery* OwningSubQuery(const TacQueryBuilderControlOwner& object) {
    // The walk starts at the owner, so a sub-query passed in yields the one around it, not itself.
    for (TacQueryBuilderControlOwner* owner = object.OwnerObject(); owner != nullptr; owner = owner->OwnerObject())
        if (auto* subQuery = dynamic_cast<TacSubQuery*>(owner)) return subQuery;
    return nullptr;
}

// What a node stood for before a rebuild.
struct TSavedNode {
    // Also true for a node without children, so a node that gains its first children in the
    // rebuild comes up open.
    bool Expanded;
    bool Selected;
    // A sub-query's own node and its unions node hold the same object; this flag tells the two
    // apart.
    bool UnionGroupNode;
    void* Data;
};

} // namespace

TacTreeViewQueryStructure::TacTreeViewQueryStructure(TacQueryBuilder& builder, UserDialogs& dialogs, QWidget* parent)
    : TacTreeView(builder, parent), dialogs_(dialogs), options_(builder.TreeOptions()) {
    optionsToken_ = options_.AddChangeHandler([this](TacUpdatablePersistent*) { Rebuild(); });
    connect(this, &QTreeWidget::currentItemChanged, this, Guarded(dialogs_.ExceptionReport(), [this] { Change(); }));
    showToken_ = builder.QueryStructureTreeShows.Add([this](TacQueryBuilderControlOwner& object) {
        if (!activating_) SelectSubQuery(object);
    });
    // The callback is in place before the builder is attached, so it can hear whatever is reported
    // from then on.
    changes_.OnSQLUpdated = [this](TacBaseSQLBuilder&) { Rebuild(); };
    changes_.SetQueryBuilder(&builder);
}

TacTreeViewQueryStructure::~TacTreeViewQueryStructure() {
    options_.RemoveChangeHandler(optionsToken_);
    changes_.SetQueryBuilder(nullptr);
    QueryBuilder().QueryStructureTreeShows.Remove(showToken_);
}

void TacTreeViewQueryStructure::BeginUpdate() {
    // Only the outermost pair switches repainting. Two nested BeginUpdate calls take the count
    // from 0 to 2, and painting resumes when the second EndUpdate brings it back to 0.
    if (updateCount_++ == 0) setUpdatesEnabled(false);
}

void TacTreeViewQueryStructure::EndUpdate() {
    if (--updateCount_ == 0) setUpdatesEnabled(true);
}

TacQueryBuilderControlOwner* TacTreeViewQueryStructure::NodeObject(const QTreeWidgetItem* node) {
    return NodeData<TacQueryBuilderControlOwner>(node);
}

void TacTreeViewQueryStructure::Rebuild() {
    // A tree switched off in the options keeps its old nodes and skips the work.
    if (!options_.TreeVisible()) return;
    const QString unionsText = ToQString(options_.UnionsNodeText());
    // This also silences Change: clear and setCurrentItem make the current item change, and
    // without the raised count the refill would activate objects in the builder.
    BeginUpdate();
    try {
        std::vector<TSavedNode> saved;
        for (QTreeWidgetItem* node : NodeList())
            saved.push_back({node->childCount() == 0 || node->isExpanded(), node == currentItem(),
                             node->text(0) == unionsText, node->data(0, ObjectRole).value<void*>()});
        clear();
        AddSubQueryNode(nullptr, QueryBuilder().Query());
        topLevelItem(0)->setExpanded(true);
        const std::vector<QTreeWidgetItem*> nodes = NodeList();
        for (const TSavedNode& entry : saved) {
            const auto found = std::find_if(nodes.begin(), nodes.end(), [&](const QTreeWidgetItem* node) {
                // The saved address is only compared, never followed, because the object may have
                // been deleted with the change that led to this rebuild.
                return node->data(0, ObjectRole).value<void*>() == entry.Data &&
                       (node->text(0) == unionsText) == entry.UnionGroupNode;
            });
            // An object without a node any more is skipped. For the others the saved state
            // overrides the expansion that the options gave the new nodes.
            if (found == nodes.end()) continue;
            (*found)->setExpanded(entry.Expanded);
            if (entry.Selected) setCurrentItem(*found);
        }
    } catch (...) {
        // The count has to come down on failure too, or repainting and Change would stay off for
        // good.
        EndUpdate();
        throw;
    }
    EndUpdate();
}

QTreeWidgetItem* TacTreeViewQueryStructure::AddNode(QTreeWidgetItem* parent, const QString& text, int imageIndex,
                                                    TacQueryBuilderControlOwner* object) {
    return AddChildNode(parent, text, imageIndex, object);
}

void TacTreeViewQueryStructure::AddSubQueryNode(QTreeWidgetItem* parent, TacSubQuery& subQuery) {
    QTreeWidgetItem* node = AddNode(parent, ToQString(subQuery.GetCaption()), options_.QueriesImageIndex(), &subQuery);
    // A sub-query with exactly one SELECT block shows the block's parts directly under its own
    // node. With several items, or a nested group as the only one, it gets a unions node in
    // between.
    auto* onlyBlock = subQuery.GetCount() == 1 ? dynamic_cast<TacUnionSubQuery*>(&subQuery.GetItem(0)) : nullptr;
    if (onlyBlock != nullptr)
        AddUnionSubQueryParts(node, *onlyBlock);
    else
        AddUnionGroupNode(node, subQuery, ToQString(options_.UnionsNodeText()));
    // Child sub-queries follow the parent's own parts and are added the same way, to any depth.
    for (int i = 0; i < subQuery.GetChildSubQueryCount(); ++i) AddSubQueryNode(node, subQuery.GetChildSubQuery(i));
    if (options_.ExpandQueryNodes()) node->setExpanded(true);
}

void TacTreeViewQueryStructure::AddUnionGroupNode(QTreeWidgetItem* parent, TacUnionGroup& group, const QString& text) {
    QTreeWidgetItem* node = AddNode(parent, text, options_.QueriesImageIndex(), &group);
    for (int i = 0; i < group.GetCount(); ++i) {
        TacQueryBase& item = group.GetItem(i);
        if (auto* nested = dynamic_cast<TacUnionGroup*>(&item)) {
            AddUnionGroupNode(node, *nested, "()");
        } else if (auto* block = dynamic_cast<TacUnionSubQuery*>(&item)) {
            QTreeWidgetItem* blockNode =
                AddNode(node, ToQString(block->GetSQL(QueryBuilder().SQLContext().DefaultPrinter())),
                        options_.QueriesImageIndex(), block);
            AddUnionSubQueryParts(blockNode, *block);
            if (options_.ExpandQueryNodes()) blockNode->setExpanded(true);
        }
    }
    if (options_.ExpandQueryNodes()) node->setExpanded(true);
}

void TacTreeViewQueryStructure::AddUnionSubQueryParts(QTreeWidgetItem* node, TacUnionSubQuery& block) {
    TSQLBuilder& printer = QueryBuilder().SQLContext().DefaultPrinter();
    if (options_.ShowFields()) {
        TacSelectList& list = block.SelectList();
        QTreeWidgetItem* fields =
            AddNode(node, ToQString(options_.FieldsNodeText()), options_.FieldsImageIndex(), &list);
        for (int i = 0; i < list.GetCount(); ++i) {
            TacSelectItem& item = list.GetItem(i);
            // Items that are not output get no node, so a node's position can differ from its
            // item's index. Activate therefore asks the list for the index.
            if (!item.Output()) continue;
            TastNode* expression = item.Expression();
            AddNode(fields, expression == nullptr ? QString() : ToQString(expression->GetSQLText(printer)),
                    options_.FieldImageIndex(), &item);
        }
        if (options_.ExpandFieldsNodes()) fields->setExpanded(true);
    }
    if (options_.ShowFrom()) {
        TacDatasourceGroup& group = block.DatasourceGroup();
        QTreeWidgetItem* from = AddNode(node, ToQString(options_.FromNodeText()), options_.FromImageIndex(), &group);
        std::vector<TacDatasource*> datasources;
        group.CollectDatasources(datasources);
        for (TacDatasource* datasource : datasources) {
            std::u16string text = datasource->FromNode() == nullptr ? std::u16string()
                                                                    : datasource->FromNode()->GetSourceSQLText(printer);
            // The alias comes first: a source Orders with the alias o reads "o Orders".
            if (const std::u16string alias = datasource->GetAlias(); !alias.empty()) text = alias + u" " + text;
            AddNode(from, ToQString(text), options_.FromObjImageIndex(), datasource);
        }
        if (options_.ExpandFromNodes()) from->setExpanded(true);
    }
}

void TacTreeViewQueryStructure::SelectSubQuery(TacQueryBuilderControlOwner& start) {
    // Raising the count keeps Change quiet, so the selection made here does not activate anything.
    BeginUpdate();
    const std::vector<QTreeWidgetItem*> nodes = NodeList();
    for (TacQueryBuilderControlOwner* object = &start; object != nullptr; object = object->OwnerObject()) {
        // The list has parents before children, so for a sub-query that also has a unions node the
        // search stops at the sub-query's own node.
        const auto found = std::find_if(nodes.begin(), nodes.end(),
                                        [object](const QTreeWidgetItem* node) { return NodeObject(node) == object; });
        if (found != nodes.end()) {
            setCurrentItem(*found);
            break;
        }
    }
    EndUpdate();
}

void TacTreeViewQueryStructure::Change() {
    if (updateCount_ > 0) return;
    TacQueryBuilderControlOwner* object = NodeObject(currentItem());
    // Besides an empty selection this covers a node without an object; either way the active query
    // stays as it was.
    if (object == nullptr) return;
    activating_ = true;
    // The flag is cleared in the second callable, so that it does not stay set after a failed
    // activation and block later show requests.
    Finally([&] { Activate(*object); }, [&] { activating_ = false; });
}

void TacTreeViewQueryStructure::Activate(TacQueryBuilderControlOwner& node) {
    TacQueryBuilderControlOwner* object = &node;
    if (auto* subQuery = dynamic_cast<TacSubQuery*>(object)) {
        QueryBuilder().SetActiveSubQuery(subQuery);
    } else if (auto* block = dynamic_cast<TacUnionSubQuery*>(object)) {
        ActivateUnionSubQuery(*block);
    } else if (auto* datasource = dynamic_cast<TacDatasource*>(object)) {
        // A datasource that belongs to no SELECT block activates nothing.
        if (datasource->UnionSubQuery() != nullptr) ActivateUnionSubQuery(*datasource->UnionSubQuery());
    } else if (auto* item = dynamic_cast<TacSelectItem*>(object)) {
        TacSelectList& list = item->SelectList();
        // The block is activated first, so the grid's row is set when the item's own list is the
        // active one. The grid may be missing, and then only the block changes.
        ActivateUnionSubQuery(list.UnionSubQuery());
        if (IacSelectListControl* grid = list.GetSelectListControl()) {
            grid->SetCurrentRow(list.IndexOf(*item));
            grid->SetCurrentColumn(1);
        }
    } else if (auto* list = dynamic_cast<TacSelectList*>(object)) {
        ActivateUnionSubQuery(list->UnionSubQuery());
    }
}

void TacTreeViewQueryStructure::ActivateUnionSubQuery(TacUnionSubQuery& block) {
    TacSubQuery* subQuery = OwningSubQuery(block);
    if (subQuery == nullptr) return;
    // The sub-query becomes active before its block is chosen. For a block outside any sub-query
    // neither step is taken.
    QueryBuilder().SetActiveSubQuery(subQuery);
    subQuery->SetActiveUnionSubQuery(&block);
}

void TacTreeViewQueryStructure::showEvent(QShowEvent* event) {
    TacTreeView::showEvent(event);
    // Qt does not support exceptions thrown through its event handling, so a failed rebuild goes
    // to the dialogs' exception report.
    RunGuarded([this] { Rebuild(); }, dialogs_.ExceptionReport());
}

void TacTreeViewQueryStructure::mouseDoubleClickEvent(QMouseEvent* event) {
    TacTreeView::mouseDoubleClickEvent(event);
    TacQueryBuilderControlOwner* object = NodeObject(currentItem());
    // The base class handles the double click first, and the object is read from the current node
    // afterwards. During an update no dialog opens, since the nodes may be half rebuilt.
    if (updateCount_ > 0 || object == nullptr) return;
    RunGuarded([object] { object->ShowPropertiesDialog(); }, dialogs_.ExceptionReport());
}

} // namespace velmar
