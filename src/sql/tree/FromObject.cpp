/*
 * Supplies the columns and the SQL text of FROM sources: named objects, sub-queries, functions and
 * node lists. Columns come from a bound CTE, the first select of a sub-query, the metadata or a
 * query to the server, and their statistics record where they came from. In the text, a source has
 * a body, an alias and a reference by which it is named elsewhere. Alternate names and the
 * expansion of virtual objects can change these, so the methods ask the same helpers and must
 * reach the same choice.
 */
#include "sql/tree/FromObject.h"

#include "rtl/StackRoom.h"
#include "sql/SQLBuilder.h"
#include "sql/SQLContext.h"
#include "sql/SyntaxProvider.h"
#include "sql/metadata/MetadataField.h"
#include "sql/metadata/MetadataFieldsList.h"
#include "sql/metadata/MetadataLookups.h"
#include "sql/tree/DatabaseObject.h"
#include "sql/tree/ExpansionGuard.h"
#include "sql/tree/StatsObjects.h"
#include "sql/tree/SubQuerySelectExpression.h"
#include "sql/tree/SubSelectStatement.h"
#include "sql/tree/WithClause.h"

namespace velmar {

namespace {

// How others refer to a datasource that has no name of its own: by its alias, or not at all.
bool BuildAliasReference(TSQLFromSource& source, TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    // False means that nothing was written, which lets a named object go on to another form of
    // reference.
    if (!source.Alias) return false;
    source.Alias->BuildAliasName(builder, format);
    return true;
}

// The alternate name of the bound metadata object when the builder writes alternate names; empty otherwise.
std::u16string UsedAltName(const TSQLFromSource& source, const TSQLBuilder& builder) {
    const TacMetadataObject* object = source.GetMetadataObject();
    // An empty text also covers an unbound source and an object without an alternate name, so
    // callers need to test nothing else.
    return builder.UseAltNames() && object != nullptr ? MetadataObjectAltName(*object) : std::u16string();
}

// The expression a bound virtual object is written as when the builder expands virtual objects; null
// otherwise.
TSQLFromSource* ExpandedExpression(const TSQLFromSource& source, const TSQLBuilder& builder) {
    const TacMetadataObject* object = source.GetMetadataObject();
    return object != nullptr && builder.ExpandVirtualObjects() ? MetadataObjectExpression(*object) : nullptr;
}

// The alias an expanded virtual object without one of its own is written with, and referred to by: its
// alternate name when the builder writes those, else its name.
TastPtr<TSQLAliasObjectAlias> ExpandedObjectAlias(const TSQLFromSource& source, const TSQLBuilder& builder) {
    // Needs a bound metadata object; both callers make sure of it by finding an expanded
    // expression first. The alias is a temporary node that is written and dropped, so the
    // datasource itself still has none.
    TacBaseSQLContext& context = source.Context();
    TastPtr<TSQLAliasObjectAlias> alias = NewNode<TSQLAliasObjectAlias>(context);
    const std::u16string altName = UsedAltName(source, builder);
    if (altName.empty())
        alias->AliasName.Reset(MetadataObjectName(*source.GetMetadataObject()).Clone(context));
    else
        alias->AliasName.Reset(TastTokenIdentifier::CreateWithCase(context, altName, true));
    return alias;
}

// A datasource's own name is bound to the datasource itself, so unbinding leaves it alone; its children
// and every other child are unbound.
void UnbindTreeKeepingName(TastNodeBase& source, const TastNodeBase* ownName) {
    TastNodeList children;
    source.GetChildren(children);
    CallWithStackRoom([&] {
        // The name is still visited, but with false, so that its own binding stays while the call
        // can go on to what lies below it.
        for (TastNodeBase* child : children) child->UnbindTree(child != ownName);
    });
}

// Every field's statistics name the object (known by name only here) and the field.
void NameFieldsOrigin(const TacMetadataFieldsList& fields, const TSQLQualifiedName* objectName) {
    for (int i = 0; i < fields.GetCount(); ++i) {
        TacMetadataField& field = fields.GetItem(i);
        field.StatsObjects().Add(nullptr, objectName);
        field.StatsColumns().Add(nullptr, objectName, nullptr, &field.Name());
    }
}

// The columns of the metadata object, loaded on demand, each with the object and itself as statistics.
bool TakeObjectFields(TSQLFromSource& source, const TSQLQualifiedName* objectName) {
    TacMetadataObject* object = source.GetMetadataObject();
    const TacMetadataFieldsList* objectFields = object != nullptr ? LoadMetadataObjectFields(*object) : nullptr;
    // False sends the caller on to another way of finding columns, with the source's fields still
    // untouched. A loaded but empty list counts as found.
    if (objectFields == nullptr) return false;
    source.SetFields(*objectFields);
    for (int i = 0; i < source.Fields().GetCount(); ++i) {
        TacMetadataField& field = source.Fields().GetItem(i);
        field.StatsObjects().Add(source.MetadataObjectRef(), objectName);
        // Index i must mean the same column in both lists: the metadata's field is recorded as the
        // origin, and the source's own field gives the name.
        field.StatsColumns().Add(source.MetadataObjectRef(), objectName, &objectFields->GetItem(i), &field.Name());
    }
    return true;
}

bool ContainerOffline(const TacBaseSQLContext& context) {
    const TacMetadataContainer* container = context.MetadataContainer();
    return container != nullptr && MetadataContainerOffline(*container);
}

} // namespace

void TSQLFromObject::LoadFields() {
    // The order settles what the name means: a bound CTE wins over a metadata object, and the base
    // class's loading is used only when neither supplies a field list.
    if (const TSQLWithClauseItem* cte = BoundCTE.Get()) {
        SetFields(cte->ResultFields());
        return;
    }
    if (TakeObjectFields(*this, ObjectName.Get())) return;
    try {
        TSQLFromSource::LoadFields();
    } catch (const std::exception&) {
        // An object the server cannot describe has no columns; its name still binds.
        Fields().Clear();
        return;
    }
    NameFieldsOrigin(Fields(), ObjectName.Get());
}

int TSQLFromObject::UpdateOwnStatistics() {
    const int added = TSQLFromSource::UpdateOwnStatistics();
    // The CTE's result fields hand their statistics to the fields already loaded here, without
    // loading the columns again. The result sums this count and the base's.
    const TSQLWithClauseItem* cte = BoundCTE.Get();
    return added + (cte != nullptr ? Fields().TakeStatistics(cte->ResultFields()) : 0);
}

int TSQLFromQuery::UpdateOwnStatistics() {
    const int added = TSQLFromSource::UpdateOwnStatistics();
    const TSQLSubQuerySelectExpression* first = Statement ? Statement->GetFirstSelect() : nullptr;
    return added + (first != nullptr ? Fields().TakeStatistics(first->ResultFields()) : 0);
}

void TSQLFromQuery::LoadFields() {
    Fields().Clear();
    // The first select alone gives a sub-query its columns, so later branches of a union add none.
    // Without a statement the list stays empty.
    TSQLSubQuerySelectExpression* first = Statement ? Statement->GetFirstSelect() : nullptr;
    if (first != nullptr) SetFields(first->ResultFields());
}

void TSQLFromFunction::LoadFields() {
    if (TakeObjectFields(*this, FunctionName.Get())) return;
    Fields().Clear();
    // Tested after the metadata, so a function described there keeps its columns offline.
    // Otherwise the server is not asked and the function has no columns.
    if (ContainerOffline(Context())) return;
    std::u16string arguments;
    // The probe passes null in place of each real argument: three arguments give null,null,null
    // and none gives an empty text.
    for (int i = 0; Arguments && i < Arguments->GetCount(); ++i) arguments += i > 0 ? u",null" : u"null";
    const std::u16string name = FunctionName ? FunctionName->GetObjectNameText(Context().ExpandedPrinter()) : u"";
    // Without a syntax provider the context raises its error.
    const TacBaseSyntaxProvider* provider = Context().SyntaxProvider();
    Context().LoadQueryFields(provider != nullptr ? provider->GetProcedureFieldsProbeSQL(u"", name, arguments) : name,
                              Fields());
    NameFieldsOrigin(Fields(), FunctionName.Get());
}

void TSQLFromObject::Assign(const TastNodeBase& source) {
    TSQLFromSource::Assign(source);
    // A copy starts without the CTE binding, so it must be bound again before its columns can come
    // from the CTE.
    BoundCTE.Reset();
}

void TSQLFromObject::BuildSourceSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    if (TSQLFromSource* expression = ExpandedExpression(*this, builder)) {
        // The guard stays in scope for the whole nested write. When it is not entered, control
        // falls through and the object is written by name instead of being expanded.
        const TacExpansionGuard guard(GetMetadataObject(), {});
        if (guard.Entered()) {
            expression->BuildSourceSQL(builder, format);
            return;
        }
    }
    if (const std::u16string altName = UsedAltName(*this, builder); !altName.empty()) {
        BuildAltName(builder, Context(), altName);
        return;
    }
    if (!ObjectName) return;
    ObjectName->BuildObjectName(builder, format);
    ObjectName->BuildLink(builder, format);
}

bool TSQLFromObject::BuildReference(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    // The order must follow what the body and alias show: the datasource's own alias, then the
    // generated alias of an expanded object, then the alternate name, then the object name. Any
    // other order could refer to a name that the FROM clause does not contain.
    if (BuildAliasReference(*this, builder, format)) return true;
    if (ExpandedExpression(*this, builder) != nullptr)
        ExpandedObjectAlias(*this, builder)->BuildAliasName(builder, format);
    else if (const std::u16string altName = UsedAltName(*this, builder); !altName.empty())
        BuildAltName(builder, Context(), altName);
    else if (ObjectName)
        ObjectName->BuildObjectName(builder, format);
    return true;
}

void TSQLFromObject::BuildAllColumnsReference(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    const TacBaseSyntaxProvider* provider = Context().SyntaxProvider();
    // The short form serves a provider that does not allow a qualified name before the star. An
    // object s.t is then referred to as t, provided it has no alias, alternate name or expansion;
    // otherwise the usual reference is written.
    const bool nameAlone = provider != nullptr && !provider->AllowsQualifiedObjectAllColumns() && !Alias &&
                           ObjectName && ObjectName->GetCount() > 1 && ExpandedExpression(*this, builder) == nullptr &&
                           UsedAltName(*this, builder).empty();
    // The builder gives a datasource it adds under a name already in use an alias, so the name alone names
    // one datasource.
    if (nameAlone)
        BuildChildSQL(ObjectName->GetToken(0), builder, format, false);
    else
        BuildReference(builder, format);
}

void TSQLFromObject::BuildReferenceLink(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    // The link belongs to the object's own name, so it is left out when the reference is an alias,
    // an alternate name or the generated alias of an expansion.
    if (!Alias && ObjectName && UsedAltName(*this, builder).empty() && ExpandedExpression(*this, builder) == nullptr)
        ObjectName->BuildLink(builder, format);
}

void TSQLFromObject::BuildAlias(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    // An alias of its own takes the normal path even for an expanded object. Without one, the
    // expanded body no longer shows the object's name, so a generated alias must supply what
    // references use.
    if (Alias || ExpandedExpression(*this, builder) == nullptr) {
        TSQLFromSource::BuildAlias(builder, format);
        return;
    }
    builder.RequestSpace(3);
    ExpandedObjectAlias(*this, builder)->BuildSQL(builder, format);
}

void TSQLFromObject::UnbindTree(bool unbindSelf) {
    // The flag covers this node's binding alone; the children are dealt with in either case.
    if (unbindSelf) Unbind();
    UnbindTreeKeepingName(*this, ObjectName.Node());
}

void TSQLFromQuery::BuildSourceSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& /*format*/) {
    builder.AppendSymbol(u"(");
    // The builder's format for FROM sub-queries is used here, not the format of the enclosing
    // query.
    BuildChildSQL(Statement.Get(), builder, builder.FromSubQueryFormat(), false);
    builder.AppendSymbol(u")");
}

bool TSQLFromQuery::BuildReference(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    // A sub-query has no name to fall back on, so without an alias it cannot be referred to and
    // the answer is false.
    return BuildAliasReference(*this, builder, format);
}

void TSQLFromBuiltInFunction::Assign(const TastNodeBase& source) {
    TSQLFromFunction::Assign(source);
    // The base class does not hold this flag; without the line, a copy of a function written with
    // @@ could lose its prefix.
    if (const auto* function = NodeAs<TSQLFromBuiltInFunction>(source)) AtAtWritten = function->AtAtWritten;
}

void TSQLFromBuiltInFunction::BuildSourceSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    // Apart from the name: "@@fn" would read as one of the server's variables.
    if (AtAtWritten) {
        builder.AppendSymbol(u"@@");
        builder.RequestSpace(-1);
    }
    TSQLFromFunction::BuildSourceSQL(builder, format);
}

void TSQLFromFunction::BuildSourceSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    // The alternate name replaces the name and link alone; brackets and arguments follow in both
    // cases.
    if (const std::u16string altName = UsedAltName(*this, builder); !altName.empty()) {
        BuildAltName(builder, Context(), altName);
    } else if (FunctionName) {
        FunctionName->BuildObjectName(builder, format);
        FunctionName->BuildLink(builder, format);
    }
    const TacBaseSyntaxProvider* provider = Context().SyntaxProvider();
    const bool hasArguments = Arguments && Arguments->GetCount() > 0;
    // Empty brackets are dropped only when a provider says so; with no provider, a function f
    // without arguments is written f().
    if (!hasArguments && provider != nullptr && !provider->WritesEmptyFunctionParens()) return;
    builder.AppendSymbol(u"(");
    if (hasArguments) {
        TastPtr<TastNodeWithList> separator = NewCommaSeparator(Context());
        Arguments->BuildSQLSeparated(builder, format, separator.get());
    }
    builder.AppendSymbol(u")");
}

bool TSQLFromFunction::BuildReference(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    // Unlike a named object, a function without an alias is not referred to by its name: nothing
    // is written and the answer is false.
    return BuildAliasReference(*this, builder, format);
}

void TSQLFromFunction::UnbindTree(bool unbindSelf) {
    if (unbindSelf) Unbind();
    UnbindTreeKeepingName(*this, FunctionName.Node());
}

void TSQLFromNodesList::BuildSourceSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    // The body keeps the caller's format and, unlike a sub-query, gets no brackets here.
    BuildChildSQL(Body.Get(), builder, format, false);
}

} // namespace velmar
