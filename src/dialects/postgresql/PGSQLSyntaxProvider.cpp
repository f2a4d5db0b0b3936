/*
 * Ties the PostgreSQL dialect to the generic syntax engine: settings, name lists and catalogue
 * loading. Two pieces of state run through it, the comparison operators and the server's string
 * setting, and both are handed to parsers and scanners when those are configured. Loading objects
 * refreshes the string setting from the server before it reads the catalogue. The catalogue
 * methods share one pattern: try the PostgreSQL query first and fall back to the base provider
 * when it yields nothing. Columns are the exception, read by one query built here.
 */
#include "dialects/postgresql/PGSQLSyntaxProvider.h"

#include "dialects/postgresql/PGSQLExtenders.h"
#include "dialects/postgresql/PGSQLScanner.h"
#include "dialects/postgresql/PGSQLServerWords.h"
#include "dialects/postgresql/PGSQLTreeBuilder.h"
#include "dialects/postgresql/PostgreSQLDialect.h"
#include "rtl/Unicode.h"
#include "sql/PropertiesFormRegistry.h"
#include "sql/SQLContext.h"
#include "sql/SQLTextHelpers.h"
#include "sql/WideStrings.h"
#include "sql/catalog/CatalogLoading.h"
#include "sql/catalog/CatalogRoutines.h"
#include "sql/catalog/PostgreSQLCatalog.h"
#include "sql/engine/BaseParser.h"
#include "sql/engine/DialectSyntaxProviderImpl.h"
#include "sql/engine/KeywordText.h"
#include "sql/metadata/MetadataFieldsFetcher.h"
#include "sql/metadata/MetadataObject.h"
#include "sql/metadata/MetadataProvider.h"
#include "sql/tree/QualifiedName.h"
#include "sql/tree/SubQuerySelectExpression.h"
#include "sql/tree/SubSelectStatement.h"

namespace velmar {

// The header declares this instantiation extern, so files that include it emit no code for the
// template's members. This is the matching definition, made where PGSQLTreeBuilder and the member
// bodies are included; without it those members would be missing at link time.
template class TacDialectSyntaxProvider<PGSQLTreeBuilder>;

namespace {

// Empty pieces are dropped and spaces are kept: "<,,>," gives "<" and ">", and an empty text gives
// an empty list.
std::vector<std::u16string> SplitCommas(std::u16string_view text) {
    std::vector<std::u16string> parts;
    std::size_t start = 0;
    for (std::size_t comma = text.find(u','); comma != std::u16string_view::npos; comma = text.find(u',', start)) {
        if (comma > start) parts.emplace_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    // The piece after the last comma has no comma to end it. After a trailing comma start equals
    // the size, and nothing is added.
    if (start < text.size()) parts.emplace_back(text.substr(start));
    return parts;
}

// The inverse of SplitCommas as long as no part is empty or holds a comma itself: "<" and ">"
// become "<,>", which splits back into the same two.
std::u16string JoinCommas(const std::vector<std::u16string>& parts) {
    std::u16string text;
    for (const std::u16string& part : parts) text.append(text.empty() ? u"" : u",").append(part);
    return text;
}

// The size, precision and scale of a column each come from its type's own encoding of atttypmod: a length
// plus four for the character types, the length itself for the bit types, (precision << 16 | scale) plus
// four for numeric (the scale an 11-bit signed number), the fractional digits for the time types and the
// low half for interval. The element type decides for an array. -1 means none was written.
constexpr char16_t kFieldsSQL[] =
    u"SELECT cl.relname, na.nspname, attname, format_type(ty.oid,NULL) AS typname, "
    u"case when bt.typname in ('bpchar','varchar') and atttypmod>=4 then atttypmod-4 "
    u"when bt.typname in ('bit','varbit') and atttypmod>0 then atttypmod else 0 end as size, "
    u"case when bt.typname='numeric' and atttypmod>=4 then ((atttypmod-4)>>16)&65535 "
    u"when bt.typname in ('time','timetz','timestamp','timestamptz') and atttypmod>=0 then atttypmod "
    u"when bt.typname='interval' and atttypmod>=0 and atttypmod&65535<>65535 then atttypmod&65535 "
    u"else 0 end as prec, "
    u"case when bt.typname='numeric' and atttypmod>=4 then (((atttypmod-4)&2047)#1024)-1024 else 0 end as scale, "
    u"NOT attnotnull AS nullable, pg_catalog.pg_get_expr(def.adbin, def.adrelid) AS defval, "
    u"EXISTS(SELECT 1 FROM pg_catalog.pg_constraint WHERE conrelid=att.attrelid AND contype='p' AND "
    u"att.attnum=ANY(conkey)) As ispk, description "
    u"FROM pg_catalog.pg_attribute att JOIN pg_catalog.pg_type ty ON ty.oid=atttypid "
    u"JOIN pg_catalog.pg_class cl ON cl.oid=attrelid JOIN pg_catalog.pg_namespace na ON na.oid=cl.relnamespace "
    u"LEFT OUTER JOIN pg_catalog.pg_type et ON et.oid=ty.typelem AND ty.typlen=-1 "
    u"CROSS JOIN LATERAL (SELECT coalesce(et.typname, ty.typname) AS typname) bt "
    u"LEFT OUTER JOIN pg_catalog.pg_attrdef def ON adrelid=attrelid AND adnum=attnum "
    u"LEFT OUTER JOIN pg_catalog.pg_description des ON des.objoid=attrelid AND des.classoid='pg_class'::regclass "
    u"AND des.objsubid=attnum WHERE cl.relname=";

} // namespace

// A backslash in a plain literal means different things under the two settings, while an E''
// literal reads escapes under both. So a\b'c becomes E'a\\b''c', with each backslash and each
// quote doubled. Text without a backslash reads the same either way and takes the ordinary
// quoting.
std::u16string PgStringLiteral(std::u16string_view text) {
    if (text.find(u'\\') == std::u16string_view::npos) return QuoteSQLString(text);
    std::u16string literal = u"E'";
    for (const char16_t c : text) {
        if (c == u'\'' || c == u'\\') literal += c;
        literal += c;
    }
    return literal + u"'";
}

TacPGSQLSyntaxProvider::TacPGSQLSyntaxProvider(TacUpdatablePersistent* owner)
    : TacDialectSyntaxProvider(owner), comparisonOperators_(DefaultPGSQLComparisonOperators()) {
    // PublishedProperties passes this same value to IdentCaseSensProperty; change the two
    // together.
    SetIdentCaseSens(TacIdentCaseSensitivity::icsSensitiveLowerCase);
    RegisterExtender(TSQLSubSelectStatement::StaticClass(), TPgSQLSubSelectStatementExtender::StaticClass());
    RegisterExtender(TSQLSubQuerySelectExpression::StaticClass(),
                     TPgSQLSubQuerySelectExpressionExtender::StaticClass());
}

// The accessors capture this, so the returned properties must not be used after the provider is
// gone. Property text is UTF-8 while the operators are kept in UTF-16, hence the conversion in
// both directions.
std::vector<TacPublishedProperty> TacPGSQLSyntaxProvider::PublishedProperties() {
    TacPublishedProperty comparisonOperators{
        "ComparisonOperators", [this] { return Utf16ToUtf8(JoinCommas(comparisonOperators_)); },
        [this](const std::string& text) { SetComparisonOperators(SplitCommas(Utf8ToUtf16(text))); }, std::string(),
        nullptr};
    TacPublishedProperty denyIntoClause{
        "DenyIntoClause", [this] { return BoolPropertyText(DenyIntoClause()); },
        [this](const std::string& text) { SetDenyIntoClause(BoolFromPropertyText(text)); }, BoolPropertyText(false),
        nullptr};
    return {std::move(comparisonOperators), IdentCaseSensProperty(TacIdentCaseSensitivity::icsSensitiveLowerCase),
            std::move(denyIntoClause)};
}

void TacPGSQLSyntaxProvider::Assign(const TacUpdatablePersistent& source) {
    TacBaseSyntaxProvider::Assign(source);
    // A provider of another dialect makes the cast null; then just the base settings are taken and
    // the operators here stay as they were.
    if (const auto* pg = dynamic_cast<const TacPGSQLSyntaxProvider*>(&source))
        SetComparisonOperators(pg->comparisonOperators_);
}

const TacDialect* TacPGSQLSyntaxProvider::GetDialect() const { return &kPostgreSQLDialect; }

// The server's list is added to the base answer, so a keyword that the dialect's own grammar does
// not know still counts.
bool TacPGSQLSyntaxProvider::IsOwnWord(const std::u16string& word) const {
    return TacBaseSyntaxProvider::IsOwnWord(word) || IsKeywordOfList(PGSQLServerWords(), word);
}

void TacPGSQLSyntaxProvider::ConfigureScanner(TacBaseScanner& scanner) const {
    // The scanner receives a copy of the flag, so a later change of the setting does not reach a
    // scanner already configured.
    if (auto* pg = dynamic_cast<PGSQLScanner*>(&scanner)) pg->StandardConformingStrings = standardConformingStrings_;
}

void TacPGSQLSyntaxProvider::ConfigureParser(TacBaseParser& parser) const {
    parser.SetTextList(kPGSQLComparisonOperatorsList, comparisonOperators_);
}

void TacPGSQLSyntaxProvider::SetStandardConformingStrings(bool value) {
    // Every load of objects can come through here by way of UpdateServerVersion. Without this test
    // each load would announce a change, and contexts would make their scanners again for nothing.
    if (standardConformingStrings_ == value) return;
    // Stored before the announcement, so whoever reacts to Changed by configuring a scanner
    // already gets the new value.
    standardConformingStrings_ = value;
    Changed();
}

TacQBPropertiesFormClass TacPGSQLSyntaxProvider::GetPropertiesFormClass(TacQueryBuilderControlOwner& object) const {
    return TacPropertiesFormRegistry::Find(object, {kLinkPropsForm, kDatasourcePropsForm, kQueryPropsPgForm});
}

// Count is in this list and in the distinct one too, since PostgreSQL accepts both count(*) and
// count(distinct x).
void TacPGSQLSyntaxProvider::GetStarAggregateNames(TacWideStrings& names) const { FillNames(names, {u"Count"}); }

// Cleared rather than left alone, so names already in the caller's list do not pass for an answer.
void TacPGSQLSyntaxProvider::GetNonDistinctAggregateNames(TacWideStrings& names) const { names.Clear(); }

void TacPGSQLSyntaxProvider::GetDistinctAggregateNames(TacWideStrings& names) const {
    FillNames(names, {u"Avg", u"Bit_And", u"Bit_Or", u"Bool_And", u"Bool_Or", u"Count", u"Every", u"Max", u"Min",
                      u"StdDev", u"Sum", u"Variance"});
}

// Gives the current setting, the same list ConfigureParser hands to the parser, and replaces what
// the caller's list held.
void TacPGSQLSyntaxProvider::GetComparisonOperators(TacWideStrings& operators) const {
    operators.Clear();
    for (const std::u16string& text : comparisonOperators_) operators.Add(text);
}

void TacPGSQLSyntaxProvider::GetSetOperators(TacWideStrings& operators) const {
    FillNames(operators, {u"Union", u"Union All", u"Except", u"Except All", u"Intersect", u"Intersect All"});
}

int TacPGSQLSyntaxProvider::DetectServer(TacBaseMetadataProvider& metadataProvider) const {
    const int answer = PostgreSQLDetectServer(metadataProvider);
    // The base provider is asked only when the PostgreSQL check cannot tell; any other answer, a
    // refusal included, stands.
    return answer == daCannotTell ? TacBaseSyntaxProvider::DetectServer(metadataProvider) : answer;
}

void TacPGSQLSyntaxProvider::UpdateServerVersion(TacBaseMetadataProvider& metadataProvider) {
    TacBaseSyntaxProvider::UpdateServerVersion(metadataProvider);
    // The setting can only be learnt by running a query, so a provider that cannot run SQL leaves
    // the earlier value in place.
    if (!metadataProvider.CanExecSQL()) return;
    const std::optional<std::u16string> setting =
        ReadCatalogText(metadataProvider, u"select cast(current_setting('standard_conforming_strings') as text)");
    // No answer also keeps the earlier value. Of the answers, just "off" turns the flag off.
    if (setting) SetStandardConformingStrings(!WideSameText(*setting, u"off"));
}

std::u16string TacPGSQLSyntaxProvider::GetFieldsProbeSQL(const std::u16string& fields,
                                                         const std::u16string& object) const {
    // One row is enough to describe the columns. The clause is appended, so the base statement has
    // to end where LIMIT may follow.
    return TacBaseSyntaxProvider::GetFieldsProbeSQL(fields, object) + u" limit 1";
}

// Whole names are compared: "varchar" gives false, while "integer" gives true. "numeric" gives
// true as well, as its digits are a precision and a scale, not a length.
bool TacPGSQLSyntaxProvider::HasNoLength(const std::u16string& typeName) const {
    for (const char16_t* type :
         {u"char", u"character", u"varchar", u"character varying", u"bit", u"varbit", u"bit varying"})
        if (WideSameText(typeName, type)) return false;
    return true;
}

void TacPGSQLSyntaxProvider::GetSchemaNames(TacBaseSQLContext& context, TSQLIdentifiersCollection& schemas,
                                            const TSQLQualifiedName* database) {
    // A result of 0 sends the request on to the base provider; anything else ends it here.
    // LoadObjects, LoadRelations and GetDefaultSchemas follow the same rule.
    if (PostgreSQLLoadSchemaNames(context, schemas, database) != 0) return;
    TacBaseSyntaxProvider::GetSchemaNames(context, schemas, database);
}

void TacPGSQLSyntaxProvider::LoadObjects(TacBaseSQLContext& context, TacMetadataContainer& container,
                                         const TacMetadataFilter* filter, const TSQLQualifiedName* database) {
    // Runs before the load and may announce a change while the container is still unfilled.
    if (CanRunCatalogSQL(context)) UpdateServerVersion(RequireMetadataProvider(context));
    if (PostgreSQLLoadObjects(context, container, filter, database) != 0) return;
    TacBaseSyntaxProvider::LoadObjects(context, container, filter, database);
}

void TacPGSQLSyntaxProvider::LoadRelations(TacBaseSQLContext& context, TacMetadataContainer& container,
                                           const TacMetadataFilter* filter, const TSQLQualifiedName* database) {
    if (PostgreSQLLoadRelations(context, container, filter, database) != 0) return;
    TacBaseSyntaxProvider::LoadRelations(context, container, filter, database);
}

void TacPGSQLSyntaxProvider::LoadFieldsFromCatalog(TacBaseSQLContext& context, TacMetadataObject& object) {
    TSQLBuilderFast& plain = context.ExpandedUnquotedPrinter();
    // The names are printed without quotes because they are compared with relname and nspname,
    // which hold the bare name; PgStringLiteral adds the literal's own quotes below.
    const std::u16string name = object.GetNameSQL(false, false, true, plain);
    const std::u16string schema = object.GetNameSQL(false, true, false, plain);
    // These are the seven catalogue tables that kFieldsSQL reads, so a table added to the query
    // belongs here too. If one cannot be selected from, the method returns without adding fields.
    for (const char16_t* table : {u"pg_attribute", u"pg_type", u"pg_namespace", u"pg_class", u"pg_attrdef",
                                  u"pg_description", u"pg_constraint"})
        if (!context.CanSelectFrom(table)) return;
    TacMetadataFieldsFetcherFromQuery fetcher(context);
    // kFieldsSQL ends in "cl.relname=", so the name's literal must follow at once. Positive attnum
    // leaves out system columns such as ctid, and attisdropped leaves out dropped columns, whose
    // rows PostgreSQL keeps. Ordering by attnum gives the order of definition.
    fetcher.SQL = kFieldsSQL + PgStringLiteral(name) + u" AND " +
                  (schema.empty() ? std::u16string(u"pg_catalog.pg_table_is_visible(cl.oid)")
                                  : u"na.nspname=" + PgStringLiteral(schema)) +
                  u" AND attnum > 0 AND NOT attisdropped ORDER BY attnum";
    // Each name set from here on must match a column name or alias in kFieldsSQL.
    fetcher.NameFieldName = "attname";
    fetcher.TypeNameFieldName = "typname";
    // For varchar(20) atttypmod is 24, so size is 20. For numeric(10,2) it is 655366: less four,
    // the high half gives prec 10 and the low 11 bits give scale 2.
    fetcher.SizeFieldName = "size";
    fetcher.PrecisionFieldName = "prec";
    fetcher.ScaleFieldName = "scale";
    fetcher.DefaultValueFieldName = "defval";
    // A Boolean column is read as it stands, so the query gives nullability rather than attnotnull.
    fetcher.NullableFieldName = "nullable";
    // True for every column of a composite key, since the query looks for attnum anywhere in
    // conkey.
    fetcher.PrimaryKeyFieldName = "ispk";
    fetcher.DescriptionFieldName = "description";
    fetcher.LoadFields(object.GetFields());
}

TastNodeHandle TacPGSQLSyntaxProvider::GetDefaultDatabase(TacBaseSQLContext& context) {
    TastNodeHandle name = PostgreSQLGetDefaultDatabase(context);
    // An empty handle means the server gave no name, and the base provider decides instead.
    if (name) return name;
    return TacBaseSyntaxProvider::GetDefaultDatabase(context);
}

void TacPGSQLSyntaxProvider::GetDefaultSchemas(TacBaseSQLContext& context, TSQLIdentifiersCollection& schemas) {
    if (PostgreSQLGetDefaultSchemas(context, schemas) != 0) return;
    TacBaseSyntaxProvider::GetDefaultSchemas(context, schemas);
}

} // namespace velmar
