/*
 * Mirrors the metadata container as folders and object nodes and puts chosen objects into the
 * active query block. Rebuild sorts the objects, clears the tree and hands each object to
 * PlaceObject, which finds or creates its folders through FolderNode and then adds the object
 * node. Add and remove events only set objectsModified_; the refill waits for the container's
 * change notification. Folder nodes carry a null object, which tells them from object nodes.
 * Double clicks and drags go through NodeObject, so a node whose object has left the container
 * does nothing.
 */
#include "querybuilder/ui/TreeViewMetadata.h"

#include "querybuilder/DataSourceObject.h"
#include "querybuilder/QueryBuilder.h"
#include "querybuilder/QueryBuilderMessages.h"
#include "querybuilder/SubQuery.h"
#include "querybuilder/UnionSubQuery.h"
#include "sql/SyntaxProvider.h"
#include "sql/language/QBMessages.h"
#include "sql/metadata/MetadataComparers.h"
#include "sql/metadata/MetadataContainer.h"
#include "sql/metadata/MetadataObject.h"
#include "sql/tree/QualifiedName.h"
#include "sql/tree/Token.h"
#include "ui/UserDialogs.h"

#include <QMimeData>
#include <QMouseEvent>

#include <algorithm>
#include <optional>

namespace velmar {
namespace {

QString ToQString(const std::u16string& text) { return QString::fromStdU16String(text); }

using TOptions = TacMetadataTreeOptions;
using TGrouping = TacQBObjectsGroupingType;

enum class TFolder { Database, Schema, Kind };

// The folder levels of a grouping, outermost first, and whether the object's text names its database and
// its schema.
struct TGroupingRow {
    std::vector<TFolder> Folders;
    bool WithDatabase;
    bool WithSchema;
};

// A database or schema that becomes a folder level drops out of the object's text. With
// ogtTypeDatabase an object goes under its kind and then its database, and its text is asked for
// with the schema but without the database. A value not listed gives no folders, so the objects
// sit at the top level with both names.
TGroupingRow GroupingRow(TGrouping grouping) {
    using enum TFolder;
    switch (grouping) {
    case TGrouping::ogtDatabase: return {{Database}, false, true};
    case TGrouping::ogtType: return {{Kind}, true, true};
    case TGrouping::ogtDatabaseSchema: return {{Database, Schema}, false, false};
    case TGrouping::ogtDatabaseType: return {{Database, Kind}, false, true};
    case TGrouping::ogtTypeDatabase: return {{Kind, Database}, false, true};
    case TGrouping::ogtDatabaseSchemaType: return {{Database, Schema, Kind}, false, false};
    case TGrouping::ogtDatabaseTypeSchema: return {{Database, Kind, Schema}, false, false};
    case TGrouping::ogtTypeDatabaseSchema: return {{Kind, Database, Schema}, false, false};
    default: return {{}, true, true};
    }
}

} // namespace

// What one object kind takes from the options.
struct TacTreeViewMetadata::TKindNode {
    const std::u16string& Text;
    int ImageIndex;
    int UserImageIndex;
    int SystemImageIndex;
    bool ShowUser;
    bool ShowSystem;

    // Null for an object the tree does not show at all.
    static std::optional<TKindNode> Of(const TacMetadataObject& object, const TOptions& o) {
        if (IsMetadataObjectOf<TacMetadataTable>(object))
            return TKindNode{o.TablesNodeName(),         o.TablesNodeImageIndex(), o.UserTablesImageIndex(),
                             o.SystemTablesImageIndex(), o.ShowUserTables(),       o.ShowSystemTables()};
        if (IsMetadataObjectOf<TacMetadataView>(object))
            return TKindNode{o.ViewsNodeName(),         o.ViewsNodeImageIndex(), o.UserViewsImageIndex(),
                             o.SystemViewsImageIndex(), o.ShowUserViews(),       o.ShowSystemViews()};
        if (IsMetadataObjectOf<TacMetadataProcedure>(object))
            return TKindNode{o.ProceduresNodeName(),         o.ProceduresNodeImageIndex(), o.UserProceduresImageIndex(),
                             o.SystemProceduresImageIndex(), o.ShowUserProcedures(),       o.ShowSystemProcedures()};
        if (IsMetadataObjectOf<TacMetadataSynonym>(object))
            return TKindNode{o.SynonymsNodeName(),         o.SynonymsNodeImageIndex(), o.UserSynonymsImageIndex(),
                             o.SystemSynonymsImageIndex(), o.ShowUserSynonyms(),       o.ShowSystemSynonyms()};
        return std::nullopt;
    }
};

TacTreeViewMetadata::TacTreeViewMetadata(TacQueryBuilder& builder, UserDialogs& dialogs, QWidget* parent)
    : TacTreeView(builder, parent), dialogs_(dialogs), container_(builder.MetadataContainer()),
      options_(builder.TreeOptionsMetadata()) {
    optionsToken_ = options_.AddChangeHandler([this](TacUpdatablePersistent*) { Rebuild(true); });
    altNamesToken_ = builder.UseAltNamesChanged.Add([this] { Rebuild(true); });
    changeToken_ = container_.AddChangeHandler([this](TacUpdatablePersistent*) { ContainerChanged(); });
    // The events only mark the tree as stale, so adding many objects before one change
    // notification costs one rebuild, not one for each object.
    const auto modified = [this](TacMetadataContainer&, TacMetadataObject&) { objectsModified_ = true; };
    addedToken_ = container_.ObjectAddedEvent().Add(modified);
    removedToken_ = container_.ObjectRemovedEvent().Add(modified);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    // The handlers report only later changes, so what the container already holds is loaded here.
    Rebuild(true);
}

TacTreeViewMetadata::~TacTreeViewMetadata() {
    // The handlers capture this, so each of them has to be detached before the tree is gone.
    options_.RemoveChangeHandler(optionsToken_);
    QueryBuilder().UseAltNamesChanged.Remove(altNamesToken_);
    container_.RemoveChangeHandler(changeToken_);
    container_.ObjectAddedEvent().Remove(addedToken_);
    container_.ObjectRemovedEvent().Remove(removedToken_);
}

void TacTreeViewMetadata::ContainerChanged() {
    // The flag is cleared only after Rebuild has read it. A notification without an added or
    // removed object finds it false and leaves the tree, with its expansion and selection, as it
    // is.
    Rebuild(false);
    objectsModified_ = false;
}

void TacTreeViewMetadata::Rebuild(bool force) {
    if (!force && !objectsModified_) return;
    // Without a syntax provider even a forced rebuild stops here and the old nodes stay.
    // PlaceObject relies on this check, since it uses the provider without testing it.
    if (QueryBuilder().SyntaxProvider() == nullptr) return;
    // Sorting works on a list of pointers, so the container's own order does not change. With
    // ostNone no comparer is set and the nodes follow the container's order.
    std::vector<TacMetadataObject*> objects;
    objects.reserve(static_cast<std::size_t>(container_.GetCount()));
    for (int i = 0; i < container_.GetCount(); ++i) objects.push_back(&container_.GetObject(i));
    int (*compare)(const TacMetadataObject&, const TacMetadataObject&) = nullptr;
    switch (options_.SortingType()) {
    case TacQBObjectsSortingType::ostName: compare = CompareObjectsByName; break;
    case TacQBObjectsSortingType::ostTypeName: compare = CompareObjectsByTypeName; break;
    case TacQBObjectsSortingType::ostSchemaTypeName: compare = CompareObjectsBySchemaTypeName; break;
    case TacQBObjectsSortingType::ostNone: break;
    }
    if (compare != nullptr)
        std::sort(objects.begin(), objects.end(),
                  [compare](const TacMetadataObject* a, const TacMetadataObject* b) { return compare(*a, *b) < 0; });
    // The test covers every object in the container, including those that PlaceObject will not
    // show, so a hidden object in a second database still keeps the database folders.
    const bool singleDatabase = options_.HideSingleDatabaseNode() && SharesOneDatabase(objects);

    // Repainting stays off while the tree is emptied and refilled node by node.
    setUpdatesEnabled(false);
    clear();
    for (TacMetadataObject* object : objects) PlaceObject(*object, singleDatabase);
    for (int i = 0; i < topLevelItemCount(); ++i) ExpandToDefaultLevel(*topLevelItem(i), 1);
    setUpdatesEnabled(true);
}

bool TacTreeViewMetadata::SharesOneDatabase(const std::vector<TacMetadataObject*>& objects) const {
    const TacBaseSQLContext& context = QueryBuilder().SQLContext();
    // Every object is compared with the first one. For an empty list all_of returns true without
    // calling the lambda, so front() is not reached.
    return std::all_of(objects.begin(), objects.end(), [&](const TacMetadataObject* object) {
        return context.SameQualifiedNameNodes(&object->Database(), &objects.front()->Database());
    });
}

void TacTreeViewMetadata::ExpandToDefaultLevel(QTreeWidgetItem& node, int depth) {
    // Top-level nodes have depth 1. A level of 0 therefore expands nothing, 1 opens only the
    // top-level nodes, 2 opens their children as well, and a negative level opens the whole tree.
    if (options_.DefaultExpandLevel() >= 0 && depth > options_.DefaultExpandLevel()) return;
    node.setExpanded(true);
    for (int i = 0; i < node.childCount(); ++i) ExpandToDefaultLevel(*node.child(i), depth + 1);
}

void TacTreeViewMetadata::PlaceObject(TacMetadataObject& object, bool singleDatabase) {
    const std::optional<TKindNode> kind = TKindNode::Of(object, options_);
    // The options hold separate show switches for system and user objects of each kind. The check
    // comes before any folder is made, so a hidden object leaves no empty folder behind.
    if (!kind || !object.Visible || !(object.System ? kind->ShowSystem : kind->ShowUser)) return;
    const TGroupingRow row = GroupingRow(options_.GroupingType());
    // Null stands for the top level. Each folder step moves node one level down, and a step that
    // makes no folder leaves it alone, so the next level attaches one step higher.
    QTreeWidgetItem* node = nullptr;
    for (TFolder folder : row.Folders) {
        switch (folder) {
        case TFolder::Kind: node = FolderNode(node, ToQString(kind->Text), kind->ImageIndex); break;
        case TFolder::Database:
            // With a single shared database this level is skipped: under ogtDatabaseSchema the
            // schema folders then become the top level.
            if (!singleDatabase) node = FolderNode(node, DatabaseText(object), options_.DatabaseImageIndex());
            break;
        case TFolder::Schema:
            if (!object.Schema().IsEmpty()) {
                node = FolderNode(node, ToQString(object.Schema().Text()), options_.SchemaImageIndex());
            } else if (const TacBaseSyntaxProvider* syntax = QueryBuilder().SyntaxProvider();
                       syntax->SupportsSchemas()) {
                // An object without a schema goes into the folder of the provider's public schema,
                // next to objects that name that schema themselves. If the provider gives no plain
                // identifier, the object gets no schema folder.
                TastNodeHandle publicSchema = syntax->GetPublicSchemaName(QueryBuilder().SQLContext());
                if (auto* name = publicSchema ? NodeAs<TastTokenIdentifier>(publicSchema.get()) : nullptr)
                    node = FolderNode(node, ToQString(name->Text()), options_.SchemaImageIndex());
            }
            break;
        }
    }
    // Only the grouping counts here, not the folders actually made: an object that got no schema
    // folder under such a grouping is still shown by its bare name.
    const std::size_t schemaFolders = std::count(row.Folders.begin(), row.Folders.end(), TFolder::Schema);
    const QString text = ObjectText(object, row.WithDatabase, row.WithSchema, schemaFolders > 0);
    AddChildNode(node, text, object.System ? kind->SystemImageIndex : kind->UserImageIndex, &object);
}

QTreeWidgetItem* TacTreeViewMetadata::FolderNode(QTreeWidgetItem* parent, const QString& text, int imageIndex) {
    // The search covers only direct children of the parent, so folders with the same text under
    // different parents stay separate.
    const int count = parent == nullptr ? topLevelItemCount() : parent->childCount();
    for (int i = 0; i < count; ++i) {
        QTreeWidgetItem* node = parent == nullptr ? topLevelItem(i) : parent->child(i);
        // A node that carries an object is never taken for a folder, even if its text is the same.
        if (NodeData<TacMetadataObject>(node) == nullptr && node->text(0) == text) {
            SetNodeImage(*node, imageIndex);
            return node;
        }
    }
    return AddChildNode(parent, text, imageIndex, nullptr);
}

QString TacTreeViewMetadata::DatabaseText(const TacMetadataObject& object) const {
    // A database Sales with the link remote gives "Sales@remote", and the link alone gives
    // "@remote". With neither, the text for the current database is used, so such objects share
    // one folder.
    TSQLBuilder& printer = QueryBuilder().SQLContext().UnquotedPrinter2();
    const std::u16string link =
        object.DBLink().IsEmpty() ? std::u16string() : u"@" + object.DBLink().GetSQLText(printer);
    if (!object.Database().IsEmpty())
        return ToQString(object.Database().Clone(QueryBuilder().SQLContext())->GetSQLText(printer) + link);
    if (!link.empty()) return ToQString(link);
    return QString::fromStdString(QBMessageText(acQBMetadataTreeCurrentDatabase));
}

QString TacTreeViewMetadata::ObjectText(const TacMetadataObject& object, bool withDatabase, bool withSchema,
                                        bool nameOnly) const {
    TSQLBuilder& printer = QueryBuilder().SQLContext().UnquotedPrinter2();
    // An alternative name, when in use and not empty, replaces the whole text, including any
    // database and schema the grouping asks for.
    if (printer.UseAltNames() && !object.AltName().empty()) return ToQString(object.AltName());
    if (nameOnly) return ToQString(object.Name().Text());
    return ToQString(object.GetNameSQL(withDatabase, withSchema, true, printer));
}

TacMetadataObject* TacTreeViewMetadata::NodeObject(const QTreeWidgetItem* node) const {
    auto* object = NodeData<TacMetadataObject>(node);
    // A node can outlast its object until the next rebuild, so the stored pointer is handed out
    // only if the container still finds it.
    return object != nullptr && container_.IndexOfObject(object) >= 0 ? object : nullptr;
}

TacDatasource* TacTreeViewMetadata::AddNodeToQuery(const QTreeWidgetItem* node, const QPoint& point) {
    TacMetadataObject* object = NodeObject(node);
    return object == nullptr ? nullptr : AddObjectToQuery(*object, point);
}

TacDatasource* TacTreeViewMetadata::AddObjectToQuery(TacMetadataObject& object, const QPoint& point) {
    TacSubQuery* subQuery = QueryBuilder().ActiveSubQuery();
    auto* block = subQuery == nullptr ? nullptr : dynamic_cast<TacUnionSubQuery*>(subQuery->ActiveUnionSubQuery());
    // Without an active SELECT block there is nothing to add to, and the caller gets null.
    if (block == nullptr) return nullptr;
    TacDatasource* datasource = nullptr;
    block->WithinUpdate([&] {
        // Procedures are added by qualified name, and the drop point is not used for them. The
        // second argument is the bare name with an underscore, so GetTotals passes "GetTotals_".
        if (IsMetadataObjectOf<TacMetadataProcedure>(object))
            datasource = block->AddProcedureByName(object.GetQualifiedNameStr(), object.Name().Text() + u"_");
        else
            datasource = block->AddMetadataObject(object, point.x(), point.y());
        // This leaves only the lambda; the method then returns the null datasource.
        if (datasource == nullptr) return;
        // Links are created only for a TacDataSourceObject, and each of the two link options is
        // applied on its own.
        if (dynamic_cast<TacDataSourceObject*>(datasource) != nullptr) {
            const TacLinkOptions& links = QueryBuilder().LinkOptions();
            if (links.CreateLinksFromRelations()) block->CreateLinksFromRelations(*datasource);
            if (links.CreateLinksByIdenticalFieldNames()) block->CreateLinksByIdenticalFieldNames(*datasource);
        }
        if (QueryBuilder().FieldsListOptions().SelectAllFieldsByDefault()) datasource->CheckAll();
    });
    return datasource;
}

void TacTreeViewMetadata::showEvent(QShowEvent* event) {
    TacTreeView::showEvent(event);
    // The rebuild is forced because changes that add or remove no object do not set
    // objectsModified_ and may not be in the tree yet.
    Rebuild(true);
}

void TacTreeViewMetadata::mouseDoubleClickEvent(QMouseEvent* event) {
    TacTreeView::mouseDoubleClickEvent(event);
    QTreeWidgetItem* node = currentItem();
    TacSubQuery* subQuery = QueryBuilder().ActiveSubQuery();
    // The base class has already handled the click, so folders still open and close. A click to
    // the right of the text adds nothing, although it makes the row current.
    if (node == nullptr || node->childCount() > 0 || NodeObject(node) == nullptr || subQuery == nullptr ||
        subQuery->ActiveUnionSubQuery() == nullptr || !IsOnItem(*node, event->position().toPoint()))
        return;
    try {
        // No point is passed, so the object is added at the default point (0, 0).
        AddNodeToQuery(node);
    } catch (const std::exception& error) {
        dialogs_.ShowException(error);
    }
}

QStringList TacTreeViewMetadata::mimeTypes() const { return {MimeType}; }

QMimeData* TacTreeViewMetadata::mimeData(const QList<QTreeWidgetItem*>& items) const {
    // A folder, a node whose object is gone, or a selection of any size but one gives null, on
    // which startDrag ends without a drag.
    TacMetadataObject* object = items.size() == 1 ? NodeObject(items.front()) : nullptr;
    if (object == nullptr) return nullptr;
    auto* mime = new QMimeData;
    mime->setData(MimeType, QString::fromStdU16String(object->GetQualifiedNameStr()).toUtf8());
    return mime;
}

} // namespace velmar
