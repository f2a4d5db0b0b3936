/*
 * Gives the answers of a generic SQL dialect and passes the rest of the work on. Scanners and
 * parsers come from the dialect object and then go through the provider's configuration hooks;
 * metadata requests go to the metadata provider of the context. On connections that run SQL, field
 * loading pairs a catalogue step of this class with a step of the metadata provider and keeps an
 * error only when the field list stays empty. Extender registrations sit in one growing list that
 * is searched by class distance. Derived dialects change the outcome by overriding virtual methods
 * that the code here calls, so replacing such a call with direct access to a member would bypass
 * them.
 */
#include "sql/SyntaxProvider.h"

#include "rtl/Exception.h"
#include "rtl/Unicode.h"
#include "sql/SQLContext.h"
#include "sql/engine/BaseParser.h"
#include "sql/engine/Dialect.h"
#include "sql/engine/KeywordText.h"
#include "sql/engine/StandardSQLNames.h"
#include "sql/language/QBMessages.h"
#include "sql/metadata/MetadataField.h"
#include "sql/metadata/MetadataFieldsList.h"
#include "sql/metadata/MetadataLookups.h"
#include "sql/metadata/MetadataObject.h"
#include "sql/metadata/MetadataParameter.h"
#include "sql/metadata/MetadataProvider.h"
#include "sql/tree/QualifiedName.h"

#include <array>
#include <exception>
#include <functional>
#include <initializer_list>
#include <utility>

namespace velmar {

namespace {

// IdentCaseSensProperty indexes this array by the enum's numeric value, so the order must follow
// TacIdentCaseSensitivity: value 2 is icsSensitiveLowerCase.
constexpr std::array<const char*, 3> kIdentCaseSensNames = {"icsNonSensitive", "icsSensitiveUpperCase",
                                                            "icsSensitiveLowerCase"};

} // namespace

// Without a metadata provider nothing happens and the flag stays set, so a later call can still
// detect the version. The base UpdateServerVersion clears the flag, which makes further calls
// return at once; an override has to clear it too, or each call detects again.
void TacBaseSyntaxProvider::DetectVersion(TacBaseSQLContext& context) {
    if (DetectServerVersion() && context.MetadataProvider() != nullptr)
        UpdateServerVersion(*context.MetadataProvider());
}

// Checking here lets the loading methods use the reference without a null test of their own.
TacBaseMetadataProvider& TacBaseSyntaxProvider::RequireMetadataProvider(const TacBaseSQLContext& context) {
    if (context.MetadataProvider() == nullptr) throw Exception(QBMessageText(acQBNoMetadataProvider));
    return *context.MetadataProvider();
}

TacBaseSyntaxProvider::TacBaseSyntaxProvider(TacUpdatablePersistent* owner) : TacUpdatablePersistent(owner) {}

// The setters for the case rule and for version detection are virtual, so a derived provider's
// override takes part in the copy. Extender registrations are not among the copied settings.
void TacBaseSyntaxProvider::Assign(const TacUpdatablePersistent& source) {
    AssignOptions(*this, source, [this](const TacBaseSyntaxProvider& from) {
        SetIdentCaseSens(from.GetIdentCaseSens());
        SetDenyIntoClause(from.DenyIntoClause());
        SetDetectServerVersion(from.DetectServerVersion());
    });
}

std::unique_ptr<TacBaseScanner> TacBaseSyntaxProvider::CreateScanner() const {
    const TacDialect* dialect = GetDialect();
    // ClassName is virtual, so the message names the concrete provider that lacks a dialect.
    if (dialect == nullptr) throw EInvalidOperation(ClassName() + " names no dialect to scan with");
    std::unique_ptr<TacBaseScanner> scanner = NewScanner(*dialect);
    // Configuring after NewScanner means the hook applies to whichever scanner an override of
    // NewScanner picked.
    ConfigureScanner(*scanner);
    return scanner;
}

std::unique_ptr<TacBaseScanner> TacBaseSyntaxProvider::NewScanner(const TacDialect& dialect) const {
    return dialect.CreateScanner();
}

std::unique_ptr<TacBaseParser> TacBaseSyntaxProvider::CreateParser(const TacBaseScanner& scanner) const {
    const TacDialect* dialect = GetDialect();
    if (dialect == nullptr) throw EInvalidOperation(ClassName() + " names no dialect to parse with");
    std::unique_ptr<TacBaseParser> parser = dialect->CreateParser(scanner);
    // Every grammar with a SELECT ... INTO reads it only where the provider allows it.
    parser->DenyIntoClause = DenyIntoClause();
    // The hook runs last, so an override sees DenyIntoClause already set and can still change it.
    ConfigureParser(*parser);
    return parser;
}

TastNodeHandle TacBaseSyntaxProvider::BuildSelectStatement(TacBaseSQLContext&, const TacRecordView&) const {
    return {};
}

TastNodeHandle TacBaseSyntaxProvider::BuildFromObject(TacBaseSQLContext&, const TacRecordView&) const { return {}; }

TastNodeHandle TacBaseSyntaxProvider::BuildExpression(TacBaseSQLContext&, const TacRecordView&) const { return {}; }

TastNodeHandle TacBaseSyntaxProvider::BuildSearchCondition(TacBaseSQLContext&, const TacRecordView&) const {
    return {};
}

TastNodeHandle TacBaseSyntaxProvider::BuildSelectItem(TacBaseSQLContext&, const TacRecordView&) const { return {}; }

TastNodeHandle TacBaseSyntaxProvider::BuildDatabaseObject(TacBaseSQLContext&, const TacRecordView&) const { return {}; }

TastNodeHandle TacBaseSyntaxProvider::BuildIdentifier(TacBaseSQLContext&, const TacRecordView&) const { return {}; }

bool TacBaseSyntaxProvider::KeepsQuotes(const std::u16string& name) const { return IsOwnWord(name); }

// A provider without a dialect still recognises the listed words, because the dialect is only
// asked when there is one.
bool TacBaseSyntaxProvider::IsOwnWord(const std::u16string& word) const {
    const TacDialect* dialect = GetDialect();
    return (dialect != nullptr && dialect->IsKeyword(word)) || ListsOwnWord(word);
}

// OwnWords is virtual, so a dialect adds words by returning its own list and need not replace this
// search.
bool TacBaseSyntaxProvider::ListsOwnWord(std::u16string_view word) const {
    return IsKeywordOfList(OwnWords(), word) || IsKeywordOfList(StandardValueWords(), word);
}

// The check asks for an exact match only, so a class can be registered even though one of its
// ancestors has an extender already; the closer entry then wins in an inherited search.
void TacBaseSyntaxProvider::RegisterExtender(const TastNodeClass& nodeClass, const TastNodeClass& extenderClass) {
    if (FindExtenderClass(nodeClass, false) != nullptr)
        throw Exception(std::string("Extender for \"") + nodeClass.Name + "\" already registered!");
    // Only the addresses are kept, so both class descriptors must outlive the provider. The size
    // of this vector serves as ExtenderRegistryVersion, so removing an entry or replacing one in
    // place would let contexts keep outdated answers.
    extenders_.push_back({&nodeClass, &extenderClass});
}

// A negative distance means the entry's class is not the node class or an ancestor of it, and 0
// means the class itself. With inherited set and entries at distances 2, 1 and 1, the first is
// taken, the second replaces it, and the third loses because 1 is not less than 1. Without
// inherited, the same three entries give null.
const TastNodeClass* TacBaseSyntaxProvider::FindExtenderClass(const TastNodeClass& nodeClass, bool inherited) const {
    const TastNodeClass* best = nullptr;
    int bestDistance = -1;
    for (const ExtenderEntry& entry : extenders_) {
        const int distance = nodeClass.DistanceTo(*entry.NodeClass);
        if (distance < 0 || (distance > 0 && !inherited)) continue;
        if (best == nullptr || distance < bestDistance) {
            best = entry.ExtenderClass;
            bestDistance = distance;
        }
    }
    return best;
}

void TacBaseSyntaxProvider::FillNames(TacWideStrings& list, std::initializer_list<const char16_t*> texts) {
    list.Clear();
    for (const char16_t* text : texts) list.Add(text);
}

// An equal value returns before Changed, so listening contexts are not told to drop what they keep
// when nothing differs. The comparison uses the virtual getter, so it sees the value a derived
// provider reports.
void TacBaseSyntaxProvider::SetIdentCaseSens(TacIdentCaseSensitivity value) {
    if (GetIdentCaseSens() == value) return;
    identCaseSens_ = value;
    Changed();
}

void TacBaseSyntaxProvider::GetStarAggregateNames(TacWideStrings& names) const { FillNames(names, {u"Count"}); }

// Clearing still matters with no names to add, since the caller's list may hold names from an
// earlier use.
void TacBaseSyntaxProvider::GetNonDistinctAggregateNames(TacWideStrings& names) const { names.Clear(); }

// Count is in this list and in the star list, as SQL allows both Count(*) and Count(Distinct x).
void TacBaseSyntaxProvider::GetDistinctAggregateNames(TacWideStrings& names) const {
    FillNames(names, {u"Avg", u"Count", u"Max", u"Min", u"Sum"});
}

void TacBaseSyntaxProvider::GetBuiltinFunctionNames(TacWideStrings& names) const { names.Clear(); }

void TacBaseSyntaxProvider::GetComparisonOperators(TacWideStrings& operators) const {
    FillNames(operators, {u"=", u">", u">=", u"<", u"<=", u"<>"});
}

void TacBaseSyntaxProvider::GetSetOperators(TacWideStrings& operators) const {
    FillNames(operators, {u"Union", u"Union All"});
}

// The first pass covers all fields before any alternate name is tried, so a real name on the last
// field beats an alternate name on the first. The first pass compares as the context does, the
// second ignores case whatever the provider's case rule is.
int TacBaseSyntaxProvider::FindFieldIndex(const TSQLQualifiedName& columnName,
                                          const TacMetadataFieldsList& fields) const {
    const TacBaseSQLContext& context = columnName.Context();
    const TacQualifiedNameParts column = columnName.NameParts();
    for (int i = 0; i < fields.GetCount(); ++i) {
        const TacQualifiedNameParts field = fields.GetItem(i).Name().NameParts();
        if (context.SameQualifiedName(&column, &field)) return i;
    }
    // An alternate name is a single text, so it can only stand for a one-part name. The test also
    // guarantees that front() below has an element.
    if (column.Parts.size() != 1) return -1;
    for (int i = 0; i < fields.GetCount(); ++i) {
        const std::u16string& altName = fields.GetItem(i).AltName;
        // Fields without an alternate name are skipped, since an empty text would otherwise equal
        // an empty name part.
        if (!altName.empty() && WideUpperCase(altName) == WideUpperCase(column.Parts.front().Text)) return i;
    }
    return -1;
}

// Tries the column name as written, then behind the default database, then behind the database and
// each default schema. The result counts only parts the column name itself contains, so parts
// added in front are subtracted again.
int TacBaseSyntaxProvider::MatchObjectPrefix(const TSQLQualifiedName& columnName,
                                             const TSQLQualifiedName& objectName) const {
    // A one-part name is only a column, with no part left to name an object.
    if (columnName.GetCount() < 2) return -1;
    const TacBaseSQLContext& context = columnName.Context();
    const std::vector<TacNamePart> object = objectName.NameParts().Listing();
    const std::vector<TacNamePart> column = columnName.NameParts().Listing();
    const auto matches = [&](const std::vector<TacNamePart>& candidate) {
        // The candidate must be longer than the object name, so that at least one part remains for
        // the column.
        if (candidate.size() <= object.size()) return false;
        for (std::size_t i = 0; i < object.size(); ++i)
            if (context.CompareNameParts(candidate[i], object[i]) != 0) return false;
        return true;
    };
    const int objectCount = static_cast<int>(object.size());
    // With object T and column T.F, the single object part matches and the result is 1.
    if (matches(column)) return objectCount;
    const TacMetadataContainer* container = context.MetadataContainer();
    // The defaults come from the container, so without one only the name as written can match.
    if (container == nullptr) return -1;
    const std::vector<TacNamePart> database = MetadataDefaultDatabase(*container).Listing();
    const int databaseCount = static_cast<int>(database.size());
    std::vector<TacNamePart> candidate = database;
    candidate.insert(candidate.end(), column.begin(), column.end());
    // For object D.S.T, column S.T.F and default database D, the candidate D.S.T.F matches all 3
    // object parts. One of them was added here, so the result is 3 - 1 = 2.
    if (matches(candidate)) return objectCount - databaseCount;
    // For object D.S.T, column T.F, default database D and default schema S, the candidate is
    // again D.S.T.F, but two parts were added, so the result is 3 - 1 - 1 = 1. With no default
    // database the schema alone is put in front, and databaseCount is 0. The candidate is rebuilt
    // in each round so that the previous schema does not stay in it.
    for (const TacNamePart& schema : MetadataDefaultSchemas(*container)) {
        candidate = database;
        candidate.push_back(schema);
        candidate.insert(candidate.end(), column.begin(), column.end());
        if (matches(candidate)) return objectCount - databaseCount - 1;
    }
    return -1;
}

// The returned view points to a string literal, so it stays valid after the call.
std::string_view TacBaseSyntaxProvider::GetSetOperatorBitmap(std::u16string_view setOperator) {
    static constexpr std::array<std::pair<std::u16string_view, std::string_view>, 7> kPictures = {{
        {u"UNION", "ACQB_UNION"},
        {u"UNION ALL", "ACQB_UNIONALL"},
        {u"EXCEPT", "ACQB_EXCEPT"},
        {u"EXCEPT ALL", "ACQB_EXCEPTALL"},
        {u"INTERSECT", "ACQB_INTERSECT"},
        {u"INTERSECT ALL", "ACQB_INTERSECTALL"},
        {u"MINUS", "ACQB_EXCEPT"},
    }};
    // The table is in upper case, so the operator is raised to match. The whole text is compared:
    // "Union All" finds its picture, while the same words with two spaces between them do not.
    const std::u16string upper = WideUpperCase(setOperator);
    for (const auto& [text, picture] : kPictures)
        if (text == upper) return picture;
    return {};
}

std::u16string TacBaseSyntaxProvider::GetDescription() const { return Utf8ToUtf16(ClassName()); }

// Both accessors capture this, so the property must not be used after the provider is destroyed.
TacPublishedProperty TacBaseSyntaxProvider::IdentCaseSensProperty(TacIdentCaseSensitivity defaultValue) {
    return {"IdentCaseSens",
            [this] { return std::string(kIdentCaseSensNames[static_cast<std::size_t>(GetIdentCaseSens())]); },
            [this](const std::string& text) {
                // Going through the setter gives a loaded value the same equality test and change
                // notice as one set in code.
                SetIdentCaseSens(static_cast<TacIdentCaseSensitivity>(
                    EnumIndexFromPropertyText(text, kIdentCaseSensNames.data(), kIdentCaseSensNames.size())));
            },
            kIdentCaseSensNames[static_cast<std::size_t>(defaultValue)], nullptr};
}

// Whole names are compared without regard to case, which is why each longer spelling, such as
// "national char varying", needs an entry of its own.
bool TacBaseSyntaxProvider::IsStandardTypeWithLength(const std::u16string& typeName) {
    for (const char16_t* type : {u"char", u"character", u"nchar", u"national char", u"national character", u"varchar",
                                 u"char varying", u"character varying", u"nvarchar", u"national char varying",
                                 u"national character varying", u"binary", u"varbinary"})
        if (WideSameText(typeName, type)) return true;
    return false;
}

// A narrower set than the standard one: "character varying" is accepted there but not here.
bool TacBaseSyntaxProvider::IsTSQLTypeWithLength(const std::u16string& typeName) {
    for (const char16_t* type : {u"char", u"varchar", u"nchar", u"nvarchar", u"binary", u"varbinary"})
        if (WideSameText(typeName, type)) return true;
    return false;
}

// The condition 0<>0 holds for no row, so the server returns the column descriptions and no data.
// Empty fields and object T give "select * from T a where 0<>0". Both texts are inserted as they
// stand, so names that need quotes must arrive quoted.
std::u16string TacBaseSyntaxProvider::GetFieldsProbeSQL(const std::u16string& fields,
                                                        const std::u16string& object) const {
    return u"select " + (fields.empty() ? std::u16string(u"*") : fields) + u" from " + object + u" a where 0<>0";
}

// The variants for tables, views, procedures and synonyms all go through the virtual
// GetFieldsProbeSQL, so overriding that one changes each variant that is not overridden itself.
std::u16string TacBaseSyntaxProvider::GetTableFieldsProbeSQL(const std::u16string& fields,
                                                             const std::u16string& table) const {
    return GetFieldsProbeSQL(fields, table);
}

std::u16string TacBaseSyntaxProvider::GetViewFieldsProbeSQL(const std::u16string& fields,
                                                            const std::u16string& view) const {
    return GetFieldsProbeSQL(fields, view);
}

std::u16string TacBaseSyntaxProvider::GetProcedureFieldsProbeSQL(const std::u16string& fields,
                                                                 const std::u16string& name,
                                                                 const std::u16string& arguments) const {
    // The parentheses are written even without arguments: name P gives "P()", and with the
    // arguments "1, 2" it gives "P(1, 2)".
    return GetFieldsProbeSQL(fields, name + u"(" + arguments + u")");
}

std::u16string TacBaseSyntaxProvider::GetSynonymFieldsProbeSQL(const std::u16string& fields,
                                                               const std::u16string& synonym) const {
    return GetFieldsProbeSQL(fields, synonym);
}

bool TacBaseSyntaxProvider::HasPrecisionAndScale(const std::u16string& typeName) const {
    return WideSameText(typeName, u"decimal") || WideSameText(typeName, u"numeric");
}

// Like the four forwarding methods that follow, this raises for a missing metadata provider before
// the caller's output is touched.
void TacBaseSyntaxProvider::GetDatabaseNames(TacBaseSQLContext& context, TSQLQualifiedNamesList& names) {
    RequireMetadataProvider(context).LoadDatabaseNames(context, names);
}

void TacBaseSyntaxProvider::GetSchemaNames(TacBaseSQLContext& context, TSQLIdentifiersCollection& schemas,
                                           const TSQLQualifiedName* database) {
    RequireMetadataProvider(context).LoadSchemaNames(context, schemas, database);
}

void TacBaseSyntaxProvider::LoadObjects(TacBaseSQLContext& context, TacMetadataContainer& container,
                                        const TacMetadataFilter* filter, const TSQLQualifiedName* database) {
    RequireMetadataProvider(context).LoadObjects(context, container, filter, database);
}

void TacBaseSyntaxProvider::LoadRelations(TacBaseSQLContext& context, TacMetadataContainer& container,
                                          const TacMetadataFilter* filter, const TSQLQualifiedName* database) {
    RequireMetadataProvider(context).LoadRelations(context, container, filter, database);
}

void TacBaseSyntaxProvider::LoadQueryFields(TacBaseSQLContext& context, const std::u16string& sql,
                                            TacMetadataFieldsList& fields) {
    RequireMetadataProvider(context).LoadFieldsOfSQL(context, sql, fields);
}

namespace {

// Runs the sources in turn while the list is not loaded; one that fails does not stop the next. The first
// error counts when no source gave an item; an empty text otherwise.
template <class List>
std::string LoadFromSources(List& list, std::initializer_list<std::function<void()>> sources) {
    // This test comes before the clearing, so a loaded list keeps its items and reports no error.
    if (list.Loaded) return {};
    // Items left by an earlier incomplete load are dropped, so the count tested at the end speaks
    // for this run alone.
    list.WithinUpdate([&] { list.Clear(); });
    std::string error;
    for (const std::function<void()>& source : sources) {
        try {
            source();
        } catch (const std::exception& e) {
            // The first non-empty message is kept. Anything thrown that is not a std::exception is
            // not caught here and ends the whole load.
            if (error.empty()) error = e.what();
        }
    }
    // The item count decides, not whether a source failed: if the first source throws and the
    // second adds 3 items, the error is dropped. Sources that finish without an error but give
    // nothing also yield an empty text.
    return list.GetCount() == 0 ? error : std::string();
}

} // namespace

// Tables, views and synonyms differ only in the three member pointers. A call through a pointer to
// a virtual member still dispatches on the object, so naming the base method at the call site
// reaches a dialect's override.
void TacBaseSyntaxProvider::LoadObjectFields(TacBaseSQLContext& context, TacMetadataObject& object,
                                             TLoadObjectStep catalog, TLoadObjectFromConnection fromConnection,
                                             TLoadObjectFromConnection doLoad) {
    TacBaseMetadataProvider& provider = RequireMetadataProvider(context);
    // Catalogue queries need a connection that runs SQL. Without one, the provider's own load
    // replaces both steps, and this method records no error text.
    if (!provider.CanExecSQL()) return (provider.*fromConnection)(context, object);
    object.WithinUpdate([&] {
        // The error text is set on success too, where it is empty.
        object.SetFieldsLoadError(LoadFromSources(object.GetFields(), {[&] { (this->*catalog)(context, object); },
                                                                       [&] { (provider.*doLoad)(context, object); }}));
    });
}

// The two provider methods are not interchangeable: LoadTableFields is the complete load for a
// connection without SQL, DoLoadTableFields the step that follows the catalogue query. Views and
// synonyms follow the same pattern.
void TacBaseSyntaxProvider::LoadTableFields(TacBaseSQLContext& context, TacMetadataObject& table) {
    LoadObjectFields(context, table, &TacBaseSyntaxProvider::LoadTableFieldsFromCatalog,
                     &TacBaseMetadataProvider::LoadTableFields, &TacBaseMetadataProvider::DoLoadTableFields);
}

void TacBaseSyntaxProvider::LoadViewFields(TacBaseSQLContext& context, TacMetadataObject& view) {
    LoadObjectFields(context, view, &TacBaseSyntaxProvider::LoadViewFieldsFromCatalog,
                     &TacBaseMetadataProvider::LoadViewFields, &TacBaseMetadataProvider::DoLoadViewFields);
}

// A procedure has two lists to fill, so it does not use LoadObjectFields. Without SQL, the single
// call to LoadProcedureMetadata takes the place of both loads.
void TacBaseSyntaxProvider::LoadProcedureFields(TacBaseSQLContext& context, TacMetadataProcedure& procedure) {
    TacBaseMetadataProvider& provider = RequireMetadataProvider(context);
    if (!provider.CanExecSQL()) return provider.LoadProcedureMetadata(context, procedure);
    procedure.WithinUpdate([&] {
        // A procedure may well take no parameters, so a failure there alone leaves the fields to decide.
        LoadFromSources(procedure.Parameters(), {[&] { LoadProcedureParametersFromCatalog(context, procedure); },
                                                 [&] { provider.DoLoadProcedureParameters(context, procedure); }});
        // Parameters and fields are loaded in separate runs, each with its own loaded test and
        // error, and only the error of the fields is stored on the procedure.
        procedure.SetFieldsLoadError(
            LoadFromSources(procedure.GetFields(), {[&] { LoadProcedureFieldsFromCatalog(context, procedure); },
                                                    [&] { provider.DoLoadProcedureFields(context, procedure); }}));
    });
}

void TacBaseSyntaxProvider::LoadSynonymFields(TacBaseSQLContext& context, TacMetadataObject& synonym) {
    LoadObjectFields(context, synonym, &TacBaseSyntaxProvider::LoadSynonymFieldsFromCatalog,
                     &TacBaseMetadataProvider::LoadSynonymFields, &TacBaseMetadataProvider::DoLoadSynonymFields);
}

// Support is tested first, so a dialect without databases gives this message even when the context
// has no metadata provider.
TastNodeHandle TacBaseSyntaxProvider::GetDefaultDatabase(TacBaseSQLContext& context) {
    if (!SupportsDatabases())
        throw Exception("The server doesn't support queries with objects from different databases.");
    return RequireMetadataProvider(context).GetDefaultDatabase(context);
}

// As with databases, the support test precedes the provider lookup, and the schemas list is
// untouched when either one raises.
void TacBaseSyntaxProvider::GetDefaultSchemas(TacBaseSQLContext& context, TSQLIdentifiersCollection& schemas) {
    if (!SupportsSchemas()) throw Exception("The server doesn't support schemas.");
    RequireMetadataProvider(context).GetDefaultSchemas(context, schemas);
}

TastNodeHandle TacBaseSyntaxProvider::GetPublicSchemaName(TacBaseSQLContext&) const { return {}; }

} // namespace velmar
