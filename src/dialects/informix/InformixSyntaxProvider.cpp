/*
 * Answers the query builder's questions about Informix: which extenders the tree nodes get, which
 * server version applies, which functions and types exist, and what the catalog holds. The
 * metadata loaders first call DetectVersion and then ask the Informix catalog functions; schemas,
 * objects and relations fall back to the base class when the answer is 0. The server version is
 * changed through SetServerVersion, whether it comes from a property, another provider or the
 * connection, so a real change is reported in one place.
 */
#include "dialects/informix/InformixSyntaxProvider.h"

#include "dialects/informix/InformixDialect.h"
#include "dialects/informix/InformixExtenders.h"
#include "dialects/informix/InformixTreeBuilder.h"
#include "rtl/Unicode.h"
#include "sql/PropertiesFormRegistry.h"
#include "sql/SQLContext.h"
#include "sql/WideStrings.h"
#include "sql/catalog/InformixCatalog.h"
#include "sql/engine/DialectSyntaxProviderImpl.h"
#include "sql/tree/SubQuerySelectExpression.h"
#include "sql/tree/SubSelectStatement.h"

#include <array>
#include <utility>

namespace velmar {

// Explicit instantiation: the template's members are compiled here, where the implementation
// header and InformixTreeBuilder are both included, and other sources can link to them.
template class TacDialectSyntaxProvider<InformixTreeBuilder>;

TacInformixSyntaxProvider::TacInformixSyntaxProvider(TacUpdatablePersistent* owner) : TacDialectSyntaxProvider(owner) {
    // Attaches the extender that writes SKIP and the row limit to each SELECT block.
    RegisterExtender(TSQLSubQuerySelectExpression::StaticClass(),
                     informix::TinfSQLSubQuerySelectExpressionExtender::StaticClass());
    // Registered for the whole statement, which carries the FOR clause. The extender casts its
    // node to TSQLSubSelectStatement, so the class named here must convert to that one.
    RegisterExtender(TSQLSelectStatement::StaticClass(), informix::TinfSQLSelectStatementExtender::StaticClass());
    SetIdentCaseSens(TacIdentCaseSensitivity::icsNonSensitive);
}

void TacInformixSyntaxProvider::Assign(const TacUpdatablePersistent& source) {
    // The base copy and the version change run inside one update. A source that is not an Informix
    // provider still gives its base settings, but the server version then stays as it was.
    WithinUpdate([&] {
        TacBaseSyntaxProvider::Assign(source);
        if (const auto* from = dynamic_cast<const TacInformixSyntaxProvider*>(&source))
            SetServerVersion(from->ServerVersion());
    });
}

std::vector<TacPublishedProperty> TacInformixSyntaxProvider::PublishedProperties() {
    // Indexed by the value of TacInformixVersion, and the setter casts an index back to it. The
    // names must therefore follow the order of the enumerators, starting at 0.
    static constexpr std::array<const char*, 4> kVersionNames = {"svInformixDS8", "svInformixDS9", "svInformixDS10",
                                                                 "svInformixDS11"};
    // This lambda and the ones below capture this, so the returned properties must not be used
    // after the provider is gone.
    const auto versionText = [this] { return std::string(kVersionNames[static_cast<std::size_t>(serverVersion_)]); };
    // While the version is learnt from the connection its default is the value itself, so it is not kept.
    TacPublishedProperty serverVersion{"ServerVersion", versionText,
                                       [this](const std::string& text) {
                                           SetServerVersion(static_cast<TacInformixVersion>(EnumIndexFromPropertyText(
                                               text, kVersionNames.data(), kVersionNames.size())));
                                       },
                                       StoresServerVersion() ? std::string() : versionText(), nullptr};
    // The default is true, so the value differs from it only when detection has been switched off.
    TacPublishedProperty detect{"DetectServerVersion", [this] { return BoolPropertyText(DetectServerVersion()); },
                                [this](const std::string& text) { SetDetectServerVersion(BoolFromPropertyText(text)); },
                                BoolPropertyText(true), nullptr};
    return {std::move(serverVersion), std::move(detect)};
}

// The dialect is a constant with static lifetime; callers must not delete it.
const TacDialect* TacInformixSyntaxProvider::GetDialect() const { return &kInformixDialect; }

void TacInformixSyntaxProvider::SetServerVersion(TacInformixVersion value) {
    // Setting the same version again is not reported as a change. This matters because the version
    // may be set repeatedly with the same value, as when UpdateServerVersion finds the same
    // server.
    if (serverVersion_ == value) return;
    serverVersion_ = value;
    Changed();
}

TacQBPropertiesFormClass TacInformixSyntaxProvider::GetPropertiesFormClass(TacQueryBuilderControlOwner& object) const {
    // Only the link and datasource forms are named as candidates; no query-properties form is
    // among them.
    return TacPropertiesFormRegistry::Find(object, {kLinkPropsForm, kDatasourcePropsForm});
}

// Count is the one aggregate offered with a star argument.
void TacInformixSyntaxProvider::GetStarAggregateNames(TacWideStrings& names) const { FillNames(names, {u"Count"}); }

// The aggregates are listed by GetDistinctAggregateNames; clearing here keeps earlier contents of
// the caller's list from being taken for an answer.
void TacInformixSyntaxProvider::GetNonDistinctAggregateNames(TacWideStrings& names) const { names.Clear(); }

void TacInformixSyntaxProvider::GetDistinctAggregateNames(TacWideStrings& names) const {
    // The same eight names hold keyword kinds 9 to 16 in the scanner, so compare the two lists
    // when changing either.
    FillNames(names, {u"Avg", u"Count", u"Max", u"Min", u"Sum", u"Range", u"StdEv", u"Variance"});
}

void TacInformixSyntaxProvider::GetBuiltinFunctionNames(TacWideStrings& names) const {
    // The base class fills the list first and the Informix names are added after it, so its names
    // are kept. Date, Day, Month, Year and Extend are also keywords in the scanner's table.
    TacBaseSyntaxProvider::GetBuiltinFunctionNames(names);
    for (const char16_t* name : {u"Abs",
                                 u"Ceil",
                                 u"Floor",
                                 u"Mod",
                                 u"Pow",
                                 u"Power",
                                 u"Root",
                                 u"Round",
                                 u"Trunc",
                                 u"SqRt",
                                 u"Exp",
                                 u"LogN",
                                 u"Log10",
                                 u"Cos",
                                 u"Sin",
                                 u"Tan",
                                 u"ASin",
                                 u"ACos",
                                 u"ATan",
                                 u"ATan2",
                                 u"Cardinality",
                                 u"DBInfo",
                                 u"Encrypt_AES",
                                 u"Encrypt_TDES",
                                 u"Decrypt_Char",
                                 u"Decrypt_Binary",
                                 u"GetHint",
                                 u"Hex",
                                 u"Length",
                                 u"Char_Length",
                                 u"Character_Length",
                                 u"Octet_Length",
                                 u"SecLabel_To_Char",
                                 u"SecLabel_By_Comp",
                                 u"SecLabel_By_Name",
                                 u"FileToBlob",
                                 u"FileToClob",
                                 u"LoToFile",
                                 u"LoCopy",
                                 u"Date",
                                 u"Day",
                                 u"Month",
                                 u"WeekDay",
                                 u"Year",
                                 u"Last_Day",
                                 u"Extend",
                                 u"MDY",
                                 u"Add_Months",
                                 u"Months_Between",
                                 u"Next_Day",
                                 u"To_Char",
                                 u"To_Date",
                                 u"To_Number",
                                 u"ASCII",
                                 u"Trim",
                                 u"LTrim",
                                 u"RTrim",
                                 u"SubString",
                                 u"SubStr",
                                 u"Replace",
                                 u"LPad",
                                 u"RPad",
                                 u"Upper",
                                 u"Lower",
                                 u"InitCap",
                                 u"Format_Units",
                                 u"Ifx_Allow_NewLine"})
        names.Add(name);
}

// "national chararacter" is the spelling the dialect has always listed; the correct spelling is not in the list.
bool TacInformixSyntaxProvider::HasNoLength(const std::u16string& typeName) const {
    // The list names the types that do take a length, and a name that is not in it counts as
    // having none: varchar gives false, integer gives true. The whole name is compared, so the
    // text must not include a length such as varchar(20).
    for (const char16_t* type : {u"char", u"character", u"nchar", u"national char", u"national chararacter",
                                 u"nvarchar", u"varchar", u"char varying", u"character varying"})
        if (WideSameText(typeName, type)) return false;
    return true;
}

int TacInformixSyntaxProvider::DetectServer(TacBaseMetadataProvider& metadataProvider) const {
    const int answer = InformixDetectServer(metadataProvider);
    // An answer of 3 leaves the decision to the base class; other answers are returned unchanged.
    return answer == 3 ? TacBaseSyntaxProvider::DetectServer(metadataProvider) : answer;
}

void TacInformixSyntaxProvider::UpdateServerVersion(TacBaseMetadataProvider& metadataProvider) {
    // The base class does its own update first, and the Informix version is set after it.
    TacBaseSyntaxProvider::UpdateServerVersion(metadataProvider);
    switch (InformixGetMajorVersion(&metadataProvider)) {
    case 8: SetServerVersion(TacInformixVersion::svInformixDS8); break;
    case 9: SetServerVersion(TacInformixVersion::svInformixDS9); break;
    case 10: SetServerVersion(TacInformixVersion::svInformixDS10); break;
    // Whatever is not 8, 9 or 10 ends up here, so a major version of 12 is treated as
    // svInformixDS11.
    default: SetServerVersion(TacInformixVersion::svInformixDS11); break;
    }
}

void TacInformixSyntaxProvider::GetSchemaNames(TacBaseSQLContext& context, TSQLIdentifiersCollection& schemas,
                                               const TSQLQualifiedName* database) {
    // The version is dealt with before the catalog is read; the three loaders below keep the same
    // order.
    DetectVersion(context);
    // A nonzero result ends the method. The base class runs only after a 0, and it then fills the
    // same collection.
    if (InformixLoadSchemaNames(context, schemas, database) != 0) return;
    TacBaseSyntaxProvider::GetSchemaNames(context, schemas, database);
}

void TacInformixSyntaxProvider::LoadObjects(TacBaseSQLContext& context, TacMetadataContainer& container,
                                            const TacMetadataFilter* filter, const TSQLQualifiedName* database) {
    DetectVersion(context);
    // As with the schemas, 0 passes the request on, with the same container, filter and database.
    if (InformixLoadObjects(context, container, filter, database) != 0) return;
    TacBaseSyntaxProvider::LoadObjects(context, container, filter, database);
}

void TacInformixSyntaxProvider::LoadRelations(TacBaseSQLContext& context, TacMetadataContainer& container,
                                              const TacMetadataFilter* filter, const TSQLQualifiedName* database) {
    DetectVersion(context);
    // A nonzero answer keeps the base class from loading relations into the container a second
    // time.
    if (InformixLoadRelations(context, container, filter, database) != 0) return;
    TacBaseSyntaxProvider::LoadRelations(context, container, filter, database);
}

void TacInformixSyntaxProvider::LoadFieldsFromCatalog(TacBaseSQLContext& context, TacMetadataObject& object) {
    DetectVersion(context);
    // There is no fallback here: the base class is not called, whatever the Informix function
    // finds.
    InformixLoadFields(context, object);
}

// Informix's value words.
std::span<const std::string_view> TacInformixSyntaxProvider::OwnWords() const {
    // Static, because the returned span only points at the array and must stay valid after the
    // call. Except for sysdate, these words are also keywords in the scanner's table.
    static constexpr std::string_view kWords[] = {"current",  "dbservername", "default_role",
                                                  "sitename", "sysdate",      "today"};
    return kWords;
}

} // namespace velmar
