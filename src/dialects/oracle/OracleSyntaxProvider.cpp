/*
 * Answers for Oracle what the rest of the program asks of a SQL dialect: which words, functions
 * and operators exist, how a query is parsed and how the catalogue is read. Most version-dependent
 * answers come from serverVersion_, which is set by a property, copied from another provider or
 * learnt from the connection. The catalogue reads therefore call DetectVersion before anything
 * else. Reads of schemas, objects, relations and default schemas then try an Oracle loader, whose
 * result 0 hands the request to the base class.
 */
#include "dialects/oracle/OracleSyntaxProvider.h"

#include "dialects/oracle/OracleDialect.h"
#include "dialects/oracle/OracleExtenders.h"
#include "dialects/oracle/OracleTreeBuilder.h"
#include "rtl/Unicode.h"
#include "sql/PropertiesFormRegistry.h"
#include "sql/SQLContext.h"
#include "sql/WideStrings.h"
#include "sql/catalog/OracleCatalog.h"
#include "sql/engine/BaseParser.h"
#include "sql/engine/DialectSyntaxProviderImpl.h"
#include "sql/metadata/MetadataObject.h"
#include "sql/tree/FromObject.h"
#include "sql/tree/SubQuerySelectExpression.h"
#include "sql/tree/SubSelectStatement.h"
#include "sql/tree/Token.h"

#include <array>
#include <utility>

namespace velmar {

// The header declares this instantiation extern, so units that include it emit no code for the
// template's members and link against the ones made here. This unit has to see both the template's
// implementation header and the full OracleTreeBuilder.
template class TacDialectSyntaxProvider<OracleTreeBuilder>;

// Ties each shared node class to the extender class that carries Oracle's additions to it. The
// tree builder asks for the same four extender classes through ExtenderOf, so a pair changed here
// has to change there too.
TacOracleSyntaxProvider::TacOracleSyntaxProvider(TacUpdatablePersistent* owner) : TacDialectSyntaxProvider(owner) {
    RegisterExtender(TSQLFromQuery::StaticClass(), oracle::ToraSQLFromQueryExtender::StaticClass());
    RegisterExtender(TSQLFromObject::StaticClass(), oracle::ToraSQLFromObjectExtender::StaticClass());
    RegisterExtender(TSQLSubQuerySelectExpression::StaticClass(), oracle::ToraSQLSubQueryExtender::StaticClass());
    RegisterExtender(TSQLSelectStatement::StaticClass(), oracle::ToraSQLSelectStatementExtender::StaticClass());
}

void TacOracleSyntaxProvider::Assign(const TacUpdatablePersistent& source) {
    WithinUpdate([&] {
        TacBaseSyntaxProvider::Assign(source);
        // A source of another dialect fails the cast; its base settings are still copied, but the
        // server version is not.
        if (const auto* from = dynamic_cast<const TacOracleSyntaxProvider*>(&source))
            SetServerVersion(from->ServerVersion());
    });
}

std::vector<TacPublishedProperty> TacOracleSyntaxProvider::PublishedProperties() {
    // The position in this table is the enum's numeric value, used in both directions: svOracle9
    // has the value 2 and reads "svOracle9". A version added to the enum needs its name at the
    // same position here, or reading and writing the property go out of step.
    static constexpr std::array<const char*, 5> kVersionNames = {"svOracle7", "svOracle8", "svOracle9", "svOracle10",
                                                                 "svOracle11"};
    const auto versionText = [this] { return std::string(kVersionNames[static_cast<std::size_t>(serverVersion_)]); };
    // While the version is learnt from the connection its default is the value itself, so it is not kept.
    TacPublishedProperty serverVersion{
        "ServerVersion", versionText,
        [this](const std::string& text) {
            // The inverse of versionText: the position found among the names is cast straight to
            // the enum, and the setter then makes the contexts parse again if the version changed.
            SetServerVersion(static_cast<TacQBServerVersionOracle>(
                EnumIndexFromPropertyText(text, kVersionNames.data(), kVersionNames.size())));
        },
        StoresServerVersion() ? std::string() : versionText(), nullptr};
    TacPublishedProperty detect{"DetectServerVersion", [this] { return BoolPropertyText(DetectServerVersion()); },
                                [this](const std::string& text) { SetDetectServerVersion(BoolFromPropertyText(text)); },
                                BoolPropertyText(true), nullptr};
    return {std::move(serverVersion), std::move(detect)};
}

const TacDialect* TacOracleSyntaxProvider::GetDialect() const { return &kOracleDialect; }

void TacOracleSyntaxProvider::ConfigureParser(TacBaseParser& parser) const {
    TacBaseSyntaxProvider::ConfigureParser(parser);
    // The grammar gets the release number, not the enum's value: svOracle8 has the value 1 but is
    // passed as 8.
    parser.ServerVersionNumber = ParserVersionNumber(serverVersion_);
}

// svOracle10 and svOracle11 both give 10, so the grammar cannot tell them apart. Code that must do
// so tests serverVersion_ itself, as the aggregate lists do.
int TacOracleSyntaxProvider::ParserVersionNumber(TacQBServerVersionOracle version) {
    switch (version) {
    case TacQBServerVersionOracle::svOracle7: return 7;
    case TacQBServerVersionOracle::svOracle8: return 8;
    case TacQBServerVersionOracle::svOracle9: return 9;
    default: return 10;
    }
}

// Oracle's pseudo-columns and value words, and CONNECT_BY_ROOT.
std::span<const std::string_view> TacOracleSyntaxProvider::OwnWords() const {
    // The returned span points into this array, so it must stay static. The entries are in lower
    // case and in alphabetical order.
    static constexpr std::string_view kWords[] = {"connect_by_iscycle",
                                                  "connect_by_isleaf",
                                                  "connect_by_root",
                                                  "dbtimezone",
                                                  "level",
                                                  "ora_rowscn",
                                                  "rowid",
                                                  "rownum",
                                                  "sessiontimezone",
                                                  "sysdate",
                                                  "systimestamp",
                                                  "uid"};
    return kWords;
}

TacQBPropertiesFormClass TacOracleSyntaxProvider::GetPropertiesFormClass(TacQueryBuilderControlOwner& object) const {
    return TacPropertiesFormRegistry::Find(object, {kLinkPropsForm, kDatasourcePropsForm, kQueryPropsOracleForm});
}

void TacOracleSyntaxProvider::GetStarAggregateNames(TacWideStrings& names) const { FillNames(names, {u"Count"}); }

// The names are added in alphabetical order, which is why the version tests are spread between
// them. For svOracle8 the list is Grouping, StdDev_Pop, StdDev_Samp, Var_Pop and Var_Samp;
// svOracle9 adds Grouping_Id after the first.
void TacOracleSyntaxProvider::GetNonDistinctAggregateNames(TacWideStrings& names) const {
    names.Clear();
    names.Add(u"Grouping");
    if (IsOracle9OrLater()) names.Add(u"Grouping_Id");
    if (serverVersion_ >= TacQBServerVersionOracle::svOracle10) {
        names.Add(u"Median");
        names.Add(u"Stats_Mode");
    }
    names.Add(u"StdDev_Pop");
    names.Add(u"StdDev_Samp");
    // Equality is enough while svOracle11 is the enum's last value. If a later one is added, this
    // test and the one for XmlAgg below have to change with it.
    if (serverVersion_ == TacQBServerVersionOracle::svOracle11) names.Add(u"Sys_XmlAgg");
    names.Add(u"Var_Pop");
    names.Add(u"Var_Samp");
    if (serverVersion_ == TacQBServerVersionOracle::svOracle11) names.Add(u"XmlAgg");
}

void TacOracleSyntaxProvider::GetDistinctAggregateNames(TacWideStrings& names) const {
    names.Clear();
    names.Add(u"Avg");
    // Collect is added here, between Avg and Count, to keep the alphabetical order that the loop
    // below continues.
    if (serverVersion_ >= TacQBServerVersionOracle::svOracle10) names.Add(u"Collect");
    for (const char16_t* name : {u"Count", u"Max", u"Min", u"StdDev", u"Sum", u"Variance"}) names.Add(name);
}

// Extends the base's names instead of clearing them first, unlike the aggregate lists. The server
// version plays no part here: each version gets the same names.
void TacOracleSyntaxProvider::GetBuiltinFunctionNames(TacWideStrings& names) const {
    TacBaseSyntaxProvider::GetBuiltinFunctionNames(names);
    for (const char16_t* name :
         {// numeric
          u"Abs", u"ACos", u"ASin", u"ATan", u"ATan2", u"BitAnd", u"Ceil", u"Cos", u"CosH", u"Exp", u"Floor", u"Ln",
          u"Log", u"Mod", u"NanVl", u"Power", u"Remainder", u"Round", u"Sign", u"Sin", u"SinH", u"SqRt", u"Tan",
          u"TanH", u"Trunc", u"Width_Bucket",
          // character
          u"Chr", u"Concat", u"InitCap", u"Lower", u"LPad", u"LTrim", u"NLS_InitCap", u"NLS_Lower", u"NLSSort",
          u"NLS_Upper", u"RegExp_Replace", u"RegExp_SubStr", u"Replace", u"RPad", u"RTrim", u"SoundEx", u"SubStr",
          u"Translate", u"Treat", u"Trim", u"Upper", u"NLS_Charset_Decl_Len", u"NLS_Charset_Id", u"NLS_Charset_Name",
          u"ASCII", u"Instr", u"Length", u"RegExp_Instr",
          // date and time
          u"Add_Months", u"Current_Timestamp", u"DbTimeZone", u"Extract", u"From_TZ", u"Last_Day", u"LocalTimestamp",
          u"Months_Between", u"New_Time", u"Next_Day", u"NumToDSInterval", u"NumToYMInterval", u"Round",
          u"SessionTimeZone", u"Sys_Extract_UTC", u"SysDate", u"SysTimestamp", u"To_Char", u"To_Timestamp",
          u"To_Timestamp_TZ", u"To_DSInterval", u"To_YMInterval", u"Trunc", u"TZ_Offset",
          // comparison
          u"Greatest", u"Least",
          // conversion
          u"ASCIIStr", u"Bin_To_Num", u"Cast", u"CharToRowId", u"Compose", u"Convert", u"Decompose", u"HexToRaw",
          u"NumToDSInterval", u"NumToYMInterval", u"RawToHex", u"RawToNHex", u"RowIdToChar", u"RowIdToNChar",
          u"SCN_To_Timestamp", u"Timestamp_To_SCN", u"To_Binary_Double", u"To_Binary_Float", u"To_Char", u"To_CLOB",
          u"To_Date", u"To_DSInterval", u"To_LOB", u"To_Multi_Byte", u"To_NChar", u"To_NCLOB", u"To_Number",
          u"To_DSInterval", u"To_Single_Byte", u"To_Timestamp", u"To_Timestamp_TZ", u"To_YMInterval", u"UniStr",
          // large objects
          u"BFileName", u"Empty_BLOB", u"Empty_CLOB",
          // collections
          u"Cardinality", u"Collect", u"PowerMultiSet", u"PowerMultiSet_By_Cardinality", u"SET",
          // hierarchy
          u"Sys_Connect_By_Path",
          // data mining
          u"Cluster_Id", u"Cluster_Probability", u"Cluster_Set", u"Feature_Id", u"Feature_Set", u"Feature_Value",
          u"Prediction", u"Prediction_Bounds", u"Prediction_Cost", u"Prediction_Details", u"Prediction_Probability",
          u"Prediction_Set",
          // XML
          u"AppendChildXML", u"DeleteXML", u"Depth", u"Extract", u"ExistsNode", u"ExtractValue", u"InsertChildXML",
          u"InsertXMLBefore", u"Path", u"Sys_DbURIGen", u"Sys_XMLAgg", u"Sys_XMLGen", u"UpdateXML", u"XMLAgg",
          u"XMLCast", u"XMLCData", u"XMLColAttVal", u"XMLComment", u"XMLConcat", u"XMLDiff", u"XMLElement",
          u"XMLExists", u"XMLForest", u"XMLParse", u"XMLPatch", u"XMLPi", u"XMLQuery", u"XMLRoot", u"XMLSequence",
          u"XMLSerialize", u"XMLTable", u"XMLTransform",
          // encoding and decoding
          u"Decode", u"Dump", u"Ora_Hash", u"VSize",
          // NULL handling
          u"Coalesce", u"LnNVL", u"NullIf", u"NVL", u"NVL2",
          // environment
          u"Sys_Context", u"Sys_GUID", u"Sys_TypeId", u"UId", u"User", u"UserEnv", u"Value"})
        names.Add(name);
}

void TacOracleSyntaxProvider::GetComparisonOperators(TacWideStrings& operators) const {
    // The last two are operators the scanner has kinds of their own for, tokNotGt and tokNotLt.
    FillNames(operators, {u"=", u"<", u"<=", u">", u">=", u"<>", u"!=", u"!>", u"!<"});
}

void TacOracleSyntaxProvider::GetSetOperators(TacWideStrings& operators) const {
    // Oracle writes the set difference as MINUS, where standard SQL has EXCEPT.
    FillNames(operators, {u"Union", u"Union All", u"Intersect", u"Minus"});
}

// Only the listed character and raw types take a length; other names give true. So "varchar2"
// gives false and "number" gives true. The whole name is compared, so it has to come without its
// length: "varchar2(20)" matches nothing in the list.
bool TacOracleSyntaxProvider::HasNoLength(const std::u16string& typeName) const {
    for (const char16_t* type : {u"char", u"nchar", u"varchar", u"nvarchar", u"varchar2", u"nvarchar2", u"raw"})
        if (WideSameText(typeName, type)) return false;
    return true;
}

int TacOracleSyntaxProvider::DetectServer(TacBaseMetadataProvider& metadataProvider) const {
    const int answer = OracleDetectServer(metadataProvider);
    // Only the answer 3 passes the question on to the base class; other answers are returned as
    // they are.
    return answer == 3 ? TacBaseSyntaxProvider::DetectServer(metadataProvider) : answer;
}

void TacOracleSyntaxProvider::UpdateServerVersion(TacBaseMetadataProvider& metadataProvider) {
    TacBaseSyntaxProvider::UpdateServerVersion(metadataProvider);
    // Versions 7 to 10 map one to one. Anything else takes the newest version the enum knows, so a
    // server reporting 19 is treated as svOracle11.
    switch (OracleGetMajorVersion(&metadataProvider)) {
    case 7: SetServerVersion(TacQBServerVersionOracle::svOracle7); break;
    case 8: SetServerVersion(TacQBServerVersionOracle::svOracle8); break;
    case 9: SetServerVersion(TacQBServerVersionOracle::svOracle9); break;
    case 10: SetServerVersion(TacQBServerVersionOracle::svOracle10); break;
    default: SetServerVersion(TacQBServerVersionOracle::svOracle11); break;
    }
}

// Builds a query that describes its columns without returning rows: ROWNUM starts at 1, so
// rownum<0 holds for no row, and 0<>0 is false as well. With no fields and the object HR.EMP the
// text is "select * from HR.EMP a where rownum<0 and 0<>0".
std::u16string TacOracleSyntaxProvider::GetFieldsProbeSQL(const std::u16string& fields,
                                                          const std::u16string& object) const {
    return u"select " + (fields.empty() ? std::u16string(u"*") : fields) + u" from " + object +
           u" a where rownum<0 and 0<>0";
}

void TacOracleSyntaxProvider::GetSchemaNames(TacBaseSQLContext& context, TSQLIdentifiersCollection& schemas,
                                             const TSQLQualifiedName* database) {
    // Detection goes first so that the reads below run with the connection's version already set.
    DetectVersion(context);
    // A result other than 0 means that the Oracle loader has dealt with the request; running the
    // base's version too would repeat the work on the same collection.
    if (OracleLoadSchemaNames(context, schemas, database) != 0) return;
    TacBaseSyntaxProvider::GetSchemaNames(context, schemas, database);
}

void TacOracleSyntaxProvider::LoadObjects(TacBaseSQLContext& context, TacMetadataContainer& container,
                                          const TacMetadataFilter* filter, const TSQLQualifiedName* database) {
    DetectVersion(context);
    // As for the schemas, the base loads the objects only when the Oracle loader returns 0.
    if (OracleLoadObjects(context, container, filter, database) != 0) return;
    TacBaseSyntaxProvider::LoadObjects(context, container, filter, database);
}

void TacOracleSyntaxProvider::LoadRelations(TacBaseSQLContext& context, TacMetadataContainer& container,
                                            const TacMetadataFilter* filter, const TSQLQualifiedName* database) {
    DetectVersion(context);
    if (OracleLoadRelations(context, container, filter, database) != 0) return;
    TacBaseSyntaxProvider::LoadRelations(context, container, filter, database);
}

// Unlike the other loads, this one has no second route: the loader's result is not looked at and
// the base class is not called.
void TacOracleSyntaxProvider::LoadFieldsFromCatalog(TacBaseSQLContext& context, TacMetadataObject& object) {
    DetectVersion(context);
    // The owner as the object has it: a printed name leaves out a schema among the connection's defaults, which
    // would read the current user's tables as PUBLIC's.
    std::u16string schema = object.Schema().Text();
    // The handle is a temporary that lives until the end of this statement, long enough for its
    // text to be copied into schema.
    if (schema.empty())
        schema = NodeAs<TastNode>(GetPublicSchemaName(context).get())->GetSQLText(context.ExpandedUnquotedPrinter());
    OracleLoadFields(context, object, schema);
}

void TacOracleSyntaxProvider::GetDefaultSchemas(TacBaseSQLContext& context, TSQLIdentifiersCollection& schemas) {
    DetectVersion(context);
    // The same order as in the loads above: the version, the Oracle query, then the base's answer
    // if that gave 0.
    if (OracleGetDefaultSchemas(context, schemas) != 0) return;
    TacBaseSyntaxProvider::GetDefaultSchemas(context, schemas);
}

// LoadFieldsFromCatalog prints this node to get the owner of an object that has no schema, so a
// change of the name also changes where such objects' fields are looked up.
TastNodeHandle TacOracleSyntaxProvider::GetPublicSchemaName(TacBaseSQLContext& context) const {
    return TastTokenIdentifier::CreateWithCase(context, u"PUBLIC", false);
}

} // namespace velmar
