/*
 * Decides which database objects a set of include and exclude rules lets through, once in memory
 * and once as SQL text. Accepts finds the kind of an object and leaves the decision to
 * AcceptsName, which matches the masks directly. BuildSQLCondition walks the same rules, has
 * ConditionWriter turn each into LIKE tests, and joins the results. The two paths must be changed
 * together, or the catalogue queries and the in-memory check will select different objects.
 */
#include "sql/metadata/MetadataFilter.h"

#include "rtl/Exception.h"
#include "sql/SQLContext.h"
#include "sql/SQLTextHelpers.h"
#include "sql/SyntaxProvider.h"
#include "sql/language/QBMessages.h"
#include "sql/metadata/Mask.h"
#include "sql/metadata/MetadataObject.h"
#include "sql/tree/Token.h"

#include <algorithm>

namespace velmar {

namespace {

// Only these two spellings skip the test. A mask such as "%%" still goes through the matcher and
// still produces a LIKE.
bool IsNoRestriction(std::u16string_view mask) { return mask.empty() || mask == u"%"; }

bool MaskAccepts(std::u16string_view mask, std::u16string_view text, bool caseSensitive) {
    return IsNoRestriction(mask) || MatchesMask(text, mask, caseSensitive, u'_', u'%');
}

bool ItemMatches(const TacMetadataFilterItem& item, std::u16string_view schema, std::u16string_view name) {
    return MaskAccepts(item.SchemaMask, schema, item.SchemaMaskCaseSensitive) &&
           MaskAccepts(item.ObjectMask, name, item.ObjectMaskCaseSensitive);
}

// Subclasses count as their base kind.
std::optional<TacMetadataFilterApplyFor> KindOf(const TacMetadataObject& object) {
    using enum TacMetadataFilterApplyFor;
    if (IsMetadataObjectOf<TacMetadataTable>(object)) return mfTables;
    if (IsMetadataObjectOf<TacMetadataView>(object)) return mfViews;
    if (IsMetadataObjectOf<TacMetadataProcedure>(object)) return mfProcedures;
    if (IsMetadataObjectOf<TacMetadataSynonym>(object)) return mfSynonyms;
    // No rule can name such an object, so Accepts lets it through.
    return std::nullopt;
}

// Only a wildcard text of exactly one character can collide with a literal character of a mask;
// longer or empty texts never cause escaping.
bool IsWildcard(char16_t c, std::u16string_view wildcard) { return wildcard.size() == 1 && wildcard[0] == c; }

// Writes the SQL tests of the rules of one kind.
class ConditionWriter {
public:
    ConditionWriter(const TacBaseSQLContext& context, std::u16string_view schemaColumn, std::u16string_view nameColumn,
                    std::u16string_view anyRun, std::u16string_view oneChar)
        : context_(context), schemaColumn_(schemaColumn), nameColumn_(nameColumn), anyRun_(anyRun), oneChar_(oneChar) {}

    // The rule's condition: for an include rule the rows matching both masks, for an exclude rule the rows
    // matching at most one of them. None for an include rule that matches every row.
    std::optional<std::u16string> ItemCondition(const TacMetadataFilterItem& item) const {
        // An exclude rule asks for its tests negated, because the condition describes the rows to
        // keep: not (schema and name) becomes (not schema) or (not name). Excluding schema "sys"
        // with object "t%" drops sys.t1 but keeps sys.a and dbo.t1.
        const std::optional<std::u16string> schemaTest =
            Test(schemaColumn_, item.SchemaMask, item.SchemaMaskCaseSensitive, item.Exclude);
        const std::optional<std::u16string> nameTest =
            Test(nameColumn_, item.ObjectMask, item.ObjectMaskCaseSensitive, item.Exclude);
        if (schemaTest && nameTest) {
            if (item.Exclude) return u"(" + *schemaTest + u"or" + *nameTest + u")";
            // No parentheses around the whole are needed when rules are joined with "or", since
            // "and" binds tighter in SQL.
            return u"(" + *schemaTest + u")and(" + *nameTest + u")";
        }
        if (schemaTest) return schemaTest;
        if (nameTest) return nameTest;
        // Both masks match everything, so the rule removes every row and its condition must be
        // false throughout. This also means an exclude rule always yields a condition, which
        // BuildSQLCondition relies on when it dereferences the result.
        if (item.Exclude) return u"(0=1)";
        return std::nullopt;
    }

private:
    std::optional<std::u16string> Test(std::u16string_view column, std::u16string_view mask, bool caseSensitive,
                                       bool negated) const {
        if (IsNoRestriction(mask)) return std::nullopt;
        const TacLikePattern pattern = MaskToLikePattern(mask, anyRun_, oneChar_);
        const std::u16string like = negated ? u" not like " : u" like ";
        std::u16string test = u"(";
        if (caseSensitive) {
            test.append(column).append(like).append(QuoteSQLString(pattern.Text));
        } else {
            // Both sides go through the dialect's function, so the server does the case folding:
            // column n and mask "ab%" give (UPPER(n) like UPPER('ab%')) where that function is
            // UPPER.
            const std::u16string upper = UpperFunctionName();
            test.append(upper).append(u"(").append(column).append(u")").append(like);
            test.append(upper).append(u"(").append(QuoteSQLString(pattern.Text)).append(u")");
        }
        if (pattern.Escaped) test.append(u" escape ").append(QuoteSQLString(std::u16string_view(&kLikeEscape, 1)));
        return test + u")";
    }

    std::u16string UpperFunctionName() const {
        const TacBaseSyntaxProvider* provider = context_.SyntaxProvider();
        // Reached only for a case-insensitive mask that restricts something; other filters can be
        // written without a syntax provider.
        if (provider == nullptr) throw Exception(QBMessageText(acQBNoSyntaxProvider));
        return provider->GetUpperFunctionName();
    }

    // The reference and the views are not copies, so a writer must not outlive the arguments it
    // was made from.
    const TacBaseSQLContext& context_;
    std::u16string_view schemaColumn_;
    std::u16string_view nameColumn_;
    std::u16string_view anyRun_;
    std::u16string_view oneChar_;
};

} // namespace

TacMetadataFilterApplyForSet::TacMetadataFilterApplyForSet(std::initializer_list<TacMetadataFilterApplyFor> kinds) {
    for (const TacMetadataFilterApplyFor kind : kinds) Include(kind);
}

TacMetadataFilterApplyForSet TacMetadataFilterApplyForSet::All() {
    using enum TacMetadataFilterApplyFor;
    // This is also the default of a new rule, so a kind left out here would be ignored by rules
    // that keep the default.
    return {mfTables, mfViews, mfProcedures, mfSynonyms};
}

TacLikePattern MaskToLikePattern(std::u16string_view mask, std::u16string_view anyRun, std::u16string_view oneChar) {
    const std::vector<TMaskElement> elements = ReadMaskElements(mask, u'_', u'%');
    const auto needsEscape = [&](char16_t c) { return IsWildcard(c, anyRun) || IsWildcard(c, oneChar); };
    TacLikePattern pattern;
    // Settled before any text is written, because the escape character itself is doubled only when
    // an ESCAPE clause will follow. With "%" and "_" as wildcards, the mask "a_b!" in double
    // quotes becomes a!_b!! and is escaped, while a plain a!b stays a!b.
    pattern.Escaped = std::any_of(elements.begin(), elements.end(), [&](const TMaskElement& element) {
        return element.Kind == TMaskElementKind::Literal && needsEscape(element.Char);
    });
    for (const TMaskElement& element : elements) {
        switch (element.Kind) {
        case TMaskElementKind::AnyRun: pattern.Text += anyRun; break;
        case TMaskElementKind::AnyOne: pattern.Text += oneChar; break;
        case TMaskElementKind::Literal:
            if (pattern.Escaped && (needsEscape(element.Char) || element.Char == kLikeEscape))
                pattern.Text += kLikeEscape;
            pattern.Text += element.Char;
            break;
        }
    }
    return pattern;
}

TacMetadataFilterItem& TacMetadataFilter::GetItem(int index) const {
    if (index < 0 || index >= GetCount()) throw ERangeError("Range check error");
    return *items_[static_cast<std::size_t>(index)];
}

TacMetadataFilterItem& TacMetadataFilter::Add() {
    // A new rule starts as an include rule for all kinds with both masks "%", so until it is
    // narrowed it admits every name that no exclude rule removes.
    return *items_.emplace_back(std::make_unique<TacMetadataFilterItem>());
}

bool TacMetadataFilter::Accepts(const TacMetadataObject& object) const {
    if (items_.empty()) return true;
    const std::optional<TacMetadataFilterApplyFor> kind = KindOf(object);
    return !kind || AcceptsName(*kind, object.Schema().Text(), object.Name().Text());
}

bool TacMetadataFilter::AcceptsName(TacMetadataFilterApplyFor kind, std::u16string_view schema,
                                    std::u16string_view name) const {
    // Tells "no include rule concerns this kind" from "some do, but none matched". With a single
    // include rule for tables named "A%", table B1 is refused, yet a view passes because no
    // include rule covers views.
    bool includeApplied = false;
    bool included = false;
    for (const auto& item : items_) {
        if (item->Exclude || !item->ApplyFor.Contains(kind)) continue;
        includeApplied = true;
        if (ItemMatches(*item, schema, name)) {
            included = true;
            break;
        }
    }
    if (includeApplied && !included) return false;
    // Exclude rules are tested after the include rules and win over them, whatever the order in
    // the list.
    return std::none_of(items_.begin(), items_.end(), [&](const auto& item) {
        return item->Exclude && item->ApplyFor.Contains(kind) && ItemMatches(*item, schema, name);
    });
}

std::u16string TacMetadataFilter::BuildSQLCondition(const TacBaseSQLContext& context, std::u16string_view schemaColumn,
                                                    std::u16string_view nameColumn, TacMetadataFilterApplyFor kind,
                                                    std::u16string_view anyRun, std::u16string_view oneChar) const {
    const ConditionWriter writer(context, schemaColumn, nameColumn, anyRun, oneChar);
    std::u16string includes;
    bool includesEverything = false;
    int includeCount = 0;
    std::u16string excludes;
    for (const auto& item : items_) {
        if (!item->ApplyFor.Contains(kind)) continue;
        const std::optional<std::u16string> condition = writer.ItemCondition(*item);
        if (item->Exclude) {
            // A row must get past every exclude rule, so their conditions are joined with "and",
            // while include rules are alternatives joined with "or".
            if (!excludes.empty()) excludes += u"and";
            excludes += *condition;
        } else if (!condition) {
            // One include rule without a condition makes the whole "or" chain true, so the other
            // include rules no longer matter.
            includesEverything = true;
        } else {
            if (!includes.empty()) includes += u"or";
            includes += *condition;
            ++includeCount;
        }
    }
    // Without a restricting include rule only the excludes remain, and with none of those the
    // result is empty. The excludes need no outer parentheses, being parenthesised terms joined
    // with "and".
    if (includesEverything || includes.empty()) return excludes;
    // Including "A%" and "B%" and excluding "X%" on column n gives ((n like 'A%')or(n like
    // 'B%'))and((n not like 'X%')). Without the first pair of parentheses the excludes would bind
    // to the last include only.
    if (!excludes.empty()) return u"(" + includes + u")and(" + excludes + u")";
    // Catalogue queries put the condition after an "and": alternatives at the top need their own parentheses.
    return includeCount > 1 ? u"(" + includes + u")" : includes;
}

} // namespace velmar
