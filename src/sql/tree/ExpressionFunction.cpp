/*
 * Writes function and aggregate calls as SQL text. A plain call first tries to spell its name the
 * way the dialect lists the function, and does so on a copy, so that the tree keeps the spelling
 * it was given. An aggregate has a short path for a bare name the context lists as an aggregate;
 * for other names it decides which qualifiers to write. The argument list follows in brackets,
 * with its own syntax in each class.
 */
#include "sql/tree/ExpressionFunction.h"

#include "sql/SQLBuilder.h"
#include "sql/SQLContext.h"
#include "sql/metadata/MetadataContainer.h"
#include "sql/tree/NodeWithList.h"
#include "sql/tree/QualifiedName.h"
#include "sql/tree/Token.h"

#include <algorithm>
#include <optional>

namespace velmar {

namespace {

// A copy of the name whose parts read as the dialect lists the built-in function, never quoted; null when it
// lists none. A name the user quoted is kept as written: the server may tell its case, and it names the result
// column.
TastPtr<TSQLQualifiedName> ListedFunctionName(const TSQLQualifiedName& name) {
    const TacQualifiedNameParts parts = name.NameParts();
    if (std::ranges::any_of(parts.Parts, [](const TacNamePart& part) { return part.CaseSensitive; })) return nullptr;
    const std::optional<TacQualifiedNameParts> listed = name.Context().NormalizeFunctionName(parts);
    const int count = name.GetCount();
    // The parts are put back one for one below, so a listed name with a different number of parts
    // cannot be used.
    if (!listed || static_cast<int>(listed->Parts.size()) != count) return nullptr;
    TastPtr<TSQLQualifiedName> copy = name.Clone(name.Context());
    for (int i = 0; i < count; ++i) {
        // Tokens are numbered from the opposite end to the parts: in a two-part name part 0 goes
        // to token 1 and part 1 to token 0.
        TastToken* part = copy->GetToken(count - 1 - i);
        part->SetText(listed->Parts[i].Text);
        if (auto* identifier = NodeAs<TastTokenIdentifier>(part)) identifier->Builtin = true;
    }
    return copy;
}

bool IsListedAggregate(const TacBaseSQLContext& context, const TacQualifiedNameParts& name) {
    return context.IsDistinctAggregate(name) || context.IsNonDistinctAggregate(name) || context.IsStarAggregate(name);
}

} // namespace

TastNode* TSQLExpressionFunction::Argument(int index) const {
    // The index must not be negative, since only the upper end is tested here; an unset list
    // counts as having no arguments.
    return Arguments && index < Arguments->GetCount() ? Arguments->GetItem(index) : nullptr;
}

void TSQLExpressionFunction::Assign(const TastNodeBase& source) {
    Inherited::Assign(source);
    // The flag is a plain member and not a child node, so it is copied by hand. A source of
    // another class leaves it as it was.
    if (const auto* function = NodeAs<TSQLExpressionFunction>(source))
        BlankBeforeArguments = function->BlankBeforeArguments;
}

void TSQLExpressionFunction::DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    if (Name) {
        // The local owns the respelled copy and has to live until BuildSQL returns; without a copy
        // the node's own name is written.
        TastPtr<TSQLQualifiedName> listed = ListedFunctionName(*Name);
        (listed ? listed.get() : Name.Get())->BuildSQL(builder, format);
    }
    if (BlankBeforeArguments) builder.RequestSpace(-1);
    builder.AppendSymbol(u"(");
    if (Arguments) Arguments->BuildSQLSeparated(builder, format, NewCommaSeparator(Context()).get());
    builder.AppendSymbol(u")");
}

void TSQLExpressionFunctionSubString::DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    // The name is written as it stands here, without the dialect lookup of a plain call.
    if (Name)
        Name->BuildSQL(builder, format);
    else
        builder.AppendFunctionName(u"SubString");
    builder.AppendSymbol(u"(");
    BuildChildSQL(Argument(0), builder, format, true);
    builder.AppendKeyword(u"From");
    builder.RequestSpace(3);
    BuildChildSQL(Argument(1), builder, format, false);
    // With two arguments the call ends after the start value, as in SubString(a From 2); a third
    // one brings the For keyword with it.
    if (TastNode* length = Argument(2)) {
        builder.RequestSpace(3);
        builder.AppendKeyword(u"For");
        builder.RequestSpace(3);
        BuildChildSQL(length, builder, format, true);
    }
    builder.AppendSymbol(u")");
}

void TSQLExpressionAggregate::BuildFunctionName(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    if (!Name) return;
    TacBaseSQLContext& context = Context();
    const TacQualifiedNameParts parts = Name->NameParts();
    // The short path needs one part, no database link and no case-sensitive part. The context is
    // asked last, once the cheaper tests have passed.
    if (Name->GetCount() == 1 && !Name->DatabaseLink && !parts.Parts.front().CaseSensitive &&
        IsListedAggregate(context, parts)) {
        builder.AppendFunctionName(Name->GetToken(0)->Text());
        return;
    }
    // A user-defined or qualified aggregate: its parts, the connection's default database left out as
    // ObjectPrefixSkipping asks, and the database link after a database qualifier that is written.
    const std::optional<TacQualifiedNameParts> database = context.GetDatabaseQualifier(parts);
    if (!database || database->Parts.empty()) {
        Name->WriteParts(builder, format);
        return;
    }
    const TacMetadataContainer* container = context.MetadataContainer();
    // Without a metadata container the default database stays empty, and the test below then keeps
    // the full name.
    const TacQualifiedNameParts defaultDatabase =
        container != nullptr ? container->DefaultDatabase().NameParts() : TacQualifiedNameParts{};
    // The database qualifier is left out only when skipping is on, a default database is known and
    // both names match. The comparison comes last, so it is not made with an empty default.
    if (builder.ObjectPrefixSkipping() == TacObjectPrefixSkipping::opsSkipNone || defaultDatabase.Parts.empty() ||
        !context.SameQualifiedName(&*database, &defaultDatabase)) {
        Name->WriteParts(builder, format);
        Name->BuildLink(builder, format);
        return;
    }
    // Parts are removed from a copy, because the node must keep its qualifiers for later writing.
    // One outermost part goes for each part of the database name: with the default database db,
    // db.s.agg is written as s.agg.
    TastPtr<TSQLQualifiedName> local = Name->Clone(context);
    for (std::size_t i = 0; i < database->Parts.size(); ++i) local->DeleteOutermostPart();
    local->WriteParts(builder, format);
}

void TSQLExpressionAggregate::Assign(const TastNodeBase& source) {
    Inherited::Assign(source);
    if (const auto* aggregate = NodeAs<TSQLExpressionAggregate>(source)) {
        Quantifier = aggregate->Quantifier;
        BlankBeforeArguments = aggregate->BlankBeforeArguments;
    }
}

void TSQLExpressionAggregate::DoBuildSQL(TSQLBuilder& builder, const TSQLBuilderSelectFormat& format) {
    BuildFunctionName(builder, format);
    if (BlankBeforeArguments) builder.RequestSpace(-1);
    builder.AppendSymbol(u"(");
    // Whether the list is set decides between arguments and star, not how many items it has.
    // Without a list the quantifier is ignored, so a Distinct set on such a node does not show in
    // the text.
    if (Arguments) {
        if (Quantifier == QuantifierDistinct || Quantifier == QuantifierUnique) {
            builder.AppendKeyword(Quantifier == QuantifierDistinct ? u"Distinct" : u"Unique");
            builder.RequestSpace(3);
        }
        Arguments->BuildSQL(builder, format);
    } else {
        builder.AppendSymbol(u"*");
    }
    builder.AppendSymbol(u")");
}

} // namespace velmar
