/*
 * Answers the engine's questions about the Access dialect: aggregate and operator names, settings
 * as text, which names need brackets, how a server is detected and how an object's fields are
 * probed. The Jet version is the state with the widest effect: SetServerVersion stores it and
 * reports the change, and ConfigureParser passes it to the parser. Assign and the published
 * ServerVersion property both go through that setter, while the two loading switches are plain
 * fields written directly.
 */
#include "dialects/access/AccessSyntaxProvider.h"

#include "dialects/access/AccessDialect.h"
#include "dialects/access/AccessExtenders.h"
#include "dialects/access/AccessTreeBuilder.h"
#include "sql/PropertiesFormRegistry.h"
#include "sql/WideStrings.h"
#include "sql/catalog/MSAccessCatalog.h"
#include "sql/engine/BaseParser.h"
#include "sql/engine/DialectSyntaxProviderImpl.h"
#include "sql/tree/SubQuerySelectExpression.h"

#include <array>
#include <utility>

namespace velmar {

// The header declares this instantiation extern, so it has to be made once, here, where the full
// AccessTreeBuilder is included.
template class TacDialectSyntaxProvider<AccessTreeBuilder>;

TacMSAccessSyntaxProvider::TacMSAccessSyntaxProvider(TacUpdatablePersistent* owner) : TacDialectSyntaxProvider(owner) {
    // AccessTreeBuilder puts INTO and TOP in this extender of a query block, so the block's class
    // is tied to it here.
    RegisterExtender(TSQLSubQuerySelectExpression::StaticClass(),
                     access::TAccessSubQuerySelectExpressionExtender::StaticClass());
}

void TacMSAccessSyntaxProvider::Assign(const TacUpdatablePersistent& source) {
    WithinUpdate([&] {
        TacBaseSyntaxProvider::Assign(source);
        // A provider of another dialect gives null here, and only the base's settings are taken
        // over.
        if (const auto* from = dynamic_cast<const TacMSAccessSyntaxProvider*>(&source)) {
            SetServerVersion(from->ServerVersion());
            LoadQueriesWithParameters = from->LoadQueriesWithParameters;
            LoadLinkedTables = from->LoadLinkedTables;
        }
    });
}

std::vector<TacPublishedProperty> TacMSAccessSyntaxProvider::PublishedProperties() {
    // Indexed by the enum's value when written and searched for that index when read, so the order
    // must follow TacQBServerVersionMSAccess.
    static constexpr std::array<const char*, 2> kVersionNames = {"svMSJET3", "svMSJET4"};
    // No default: the version is always kept.
    TacPublishedProperty serverVersion{
        "ServerVersion", [this] { return std::string(kVersionNames[static_cast<std::size_t>(serverVersion_)]); },
        [this](const std::string& text) {
            SetServerVersion(static_cast<TacQBServerVersionMSAccess>(
                EnumIndexFromPropertyText(text, kVersionNames.data(), kVersionNames.size())));
        },
        std::string(), nullptr};
    TacPublishedProperty queries{
        "LoadQueriesWithParameters", [this] { return BoolPropertyText(LoadQueriesWithParameters); },
        [this](const std::string& text) { LoadQueriesWithParameters = BoolFromPropertyText(text); },
        BoolPropertyText(false), nullptr};
    // The default text repeats the field's initial value in the header; change the two together.
    TacPublishedProperty links{"LoadLinkedTables", [this] { return BoolPropertyText(LoadLinkedTables); },
                               [this](const std::string& text) { LoadLinkedTables = BoolFromPropertyText(text); },
                               BoolPropertyText(true), nullptr};
    TacPublishedProperty denyInto{"DenyIntoClause", [this] { return BoolPropertyText(DenyIntoClause()); },
                                  [this](const std::string& text) { SetDenyIntoClause(BoolFromPropertyText(text)); },
                                  BoolPropertyText(false), nullptr};
    return {std::move(serverVersion), std::move(queries), std::move(links), std::move(denyInto)};
}

const TacDialect* TacMSAccessSyntaxProvider::GetDialect() const { return &kAccessDialect; }

void TacMSAccessSyntaxProvider::ConfigureParser(TacBaseParser& parser) const {
    // Any version but svMSJET3 counts as 4, so a new enum value needs its own case here.
    parser.ServerVersionNumber = serverVersion_ == TacQBServerVersionMSAccess::svMSJET3 ? 3 : 4;
}

void TacMSAccessSyntaxProvider::SetServerVersion(TacQBServerVersionMSAccess value) {
    if (serverVersion_ == value) return;
    serverVersion_ = value;
    Changed();
}

void TacMSAccessSyntaxProvider::GetStarAggregateNames(TacWideStrings& names) const { FillNames(names, {u"Count"}); }

void TacMSAccessSyntaxProvider::GetNonDistinctAggregateNames(TacWideStrings& names) const {
    FillNames(names, {u"Count", u"Avg", u"Max", u"Min", u"Sum"});
}

void TacMSAccessSyntaxProvider::GetDistinctAggregateNames(TacWideStrings& names) const { names.Clear(); }

void TacMSAccessSyntaxProvider::GetComparisonOperators(TacWideStrings& operators) const {
    FillNames(operators, {u"=", u"<>", u">", u">=", u"<", u"<="});
}

bool TacMSAccessSyntaxProvider::AcceptsPlainIdentifier(const std::u16string& text) const {
    // "Orders" passes, "Order_Items" does not, and "[Order_Items]" passes because the opening
    // bracket is tested first.
    return text.starts_with(u'[') || text.find(u'_') == std::u16string::npos;
}

TacQBPropertiesFormClass TacMSAccessSyntaxProvider::GetPropertiesFormClass(TacQueryBuilderControlOwner& object) const {
    return TacPropertiesFormRegistry::Find(object, {kLinkPropsForm, kDatasourcePropsForm, kQueryPropsAccessForm});
}

int TacMSAccessSyntaxProvider::DetectServer(TacBaseMetadataProvider& metadataProvider) const {
    // An answer of 3 hands the question to the base; other answers are returned as they are.
    const int answer = MSAccessDetectServer(metadataProvider);
    return answer == 3 ? TacBaseSyntaxProvider::DetectServer(metadataProvider) : answer;
}

std::u16string TacMSAccessSyntaxProvider::GetFieldsProbeSQL(const std::u16string& fields,
                                                            const std::u16string& object) const {
    // No fields and the object "[Orders]" give "select top 1 * from [Orders] a where 0<>0". The
    // condition is false for every row, so the query describes its columns without returning data.
    // Both texts go in as given, so a name that needs brackets must arrive with them.
    return u"select top 1 " + (fields.empty() ? std::u16string(u"*") : fields) + u" from " + object + u" a where 0<>0";
}

// Access's Boolean constants beside TRUE and FALSE.
std::span<const std::string_view> TacMSAccessSyntaxProvider::OwnWords() const {
    // Static, because the returned span only points at the array and is used after the call ends.
    static constexpr std::string_view kWords[] = {"no", "off", "on", "yes"};
    return kWords;
}

} // namespace velmar
