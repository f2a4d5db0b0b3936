#include "dialects/sql92/SQL92SyntaxProvider.h"

#include "dialects/sql92/SQL92Dialect.h"
#include "dialects/sql92/SQL92TreeBuilder.h"
#include "sql/ANSICatalog.h"
#include "sql/SQLContext.h"
#include "sql/StandardSQLNames.h"
#include "sql/tree/DatabaseObject.h"
#include "sql/tree/ExpressionItem.h"
#include "sql/tree/FromSource.h"
#include "sql/tree/SelectItem.h"
#include "sql/tree/SubSelectStatement.h"

namespace velmar {

TacSQL92SyntaxProvider::TacSQL92SyntaxProvider(TacUpdatablePersistent* owner) : TacBaseSyntaxProvider(owner) {
    SetIdentCaseSens(TacIdentCaseSensitivity::icsNonSensitive);
}

const TacDialect* TacSQL92SyntaxProvider::GetDialect() const { return &kSQL92Dialect; }

TastNodeHandle TacSQL92SyntaxProvider::BuildSelectStatement(TacBaseSQLContext& context,
                                                            const TacRecordView& records) const {
    return SQL92TreeBuilder(context).MakeSelectStatement(records);
}

TastNodeHandle TacSQL92SyntaxProvider::BuildFromObject(TacBaseSQLContext& context, const TacRecordView& records) const {
    return SQL92TreeBuilder(context).MakeFromObject(records);
}

TastNodeHandle TacSQL92SyntaxProvider::BuildExpression(TacBaseSQLContext& context, const TacRecordView& records) const {
    return SQL92TreeBuilder(context).MakeExpression(records);
}

TastNodeHandle TacSQL92SyntaxProvider::BuildSearchCondition(TacBaseSQLContext& context,
                                                            const TacRecordView& records) const {
    return SQL92TreeBuilder(context).MakeSearchCondition(records);
}

TastNodeHandle TacSQL92SyntaxProvider::BuildSelectItem(TacBaseSQLContext& context, const TacRecordView& records) const {
    return SQL92TreeBuilder(context).MakeSelectItem(records);
}

TastNodeHandle TacSQL92SyntaxProvider::BuildDatabaseObject(TacBaseSQLContext& context,
                                                           const TacRecordView& records) const {
    return SQL92TreeBuilder(context).MakeDatabaseObject(records);
}

TastNodeHandle TacSQL92SyntaxProvider::BuildIdentifier(TacBaseSQLContext& context, const TacRecordView& records) const {
    return SQL92TreeBuilder(context).MakeIdentifier(records);
}

void TacSQL92SyntaxProvider::Assign(const TacUpdatablePersistent& source) {
    const auto* from = dynamic_cast<const TacSQL92SyntaxProvider*>(&source);
    WithinUpdate([&] {
        TacBaseSyntaxProvider::Assign(source);
        if (from == nullptr) return;
        SetIdentCaseSens(from->GetIdentCaseSens());
        useInformationSchema_ = from->useInformationSchema_;
    });
}

std::vector<TacPublishedProperty> TacSQL92SyntaxProvider::PublishedProperties() {
    // The case rule goes through the virtual accessors, so that a change notifies the contexts; the
    // information-schema switch is a plain field that notifies nobody.
    TacPublishedProperty identCaseSens = IdentCaseSensProperty(TacIdentCaseSensitivity::icsNonSensitive);
    TacPublishedProperty useInformationSchema{
        "UseInformationSchema", [this] { return BoolPropertyText(useInformationSchema_); },
        [this](const std::string& text) { useInformationSchema_ = BoolFromPropertyText(text); },
        BoolPropertyText(false), nullptr};
    return {std::move(identCaseSens), std::move(useInformationSchema)};
}

void TacSQL92SyntaxProvider::GetBuiltinFunctionNames(TacWideStrings& names) const {
    names.Clear();
    AddStandardFunctionNames(names);
}

void TacSQL92SyntaxProvider::GetSetOperators(TacWideStrings& operators) const {
    TacBaseSyntaxProvider::GetSetOperators(operators);
    operators.Add(u"Except");
    operators.Add(u"Intersect");
}

bool TacSQL92SyntaxProvider::HasNoLength(const std::u16string& typeName) const {
    return !IsStandardTypeWithLength(typeName);
}

void TacSQL92SyntaxProvider::LoadObjects(TacBaseSQLContext& context, TacMetadataContainer& container,
                                         const TacMetadataFilter* filter, const TSQLQualifiedName* database) {
    if (useInformationSchema_ && ANSILoadObjects(context, container, filter, database) != 0) return;
    TacBaseSyntaxProvider::LoadObjects(context, container, filter, database);
}

void TacSQL92SyntaxProvider::LoadRelations(TacBaseSQLContext& context, TacMetadataContainer& container,
                                           const TacMetadataFilter* filter, const TSQLQualifiedName* database) {
    if (useInformationSchema_ && ANSILoadRelations(context, container, filter, database) != 0) return;
    TacBaseSyntaxProvider::LoadRelations(context, container, filter, database);
}

TastNodeHandle TacSQL92SyntaxProvider::GetDefaultDatabase(TacBaseSQLContext& context) {
    if (useInformationSchema_) {
        TastNodeHandle name = ANSIGetDefaultDatabase(context);
        if (name) return name;
    }
    return TacBaseSyntaxProvider::GetDefaultDatabase(context);
}

void TacSQL92SyntaxProvider::LoadFieldsFromCatalog(TacBaseSQLContext& context, TacMetadataObject& object) {
    if (useInformationSchema_) ANSILoadFields(context, object);
}

} // namespace velmar
