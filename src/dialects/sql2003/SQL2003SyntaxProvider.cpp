#include "dialects/sql2003/SQL2003SyntaxProvider.h"

#include "dialects/sql2003/SQL2003Dialect.h"
#include "dialects/sql2003/SQL2003TreeBuilder.h"
#include "sql/ANSICatalog.h"
#include "sql/tree/DatabaseObject.h"
#include "sql/tree/ExpressionItem.h"
#include "sql/tree/FromSource.h"
#include "sql/tree/SelectItem.h"
#include "sql/tree/SubSelectStatement.h"

namespace velmar {

TacSQL2003SyntaxProvider::TacSQL2003SyntaxProvider(TacUpdatablePersistent* owner) : TacBaseSyntaxProvider(owner) {
    SetIdentCaseSens(TacIdentCaseSensitivity::icsNonSensitive);
}

const TacDialect* TacSQL2003SyntaxProvider::GetDialect() const { return &kSQL2003Dialect; }

TastNodeHandle TacSQL2003SyntaxProvider::BuildSelectStatement(TacBaseSQLContext& context,
                                                              const TacRecordView& records) const {
    return SQL2003TreeBuilder(context).MakeSelectStatement(records);
}

TastNodeHandle TacSQL2003SyntaxProvider::BuildFromObject(TacBaseSQLContext& context,
                                                         const TacRecordView& records) const {
    return SQL2003TreeBuilder(context).MakeFromObject(records);
}

TastNodeHandle TacSQL2003SyntaxProvider::BuildExpression(TacBaseSQLContext& context,
                                                         const TacRecordView& records) const {
    return SQL2003TreeBuilder(context).MakeExpression(records);
}

TastNodeHandle TacSQL2003SyntaxProvider::BuildSearchCondition(TacBaseSQLContext& context,
                                                              const TacRecordView& records) const {
    return SQL2003TreeBuilder(context).MakeSearchCondition(records);
}

TastNodeHandle TacSQL2003SyntaxProvider::BuildSelectItem(TacBaseSQLContext& context,
                                                         const TacRecordView& records) const {
    return SQL2003TreeBuilder(context).MakeSelectItem(records);
}

TastNodeHandle TacSQL2003SyntaxProvider::BuildDatabaseObject(TacBaseSQLContext& context,
                                                             const TacRecordView& records) const {
    return SQL2003TreeBuilder(context).MakeDatabaseObject(records);
}

TastNodeHandle TacSQL2003SyntaxProvider::BuildIdentifier(TacBaseSQLContext& context,
                                                         const TacRecordView& records) const {
    return SQL2003TreeBuilder(context).MakeIdentifier(records);
}

void TacSQL2003SyntaxProvider::Assign(const TacUpdatablePersistent& source) {
    const auto* from = dynamic_cast<const TacSQL2003SyntaxProvider*>(&source);
    WithinUpdate([&] {
        TacBaseSyntaxProvider::Assign(source);
        if (from != nullptr) useInformationSchema_ = from->useInformationSchema_;
    });
}

std::vector<TacPublishedProperty> TacSQL2003SyntaxProvider::PublishedProperties() {
    // The case rule goes through the virtual accessors, so that a change notifies the contexts; the
    // information-schema switch is a plain field that notifies nobody.
    TacPublishedProperty identCaseSens = IdentCaseSensProperty(TacIdentCaseSensitivity::icsNonSensitive);
    TacPublishedProperty useInformationSchema{
        "UseInformationSchema", [this] { return BoolPropertyText(useInformationSchema_); },
        [this](const std::string& text) { useInformationSchema_ = BoolFromPropertyText(text); },
        BoolPropertyText(false), nullptr};
    return {std::move(identCaseSens), std::move(useInformationSchema)};
}

void TacSQL2003SyntaxProvider::GetBuiltinFunctionNames(TacWideStrings& names) const {
    names.Clear();
    for (const char16_t* name : {u"Position",
                                 u"Char_Length",
                                 u"Character_Length",
                                 u"Octet_Length",
                                 u"Extract",
                                 u"Cardinality",
                                 u"Abs",
                                 u"Mod",
                                 u"Ln",
                                 u"Exp",
                                 u"Power",
                                 u"SqRt",
                                 u"Floor",
                                 u"Ceil",
                                 u"Ceiling",
                                 u"Width_Bucket",
                                 u"SubString",
                                 u"Upper",
                                 u"Lower",
                                 u"Convert",
                                 u"Translate",
                                 u"Trim",
                                 u"Overlay",
                                 u"Normalize",
                                 u"Current_Time",
                                 u"LocalTime",
                                 u"Current_Timestamp",
                                 u"LocalTimestamp",
                                 u"NullIf",
                                 u"Coalesce",
                                 u"Set"})
        names.Add(name);
}

void TacSQL2003SyntaxProvider::GetSetOperators(TacWideStrings& operators) const {
    TacBaseSyntaxProvider::GetSetOperators(operators);
    operators.Add(u"Except");
    operators.Add(u"Intersect");
}

bool TacSQL2003SyntaxProvider::HasNoLength(const std::u16string& typeName) const {
    return !IsStandardTypeWithLength(typeName);
}

void TacSQL2003SyntaxProvider::LoadObjects(TacBaseSQLContext& context, TacMetadataContainer& container,
                                           const TacMetadataFilter* filter, const TSQLQualifiedName* database) {
    if (useInformationSchema_ && ANSILoadObjects(context, container, filter, database) != 0) return;
    TacBaseSyntaxProvider::LoadObjects(context, container, filter, database);
}

void TacSQL2003SyntaxProvider::LoadRelations(TacBaseSQLContext& context, TacMetadataContainer& container,
                                             const TacMetadataFilter* filter, const TSQLQualifiedName* database) {
    if (useInformationSchema_ && ANSILoadRelations(context, container, filter, database) != 0) return;
    TacBaseSyntaxProvider::LoadRelations(context, container, filter, database);
}

TastNodeHandle TacSQL2003SyntaxProvider::GetDefaultDatabase(TacBaseSQLContext& context) {
    if (useInformationSchema_) {
        TastNodeHandle name = ANSIGetDefaultDatabase(context);
        if (name) return name;
    }
    return TacBaseSyntaxProvider::GetDefaultDatabase(context);
}

void TacSQL2003SyntaxProvider::LoadFieldsFromCatalog(TacBaseSQLContext& context, TacMetadataObject& object) {
    if (useInformationSchema_) ANSILoadFields(context, object);
}

} // namespace velmar
