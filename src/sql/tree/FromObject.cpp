#include "sql/tree/FromObject.h"

#include "rtl/StackRoom.h"
#include "sql/SQLBuilder.h"
#include "sql/SQLContext.h"
#include "sql/tree/DatabaseObject.h"
#include "sql/tree/ProviderAnswers.h"
#include "sql/tree/SubSelectStatement.h"

namespace velmar {

namespace {

// How others refer to a datasource that has no name of its own: by its alias, or not at all.
bool BuildAliasReference(TSQLFromSource& source, TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    if (!source.Alias) return false;
    source.Alias->BuildAliasName(builder, format);
    return true;
}

// A datasource's own name is bound to the datasource itself, so unbinding leaves it alone; its children
// and every other child are unbound.
void UnbindTreeKeepingName(TastNodeBase& source, const TastNodeBase* ownName) {
    TastNodeList children;
    source.GetChildren(children);
    CallWithStackRoom([&] {
        for (TastNodeBase* child : children) child->UnbindTree(child != ownName);
    });
}

} // namespace

void TSQLFromObject::Assign(const TastNodeBase& source) {
    TSQLFromSource::Assign(source);
    BoundCTE.Reset();
}

void TSQLFromObject::BuildSourceSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    if (!ObjectName) return;
    ObjectName->BuildObjectName(builder, format);
    ObjectName->BuildLink(builder, format);
}

bool TSQLFromObject::BuildReference(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    if (BuildAliasReference(*this, builder, format)) return true;
    if (ObjectName) ObjectName->BuildObjectName(builder, format);
    return true;
}

void TSQLFromObject::BuildReferenceLink(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    if (!Alias && ObjectName) ObjectName->BuildLink(builder, format);
}

void TSQLFromObject::UnbindTree(bool unbindSelf) {
    if (unbindSelf) Unbind();
    UnbindTreeKeepingName(*this, ObjectName.Node());
}

void TSQLFromQuery::BuildSourceSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& /*format*/) {
    builder.AppendSymbol(u"(");
    BuildChildSQL(Statement.Get(), builder, builder.FromSubQueryFormat(), false);
    builder.AppendSymbol(u")");
}

bool TSQLFromQuery::BuildReference(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    return BuildAliasReference(*this, builder, format);
}

void TSQLFromFunction::BuildSourceSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    if (FunctionName) {
        FunctionName->BuildObjectName(builder, format);
        FunctionName->BuildLink(builder, format);
    }
    const TacBaseSyntaxProvider* provider = Context().SyntaxProvider();
    const bool hasArguments = Arguments && Arguments->GetCount() > 0;
    if (!hasArguments && provider != nullptr && !WritesEmptyFunctionParens(*provider)) return;
    builder.AppendSymbol(u"(");
    if (hasArguments) {
        TastPtr<TastNodeWithList> separator = NewCommaSeparator(Context());
        Arguments->BuildSQLSeparated(builder, format, separator.get());
    }
    builder.AppendSymbol(u")");
}

bool TSQLFromFunction::BuildReference(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    return BuildAliasReference(*this, builder, format);
}

void TSQLFromFunction::UnbindTree(bool unbindSelf) {
    if (unbindSelf) Unbind();
    UnbindTreeKeepingName(*this, FunctionName.Node());
}

void TSQLFromNodesList::BuildSourceSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    BuildChildSQL(Body.Get(), builder, format, false);
}

} // namespace velmar
