/*
 * Compares, folds and looks up SQL names under the case rules of the current dialect. Tree names
 * are first flattened into part lists by ReportedParts; CompareQualifiedNames then goes through
 * the parts with CompareNameParts, which hands identifiers to CompareIdentifiers and its folding.
 * The aggregate and function queries all rest on that comparison, so a change to the folding
 * changes their answers too, and NormalizedIdentifierHash has to fold in step with it. The methods
 * are const, yet FindListedName fills the mutable listedNames_ on the first question about each
 * list.
 */
#include "sql/SQLContext.h"

#include "rtl/Unicode.h"
#include "sql/SyntaxProvider.h"
#include "sql/metadata/MetadataContainer.h"
#include "sql/metadata/MetadataObject.h"
#include "sql/metadata/MetadataQualifiedNamesList.h"
#include "sql/tree/NodeWithCollection.h"
#include "sql/tree/QualifiedName.h"

#include <algorithm>
#include <cstdint>
#include <functional>

namespace velmar {

namespace {

// The whole text becomes one part that is not marked as an identifier. CompareNameParts therefore
// compares it without regard to case, whatever the dialect's rule for identifiers, and even
// against a quoted name.
TacQualifiedNameParts ListedName(const std::u16string& text) { return {{TacNamePart{text, false, false}}, {}}; }

// The name's listing through its own part listing, which a bound name answers for its datasource.
TacQualifiedNameParts ReportedParts(const TSQLQualifiedName& name) {
    // The parts found here all go into Parts and DatabaseLink stays empty. CompareQualifiedNames
    // counts both lists as one sequence, so this does not disturb a comparison.
    std::vector<TastToken*> tokens;
    name.GetParts(tokens);
    TacQualifiedNameParts parts;
    for (const TastToken* token : tokens)
        if (token != nullptr) parts.Parts.push_back(token->NamePart());
    return parts;
}

enum class TCaseMap { cmNone, cmUpper, cmLower };

// The order of the tests matters: a dialect that ignores case folds quoted names too, so that rule
// is settled before CaseSensitive is looked at. Under icsSensitiveUpperCase an unquoted abc folds
// to ABC and equals a quoted "ABC", while a quoted "abc" keeps its text and differs from both.
TCaseMap CaseMapOf(const TacBaseSyntaxProvider* provider, const TacNamePart& identifier) {
    const TacIdentCaseSensitivity rule =
        provider == nullptr ? TacIdentCaseSensitivity::icsSensitiveUpperCase : provider->GetIdentCaseSens();
    if (rule == TacIdentCaseSensitivity::icsNonSensitive) return TCaseMap::cmUpper;
    if (identifier.CaseSensitive) return TCaseMap::cmNone;
    return rule == TacIdentCaseSensitivity::icsSensitiveLowerCase ? TCaseMap::cmLower : TCaseMap::cmUpper;
}

bool IsAscii(std::u16string_view text) {
    return std::all_of(text.begin(), text.end(), [](char16_t c) { return c < 0x80; });
}

// Characters other than the letters of the opposite case pass through unchanged, and with cmNone
// every character does.
char16_t MapAscii(char16_t c, TCaseMap map) {
    if (map == TCaseMap::cmUpper && c >= u'a' && c <= u'z') return static_cast<char16_t>(c - (u'a' - u'A'));
    if (map == TCaseMap::cmLower && c >= u'A' && c <= u'Z') return static_cast<char16_t>(c + (u'a' - u'A'));
    return c;
}

} // namespace

std::u16string TacBaseSQLContext::NormalizedIdentifierText(const TacNamePart& identifier) const {
    const TCaseMap map = CaseMapOf(syntaxProvider_, identifier);
    // ASCII text is folded character by character in a copy; anything else needs the Unicode case
    // functions, which take the whole text.
    if (IsAscii(identifier.Text)) {
        std::u16string text = identifier.Text;
        for (char16_t& c : text) c = MapAscii(c, map);
        return text;
    }
    switch (map) {
    case TCaseMap::cmUpper: return WideUpperCase(identifier.Text);
    case TCaseMap::cmLower: return WideLowerCase(identifier.Text);
    case TCaseMap::cmNone: break;
    }
    return identifier.Text;
}

std::size_t TacBaseSQLContext::NormalizedIdentifierHash(std::u16string_view text, bool caseSensitive) const {
    // Text outside ASCII is hashed from its fully normalized form, at the cost of building that
    // string.
    if (!IsAscii(text))
        return std::hash<std::u16string>{}(NormalizedIdentifierText({std::u16string(text), true, caseSensitive}));
    // CaseMapOf reads only the case flag of the part, so the text can be left empty and no string
    // is copied.
    const TCaseMap map = CaseMapOf(syntaxProvider_, {{}, true, caseSensitive});
    // FNV-1a over the mapped characters.
    std::uint64_t hash = 14695981039346656037ULL;
    for (const char16_t c : text) {
        // Mapping before mixing is what makes equal names hash alike: where unquoted names fold to
        // upper case, abc and Abc both feed A, B, C into the hash.
        hash ^= MapAscii(c, map);
        hash *= 1099511628211ULL;
    }
    return static_cast<std::size_t>(hash);
}

int TacBaseSQLContext::CompareIdentifiers(const TacNamePart& a, const TacNamePart& b) const {
    // Names are nearly always ASCII, whose case maps and order need no conversions.
    if (IsAscii(a.Text) && IsAscii(b.Text)) {
        // Each name gets its own map, since one may be quoted and the other not.
        const TCaseMap mapA = CaseMapOf(syntaxProvider_, a);
        const TCaseMap mapB = CaseMapOf(syntaxProvider_, b);
        const std::size_t common = std::min(a.Text.size(), b.Text.size());
        for (std::size_t i = 0; i < common; ++i) {
            const char16_t x = MapAscii(a.Text[i], mapA), y = MapAscii(b.Text[i], mapB);
            if (x != y) return x < y ? -1 : 1;
        }
        // With the common length equal, the shorter name sorts first: AB comes before ABC.
        return a.Text.size() == b.Text.size() ? 0 : a.Text.size() < b.Text.size() ? -1 : 1;
    }
    // One name outside ASCII is enough to send both here, where the normalized texts are compared
    // as UTF-8 by AnsiCompareStr instead of by character code.
    return AnsiCompareStr(Utf16ToUtf8(NormalizedIdentifierText(a)), Utf16ToUtf8(NormalizedIdentifierText(b)));
}

bool TacBaseSQLContext::SameIdentifier(const TacNamePart& a, const TacNamePart& b) const {
    return &a == &b || CompareIdentifiers(a, b) == 0;
}

int TacBaseSQLContext::CompareNameParts(const TacNamePart& a, const TacNamePart& b) const {
    // Both parts must be identifiers for the dialect's rule to apply; a mixed pair falls through
    // to the comparison without case, where quoting plays no role.
    if (a.Identifier && b.Identifier) return CompareIdentifiers(a, b);
    return WideCompareText(a.Text, b.Text);
}

// Part by part of the listings, read in place: builders compare every function name with the listed ones.
int TacBaseSQLContext::CompareQualifiedNames(const TacQualifiedNameParts& a, const TacQualifiedNameParts& b) const {
    const auto size = [](const TacQualifiedNameParts& name) { return name.DatabaseLink.size() + name.Parts.size(); };
    // Index 0 is the first link part, and the name's own parts follow the link.
    const auto part = [](const TacQualifiedNameParts& name, std::size_t i) -> const TacNamePart& {
        return i < name.DatabaseLink.size() ? name.DatabaseLink[i] : name.Parts[i - name.DatabaseLink.size()];
    };
    if (size(a) != size(b)) return size(a) < size(b) ? -1 : 1;
    // The index is unsigned, so it is tested before it is decremented; two empty names skip the
    // loop and are equal. Going from the right, s1.t2 sorts after s2.t1, because t2 against t1
    // decides before the schemas are reached.
    for (std::size_t i = size(a); i-- > 0;) {
        const int order = CompareNameParts(part(a, i), part(b, i));
        if (order != 0) return order;
    }
    return 0;
}

bool TacBaseSQLContext::SameQualifiedName(const TacQualifiedNameParts* a, const TacQualifiedNameParts* b) const {
    if (a == b) return true;
    if (a == nullptr) return b->Parts.empty();
    if (b == nullptr) return a->Parts.empty();
    return CompareQualifiedNames(*a, *b) == 0;
}

int TacBaseSQLContext::CompareQualifiedNameNodes(const TSQLQualifiedName& a, const TSQLQualifiedName& b) const {
    // Both listings are built anew on each call, so a bound name is compared by what its
    // datasource reports at that moment.
    return CompareQualifiedNames(ReportedParts(a), ReportedParts(b));
}

bool TacBaseSQLContext::SameQualifiedNameNodes(const TSQLQualifiedName* a, const TSQLQualifiedName* b) const {
    if (a == b) return true;
    return a != nullptr && b != nullptr && CompareQualifiedNameNodes(*a, *b) == 0;
}

bool TacBaseSQLContext::IsEmptyQualifiedName(const TacQualifiedNameParts* name) {
    // A name that has only a database link is not empty, which is why callers that need a part
    // also test Parts.
    return name == nullptr || (name->Parts.empty() && name->DatabaseLink.empty());
}

std::optional<TacNamePart> TacBaseSQLContext::GetObjectNamePart(const TacQualifiedNameParts& name) const {
    if (IsEmptyQualifiedName(&name) || name.Parts.empty() || name.Parts.back().Text.empty()) return std::nullopt;
    return name.Parts.back();
}

std::optional<TacNamePart> TacBaseSQLContext::GetSchemaNamePart(const TacQualifiedNameParts& name) const {
    // Asked for before the name is examined, so a missing provider raises even for an empty name.
    // GetDatabaseQualifier instead treats a missing provider as a dialect without schemas.
    const TacBaseSyntaxProvider& provider = RequireSyntaxProvider();
    if (IsEmptyQualifiedName(&name) || !provider.SupportsSchemas() || name.Parts.size() < 2) return std::nullopt;
    // The second part from the right: for d.s.t that is index 1, s.
    const TacNamePart& schema = name.Parts[name.Parts.size() - 2];
    if (schema.Text.empty()) return std::nullopt;
    return schema;
}

std::optional<TacQualifiedNameParts> TacBaseSQLContext::GetDatabaseQualifier(const TacQualifiedNameParts& name) const {
    if (IsEmptyQualifiedName(&name)) return std::nullopt;
    TacQualifiedNameParts qualifier = name;
    const bool schemas = syntaxProvider_ != nullptr && syntaxProvider_->SupportsSchemas();
    // Takes off the object name and, with schemas, the part before it: d.s.t leaves d with schemas
    // and d.s without. A shorter name runs out of parts early, and then only a database link can
    // remain as the qualifier.
    for (int removed = 0; removed < (schemas ? 2 : 1) && !qualifier.Parts.empty(); ++removed)
        qualifier.Parts.pop_back();
    if (IsEmptyQualifiedName(&qualifier)) return std::nullopt;
    return qualifier;
}

std::optional<TacQualifiedNameParts> TacBaseSQLContext::FindListedName(const TacQualifiedNameParts& name,
                                                                       NamesList list) const {
    if (syntaxProvider_ == nullptr) return std::nullopt;
    auto kept = std::find_if(listedNames_.begin(), listedNames_.end(),
                             [list](const ListedNames& listed) { return listed.List == list; });
    // A list is read from the provider once and found again by its member pointer. The copy holds
    // only while the provider's answers stay the same, so a syntax change has to drop it.
    if (kept == listedNames_.end()) {
        TacWideStrings texts;
        (syntaxProvider_->*list)(texts);
        ListedNames listed{list, {}};
        for (int i = 0; i < texts.GetCount(); ++i) listed.Names.push_back(ListedName(texts.Get(i)));
        // The insertion may move the vector's elements, so the iterator is taken anew from its
        // result.
        kept = listedNames_.insert(listedNames_.end(), std::move(listed));
    }
    // The first match wins and is returned as a copy in the dialect's spelling: count comes back
    // as COUNT if it is listed so.
    for (const TacQualifiedNameParts& listed : kept->Names)
        if (CompareQualifiedNames(listed, name) == 0) return listed;
    return std::nullopt;
}

bool TacBaseSQLContext::IsStarAggregate(const TacQualifiedNameParts& name) const {
    return FindListedName(name, &TacBaseSyntaxProvider::GetStarAggregateNames).has_value();
}

bool TacBaseSQLContext::IsNonDistinctAggregate(const TacQualifiedNameParts& name) const {
    return FindListedName(name, &TacBaseSyntaxProvider::GetNonDistinctAggregateNames).has_value();
}

bool TacBaseSQLContext::IsDistinctAggregate(const TacQualifiedNameParts& name) const {
    return FindListedName(name, &TacBaseSyntaxProvider::GetDistinctAggregateNames).has_value();
}

// The forms of the name tried in turn: the name itself, then the name completed with a database qualifier (its
// own, else the container's default database) and, in a dialect with schemas, a schema (its own, else each of
// the container's default schemas).
bool TacBaseSQLContext::IsUserAggregate(const TSQLQualifiedName& name) const {
    if (metadataContainer_ == nullptr) return false;
    const TacMetadataQualifiedNamesList& aggregates = metadataContainer_->CustomAggregateFunctions();
    if (aggregates.GetCount() == 0) return false;
    const TacQualifiedNameParts parts = ReportedParts(name);
    std::vector<TacQualifiedNameParts> forms{parts};
    const std::optional<TacNamePart> object = GetObjectNamePart(parts);
    // GetSchemaNamePart raises without a provider, so in that case only the name as written is
    // compared.
    if (object && syntaxProvider_ != nullptr) {
        const TacQualifiedNameParts qualifier =
            GetDatabaseQualifier(parts).value_or(ReportedParts(metadataContainer_->DefaultDatabase()));
        std::vector<std::optional<TacNamePart>> schemas;
        if (!syntaxProvider_->SupportsSchemas()) {
            // One entry without a value makes the loop below run once and add a form with no
            // schema.
            schemas.emplace_back();
        } else if (std::optional<TacNamePart> schema = GetSchemaNamePart(parts)) {
            schemas.push_back(schema);
        } else {
            // Without default schemas no completed form is added, and the name as written is the
            // only candidate.
            const TSQLIdentifiersCollection& defaults = metadataContainer_->DefaultSchemas();
            for (int i = 0; i < defaults.GetCount(); ++i) schemas.emplace_back(defaults.GetItem(i).NamePart());
        }
        // With default database d and default schemas s1 and s2, f is tried as f, d.s1.f and
        // d.s2.f; s.f is tried as s.f and d.s.f.
        for (const std::optional<TacNamePart>& schema : schemas) {
            TacQualifiedNameParts form = qualifier;
            if (schema) form.Parts.push_back(*schema);
            form.Parts.push_back(*object);
            forms.push_back(std::move(form));
        }
    }
    for (int i = 0; i < aggregates.GetCount(); ++i) {
        const TacQualifiedNameParts listed = ReportedParts(aggregates.GetItem(i));
        for (const TacQualifiedNameParts& form : forms)
            if (CompareQualifiedNames(listed, form) == 0) return true;
    }
    return false;
}

bool TacBaseSQLContext::IsBuiltinFunction(const TacQualifiedNameParts& name) const {
    return FindListedName(name, &TacBaseSyntaxProvider::GetBuiltinFunctionNames).has_value();
}

std::optional<TacQualifiedNameParts>
TacBaseSQLContext::NormalizeAggregateName(const TacQualifiedNameParts& name) const {
    // The order of the lists decides the answer for a name that stands in more than one of them.
    for (auto list :
         {&TacBaseSyntaxProvider::GetStarAggregateNames, &TacBaseSyntaxProvider::GetNonDistinctAggregateNames,
          &TacBaseSyntaxProvider::GetDistinctAggregateNames}) {
        if (std::optional<TacQualifiedNameParts> listed = FindListedName(name, list)) return listed;
    }
    return std::nullopt;
}

std::optional<TacQualifiedNameParts> TacBaseSQLContext::NormalizeFunctionName(const TacQualifiedNameParts& name) const {
    return FindListedName(name, &TacBaseSyntaxProvider::GetBuiltinFunctionNames);
}

} // namespace velmar
