#include "sql/tree/DatabaseObject.h"

#include "rtl/Finally.h"
#include "sql/SQLBuilder.h"
#include "sql/SQLContext.h"
#include "sql/SyntaxProvider.h"
#include "sql/metadata/MetadataContainer.h"
#include "sql/metadata/MetadataField.h"
#include "sql/metadata/MetadataFieldsList.h"
#include "sql/metadata/MetadataObject.h"
#include "sql/tree/ExpansionGuard.h"
#include "sql/tree/ExpressionColumn.h"
#include "sql/tree/ExpressionExpressionItem.h"
#include "sql/tree/ExpressionFunction.h"
#include "sql/tree/ExpressionItem.h"
#include "sql/tree/ExpressionItemWithList.h"
#include "sql/tree/FromObject.h"
#include "sql/tree/NodeWithCollection.h"
#include "sql/tree/StatsObjects.h"
#include "sql/tree/WithClause.h"

#include <algorithm>

namespace velmar {

namespace {

// The name node a datasource is named by: bound to the datasource itself, it stands for no qualifier.
const TastNodeBase* OwnNameOf(const TSQLFromSource& datasource) {
    if (const auto* object = NodeAs<TSQLFromObject>(datasource)) return object->ObjectName.Node();
    if (const auto* function = NodeAs<TSQLFromFunction>(datasource)) return function->FunctionName.Node();
    return nullptr;
}

// The datasource the name is bound to when that datasource stands for a qualifier of the name.
const TSQLFromSource* QualifyingDatasource(const TSQLQualifiedName& name, const TacWeakRef<TSQLFromSource>& bound) {
    const TSQLFromSource* datasource = bound.Get();
    return datasource != nullptr && OwnNameOf(*datasource) != &name ? datasource : nullptr;
}

// The parts a datasource stands for: its alias, else the name of a FROM object; nothing for other datasources.
void GetReferenceParts(const TSQLFromSource& datasource, std::vector<TastToken*>& list) {
    if (datasource.Alias) {
        if (TastToken* alias = datasource.Alias->AliasName.Get()) list.push_back(alias);
    } else if (const auto* object = NodeAs<TSQLFromObject>(datasource); object != nullptr && object->ObjectName) {
        object->ObjectName->GetParts(list);
    }
}

// Gives the name, as explicit leftmost parts, the qualifier the datasource stood for.
void AddReferenceQualifier(TSQLQualifiedName& name, const TSQLFromSource& datasource) {
    if (datasource.Alias) {
        if (const TastTokenIdentifier* alias = datasource.Alias->AliasName.Get())
            name.AddQualifier(alias->Clone(name.Context()));
        return;
    }
    const auto* object = NodeAs<TSQLFromObject>(datasource);
    if (object == nullptr || !object->ObjectName) return;
    const TSQLDatabaseObject& objectName = *object->ObjectName;
    for (int i = 0; i < objectName.GetCount(); ++i)
        if (const TastToken* part = objectName.GetToken(i)) name.AddQualifier(part->Clone(name.Context()));
    name.DatabaseLink.Reset(objectName.DatabaseLink ? objectName.DatabaseLink->Clone(name.Context()) : nullptr);
}

// The parts and link of a name, unbound, so that the statistics keep the name as written.
TastPtr<TSQLQualifiedName> PlainCopy(const TSQLQualifiedName* name, TacBaseSQLContext& context) {
    TastPtr<TSQLQualifiedName> copy = NewNode<TSQLQualifiedName>(context);
    if (name == nullptr) return copy;
    copy->AppendParts(*name);
    if (name->DatabaseLink) copy->DatabaseLink.Reset(name->DatabaseLink->Clone(context));
    return copy;
}

// The name a datasource's object is known by in the statistics (they keep its plain copy, an empty name for
// null): a FROM object's or function's name; null for other datasources.
const TSQLQualifiedName* StatisticsNameNodeOf(const TSQLFromSource& datasource) {
    if (const auto* object = NodeAs<TSQLFromObject>(datasource)) return object->ObjectName.Get();
    if (const auto* function = NodeAs<TSQLFromFunction>(datasource)) return function->FunctionName.Get();
    return nullptr;
}

// Adds the object a name bound to the datasource uses: what a common table expression uses, else the object
// by its name with the datasource's alias. The entries added.
int AddUsedObject(TacStatsObjects& objects, const TSQLFromSource& datasource) {
    if (const auto* object = NodeAs<TSQLFromObject>(datasource)) {
        if (const TSQLWithClauseItem* cte = object->BoundCTE.Get())
            return cte->StatsObjects() != nullptr ? objects.Merge(*cte->StatsObjects()) : 0;
    }
    if (NodeAs<TSQLFromObject>(datasource) == nullptr && NodeAs<TSQLFromFunction>(datasource) == nullptr) return 0;
    const TastTokenIdentifier* alias = datasource.Alias ? datasource.Alias->AliasName.Get() : nullptr;
    // Statistics are made again until a pass adds nothing, and a name compares as its plain copy does: the
    // copy is made only for what is not there yet.
    const TSQLQualifiedName* name = StatisticsNameNodeOf(datasource);
    const TacStatsObject* entry = name != nullptr ? objects.Find(nullptr, name) : nullptr;
    if (entry != nullptr && (alias == nullptr || alias->IsEmpty() || entry->Aliases().IndexOf(*alias) >= 0)) return 0;
    return objects.AddObject(nullptr, PlainCopy(name, objects.Context()).get(), alias) ? 1 : 0;
}

// An expression that keeps its meaning wherever a column can stand; any other is bracketed when it takes a
// column's place, as an operator around the column would otherwise bind to a part of it.
bool StandsAlone(const TSQLExpressionItem& expression) {
    return NodeAs<TSQLExpressionColumn>(expression) != nullptr ||
           NodeAs<TSQLExpressionConstant>(expression) != nullptr ||
           NodeAs<TSQLExpressionBrackets>(expression) != nullptr ||
           NodeAs<TSQLExpressionFunction>(expression) != nullptr ||
           NodeAs<TSQLExpressionAggregate>(expression) != nullptr;
}

// The skipping that leaves out less than the given one.
TacObjectPrefixSkipping LessSkipping(TacObjectPrefixSkipping skipping) {
    return skipping == TacObjectPrefixSkipping::opsSkipAll ? TacObjectPrefixSkipping::opsSkipDatabase
                                                           : TacObjectPrefixSkipping::opsSkipNone;
}

// The metadata object's name with the connection's defaults left out as the skipping asks, but never so short
// that the server would find another object by it (a same-named table in a schema earlier on the search path):
// the container resolves a name as the server does, so a shorter name is kept only when it finds this object.
TastPtr<TSQLQualifiedName> ShortestObjectName(const TacMetadataObject& object, TacMetadataContainer& container,
                                              TacObjectPrefixSkipping skipping) {
    for (;; skipping = LessSkipping(skipping)) {
        TastPtr<TSQLQualifiedName> name = object.BuildQualifiedName(true, true, true, skipping);
        if (skipping == TacObjectPrefixSkipping::opsSkipNone || container.FindObject(*name) == &object) return name;
    }
}

// A name not bound to a metadata object, with the default database and schema left out as the skipping asks;
// null when it is written as it stands. A prefix is left out only where the shorter name finds what the whole
// name finds among the container's objects.
TastPtr<TSQLQualifiedName> ShortestWrittenName(const TSQLQualifiedName& name, TacMetadataContainer& container,
                                               TacObjectPrefixSkipping skipping) {
    TacBaseSQLContext& context = name.Context();
    const TacBaseSyntaxProvider& provider = *context.SyntaxProvider();
    const bool schemas = provider.SupportsSchemas();
    const bool databases = provider.SupportsDatabases();
    const int prefixFrom = schemas && databases ? 3 : 2;
    if ((!schemas && !databases) || name.GetCount() < prefixFrom || name.DatabaseLink) return nullptr;

    TastPtr<TSQLQualifiedName> database = NewNode<TSQLQualifiedName>(context);
    database->AppendParts(name);
    TastPtr<TastToken> object = database->ExtractLastPart();
    TastPtr<TastToken> schema = schemas ? database->ExtractLastPart() : nullptr;
    const TacQualifiedNameParts databaseParts = database->NameParts();
    const TacQualifiedNameParts defaultDatabase = container.DefaultDatabase().NameParts();
    const TacMetadataObject* found = container.FindObject(name);
    for (;; skipping = LessSkipping(skipping)) {
        const bool databaseOmitted = database->GetCount() == 0
                                         ? !databases
                                         : skipping != TacObjectPrefixSkipping::opsSkipNone &&
                                               !container.DefaultDatabase().IsEmpty() &&
                                               context.SameQualifiedName(&databaseParts, &defaultDatabase);
        const auto* schemaName = schema ? NodeAs<TastTokenIdentifier>(*schema) : nullptr;
        const bool schemaOmitted = skipping == TacObjectPrefixSkipping::opsSkipAll && databaseOmitted &&
                                   schemaName != nullptr && container.DefaultSchemas().Contains(*schemaName);
        TastPtr<TSQLQualifiedName> written = NewNode<TSQLQualifiedName>(context);
        if (!databaseOmitted) written->AppendParts(*database);
        if (schema && !schemaOmitted) written->AddPart(schema->Clone(context));
        written->AddPart(object->Clone(context));
        if (skipping == TacObjectPrefixSkipping::opsSkipNone || written->GetCount() == name.GetCount() ||
            container.FindObject(*written) == found)
            return written;
    }
}

template <class T>
void AddOnce(std::vector<T*>& list, T* item) {
    if (item != nullptr && std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}

} // namespace

void TSQLDatabaseObject::BuildObjectName(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    TacBaseSQLContext& context = Context();
    TacMetadataContainer* container = context.MetadataContainer();
    const TSQLFromSource* datasource = Datasource.Get();
    const TacMetadataObject* object = datasource != nullptr ? datasource->GetMetadataObject() : nullptr;
    TastPtr<TSQLQualifiedName> shortened;
    if (container != nullptr && object != nullptr)
        shortened = ShortestObjectName(*object, *container, builder.ObjectPrefixSkipping());
    else if (container != nullptr && context.SyntaxProvider() != nullptr)
        shortened = ShortestWrittenName(*this, *container, builder.ObjectPrefixSkipping());
    if (shortened)
        shortened->WriteParts(builder, format);
    else
        WriteParts(builder, format);
}

std::u16string TSQLDatabaseObject::GetObjectNameText(TSQLBuilder& printer) {
    return TextOf(printer, [&] {
        BuildObjectName(printer, printer.MainQueryFormat());
        BuildLink(printer, printer.MainQueryFormat());
    });
}

void TSQLDatabaseObject::BuildParts(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    TSQLFromSource* datasource = Datasource.Get();
    if (datasource == nullptr || !datasource->BuildReference(builder, format)) BuildObjectName(builder, format);
}

void TSQLDatabaseObject::DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    TSQLFromSource* datasource = Datasource.Get();
    if (datasource == nullptr) {
        BuildName(builder, format);
        return;
    }
    datasource->BuildReference(builder, format);
    datasource->BuildReferenceLink(builder, format);
}

void TSQLDatabaseObject::GetParts(std::vector<TastToken*>& list) const {
    if (const TSQLFromSource* datasource = QualifyingDatasource(*this, Datasource))
        GetReferenceParts(*datasource, list);
    else
        TSQLQualifiedName::GetParts(list);
}

void TSQLDatabaseObject::CollectUsedDatasources(std::vector<TSQLFromSource*>& list) { AddOnce(list, Datasource.Get()); }

int TSQLDatabaseObject::UpdateOwnStatistics() {
    int added = TSQLQualifiedName::UpdateOwnStatistics();
    if (const TSQLFromSource* datasource = Datasource.Get()) added += AddUsedObject(*StatsObjects(), *datasource);
    return added;
}

void TSQLDatabaseObject::Unbind() {
    if (const TSQLFromSource* datasource = QualifyingDatasource(*this, Datasource))
        AddReferenceQualifier(*this, *datasource);
    Datasource.Reset();
}

void TSQLDatabaseObject::Assign(const TastNodeBase& source) {
    TSQLQualifiedName::Assign(source);
    if (const auto* object = NodeAs<TSQLDatabaseObject>(source)) Datasource = object->Datasource;
}

TastPtr<TSQLDatabaseObject> TSQLDatabaseObject::Clone(TacBaseSQLContext& context) const {
    return NodeCast<TSQLDatabaseObject>(CreateClone(context));
}

bool TSQLObjectColumn::WritesFieldExpression(const TSQLBuilder& builder) const {
    const TacMetadataField* field = MetadataField();
    return builder.ExpandVirtualFields() && Datasource.Get() != nullptr && field != nullptr &&
           field->IsVirtualCalculatedField();
}

bool TSQLObjectColumn::BuildFieldExpression(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    TSQLFromSource& datasource = *Datasource.Get();
    const TacMetadataField& field = *MetadataField();
    const TacExpansionGuard guard(&datasource, field.GetNameStr());
    if (!guard.Entered()) return false;
    TastPtr<TSQLExpressionItem> expression = field.ExpressionAST()->Clone(Context());
    // The expression names the columns of the field's table by the table's name, which an alias would hide
    // while the expression binds; written afterwards, the columns use the alias again.
    TastPtr<TSQLAliasObjectAlias> alias = datasource.Alias.Release();
    Finally([&] { expression->PrepareAndFixup({}, {&datasource}); }, [&] { datasource.Alias.Reset(std::move(alias)); });
    const bool bracketed = !StandsAlone(*expression);
    if (bracketed) builder.AppendSymbol(u"(");
    expression->BuildSQL(builder, format);
    if (bracketed) builder.AppendSymbol(u")");
    return true;
}

void TSQLObjectColumn::DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    if (!WritesFieldExpression(builder) || !BuildFieldExpression(builder, format)) {
        if (TSQLFromSource* datasource = Datasource.Get()) {
            if (datasource->BuildReference(builder, format)) builder.AppendSymbol(u".");
            BuildParts(builder, format);
            datasource->BuildReferenceLink(builder, format);
        } else {
            BuildName(builder, format);
        }
    }
    if (OuterJoinMark) builder.AppendSymbol(u"(+)");
}

void TSQLObjectColumn::GetParts(std::vector<TastToken*>& list) const {
    if (const TSQLFromSource* datasource = Datasource.Get()) GetReferenceParts(*datasource, list);
    TSQLQualifiedName::GetParts(list);
}

void TSQLObjectColumn::CollectUsedDatasources(std::vector<TSQLFromSource*>& list) { AddOnce(list, Datasource.Get()); }

void TSQLObjectColumn::CollectUsedColumns(std::vector<TSQLObjectColumn*>& list) { AddOnce(list, this); }

int TSQLObjectColumn::UpdateOwnStatistics() {
    int added = TSQLQualifiedName::UpdateOwnStatistics();
    const TSQLFromSource* datasource = Datasource.Get();
    if (datasource == nullptr) return added;
    added += AddUsedObject(*StatsObjects(), *datasource);
    // A column of the datasource's columns comes from what that column comes from.
    const int index = datasource->IndexOfField(*this);
    if (index != -1) {
        const TacMetadataField& field = datasource->Fields().GetItem(index);
        return added + StatsObjects()->Merge(field.StatsObjects()) + StatsColumns()->Merge(field.StatsColumns());
    }
    // As for the object above, the copies are made only for a column not there yet.
    const TSQLQualifiedName* objectName = StatisticsNameNodeOf(*datasource);
    if (objectName != nullptr && StatsColumns()->FindColumn(nullptr, objectName, nullptr, this) != nullptr)
        return added;
    return added + StatsColumns()->AddColumn(nullptr, PlainCopy(objectName, Context()).get(), nullptr,
                                             PlainCopy(this, Context()).get());
}

void TSQLObjectColumn::Unbind() {
    if (const TSQLFromSource* datasource = Datasource.Get()) AddReferenceQualifier(*this, *datasource);
    Datasource.Reset();
}

void TSQLObjectColumn::Assign(const TastNodeBase& source) {
    TSQLQualifiedName::Assign(source);
    if (const auto* column = NodeAs<TSQLObjectColumn>(source)) {
        Datasource = column->Datasource;
        OuterJoinMark = column->OuterJoinMark;
        SetMetadataField(column->MetadataField());
    }
}

void TSQLObjectColumn::BuildParts(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    const TacMetadataField* field = MetadataField();
    if (Datasource.Get() != nullptr && GetCount() > 0 && field != nullptr && builder.UseAltNames() &&
        !field->AltName.empty())
        BuildAltName(builder, Context(), field->AltName);
    else
        WriteParts(builder, format);
}

TSQLObjectColumn::TSQLObjectColumn(TacBaseSQLContext& context) : TSQLQualifiedName(context) {}

TSQLObjectColumn::~TSQLObjectColumn() = default;

void TSQLObjectColumn::SetMetadataField(const TacMetadataField* field) {
    if (field == metadataField_.get()) return;
    if (field == nullptr) {
        metadataField_.reset();
        return;
    }
    if (!metadataField_) metadataField_ = std::make_unique<TacMetadataField>(Context());
    metadataField_->Assign(*field);
}

TastPtr<TSQLObjectColumn> TSQLObjectColumn::Clone(TacBaseSQLContext& context) const {
    return NodeCast<TSQLObjectColumn>(CreateClone(context));
}

std::u16string QuoteWithDoubling(const std::u16string& text, const std::u16string& openQuote,
                                 const std::u16string& closeQuote) {
    std::u16string result = openQuote;
    if (closeQuote.empty()) {
        result += text;
    } else {
        for (std::size_t start = 0;;) {
            const std::size_t found = text.find(closeQuote, start);
            result.append(text, start, found == std::u16string::npos ? std::u16string::npos : found - start);
            if (found == std::u16string::npos) break;
            result += closeQuote;
            result += closeQuote;
            start = found + closeQuote.size();
        }
    }
    return result + closeQuote;
}

void BuildAltName(TSQLBuilder& builder, TacBaseSQLContext& context, const std::u16string& altName) {
    const TacBaseSyntaxProvider* provider = context.SyntaxProvider();
    const TacIdentQuotation quotation = builder.QuoteIdentifiers();
    if (provider == nullptr || quotation == TacIdentQuotation::icNone) {
        builder.AppendIdentifier(altName);
        return;
    }
    // Without a dialect no name can be read back plainly.
    const bool plain = provider->GetDialect() != nullptr && context.IsPlainIdentifier(altName);
    if (plain && quotation != TacIdentQuotation::icAll)
        builder.AppendIdentifier(altName);
    else
        builder.AppendIdentifier(QuoteWithDoubling(altName, provider->GetOpeningQuote(), provider->GetClosingQuote()));
}

} // namespace velmar
