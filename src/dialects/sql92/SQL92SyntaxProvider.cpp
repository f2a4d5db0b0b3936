#include "dialects/sql92/SQL92SyntaxProvider.h"

#include "dialects/sql92/SQL92Dialect.h"
#include "dialects/sql92/SQL92TreeBuilder.h"
#include "sql/ANSICatalog.h"
#include "sql/MetadataFieldsFetcher.h"
#include "sql/MetadataObject.h"
#include "sql/SQLBuilder.h"
#include "sql/SQLContext.h"
#include "sql/SQLTextHelpers.h"
#include "sql/StandardSQLNames.h"
#include "sql/SyntaxProviderProperties.h"
#include "sql/tree/DatabaseObject.h"
#include "sql/tree/ExpressionItem.h"
#include "sql/tree/FromSource.h"
#include "sql/tree/SelectItem.h"
#include "sql/tree/SubSelectStatement.h"

#include <initializer_list>

namespace velmar {

namespace {

// Whether the context can read the column views behind the prefix ("" or a database and ".").
bool ColumnViewsOpen(TacBaseSQLContext& context, const std::u16string& prefix) {
    for (const char16_t* view : {u"INFORMATION_SCHEMA.COLUMNS", u"INFORMATION_SCHEMA.TABLE_CONSTRAINTS",
                                 u"INFORMATION_SCHEMA.CONSTRAINT_COLUMN_USAGE"})
        if (!context.CanSelectFrom(prefix + view)) return false;
    return true;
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
    TacPublishedProperty identCaseSens = IdentCaseSensProperty(*this);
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
    return !IsStandardLengthType(typeName);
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
    if (!useInformationSchema_) return;
    TSQLBuilderFast& plain = context.ExpandedUnquotedPrinter();
    const std::u16string name = object.GetNameSQL(false, false, true, plain);
    const std::u16string schema = object.GetNameSQL(false, true, false, plain);
    const std::u16string database = object.GetNameSQL(true, false, false, context.ExpandedPrinter());
    const std::u16string databaseText = object.GetNameSQL(true, false, false, plain);
    const std::u16string prefix = database.empty() ? std::u16string() : database + u".";
    if (!(!database.empty() && ColumnViewsOpen(context, prefix)) && !ColumnViewsOpen(context, u"")) return;

    // The query keeps the prefixed form for an object with a database part even where only the unprefixed
    // views opened. The names go in as string literals of their plain text.
    TacMetadataFieldsFetcherFromQuery fetcher(context);
    fetcher.SQL =
        u"select c.TABLE_CATALOG, c.TABLE_SCHEMA, c.TABLE_NAME, c.COLUMN_NAME, c.DATA_TYPE, "
        u"c.CHARACTER_MAXIMUM_LENGTH, c.NUMERIC_PRECISION, c.IS_NULLABLE, c.COLUMN_DEFAULT, "
        u"ccu.COLUMN_NAME as PRIMARY_KEY from " +
        prefix + u"INFORMATION_SCHEMA.COLUMNS c left join (" + prefix +
        u"INFORMATION_SCHEMA.TABLE_CONSTRAINTS tc inner join  " + prefix +
        u"INFORMATION_SCHEMA.CONSTRAINT_COLUMN_USAGE ccu on \tccu.CONSTRAINT_NAME=tc.CONSTRAINT_NAME and "
        u"ccu.CONSTRAINT_SCHEMA=tc.CONSTRAINT_SCHEMA and \tccu.CONSTRAINT_CATALOG=tc.CONSTRAINT_CATALOG and "
        u"tc.CONSTRAINT_TYPE='PRIMARY KEY') on c.TABLE_NAME=tc.TABLE_NAME and c.TABLE_SCHEMA=tc.TABLE_SCHEMA "
        u"and c.TABLE_CATALOG=tc.TABLE_CATALOG and c.COLUMN_NAME=ccu.COLUMN_NAME where " +
        (database.empty() ? std::u16string() : u"c.TABLE_CATALOG=" + QuoteSQLString(databaseText) + u" and ") +
        u"c.TABLE_SCHEMA=" + QuoteSQLString(schema) + u" and c.TABLE_NAME=" + QuoteSQLString(name) +
        u" order by c.ORDINAL_POSITION";
    fetcher.NameFieldName = "COLUMN_NAME";
    fetcher.TypeNameFieldName = "DATA_TYPE";
    fetcher.SizeFieldName = "CHARACTER_MAXIMUM_LENGTH";
    fetcher.PrecisionFieldName = "NUMERIC_PRECISION";
    fetcher.DefaultValueFieldName = "COLUMN_DEFAULT";
    // The views hold "YES" and "NO".
    fetcher.NullableFieldName = "IS_NULLABLE";
    fetcher.NullableTrueValues = {"YES"};
    fetcher.PrimaryKeyFieldName = "PRIMARY_KEY";
    fetcher.PrimaryKeyFalseValues = {Value::Null()};
    fetcher.LoadFields(object.GetFields());
}

} // namespace velmar
