#include "dialects/sql92/SQL92SyntaxProvider.h"

#include "dialects/sql92/SQL92Dialect.h"
#include "dialects/sql92/SQL92TreeBuilder.h"
#include "rtl/Unicode.h"
#include "sql/ANSICatalog.h"
#include "sql/MetadataFieldsFetcher.h"
#include "sql/MetadataObject.h"
#include "sql/SQLBuilder.h"
#include "sql/SQLContext.h"
#include "sql/SQLTextHelpers.h"
#include "sql/tree/DatabaseObject.h"
#include "sql/tree/ExpressionItem.h"
#include "sql/tree/FromSource.h"
#include "sql/tree/SelectItem.h"
#include "sql/tree/SubSelectStatement.h"

#include <array>
#include <initializer_list>

namespace velmar {

namespace {

constexpr std::array<const char*, 3> kIdentCaseSensNames = {"icsNonSensitive", "icsSensitiveUpperCase",
                                                            "icsSensitiveLowerCase"};

void FillList(TacWideStrings& list, std::initializer_list<const char16_t*> texts) {
    list.Clear();
    for (const char16_t* text : texts) list.Add(text);
}

} // namespace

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
    TacPublishedProperty identCaseSens{
        "IdentCaseSens",
        [this] { return std::string(kIdentCaseSensNames[static_cast<std::size_t>(GetIdentCaseSens())]); },
        [this](const std::string& text) {
            SetIdentCaseSens(static_cast<TacIdentCaseSensitivity>(
                EnumIndexFromPropertyText(text, kIdentCaseSensNames.data(), kIdentCaseSensNames.size())));
        },
        kIdentCaseSensNames[0], nullptr};
    TacPublishedProperty useInformationSchema{
        "UseInformationSchema", [this] { return BoolPropertyText(useInformationSchema_); },
        [this](const std::string& text) { useInformationSchema_ = BoolFromPropertyText(text); },
        BoolPropertyText(false), nullptr};
    return {std::move(identCaseSens), std::move(useInformationSchema)};
}

void TacSQL92SyntaxProvider::GetBuiltinFunctionNames(TacWideStrings& names) const {
    FillList(names, {u"Position", u"Char_Length", u"Character_Length", u"Octet_Length", u"Bit_Length", u"Extract",
                     u"SubString", u"Upper", u"Lower", u"Convert", u"Translate", u"Trim", u"Current_Time",
                     u"Current_Timestamp", u"NullIf", u"Coalesce"});
}

void TacSQL92SyntaxProvider::GetSetOperators(TacWideStrings& operators) const {
    TacBaseSyntaxProvider::GetSetOperators(operators);
    operators.Add(u"Except");
    operators.Add(u"Intersect");
}

bool TacSQL92SyntaxProvider::HasNoLength(const std::u16string& typeName) const {
    for (const char16_t* type : {u"char", u"character", u"nchar", u"national char", u"national character", u"varchar",
                                 u"char varying", u"character varying", u"nvarchar", u"national char varying",
                                 u"national character varying", u"binary", u"varbinary"})
        if (WideSameText(typeName, type)) return false;
    return true;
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
