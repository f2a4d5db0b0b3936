/*
 * Adapts the general syntax provider to MySQL: quoting rules, scanners, the function and operator
 * names on offer, and the reading of metadata from a connected server. The server version is the
 * main shared state: it comes from text or from the server itself and is handed to each MySQL
 * scanner made here. The methods that load databases, objects, relations and the default database
 * call DetectVersion first, then ask the MySQL catalog, and turn to the base provider only when
 * that yields nothing. Fields take another path, a single SHOW COLUMNS query.
 */
#include "dialects/mysql/MySQLSyntaxProvider.h"

#include "dialects/mysql/MySQLDialect.h"
#include "dialects/mysql/MySQLExtenders.h"
#include "dialects/mysql/MySQLScanner.h"
#include "dialects/mysql/MySQLServerWords.h"
#include "dialects/mysql/MySQLTreeBuilder.h"
#include "rtl/Unicode.h"
#include "sql/PropertiesFormRegistry.h"
#include "sql/SQLContext.h"
#include "sql/catalog/MySQLCatalog.h"
#include "sql/engine/DialectSyntaxProviderImpl.h"
#include "sql/engine/KeywordText.h"
#include "sql/metadata/MetadataFieldsFetcher.h"
#include "sql/metadata/MetadataObject.h"
#include "sql/tree/GroupByList.h"
#include "sql/tree/QualifiedName.h"
#include "sql/tree/SubQuerySelectExpression.h"
#include "sql/tree/Token.h"

namespace velmar {

// Compiles the template's members for the MySQL tree builder into this unit, where the
// implementation header is included, so that units seeing only the declarations can link to them.
template class TacDialectSyntaxProvider<MySQLTreeBuilder>;

TacMYSQLSyntaxProvider::TacMYSQLSyntaxProvider(TacUpdatablePersistent* owner) : TacDialectSyntaxProvider(owner) {
    // PublishedProperties passes the same value as the default of this setting; change the two
    // together, or an untouched provider no longer matches its own default.
    SetIdentCaseSens(TacIdentCaseSensitivity::icsNonSensitive);
    // Each call pairs a general tree node class with the MySQL extender class registered for it,
    // so the shared node classes need no MySQL subclass.
    RegisterExtender(TSQLSubQuerySelectExpression::StaticClass(),
                     TMYSQLSubQuerySelectExpressionExtender::StaticClass());
    RegisterExtender(TSQLGroupByList::StaticClass(), TMYSQLGroupByListExtender::StaticClass());
    RegisterExtender(TastTokenString::StaticClass(), TMYSQLastTokenStringExtender::StaticClass());
}

// The base settings are copied first, then the MySQL ones. The version travels as text and is
// parsed again by SetServerVersion.
void TacMYSQLSyntaxProvider::Assign(const TacUpdatablePersistent& source) {
    WithinUpdate([&] {
        TacBaseSyntaxProvider::Assign(source);
        // A source that is another kind of provider passes on its base settings only; version and
        // quoting here stay as they were.
        if (const auto* from = dynamic_cast<const TacMYSQLSyntaxProvider*>(&source)) {
            SetServerVersion(from->ServerVersion());
            SetAnsiQuotes(from->AnsiQuotes());
        }
    });
}

// Each property pairs a getter and a setter with the text of its default. The lambdas capture this
// provider by pointer, so the returned list must not be used after the provider is gone.
std::vector<TacPublishedProperty> TacMYSQLSyntaxProvider::PublishedProperties() {
    TacPublishedProperty tryLinks{
        "TryToSelectLinksViaDriver", [this] { return BoolPropertyText(TryToSelectLinksViaDriver); },
        [this](const std::string& text) { TryToSelectLinksViaDriver = BoolFromPropertyText(text); },
        BoolPropertyText(false), nullptr};
    TacPublishedProperty denyInto{"DenyIntoClause", [this] { return BoolPropertyText(DenyIntoClause()); },
                                  [this](const std::string& text) { SetDenyIntoClause(BoolFromPropertyText(text)); },
                                  BoolPropertyText(false), nullptr};
    // Kept only while the version is not learnt from the connection: its default is then the value itself.
    TacPublishedProperty serverVersion{"ServerVersion", [this] { return Utf16ToUtf8(ServerVersion()); },
                                       [this](const std::string& text) { SetServerVersion(Utf8ToUtf16(text)); },
                                       StoresServerVersion() ? std::string() : Utf16ToUtf8(ServerVersion()), nullptr};
    TacPublishedProperty detect{"DetectServerVersion", [this] { return BoolPropertyText(DetectServerVersion()); },
                                [this](const std::string& text) { SetDetectServerVersion(BoolFromPropertyText(text)); },
                                BoolPropertyText(true), nullptr};
    // Another name of DetectServerVersion, never kept on its own.
    TacPublishedProperty autoCalc = detect;
    // The copy keeps the accessors of DetectServerVersion, so reading or setting either name acts
    // on the same flag.
    autoCalc.Name = "AutoCalcServerVersion";
    // The default is taken from the current value, so the two agree whatever the flag is: with
    // detection off, both are the text for false. A fixed default would differ as soon as the flag
    // changed.
    autoCalc.DefaultValue = autoCalc.Get();
    // The locals are moved out only here; detect in particular has to stay whole until autoCalc
    // has been copied from it.
    return {IdentCaseSensProperty(TacIdentCaseSensitivity::icsNonSensitive),
            BoolProperty("AnsiQuotes", ansiQuotes_, false),
            std::move(tryLinks),
            std::move(denyInto),
            std::move(serverVersion),
            std::move(detect),
            std::move(autoCalc)};
}

// Turns the dotted text into the single number the rest of the provider works with, so 10.11.2 is
// stored as 101102.
void TacMYSQLSyntaxProvider::SetServerVersion(const std::u16string& text) {
    SetServerVersionNumber(MySQLParseVersion(text));
}

// Undoes the numbering major * 10000 + minor * 100 + patch. For 101102, 101102 / 10000 is 10, 1011
// % 100 is 11 and the last two digits are 2, giving 10.11.2. A zero patch is left out, so 80000
// becomes 8.0.
std::u16string TacMYSQLSyntaxProvider::FormatServerVersion(int number) {
    std::u16string text = Utf8ToUtf16(std::to_string(number / 10000) + "." + std::to_string(number / 100 % 100));
    if (number % 100 != 0) text += Utf8ToUtf16("." + std::to_string(number % 100));
    return text;
}

const TacDialect* TacMYSQLSyntaxProvider::GetDialect() const { return &kMySQLDialect; }

// Besides the names the base provider keeps quoted, a name such as _utf8 must keep its quotes:
// bare before a string it would be read as the character set of that string.
bool TacMYSQLSyntaxProvider::KeepsQuotes(const std::u16string& name) const {
    return TacBaseSyntaxProvider::KeepsQuotes(name) || MySQLScanner::IsCharsetIntroducer(name);
}

// The base answer is widened with the server's word list, so a word counts as the server's own
// even when the dialect's grammar has no use for it.
bool TacMYSQLSyntaxProvider::IsOwnWord(const std::u16string& word) const {
    return TacBaseSyntaxProvider::IsOwnWord(word) || IsKeywordOfList(MySQLServerWords(), word);
}

// ANSI quoting needs its own scanner class, since there double quotes delimit names and not
// strings; otherwise the base provider makes the scanner for the dialect.
std::unique_ptr<TacBaseScanner> TacMYSQLSyntaxProvider::NewScanner(const TacDialect& dialect) const {
    std::unique_ptr<TacBaseScanner> scanner =
        ansiQuotes_ ? std::make_unique<MySQLANSIScanner>() : TacBaseSyntaxProvider::NewScanner(dialect);
    // The cast also matches the ANSI scanner, which derives from MySQLScanner, so both quotings
    // get the version. It is copied once, so a later version change does not reach a scanner
    // already made. Zero makes the scanner read every executable comment.
    if (auto* mysql = dynamic_cast<MySQLScanner*>(scanner.get())) mysql->ServerVersion = serverVersionNumber_;
    return scanner;
}

// Only these three forms are candidates; the registry looks among them for the given object.
TacQBPropertiesFormClass TacMYSQLSyntaxProvider::GetPropertiesFormClass(TacQueryBuilderControlOwner& object) const {
    return TacPropertiesFormRegistry::Find(object, {kLinkPropsForm, kDatasourcePropsForm, kQueryPropsMYForm});
}

// Count is the one aggregate here that takes a star, as in COUNT(*). It is listed again among
// those that take DISTINCT.
void TacMYSQLSyntaxProvider::GetStarAggregateNames(TacWideStrings& names) const { FillNames(names, {u"Count"}); }

// MySQL's grammar accepts no DISTINCT inside these functions. A name belongs either here or in
// GetDistinctAggregateNames, not in both.
void TacMYSQLSyntaxProvider::GetNonDistinctAggregateNames(TacWideStrings& names) const {
    FillNames(names, {u"Bit_And", u"Bit_Or", u"Bit_XOr", u"Std", u"StdDev", u"StdDev_Pop", u"StdDev_Samp", u"Var_Pop",
                      u"Var_Samp", u"Variance"});
}

// These accept DISTINCT before their argument, as in COUNT(DISTINCT x), and can be called without
// it too.
void TacMYSQLSyntaxProvider::GetDistinctAggregateNames(TacWideStrings& names) const {
    FillNames(names, {u"Avg", u"Count", u"Max", u"Min", u"Sum", u"Group_Concat"});
}

// The names run in groups: conditional, string, date and time, then conversion, XML, encryption
// and server information. Aggregates are left out because the aggregate lists supply them. Some
// entries, such as If, Left, Insert and Values, are also keywords elsewhere in SQL.
void TacMYSQLSyntaxProvider::GetBuiltinFunctionNames(TacWideStrings& names) const {
    FillNames(names, {u"If",
                      u"IfNull",
                      u"NullIf",
                      u"ASCII",
                      u"Bin",
                      u"Bit_Length",
                      u"Char_Length",
                      u"Char",
                      u"Character_Length",
                      u"Concat_Ws",
                      u"Concat",
                      u"Conv",
                      u"ELT",
                      u"Export_Set",
                      u"Field",
                      u"Find_In_Set",
                      u"Format",
                      u"Hex",
                      u"Insert",
                      u"Instr",
                      u"LCase",
                      u"Left",
                      u"Length",
                      u"Load_File",
                      u"Locate",
                      u"Lower",
                      u"LPad",
                      u"LTrim",
                      u"Make_Set",
                      u"Mid",
                      u"Oct",
                      u"Octet_Length",
                      u"Ord",
                      u"Position",
                      u"Quote",
                      u"Repeat",
                      u"Replace",
                      u"Reverse",
                      u"Right",
                      u"RPad",
                      u"RTrim",
                      u"SoundEx",
                      u"Space",
                      u"StrCmp",
                      u"SubString_Index",
                      u"SubString",
                      u"SubStr",
                      u"Trim",
                      u"UCase",
                      u"UnHex",
                      u"Upper",
                      u"AddDate",
                      u"AddTime",
                      u"Convert_TZ",
                      u"CurDate",
                      u"Current_Date",
                      u"Current_Time",
                      u"Current_TimeStamp",
                      u"CurTime",
                      u"Date_Add",
                      u"Date_Format",
                      u"Date_Sub",
                      u"Date",
                      u"DateDiff",
                      u"Day",
                      u"DayName",
                      u"DayOfMonth",
                      u"DayOfWeek",
                      u"DayOfYear",
                      u"Extract",
                      u"From_Days",
                      u"From_UnixTime",
                      u"Get_Format",
                      u"Hour",
                      u"Last_Day",
                      u"LocalTime",
                      u"LocalTimestamp",
                      u"MakeDate",
                      u"MakeTime",
                      u"Microsecond",
                      u"Minute",
                      u"Month",
                      u"MonthName",
                      u"Now",
                      u"Period_Add",
                      u"Period_Diff",
                      u"Quarter",
                      u"Sec_To_Time",
                      u"Second",
                      u"Str_To_Date",
                      u"SubDate",
                      u"SubTime",
                      u"SysDate",
                      u"Time_Format",
                      u"Time_To_Sec",
                      u"Time",
                      u"TimeDiff",
                      u"Timestamp",
                      u"TimestampAdd",
                      u"TimestampDiff",
                      u"To_Days",
                      u"Unix_Timestamp",
                      u"UTC_Date",
                      u"UTC_Time",
                      u"UTC_Timestamp",
                      u"Week",
                      u"WeekDay",
                      u"WeekOfYear",
                      u"Year",
                      u"YearWeek",
                      u"Cast",
                      u"ExtractValue",
                      u"UpdateXML",
                      u"AES_Decrypt",
                      u"AES_Encrypt",
                      u"Benchmark",
                      u"Bit_Count",
                      u"Charset",
                      u"Coercibility",
                      u"Collation",
                      u"Compress",
                      u"Connection_Id",
                      u"Current_User",
                      u"Database",
                      u"Decode",
                      u"Default",
                      u"DES_Decrypt",
                      u"DES_Encrypt",
                      u"Encode",
                      u"Encrypt",
                      u"Found_Rows",
                      u"Get_Lock",
                      u"INet_AToN",
                      u"INet_NToA",
                      u"Is_Free_Lock",
                      u"Is_Used_Lock",
                      u"Last_Insert_Id",
                      u"Master_Pos_Wait",
                      u"MD5",
                      u"Name_Const",
                      u"Old_Password",
                      u"Password",
                      u"Release_Lock",
                      u"Row_Count",
                      u"Schema",
                      u"Session_User",
                      u"SHA1",
                      u"SHA",
                      u"Sleep",
                      u"System_User",
                      u"Uncompress",
                      u"Uncompressed_Length",
                      u"User",
                      u"UUID",
                      u"Values",
                      u"Version"});
}

// The <=> operator is MySQL's null-safe equality: NULL <=> NULL is true, where NULL = NULL is
// null. Both spellings of not equal are offered, but not the !> and !< forms that also have token
// kinds.
void TacMYSQLSyntaxProvider::GetComparisonOperators(TacWideStrings& operators) const {
    FillNames(operators, {u"=", u"<=>", u"<", u"<=", u">", u">=", u"<>", u"!="});
}

// The test is by exclusion: the four listed types take a length and any other name does not, so
// int and decimal both give true. The whole name is compared, so it must come without its length:
// varchar matches, varchar(20) does not.
bool TacMYSQLSyntaxProvider::HasNoLength(const std::u16string& typeName) const {
    for (const char16_t* type : {u"char", u"varchar", u"binary", u"varbinary"})
        if (WideSameText(typeName, type)) return false;
    return true;
}

// An answer of 3 from the MySQL check hands the question to the base provider; any other answer is
// returned as it is.
int TacMYSQLSyntaxProvider::DetectServer(TacBaseMetadataProvider& metadataProvider) const {
    const int answer = MySQLDetectServer(metadataProvider);
    return answer == 3 ? TacBaseSyntaxProvider::DetectServer(metadataProvider) : answer;
}

// The base update runs first, so the number read by the MySQL query is set last and stands over
// whatever the base call may have set.
void TacMYSQLSyntaxProvider::UpdateServerVersion(TacBaseMetadataProvider& metadataProvider) {
    TacBaseSyntaxProvider::UpdateServerVersion(metadataProvider);
    SetServerVersionNumber(MySQLGetServerVersion(metadataProvider));
}

// Builds a query that returns columns but no rows, so the fields can be learnt without reading
// data. With no fields and the object t it is: select * from t a where 0<>0 limit 0. The object
// gets the alias a here, so it must not bring one of its own.
std::u16string TacMYSQLSyntaxProvider::GetFieldsProbeSQL(const std::u16string& fields,
                                                         const std::u16string& object) const {
    return u"select " + (fields.empty() ? std::u16string(u"*") : fields) + u" from " + object +
           u" a where 0<>0 limit 0";
}

void TacMYSQLSyntaxProvider::GetDatabaseNames(TacBaseSQLContext& context, TSQLQualifiedNamesList& names) {
    DetectVersion(context);
    // A nonzero result means the MySQL catalog supplied the names; only zero leads to the base
    // provider's way of listing them.
    if (MySQLLoadDatabaseNames(context, names) != 0) return;
    TacBaseSyntaxProvider::GetDatabaseNames(context, names);
}

// Works as GetDatabaseNames does: the version first, then the MySQL catalog under the same filter
// and database, and the base loader only when that returns zero.
void TacMYSQLSyntaxProvider::LoadObjects(TacBaseSQLContext& context, TacMetadataContainer& container,
                                         const TacMetadataFilter* filter, const TSQLQualifiedName* database) {
    DetectVersion(context);
    if (MySQLLoadObjects(context, container, filter, database) != 0) return;
    TacBaseSyntaxProvider::LoadObjects(context, container, filter, database);
}

void TacMYSQLSyntaxProvider::LoadRelations(TacBaseSQLContext& context, TacMetadataContainer& container,
                                           const TacMetadataFilter* filter, const TSQLQualifiedName* database) {
    DetectVersion(context);
    // Unlike objects, relations fall back to the base loader only on request. With
    // TryToSelectLinksViaDriver off, a zero result from the catalog ends the load with no
    // relations added by the base.
    if (MySQLLoadRelations(context, container, filter, database) != 0 || !TryToSelectLinksViaDriver) return;
    TacBaseSyntaxProvider::LoadRelations(context, container, filter, database);
}

// The name from the MySQL catalog is preferred; a null handle means it gave none, and then the
// base provider decides.
TastNodeHandle TacMYSQLSyntaxProvider::GetDefaultDatabase(TacBaseSQLContext& context) {
    DetectVersion(context);
    TastNodeHandle name = MySQLGetDefaultDatabase(context);
    if (name) return name;
    return TacBaseSyntaxProvider::GetDefaultDatabase(context);
}

void TacMYSQLSyntaxProvider::LoadFieldsFromCatalog(TacBaseSQLContext& context, TacMetadataObject& object) {
    TSQLBuilderFast& printer = context.ExpandedPrinter();
    // The two GetNameSQL calls print the database part and the object's own name separately, so
    // that they can be joined below.
    const std::u16string database = object.GetNameSQL(true, false, false, printer);
    TacMetadataFieldsFetcherFromQuery fetcher(context);
    // The dot is added only with a database: shop and orders give show columns from shop.orders,
    // while an empty database gives show columns from orders, which the server resolves in its
    // current database.
    fetcher.SQL = u"show columns from " + (database.empty() ? std::u16string() : database + u".") +
                  object.GetNameSQL(false, false, true, printer);
    // The names given to the fetcher are the column headings of the SHOW COLUMNS result and must
    // match them.
    fetcher.NameFieldName = "Field";
    fetcher.TypeNameFieldName = "Type";
    fetcher.DefaultValueFieldName = "Default";
    fetcher.NullableFieldName = "Null";
    // The Null column holds YES or NO, so NO is the value that marks a field as not nullable.
    fetcher.NullableFalseValues = {Value("NO")};
    fetcher.PrimaryKeyFieldName = "Key";
    // Only PRI counts as part of the primary key; UNI and MUL in the Key column mark other
    // indexes. In a key of several columns each of them shows PRI.
    fetcher.PrimaryKeyTrueValues = {Value("PRI")};
    // Runs the query and fills the object's own field list, so the SQL and all the column names
    // have to be set before this call.
    fetcher.LoadFields(object.GetFields());
}

} // namespace velmar
