/*
 * Builds the report on a SELECT statement as three lists: database objects, their columns and the
 * result columns. TacQueryStatistics::Fill runs the three fills in turn on one statement. The
 * first two read the statistics the statement carries, while the third walks the select items of
 * the first SELECT and expands its stars into fields. Names are cloned, so they stand apart from
 * the tree, whereas metadata is held by weak references and the statement by a plain pointer.
 */
#include "querybuilder/QueryStatistics.h"

#include "querybuilder/QueryBuilder.h"
#include "rtl/Exception.h"
#include "sql/SQLContext.h"
#include "sql/SyntaxProvider.h"
#include "sql/metadata/MetadataField.h"
#include "sql/metadata/MetadataFieldsList.h"
#include "sql/metadata/MetadataObject.h"
#include "sql/tree/AliasExpression.h"
#include "sql/tree/DatabaseObject.h"
#include "sql/tree/ExpressionColumn.h"
#include "sql/tree/ExpressionExpressionItem.h"
#include "sql/tree/FromGroup.h"
#include "sql/tree/FromObject.h"
#include "sql/tree/SelectItem.h"
#include "sql/tree/StatsObjects.h"
#include "sql/tree/SubSelectStatement.h"

#include <set>

namespace velmar {

namespace {

template <class T>
TastPtr<T> CopyOf(const TastNodeBase& node, TacBaseSQLContext& context) {
    // Cloning gives back a general node handle, so the cast restores the type; T must be a class
    // the node really has.
    return NodeCast<T>(node.CreateClone(context));
}

// An object name split from the right: the object, then the schema when the dialect has schemas, and the
// rest as the database.
struct SplitName {
    TastPtr<TSQLQualifiedName> Database;
    TastPtr<TastTokenIdentifier> Schema;
    TastPtr<TastTokenIdentifier> Name;
};

// False when the name is empty or its object part is no identifier. The parts are held right to left.
bool Split(const TSQLQualifiedName& name, bool schemas, TacBaseSQLContext& context, SplitName& split) {
    const auto* object = name.GetCount() > 0 ? NodeAs<TastTokenIdentifier>(name.GetItem(0)) : nullptr;
    if (object == nullptr) return false;
    split.Name = CopyOf<TastTokenIdentifier>(*object, context);
    int next = 1;
    // Item 0 is the rightmost part, so db.dbo.Orders is held as Orders, dbo, db and gives the
    // schema dbo. Without schemas, or when this part is no identifier, it is left for the
    // database.
    const auto* schema = next < name.GetCount() && schemas ? NodeAs<TastTokenIdentifier>(name.GetItem(next)) : nullptr;
    if (schema != nullptr) ++next;
    // No schema is an empty token and not null, so the columns fill can call IsEmpty on it without
    // a null test.
    split.Schema =
        schema != nullptr ? CopyOf<TastTokenIdentifier>(*schema, context) : NewNode<TastTokenIdentifier>(context);
    split.Database = NewNode<TSQLQualifiedName>(context);
    // Goes on leftwards from the first part not yet used: db alone in the example, or dbo and db
    // when the dialect has no schemas.
    for (int i = next; i < name.GetCount(); ++i)
        split.Database->AddQualifier(CopyOf<TastToken>(*name.GetItem(i), context));
    return true;
}

SplitName SplitOf(const TacMetadataObject& object, TacBaseSQLContext& context) {
    // Metadata already holds the three parts separately, so neither the dialect nor the number of
    // parts matters here.
    return {CopyOf<TSQLQualifiedName>(object.Database(), context),
            CopyOf<TastTokenIdentifier>(object.Schema(), context), CopyOf<TastTokenIdentifier>(object.Name(), context)};
}

bool SupportsSchemas(const TacStatisticsBase& statistics) {
    const TacBaseSyntaxProvider* provider = statistics.QueryBuilder().SyntaxProvider();
    // Without a syntax provider, schemas are taken as supported.
    return provider == nullptr || provider->SupportsSchemas();
}

// The entries of the statement's column statistics that the select items of its union tree refer to; the
// sub-queries in FROM and in expressions are not entered.
void CollectSelected(TSQLSubQueryExpression& query, const TacStatsColumns& all,
                     std::set<const TacStatsColumn*>& found) {
    if (auto* block = NodeAs<TSQLSubQuerySelectExpression>(&query)) {
        // A block without a select list refers to nothing.
        if (!block->SelectItems) return;
        for (int i = 0; i < block->SelectItems->GetCount(); ++i) {
            const TastNode* item = block->SelectItems->GetItem(i);
            const TacStatsColumns* own = item != nullptr ? item->StatsColumns() : nullptr;
            for (int j = 0; own != nullptr && j < own->GetCount(); ++j) {
                const TacStatsColumn& column = own->GetItem(j);
                // The item has column statistics of its own, so each column is looked up again in
                // the statement's list. The set then holds pointers to the statement's entries,
                // which is what the columns fill compares with, and a column used by two select
                // items is held once.
                if (const TacStatsColumn* entry = all.FindColumn(column.MetadataObject(), &column.ObjectName(),
                                                                 column.MetadataField(), &column.FieldName()))
                    found.insert(entry);
            }
        }
    } else if (auto* chain = NodeAs<TSQLSubQueryExpressions>(&query)) {
        // An item can be a chain itself, so nested unions are reached by recursion.
        for (int i = 0; i < chain->GetCount(); ++i)
            if (TSQLSubQueryExpression* item = chain->GetItem(i)) CollectSelected(*item, all, found);
    }
}

// The sources of a FROM group in order, nested groups flattened.
void CollectSources(const TSQLFromGroup& group, std::vector<TSQLFromSource*>& sources) {
    for (int i = 0; i < group.GetCount(); ++i) {
        TSQLFromSource* item = group.GetItem(i);
        if (auto* nested = NodeAs<TSQLFromGroup>(item))
            CollectSources(*nested, sources);
        else if (item != nullptr)
            sources.push_back(item);
    }
}

std::u16string AliasOf(const TSQLFromSource& source) {
    return source.Alias && source.Alias->AliasName ? source.Alias->AliasName->Text() : std::u16string();
}

// The object alias, object name and metadata object of a column that comes from source.
void TakeSource(TacStatisticsOutputColumn& column, TSQLFromSource& source) {
    column.ObjectAlias = AliasOf(source);
    // Any other kind of source gives the column its alias only. An object without metadata ends
    // the same way, with ObjectName empty.
    if (NodeAs<TSQLFromObject>(&source) == nullptr) return;
    if (TacMetadataObject* object = source.GetMetadataObject()) {
        column.ObjectName = object->GetQualifiedNameStr();
        column.MetadataObject = object;
    }
}

TacMetadataFieldsList& FieldsOf(TSQLFromSource& source) {
    // A source not tied to a metadata object falls back on its own field list.
    TacMetadataObject* object = NodeAs<TSQLFromObject>(&source) != nullptr ? source.GetMetadataObject() : nullptr;
    return object != nullptr ? object->GetFields() : source.Fields();
}

} // namespace

TacStatisticsBase::TacStatisticsBase(TacQueryBuilder& queryBuilder, TacBaseSQLContext& context)
    : TacUpdatablePersistent(nullptr), queryBuilder_(queryBuilder), context_(context) {}

void TacStatisticsBase::Reset() {
    valid_ = false;
    // Virtual, so a reset of the whole report resets its three lists as well.
    Clear();
}

template <class Item>
const Item& TacStatisticsList<Item>::GetItem(int index) const {
    if (index < 0 || index >= GetCount()) throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    return *items_[static_cast<std::size_t>(index)];
}

// GetItem is defined in this file and not in the header, so each item type needs its instantiation
// here; a new list type without one would fail to link.
template class TacStatisticsList<TacStatisticsDatabaseObject>;
template class TacStatisticsList<TacStatisticsColumn>;
template class TacStatisticsList<TacStatisticsOutputColumn>;

void TacStatisticsDatabaseObjectsList::Fill(const TSQLSelectStatement& statement) {
    Clear();
    TacBaseSQLContext& context = SQLContext();
    const bool schemas = SupportsSchemas(*this);
    const TacStatsObjects* objects = statement.StatsObjects();
    for (int i = 0; objects != nullptr && i < objects->GetCount(); ++i) {
        const TacStatsObject& entry = objects->GetItem(i);
        SplitName split;
        TastPtr<TSQLQualifiedName> qualifiedName;
        // Metadata, where the entry has it, wins over the name held in the entry.
        if (TacMetadataObject* object = entry.MetadataObject()) {
            split = SplitOf(*object, context);
            qualifiedName = CopyOf<TSQLQualifiedName>(object->FullName(), context);
        } else if (Split(entry.ObjectName(), schemas, context, split)) {
            qualifiedName = CopyOf<TSQLQualifiedName>(entry.ObjectName(), context);
        } else {
            // An entry whose name cannot be split is left out, so the list can be shorter than the
            // statement's statistics.
            continue;
        }
        // Added only after the names are settled, so a skipped entry leaves no empty item behind.
        TacStatisticsDatabaseObject& item = AddItem();
        item.QualifiedName = std::move(qualifiedName);
        item.Database = std::move(split.Database);
        item.Schema = std::move(split.Schema);
        item.Name = std::move(split.Name);
        item.MetadataObject = entry.MetadataObjectRef();
        item.Aliases = CopyOf<TastIdentifiersList>(entry.Aliases(), context);
    }
    SetValid();
}

void TacStatisticsColumnsList::Fill(const TSQLSelectStatement& statement) {
    Clear();
    TacBaseSQLContext& context = SQLContext();
    const bool schemas = SupportsSchemas(*this);
    const TacStatsColumns* columns = statement.StatsColumns();
    std::set<const TacStatsColumn*> selected;
    // The walk takes a reference that is not const but only reads. The set points into columns, so
    // it is of use only while those statistics stand, here until the end of this call.
    if (columns != nullptr) CollectSelected(const_cast<TSQLSelectStatement&>(statement), *columns, selected);
    for (int i = 0; columns != nullptr && i < columns->GetCount(); ++i) {
        const TacStatsColumn& entry = columns->GetItem(i);
        SplitName split;
        TastPtr<TSQLQualifiedName> fieldName;
        if (TacMetadataObject* object = entry.MetadataObject()) {
            split = SplitOf(*object, context);
            const TacMetadataField* field = entry.MetadataField();
            // The field can be unknown though its object is known; the name then comes from the
            // entry.
            fieldName = CopyOf<TSQLQualifiedName>(field != nullptr ? field->Name() : entry.FieldName(), context);
        } else if (Split(entry.ObjectName(), schemas, context, split)) {
            fieldName = CopyOf<TSQLQualifiedName>(entry.FieldName(), context);
        } else {
            // Covers a column whose entry has neither metadata nor a usable object name.
            continue;
        }
        TacStatisticsColumn& item = AddItem();
        item.QualifiedName = NewNode<TSQLQualifiedName>(context);
        // Put together from left to right: db, dbo, Orders and Id give db.dbo.Orders.Id. It works
        // on copies and must come before the moves below, which empty split and fieldName.
        item.QualifiedName->AppendParts(*split.Database);
        // Skipped when empty, so that the name gets no blank part.
        if (!split.Schema->IsEmpty()) item.QualifiedName->AddPart(CopyOf<TastToken>(*split.Schema, context));
        item.QualifiedName->AddPart(CopyOf<TastToken>(*split.Name, context));
        item.QualifiedName->AppendParts(*fieldName);
        item.Database = std::move(split.Database);
        item.Schema = std::move(split.Schema);
        item.ObjectName = std::move(split.Name);
        item.FieldName = std::move(fieldName);
        item.MetadataObject = entry.MetadataObjectRef();
        item.MetadataField = entry.MetadataFieldRef();
        // Compares by address, which works because CollectSelected stored entries of this same
        // list.
        item.Selected = selected.contains(&entry);
    }
    SetValid();
}

void TacStatisticsOutputColumnsList::Fill(TSQLSelectStatement& statement) {
    Clear();
    TacBaseSQLContext& context = SQLContext();
    TSQLBuilder& printer = context.ExpandedPrinter();
    TSQLSubQuerySelectExpression* first = statement.GetFirstSelect();
    // A missing SELECT or select list counts as 0, which gives an empty but valid list.
    const int count = first != nullptr && first->SelectItems ? first->SelectItems->GetCount() : 0;
    // One column per field of the source, named by prefix and the field's name.
    const auto addFields = [&](TSQLFromSource& source) {
        // The alias goes first, then the object's name as the query has it: a field Id gives o.Id
        // with the alias o and Orders.Id without one. A source with neither gives the bare field
        // name.
        std::u16string prefix = AliasOf(source);
        if (prefix.empty())
            if (auto* object = NodeAs<TSQLFromObject>(&source); object != nullptr && object->ObjectName)
                prefix = object->ObjectName->GetSQLText(context.DefaultPrinter());
        if (!prefix.empty()) prefix += u".";
        TacMetadataFieldsList& fields = FieldsOf(source);
        for (int i = 0; i < fields.GetCount(); ++i) {
            TacMetadataField& field = fields.GetField(i);
            TacStatisticsOutputColumn& column = AddItem();
            column.ColumnName = field.Name().GetRealNameStr();
            column.Expression = prefix + field.GetNameStr();
            TakeSource(column, source);
            column.MetadataField = &field;
        }
    };
    for (int i = 0; i < count; ++i) {
        TastNode* item = first->SelectItems->GetItem(i);
        if (auto* expression = NodeAs<TSQLSelectItemExpression>(item)) {
            // One column for each expression item, even if nothing more can be found out about it;
            // the steps below fill in what they can and go on to the next item when they get no
            // further.
            TacStatisticsOutputColumn& column = AddItem();
            if (expression->Expression) column.Expression = expression->Expression->GetSQLText(printer);
            if (expression->Alias && expression->Alias->AliasName)
                column.Alias = expression->Alias->AliasName->GetSQLText(printer);
            // Brackets are looked through only to find a column reference: (o.Id) keeps them in
            // Expression and still gets its column name and source.
            TSQLExpressionItem* inner = expression->Expression.Get();
            while (auto* brackets = NodeAs<TSQLExpressionBrackets>(inner)) inner = brackets->Operand.Get();
            auto* reference = NodeAs<TSQLExpressionColumn>(inner);
            // A computed item such as a + b ends here with its expression and alias only.
            if (reference == nullptr || !reference->Column) continue;
            column.ColumnName = reference->Column->GetPartsText();
            TSQLFromSource* source = reference->Column->Datasource.Get();
            // A column not bound to a source keeps its name but gets no object details.
            if (source == nullptr || reference->Column->GetCount() == 0) continue;
            TakeSource(column, *source);
            TastPtr<TSQLQualifiedName> name = NewNode<TSQLQualifiedName>(context);
            // Only the rightmost part is looked up, since the source is known already: o.Id is
            // sought as Id.
            name->AddPart(CopyOf<TastToken>(*reference->Column->GetItem(0), context));
            const int index = source->IndexOfField(*name);
            // A field the source does not know leaves MetadataField empty, while the object
            // details stay.
            if (index >= 0) column.MetadataField = &FieldsOf(*source).GetField(index);
        } else if (auto* tableStar = NodeAs<TSQLSelectItemAllTableColumns>(item)) {
            // A table star that is not bound to a source adds no columns.
            if (tableStar->Table)
                if (TSQLFromSource* source = tableStar->Table->Datasource.Get()) addFields(*source);
        } else if (NodeAs<TSQLSelectItemAllColumns>(item) != nullptr && first->FromClause) {
            std::vector<TSQLFromSource*> sources;
            CollectSources(*first->FromClause, sources);
            // Sources follow the order of FROM: a plain star over sources of 3 and 2 fields gives
            // 5 columns, the 3 first.
            for (TSQLFromSource* source : sources) addFields(*source);
        }
    }
    SetValid();
}

TacQueryStatistics::TacQueryStatistics(TacQueryBuilder& queryBuilder, TacBaseSQLContext& context)
    : TacStatisticsBase(queryBuilder, context), databaseObjects_(queryBuilder, context),
      columns_(queryBuilder, context), outputColumns_(queryBuilder, context) {}

void TacQueryStatistics::Fill(TSQLSelectStatement& statement) {
    databaseObjects_.Fill(statement);
    columns_.Fill(statement);
    outputColumns_.Fill(statement);
    // Not owned, so the statement must live until the next Fill or Clear.
    statement_ = &statement;
    SetValid();
}

void TacQueryStatistics::Clear() {
    statement_ = nullptr;
    // Reset and not Clear, so that each list is marked not valid as well as emptied.
    databaseObjects_.Reset();
    columns_.Reset();
    outputColumns_.Reset();
}

} // namespace velmar
