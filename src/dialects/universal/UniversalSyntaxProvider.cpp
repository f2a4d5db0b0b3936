/*
 * Adapts one grammar to many database servers by passing server questions to a descriptor. The
 * provider owns one descriptor per known server and one for an unknown server, and two pointers
 * into them hold its state: preferred_, set by the user, and active_, which answers the queries.
 * GetDatabaseNames and LoadObjects choose active_ anew before using it; relations, default
 * database and default schemas use whatever was chosen last. Where a descriptor reports that it
 * did not do the work, the base provider does it.
 */
#include "dialects/universal/UniversalSyntaxProvider.h"

#include "dialects/universal/UniversalDialect.h"
#include "dialects/universal/UniversalTreeBuilder.h"
#include "rtl/Exception.h"
#include "rtl/Unicode.h"
#include "sql/PropertiesFormRegistry.h"
#include "sql/SQLContext.h"
#include "sql/catalog/CatalogRoutines.h"
#include "sql/engine/DialectSyntaxProviderImpl.h"
#include "sql/engine/StandardSQLNames.h"
#include "sql/metadata/MetadataProvider.h"

#include <array>

namespace velmar {

// Matches the extern template declaration in the header, which stops other sources from
// instantiating the class themselves. It stands here because the tree builder is a complete type
// and the implementation header is included; without it the members would be missing at link time.
template class TacDialectSyntaxProvider<UniversalTreeBuilder>;

namespace {

// Indexed by the value of TacUniversalSyntaxServerType in both directions, so the order must
// follow that enum: "ustOracle" is entry 3 and has to be the enum's value 3. The size in the type
// must grow with the list.
constexpr std::array<const char*, 12> kServerTypeNames = {"ustMSSQL",      "ustMSAccess", "ustMySQL",     "ustOracle",
                                                          "ustPostgreSQL", "ustFirebird", "ustInterbase", "ustDB2",
                                                          "ustSybase",     "ustInformix", "ustSQLite",    "ustUnknown"};

// Each line gets its own line end, the last one too: the names A and B give "A\r\nB\r\n", and an
// empty list gives an empty text.
std::u16string LinesText(const TacWideStrings& lines) {
    std::u16string text;
    for (int i = 0; i < lines.GetCount(); ++i) text += lines.Get(i) + u"\r\n";
    return text;
}

} // namespace

TacUniversalSyntaxProvider::TacUniversalSyntaxProvider(TacUpdatablePersistent* owner)
    : TacDialectSyntaxProvider(owner) {}

const TacDialect* TacUniversalSyntaxProvider::GetDialect() const { return &kUniversalDialect; }

TacQBPropertiesFormClass TacUniversalSyntaxProvider::GetPropertiesFormClass(TacQueryBuilderControlOwner& object) const {
    return TacPropertiesFormRegistry::Find(object, {kLinkPropsForm, kDatasourcePropsForm});
}

// Depends on the active server, so the answer can change after a listing or load has chosen
// another descriptor.
std::optional<TacAccessCatalogueOptions> TacUniversalSyntaxProvider::AccessCatalogue() const {
    if (GetActiveServerType() != TacUniversalSyntaxServerType::ustMSAccess) return std::nullopt;
    return TacAccessCatalogueOptions{};
}

// Static because it fills builtinFunctionNames_ while the provider is being constructed; it also
// supplies the default text of the published property.
TacWideStrings TacUniversalSyntaxProvider::DefaultBuiltinFunctionNames() {
    TacWideStrings names;
    AddStandardFunctionNames(names);
    return names;
}

// The order decides two things. Detection asks the descriptors in this sequence, and the first one
// becomes both the preferred and the active server of a new provider, so the list must not be
// empty and its head must match kServerTypeNames[0], the published default. The unknown server is
// left out because it is a member of its own.
std::vector<std::unique_ptr<TacServerDescriptor>> TacUniversalSyntaxProvider::MakeDescriptors() {
    std::vector<std::unique_ptr<TacServerDescriptor>> descriptors;
    descriptors.push_back(std::make_unique<TacMSSQLDescriptor>());
    descriptors.push_back(std::make_unique<TacMSAccessDescriptor>());
    descriptors.push_back(std::make_unique<TacMySQLDescriptor>());
    descriptors.push_back(std::make_unique<TacOracleDescriptor>());
    descriptors.push_back(std::make_unique<TacPostgreSQLDescriptor>());
    descriptors.push_back(std::make_unique<TacFirebirdDescriptor>());
    descriptors.push_back(std::make_unique<TacInterbaseDescriptor>());
    descriptors.push_back(std::make_unique<TacDB2Descriptor>());
    descriptors.push_back(std::make_unique<TacSybaseDescriptor>());
    descriptors.push_back(std::make_unique<TacInformixDescriptor>());
    descriptors.push_back(std::make_unique<TacSQLiteDescriptor>());
    return descriptors;
}

// The accessors capture this, so the returned properties must not be used after the provider is
// gone.
std::vector<TacPublishedProperty> TacUniversalSyntaxProvider::PublishedProperties() {
    // The case rule published is the active server's, while a written one goes to the base provider, which
    // announces the change.
    TacPublishedProperty identCaseSens = IdentCaseSensProperty(TacIdentCaseSensitivity::icsNonSensitive);
    TacPublishedProperty builtinFunctionNames{
        "BuiltinFunctionNames", [this] { return Utf16ToUtf8(LinesText(builtinFunctionNames_)); },
        [this](const std::string& text) { builtinFunctionNames_.SetText(Utf8ToUtf16(text)); },
        Utf16ToUtf8(LinesText(DefaultBuiltinFunctionNames())), nullptr};
    TacPublishedProperty preferredServer{
        "PreferredServer",
        [this] { return std::string(kServerTypeNames[static_cast<std::size_t>(GetPreferredServer())]); },
        [this](const std::string& text) {
            // The index found in kServerTypeNames is cast straight to the enum, so "ustMySQL"
            // becomes 2. SetPreferredServer then looks up the descriptor and leaves active_ as it
            // was.
            SetPreferredServer(static_cast<TacUniversalSyntaxServerType>(
                EnumIndexFromPropertyText(text, kServerTypeNames.data(), kServerTypeNames.size())));
        },
        kServerTypeNames[0], nullptr};
    TacPublishedProperty autoDetectServer{
        "AutoDetectServer", [this] { return BoolPropertyText(autoDetectServer_); },
        [this](const std::string& text) { autoDetectServer_ = BoolFromPropertyText(text); }, BoolPropertyText(true),
        nullptr};
    return {std::move(identCaseSens), std::move(builtinFunctionNames), std::move(preferredServer),
            std::move(autoDetectServer)};
}

// The lookup throws before the assignment takes place, so a kind without a descriptor leaves the
// preferred server unchanged.
void TacUniversalSyntaxProvider::SetPreferredServer(TacUniversalSyntaxServerType value) {
    if (value != GetPreferredServer()) preferred_ = &FindServerDescriptorByServerType(value);
}

// Detects whatever autoDetectServer_ says; ChooseActiveDescriptor is the one that respects the
// setting.
void TacUniversalSyntaxProvider::UpdateActiveDescriptor(TacBaseSQLContext& context) {
    active_ = &FindConnectedServerDescriptor(context);
}

// Changes no member; the caller stores the result. With MSSQL preferred, MySQL active and an
// Oracle connection, it asks MSSQL, MySQL, MSAccess and then Oracle, and stops there.
const TacServerDescriptor& TacUniversalSyntaxProvider::FindConnectedServerDescriptor(TacBaseSQLContext& context) const {
    TacBaseMetadataProvider* provider = context.MetadataProvider();
    // Without a provider that can run SQL no descriptor can be asked, so the user's choice stands.
    if (provider == nullptr || !provider->CanExecSQL()) return *preferred_;
    if (preferred_->IsSupportConnectedServer(*provider) == daThisServer) return *preferred_;
    if (active_ != preferred_ && active_->IsSupportConnectedServer(*provider) == daThisServer) return *active_;
    // The pointer comparisons skip the two descriptors already asked, so that neither is asked
    // twice.
    for (const std::unique_ptr<TacServerDescriptor>& descriptor : descriptors_)
        if (descriptor.get() != preferred_ && descriptor.get() != active_ &&
            descriptor->IsSupportConnectedServer(*provider) == daThisServer)
            return *descriptor;
    return unknownDescriptor_;
}

// The reference points into this provider and is valid as long as the provider lives. The unknown
// kind is answered first because the loop would not find it in descriptors_ and would end in the
// exception.
const TacServerDescriptor&
TacUniversalSyntaxProvider::FindServerDescriptorByServerType(TacUniversalSyntaxServerType serverType) const {
    if (serverType == TacUniversalSyntaxServerType::ustUnknown) return unknownDescriptor_;
    for (const std::unique_ptr<TacServerDescriptor>& descriptor : descriptors_)
        if (descriptor->ServerType() == serverType) return *descriptor;
    throw Exception("TacUniversalSyntaxProvider.FindServerDescriptorByServerType: unknown server type");
}

void TacUniversalSyntaxProvider::GetBuiltinFunctionNames(TacWideStrings& names) const {
    TacBaseSyntaxProvider::GetBuiltinFunctionNames(names);
    for (int i = 0; i < builtinFunctionNames_.GetCount(); ++i) names.Add(builtinFunctionNames_.Get(i));
}

// The grammar reads EXCEPT and INTERSECT for every server, so both are added whichever descriptor
// is active.
void TacUniversalSyntaxProvider::GetSetOperators(TacWideStrings& operators) const {
    TacBaseSyntaxProvider::GetSetOperators(operators);
    operators.Add(u"Except");
    operators.Add(u"Intersect");
}

bool TacUniversalSyntaxProvider::HasNoLength(const std::u16string& typeName) const {
    return !IsStandardTypeWithLength(typeName);
}

// With detection off this also drops an earlier detected server in favour of the preferred one.
void TacUniversalSyntaxProvider::ChooseActiveDescriptor(TacBaseSQLContext& context) {
    if (autoDetectServer_)
        UpdateActiveDescriptor(context);
    else
        active_ = preferred_;
}

// The choice has to come first, or the list would be asked of the server from an earlier
// connection. A false answer from the descriptor sends the request to the base provider.
void TacUniversalSyntaxProvider::GetDatabaseNames(TacBaseSQLContext& context, TSQLQualifiedNamesList& names) {
    ChooseActiveDescriptor(context);
    if (!active_->GetDatabasesList(context, names)) TacBaseSyntaxProvider::GetDatabaseNames(context, names);
}

void TacUniversalSyntaxProvider::LoadObjects(TacBaseSQLContext& context, TacMetadataContainer& container,
                                             const TacMetadataFilter* filter, const TSQLQualifiedName* database) {
    ChooseActiveDescriptor(context);
    if (!active_->LoadMetadataObjects(context, container, filter, database))
        TacBaseSyntaxProvider::LoadObjects(context, container, filter, database);
}

// Detects nothing itself and relies on the descriptor chosen by the last listing or load; before
// the first one that is the descriptor set at construction.
void TacUniversalSyntaxProvider::LoadRelations(TacBaseSQLContext& context, TacMetadataContainer& container,
                                               const TacMetadataFilter* filter, const TSQLQualifiedName* database) {
    if (!active_->LoadMetadataRelations(context, container, filter, database))
        TacBaseSyntaxProvider::LoadRelations(context, container, filter, database);
}

// An empty handle means the descriptor has no name to give. The move is written out because a
// local inside a conditional expression is not moved implicitly.
TastNodeHandle TacUniversalSyntaxProvider::GetDefaultDatabase(TacBaseSQLContext& context) {
    TastNodeHandle name = active_->GetDefaultDatabaseName(context);
    return name ? std::move(name) : TacBaseSyntaxProvider::GetDefaultDatabase(context);
}

void TacUniversalSyntaxProvider::GetDefaultSchemas(TacBaseSQLContext& context, TSQLIdentifiersCollection& schemas) {
    if (!active_->GetDefaultSchemaNames(context, schemas)) TacBaseSyntaxProvider::GetDefaultSchemas(context, schemas);
}

} // namespace velmar
