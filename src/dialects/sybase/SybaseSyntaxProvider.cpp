/*
 * Answers the query builder's questions about Sybase: which names and operators to offer, which
 * SQL features hold, and what the connected server contains. The server kind is the state most
 * answers turn on; it is set by hand, copied by Assign, read from a stored property or learnt from
 * the connection. The catalog methods share one path: DetectVersion first, then the Sybase
 * routine, then the base class when that routine yields nothing, except for fields, which have no
 * second step here. Detection must come first because the kind it may set decides the column
 * query.
 */
#include "dialects/sybase/SybaseSyntaxProvider.h"

#include "dialects/sybase/QueryPropsSbForm.h"
#include "dialects/sybase/SybaseDialect.h"
#include "dialects/sybase/SybaseExtenders.h"
#include "dialects/sybase/SybaseTreeBuilder.h"
#include "rtl/Unicode.h"
#include "sql/PropertiesFormRegistry.h"
#include "sql/SQLContext.h"
#include "sql/WideStrings.h"
#include "sql/catalog/SybaseCatalog.h"
#include "sql/engine/DialectSyntaxProviderImpl.h"
#include "sql/tree/NodeWithCollection.h"
#include "sql/tree/SubQuerySelectExpression.h"
#include "sql/tree/SubSelectStatement.h"

#include <array>
#include <utility>

namespace velmar {

// The header declares this instantiation extern, so other units that include it rely on the code
// generated here, and linking fails without it. SybaseTreeBuilder must be a complete type at this
// point, hence the includes of its header and of the template's implementation.
template class TacDialectSyntaxProvider<SybaseTreeBuilder>;

// The extenders registered here are the places where SybaseTreeBuilder puts what the shared nodes
// do not hold: MakeSelectClause fills the TopClause of a query block's extender, and
// MakeSelectStatement the ForClause of a statement's. Dropping a registration would take away the
// extender that the matching ExtenderOf call asks for.
TacSybaseSyntaxProvider::TacSybaseSyntaxProvider(TacUpdatablePersistent* owner) : TacDialectSyntaxProvider(owner) {
    RegisterExtender(TSQLSubQuerySelectExpression::StaticClass(),
                     sybase::TSybaseSubQuerySelectExpressionExtender::StaticClass());
    RegisterExtender(TSQLSelectStatement::StaticClass(), sybase::TSybaseSelectStatementExtender::StaticClass());
    // GetIdentCaseSens answers non-sensitive whatever is stored; setting the same value here keeps
    // the stored setting in step with it and with the default that PublishedProperties names.
    SetIdentCaseSens(TacIdentCaseSensitivity::icsNonSensitive);
}

void TacSybaseSyntaxProvider::Assign(const TacUpdatablePersistent& source) {
    // Both steps run inside one update, the base's settings before the kind. A source of another
    // dialect makes the cast null, and this provider then keeps the kind it had.
    WithinUpdate([&] {
        TacBaseSyntaxProvider::Assign(source);
        if (const auto* from = dynamic_cast<const TacSybaseSyntaxProvider*>(&source))
            SetServerVersion(from->ServerVersion());
    });
}

// The result points at a shared constant, so the caller does not own it and must not free it.
const TacDialect* TacSybaseSyntaxProvider::GetDialect() const { return &kSybaseDialect; }

void TacSybaseSyntaxProvider::SetServerVersion(TacQBServerVersionSybase value) {
    // The early return matters because detection and Assign also come through here: learning the
    // kind that is already set must not count as a change. For example, a provider left at its
    // initial svSybaseASA that connects to an ASA server raises no Changed().
    if (serverVersion_ == value) return;
    serverVersion_ = value;
    Changed();
}

// The getters and setters capture this provider by pointer, so the returned list must not be used
// after the provider is gone.
std::vector<TacPublishedProperty> TacSybaseSyntaxProvider::PublishedProperties() {
    // The names are indexed by the enum's numeric value, 0 for svSybaseASA and 1 for svSybaseASE.
    // A new kind has to be added at the same position in both, or the wrong name is written and
    // read back.
    static constexpr std::array<const char*, 2> kVersionNames = {"svSybaseASA", "svSybaseASE"};
    // This is used twice: as the getter it reads the kind at the time of the call, while the
    // default below is a snapshot taken when the list is built.
    const auto versionText = [this] { return std::string(kVersionNames[static_cast<std::size_t>(serverVersion_)]); };
    // While the kind is learnt from the connection its default is the value itself, so it is not kept.
    TacPublishedProperty serverVersion{
        "ServerVersion", versionText,
        [this](const std::string& text) {
            // The text is turned into an index in kVersionNames and cast to the enum. Going
            // through SetServerVersion instead of the field makes a loaded kind that differs raise
            // Changed().
            SetServerVersion(static_cast<TacQBServerVersionSybase>(
                EnumIndexFromPropertyText(text, kVersionNames.data(), kVersionNames.size())));
        },
        StoresServerVersion() ? std::string() : versionText(), nullptr};
    // The default is a fixed true, unlike its neighbours' defaults, which can be taken from the
    // current value. A provider with detection switched off therefore differs from its default.
    TacPublishedProperty detect{"DetectServerVersion", [this] { return BoolPropertyText(DetectServerVersion()); },
                                [this](const std::string& text) { SetDetectServerVersion(BoolFromPropertyText(text)); },
                                BoolPropertyText(true), nullptr};
    // The default is the value held at this moment, so value and default agree when the list is
    // built, even for a schema other than dbo. The member is UTF-16 and the property text UTF-8,
    // hence the conversion in both directions.
    TacPublishedProperty defaultSchema{"DefaultSchema", [this] { return Utf16ToUtf8(DefaultSchema); },
                                       [this](const std::string& text) { DefaultSchema = Utf8ToUtf16(text); },
                                       Utf16ToUtf8(DefaultSchema), nullptr};
    return {IdentCaseSensProperty(TacIdentCaseSensitivity::icsNonSensitive), std::move(serverVersion),
            std::move(detect), std::move(defaultSchema)};
}

TacQBPropertiesFormClass TacSybaseSyntaxProvider::GetPropertiesFormClass(TacQueryBuilderControlOwner& object) const {
    return TacPropertiesFormRegistry::Find(object, {kLinkPropsForm, kDatasourcePropsForm, sybase::kQueryPropsSbForm});
}

// These names can take a star as argument. Count also stands in GetDistinctAggregateNames, since
// both Count(*) and Count(Distinct x) are valid; a change to one list does not reach the other.
void TacSybaseSyntaxProvider::GetStarAggregateNames(TacWideStrings& names) const {
    FillNames(names, {u"Count", u"Count_Big"});
}

void TacSybaseSyntaxProvider::GetNonDistinctAggregateNames(TacWideStrings& names) const {
    FillNames(names, {u"StdDev", u"StdDev_Pop", u"StdDev_Samp", u"Var_Pop", u"Var_Samp", u"Variance"});
}

void TacSybaseSyntaxProvider::GetDistinctAggregateNames(TacWideStrings& names) const {
    FillNames(names, {u"Avg", u"Count", u"List", u"Max", u"Min", u"Sum"});
}

// The functions of both servers by the reference's groups; names the two servers share, and those the
// reference lists among the string as well as the miscellaneous functions, stand twice.
void TacSybaseSyntaxProvider::GetBuiltinFunctionNames(TacWideStrings& names) const {
    // The list does not depend on the server kind, so functions of one server are offered for the
    // other too. DataLength, Db_Id and Hash are among the names that occur twice, so a caller that
    // needs unique names has to drop the repeats itself.
    FillNames(names, {u"Cast",
                      u"Convert",
                      u"HexToInt",
                      u"IntToHex",
                      u"IsDate",
                      u"IsNumeric",
                      u"Date",
                      u"DateAdd",
                      u"DateDiff",
                      u"DateFormat",
                      u"DateName",
                      u"DatePart",
                      u"DateTime",
                      u"Day",
                      u"DayName",
                      u"Days",
                      u"DoW",
                      u"GetDate",
                      u"Hour",
                      u"Hours",
                      u"Minute",
                      u"Minutes",
                      u"Month",
                      u"MonthName",
                      u"Months",
                      u"Now",
                      u"Quarter",
                      u"Second",
                      u"Seconds",
                      u"Today",
                      u"Weeks",
                      u"Year",
                      u"Years",
                      u"YMD",
                      u"ArgN",
                      u"Coalesce",
                      u"Compress",
                      u"Conflict",
                      u"Decompress",
                      u"Decrypt",
                      u"Encrypt",
                      u"ErrorMsg",
                      u"Estimate",
                      u"Estimate_Source",
                      u"Experience_Estimate",
                      u"Explanation",
                      u"ExprType",
                      u"Get_Identity",
                      u"Graphical_Plan",
                      u"Graphical_ULPlan",
                      u"Greater",
                      u"Hash",
                      u"Identity",
                      u"IfNull",
                      u"Index_Estimate",
                      u"IsNull",
                      u"Lesser",
                      u"Long_ULPlan",
                      u"NewId",
                      u"NullIf",
                      u"Number",
                      u"Plan",
                      u"ReWrite",
                      u"Short_ULPlan",
                      u"SQLDialect",
                      u"TraceBack",
                      u"TransactSQL",
                      u"VarExists",
                      u"WatcomSQL",
                      u"Abs",
                      u"ACos",
                      u"ASin",
                      u"ATan",
                      u"ATn2",
                      u"Ceiling",
                      u"Cos",
                      u"Cot",
                      u"Degrees",
                      u"Exp",
                      u"Floor",
                      u"Log",
                      u"Log10",
                      u"Mod",
                      u"Pi",
                      u"Power",
                      u"Radians",
                      u"Rand",
                      u"Remainder",
                      u"Round",
                      u"Sign",
                      u"Sin",
                      u"SqRt",
                      u"Tan",
                      u"Truncate",
                      u"TruncNum",
                      u"HTML_Decode",
                      u"HTML_Encode",
                      u"HTTP_Decode",
                      u"HTTP_Encode",
                      u"HTTP_Variable",
                      u"Next_HTTP_Header",
                      u"Next_HTTP_Variable",
                      u"ASCII",
                      u"Base64_Decode",
                      u"Base64_Encode",
                      u"Byte_Length",
                      u"Byte_Substr",
                      u"Char",
                      u"CharIndex",
                      u"Char_Length",
                      u"Compare",
                      u"Compress",
                      u"CSConvert",
                      u"Decompress",
                      u"Decrypt",
                      u"Difference",
                      u"Encrypt",
                      u"Hash",
                      u"InsertStr",
                      u"LCase",
                      u"Left",
                      u"Length",
                      u"Locate",
                      u"Lower",
                      u"LTrim",
                      u"OpenXML",
                      u"PatIndex",
                      u"Repeat",
                      u"Replace",
                      u"Replicate",
                      u"Right",
                      u"RTrim",
                      u"Similar",
                      u"SortKey",
                      u"SoundEx",
                      u"Space",
                      u"Str",
                      u"String",
                      u"StrToUUID",
                      u"Stuff",
                      u"SubString",
                      u"Trim",
                      u"UCase",
                      u"Upper",
                      u"UUIDToStr",
                      u"XMLAgg",
                      u"XMLConcat",
                      u"XMLElement",
                      u"XMLForest",
                      u"XMLGen",
                      u"Connection_Property",
                      u"DataLength",
                      u"Db_Id",
                      u"Db_Name",
                      u"Db_Extended_Property",
                      u"Db_Property",
                      u"Event_Condition",
                      u"Event_Condition_Name",
                      u"Event_Parameter",
                      u"Next_Connection",
                      u"Next_Database",
                      u"Property",
                      u"Property_Description",
                      u"Property_Name",
                      u"Property_Number",
                      u"Col_Length",
                      u"Col_Name",
                      u"CurUnreservedPgs",
                      u"Data_Pgs",
                      u"DataLength",
                      u"Db_Id",
                      u"Db_Name",
                      u"Host_Id",
                      u"Host_Name",
                      u"Index_Col",
                      u"Lct_Admin",
                      u"Object_Id",
                      u"Object_Name",
                      u"Proc_Role",
                      u"Reserved_Pgs",
                      u"RowCnt",
                      u"Show_Role",
                      u"SUser_Id",
                      u"SUser_Name",
                      u"TSEqual",
                      u"Used_Pgs",
                      u"User_Id",
                      u"User_Name",
                      u"Valid_Name",
                      u"Valid_User",
                      u"TextPtr"});
}

void TacSybaseSyntaxProvider::GetComparisonOperators(TacWideStrings& operators) const {
    // The outer join signs *= and =* are left out although MakeComparisonOperator reads them;
    // SupportsStarEqualOuterJoin reports those instead.
    FillNames(operators, {u"=", u"<", u"<=", u">", u">=", u"<>", u"!=", u"!>", u"!<"});
}

bool TacSybaseSyntaxProvider::SupportsCommonTableExpressions() const {
    // A new provider starts as ASA and so answers true until ASE is set or detected. The answer
    // does not reach the tree builder: MakeSelectStatement reads a WITH part without asking for
    // the kind.
    return serverVersion_ == TacQBServerVersionSybase::svSybaseASA;
}

bool TacSybaseSyntaxProvider::AcceptsPlainIdentifier(const std::u16string& text) const {
    // The whole name is compared, so KEY is refused while KEYS or KEY_ID passes.
    return !WideSameText(text, u"NATURAL") && !WideSameText(text, u"KEY");
}

bool TacSybaseSyntaxProvider::HasNoLength(const std::u16string& typeName) const {
    // The answer is a plain negation, so a type name that IsTSQLTypeWithLength does not recognise
    // counts as having no length.
    return !IsTSQLTypeWithLength(typeName);
}

int TacSybaseSyntaxProvider::DetectServer(TacBaseMetadataProvider& metadataProvider) const {
    const int answer = SybaseDetectServer(metadataProvider);
    // An answer of 3 means the Sybase routine could not ask by SQL, and the base's judgement is
    // returned instead. The answers 2 and 0 are final and go out as they are.
    return answer == 3 ? TacBaseSyntaxProvider::DetectServer(metadataProvider) : answer;
}

void TacSybaseSyntaxProvider::UpdateServerVersion(TacBaseMetadataProvider& metadataProvider) {
    TacBaseSyntaxProvider::UpdateServerVersion(metadataProvider);
    // There is no third outcome: a server that SybaseIsASA does not confirm becomes ASE. If the
    // kind differs from the one held, SetServerVersion raises Changed().
    SetServerVersion(SybaseIsASA(metadataProvider) ? TacQBServerVersionSybase::svSybaseASA
                                                   : TacQBServerVersionSybase::svSybaseASE);
}

std::u16string TacSybaseSyntaxProvider::GetFieldsProbeSQL(const std::u16string& fields,
                                                          const std::u16string& object) const {
    // The condition 0<>0 is false for every row, so the query yields column descriptions without
    // data. With no fields and the object [dbo].[Orders] the text is: select top 1 * from
    // [dbo].[Orders] a where 0<>0. Both arguments are pasted in as they come, so the caller must
    // pass names already quoted for SQL.
    return u"select top 1 " + (fields.empty() ? std::u16string(u"*") : fields) + u" from " + object + u" a where 0<>0";
}

void TacSybaseSyntaxProvider::GetDatabaseNames(TacBaseSQLContext& context, TSQLQualifiedNamesList& names) {
    DetectVersion(context);
    // A result other than 0 means the Sybase routine has dealt with the request, and the base must
    // not run as well. Zero hands the same list on to the base. The schema, object and relation
    // loaders below follow the same rule.
    if (SybaseLoadDatabaseNames(context, names) != 0) return;
    TacBaseSyntaxProvider::GetDatabaseNames(context, names);
}

void TacSybaseSyntaxProvider::GetSchemaNames(TacBaseSQLContext& context, TSQLIdentifiersCollection& schemas,
                                             const TSQLQualifiedName* database) {
    DetectVersion(context);
    if (SybaseLoadSchemaNames(context, schemas, database) != 0) return;
    TacBaseSyntaxProvider::GetSchemaNames(context, schemas, database);
}

void TacSybaseSyntaxProvider::LoadObjects(TacBaseSQLContext& context, TacMetadataContainer& container,
                                          const TacMetadataFilter* filter, const TSQLQualifiedName* database) {
    DetectVersion(context);
    // The filter and database pointers go unchanged to both the routine and the base, so the
    // fallback works under the same restrictions.
    if (SybaseLoadObjects(context, container, filter, database) != 0) return;
    TacBaseSyntaxProvider::LoadObjects(context, container, filter, database);
}

void TacSybaseSyntaxProvider::LoadRelations(TacBaseSQLContext& context, TacMetadataContainer& container,
                                            const TacMetadataFilter* filter, const TSQLQualifiedName* database) {
    DetectVersion(context);
    // No server kind is passed on here, in contrast to LoadFieldsFromCatalog.
    if (SybaseLoadRelations(context, container, filter, database) != 0) return;
    TacBaseSyntaxProvider::LoadRelations(context, container, filter, database);
}

void TacSybaseSyntaxProvider::LoadFieldsFromCatalog(TacBaseSQLContext& context, TacMetadataObject& object) {
    DetectVersion(context);
    // DetectVersion has to run before this call because serverVersion_ is read while the arguments
    // are built; in the other order the first load after connecting would use the initial ASA
    // query even on ASE. No base method is called afterwards.
    SybaseLoadFields(context, object, serverVersion_ == TacQBServerVersionSybase::svSybaseASA);
}

TastNodeHandle TacSybaseSyntaxProvider::GetDefaultDatabase(TacBaseSQLContext& context) {
    DetectVersion(context);
    TastNodeHandle name = SybaseGetDefaultDatabase(context);
    // An empty handle, not a count, is the sign that the Sybase routine found no database; the
    // base is asked just in that case.
    if (name) return name;
    return TacBaseSyntaxProvider::GetDefaultDatabase(context);
}

void TacSybaseSyntaxProvider::GetDefaultSchemas(TacBaseSQLContext& context, TSQLIdentifiersCollection& schemas) {
    DetectVersion(context);
    // The test is turned round compared with the loaders above but means the same: zero from the
    // routine brings in the base.
    if (SybaseGetDefaultSchemas(context, schemas) == 0) TacBaseSyntaxProvider::GetDefaultSchemas(context, schemas);
}

} // namespace velmar
