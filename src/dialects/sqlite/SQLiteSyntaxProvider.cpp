#include "dialects/sqlite/SQLiteSyntaxProvider.h"

#include "dialects/sqlite/SQLiteDialect.h"
#include "dialects/sqlite/SQLiteExtenders.h"
#include "dialects/sqlite/SQLiteTreeBuilder.h"
#include "sql/PropertiesFormRegistry.h"
#include "sql/SQLBuilder.h"
#include "sql/SQLContext.h"
#include "sql/SQLTextHelpers.h"
#include "sql/catalog/CatalogRoutines.h"
#include "sql/catalog/SQLiteCatalog.h"
#include "sql/engine/DialectSyntaxProviderImpl.h"
#include "sql/metadata/MetadataFetcherColumns.h"
#include "sql/metadata/MetadataFieldsFetcher.h"
#include "sql/metadata/MetadataObject.h"
#include "sql/metadata/MetadataRelationsFetcher.h"
#include "sql/tree/OrderByClause.h"
#include "sql/tree/SubSelectStatement.h"

#include <algorithm>
#include <initializer_list>

namespace velmar {

// The header declares this instantiation extern, so the template's members are emitted here;
// without this line users of the header would fail to link. It needs the template's implementation
// header and the complete SQLiteTreeBuilder, both included above.
template class TacDialectSyntaxProvider<SQLiteTreeBuilder>;

namespace {

// A number in a declared type stops growing past this, well before it overflows; SQLite ignores them anyway.
constexpr int kMaxTypeArgument = 99999999;

// The object's name and database as SQL, in the dialect's quotes where they need them (an attached database
// may be named "Other Db"), and both as plain text for the pragma functions' arguments.
struct PragmaTarget {
    std::u16string Name;
    std::u16string Database;
    // Not yet a literal: the caller passes it through QuoteSQLString before it becomes a function
    // argument.
    std::u16string PlainName;
    std::u16string PlainDatabase;
};

PragmaTarget TargetOf(TacBaseSQLContext& context, const TacMetadataObject& object) {
    TSQLBuilderFast& quoted = context.ExpandedPrinter();
    TSQLBuilderFast& plain = context.ExpandedUnquotedPrinter();
    return {object.GetNameSQL(false, false, true, quoted), object.GetNameSQL(true, false, false, quoted),
            object.GetNameSQL(false, false, true, plain), object.GetNameSQL(true, false, false, plain)};
}

// The numbers in the brackets of a declared type, "(10,2)" or "(40)"; 0 for a number not written.
struct TypeArguments {
    // A length or a precision, depending on the type's name; the fetcher decides which.
    int First = 0;
    int Second = 0;
};

// The number after pos and any blanks, pos then after it and any blanks; false without digits there.
bool ReadTypeArgument(const std::u16string& type, std::size_t& pos, int& value) {
    const auto skipBlanks = [&] {
        while (pos < type.size() && type[pos] == u' ') ++pos;
    };
    skipBlanks();
    const std::size_t start = pos;
    // Capping before the multiplication keeps the result at 99999999 * 10 + 9 = 999999999 at most,
    // which fits an int. The digits are still consumed past the cap, so pos ends after the whole
    // number. The value continues from what the caller passes in, so it must start at 0.
    for (; pos < type.size() && type[pos] >= u'0' && type[pos] <= u'9'; ++pos)
        value = std::min(value, kMaxTypeArgument) * 10 + (type[pos] - u'0');
    // Lets the caller find the comma in "(10 , 2)" directly at pos.
    skipBlanks();
    // Without digits the second skip moves nothing, since the first one already passed the blanks,
    // so pos still equals start.
    return pos > start;
}

// For "NUMERIC(10,2)" the bracket is at 7, the first number is read from 8 and leaves pos on the
// comma at 10, and the second is read from 11. "VARCHAR(40)" stops at the closing bracket with
// Second still 0. A type without a bracket, or with a word in it, gives 0 and 0.
TypeArguments ReadTypeArguments(const std::u16string& type) {
    TypeArguments arguments;
    std::size_t pos = type.find(u'(');
    if (pos != std::u16string::npos && ReadTypeArgument(type, ++pos, arguments.First) && pos < type.size() &&
        type[pos] == u',')
        ReadTypeArgument(type, ++pos, arguments.Second);
    return arguments;
}

// table_info gives each column's type as declared, with its arguments: "NUMERIC(10,2)" has a precision and
// a scale, "VARCHAR(40)" a length. They are read from there, since the column probe only reports what the
// driver makes of the type.
class TSQLiteFieldsFetcher : public TacMetadataFieldsFetcherFromQuery {
public:
    // The provider is kept by reference and must outlive the fetcher; LoadFieldsFromCatalog passes
    // itself to a local one.
    TSQLiteFieldsFetcher(TacBaseSQLContext& context, const TacBaseSyntaxProvider& provider)
        : TacMetadataFieldsFetcherFromQuery(context), provider_(provider) {}

protected:
    // Size, precision and scale all count as present once there is a type name; the getters answer
    // 0 for those that do not apply.
    bool HasSize() override { return HasFieldTypeName(); }
    // The first number is either the size or the precision, never both: where the provider sees a
    // precision and scale in NUMERIC, "NUMERIC(10,2)" gives size 0, precision 10 and scale 2,
    // while "VARCHAR(40)" as a plain type gives 40, 0 and 0.
    int GetSize() override { return WithPrecisionAndScale() ? 0 : Arguments().First; }
    bool HasPrecision() override { return HasFieldTypeName(); }
    int GetPrecision() override { return WithPrecisionAndScale() ? Arguments().First : 0; }
    bool HasScale() override { return HasFieldTypeName(); }
    int GetScale() override { return WithPrecisionAndScale() ? Arguments().Second : 0; }

private:
    // Parses the type text again on each call, so no parsed numbers are left over from an earlier
    // column.
    TypeArguments Arguments() { return ReadTypeArguments(GetFieldTypeName()); }
    // Asks the provider about the bare type name, cut at the bracket. Without a bracket find
    // returns npos and substr keeps the whole text.
    bool WithPrecisionAndScale() {
        const std::u16string type = GetFieldTypeName();
        return provider_.HasPrecisionAndScale(TrimFetchedText(type.substr(0, type.find(u'(')), true));
    }

    const TacBaseSyntaxProvider& provider_;
};

} // namespace

// The two extenders give statements and ORDER BY items a place for LIMIT and COLLATE. The tree
// builder fetches them by the same classes while filling a node, so these registrations and its
// ExtenderOf calls must agree.
TacSQLiteSyntaxProvider::TacSQLiteSyntaxProvider(TacUpdatablePersistent* owner) : TacDialectSyntaxProvider(owner) {
    SetIdentCaseSens(TacIdentCaseSensitivity::icsNonSensitive);
    RegisterExtender(TSQLSubSelectStatement::StaticClass(), TSQLtSubSelectStatementExtender::StaticClass());
    RegisterExtender(TSQLOrderByItem::StaticClass(), TSQLOrderByItemExtender::StaticClass());
}

const TacDialect* TacSQLiteSyntaxProvider::GetDialect() const { return &kSQLiteDialect; }

TacQBPropertiesFormClass TacSQLiteSyntaxProvider::GetPropertiesFormClass(TacQueryBuilderControlOwner& object) const {
    return TacPropertiesFormRegistry::Find(object, {kLinkPropsForm, kDatasourcePropsForm, kQueryPropsSQLiteForm});
}

std::vector<TacPublishedProperty> TacSQLiteSyntaxProvider::PublishedProperties() {
    // Matches the value set in the constructor; change the two together.
    return {IdentCaseSensProperty(TacIdentCaseSensitivity::icsNonSensitive)};
}

void TacSQLiteSyntaxProvider::GetStarAggregateNames(TacWideStrings& names) const { FillNames(names, {u"Count"}); }

void TacSQLiteSyntaxProvider::GetNonDistinctAggregateNames(TacWideStrings& names) const { names.Clear(); }

void TacSQLiteSyntaxProvider::GetDistinctAggregateNames(TacWideStrings& names) const {
    // Max and Min are also among the built-in functions: SQLite aggregates with one argument and
    // compares the arguments with several.
    FillNames(names, {u"Avg", u"Count", u"Group_Concat", u"Max", u"Min", u"Sum", u"Total"});
}

void TacSQLiteSyntaxProvider::GetBuiltinFunctionNames(TacWideStrings& names) const {
    FillNames(names, {u"Date",
                      u"Time",
                      u"DateTime",
                      u"JulianDay",
                      u"StrfTime",
                      u"Abs",
                      u"Changes",
                      u"Coalesce",
                      u"Glob",
                      u"IfNull",
                      u"Hex",
                      u"Last_Insert_Rowid",
                      u"Length",
                      u"Like",
                      u"Load_Extension",
                      u"Lower",
                      u"LTrim",
                      u"Max",
                      u"Min",
                      u"NullIf",
                      u"Quote",
                      u"Random",
                      u"RandomBlob",
                      u"Replace",
                      u"Round",
                      u"RTrim",
                      u"SoundEx",
                      u"SQLite_CompileOption_Get",
                      u"SQLite_CompileOption_Used",
                      u"SQLite_Source_Id",
                      u"SQLite_Version",
                      u"SubStr",
                      u"Total_Changes",
                      u"Trim",
                      u"TypeOf",
                      u"Upper",
                      u"ZeroBlob"});
}

void TacSQLiteSyntaxProvider::GetComparisonOperators(TacWideStrings& operators) const {
    // SQLite reads = and == alike, and <> and != alike; both spellings are offered.
    FillNames(operators, {u"=", u"==", u"<>", u"!=", u">", u">=", u"<", u"<="});
}

int TacSQLiteSyntaxProvider::DetectServer(TacBaseMetadataProvider& metadataProvider) const {
    const int answer = SQLiteDetectServer(metadataProvider);
    // The answer 3 hands the question to the base provider; other answers are returned as they
    // are.
    return answer == 3 ? TacBaseSyntaxProvider::DetectServer(metadataProvider) : answer;
}

void TacSQLiteSyntaxProvider::GetDatabaseNames(TacBaseSQLContext& context, TSQLQualifiedNamesList& names) {
    // A nonzero result ends the lookup here; 0 lets the base provider fill the names. LoadObjects
    // follows the same rule.
    if (SQLiteLoadDatabaseNames(context, names) != 0) return;
    TacBaseSyntaxProvider::GetDatabaseNames(context, names);
}

void TacSQLiteSyntaxProvider::LoadObjects(TacBaseSQLContext& context, TacMetadataContainer& container,
                                          const TacMetadataFilter* filter, const TSQLQualifiedName* database) {
    if (SQLiteLoadObjects(context, container, filter, database) != 0) return;
    TacBaseSyntaxProvider::LoadObjects(context, container, filter, database);
}

TastNodeHandle TacSQLiteSyntaxProvider::GetDefaultDatabase(TacBaseSQLContext& context) {
    TastNodeHandle name = SQLiteGetDefaultDatabase(context);
    if (name) return name;
    return TacBaseSyntaxProvider::GetDefaultDatabase(context);
}

void TacSQLiteSyntaxProvider::LoadFieldsFromCatalog(TacBaseSQLContext& context, TacMetadataObject& object) {
    const PragmaTarget target = TargetOf(context, object);
    TSQLiteFieldsFetcher fetcher(context, *this);
    fetcher.SQL = u"pragma " + (target.Database.empty() ? std::u16string() : target.Database + u".") + u"table_info(" +
                  target.Name + u");";
    fetcher.NameFieldName = "name";
    fetcher.TypeNameFieldName = "type";
    fetcher.NullableFieldName = "notnull";
    // The column has the opposite sense of nullable: 1 marks a NOT NULL column, so 1 is the value
    // that means false.
    fetcher.NullableFalseValues = {Value(1)};
    // pk numbers the columns of the primary key from 1; the others have 0.
    fetcher.PrimaryKeyFieldName = "pk";
    // Naming the false value instead of a true one lets the 2 of a composite key's second column
    // count as key too.
    fetcher.PrimaryKeyFalseValues = {Value(0)};
    fetcher.LoadFields(object.GetFields());
}

// A key that names no parent columns refers to the parent's primary key; its columns are read from the
// parent's table_info in key order, so that the relation pairs the columns it really joins.
void TacSQLiteSyntaxProvider::LoadTableFields(TacBaseSQLContext& context, TacMetadataObject& table) {
    TacBaseSyntaxProvider::LoadTableFields(context, table);
    // The relations are stored in the table's container, so a table outside one gets its fields
    // only.
    if (!CanRunCatalogSQL(context) || table.Container() == nullptr) return;
    const PragmaTarget target = TargetOf(context, table);
    const std::u16string schema =
        target.PlainDatabase.empty() ? std::u16string() : u", " + QuoteSQLString(target.PlainDatabase);
    TacMetadataRelationsFetcherFromQuery fetcher(context);
    // seq counts a key's columns from 0 but pk counts from 1, hence seq + 1: if the parent's key
    // is (x, y), the row with seq 0 gets x and the one with seq 1 gets y. coalesce keeps a parent
    // column that the key does name. table, from and to are keywords and need the quotes.
    fetcher.SQL = u"select k.id, k.seq, k.\"table\", k.\"from\", coalesce(k.\"to\", (select p.name from "
                  u"pragma_table_info(k.\"table\"" +
                  schema + u") p where p.pk = k.seq + 1)) as \"to\" from pragma_foreign_key_list(" +
                  QuoteSQLString(target.PlainName) + schema + u") k order by k.id, k.seq";
    fetcher.PKNameFieldName = "table";
    fetcher.PKColumnFieldName = "to";
    fetcher.FKColumnFieldName = "from";
    // Rows with the same id form one key, and seq orders its column pairs.
    fetcher.KeyIdFieldName = "id";
    fetcher.OrdinalFieldName = "seq";
    // The query returns no child table, so its name is set as a fixed value.
    fetcher.FKObjectName = target.Name;
    // The fields are already loaded by now, so giving up here costs only the relations.
    if (!TryOpenQuery(fetcher)) return;
    fetcher.LoadRelations(*table.Container(), nullptr, &table.Database());
}

} // namespace velmar
