/*
 * Maps name keys to the positions of FROM sources, so that a qualified column is tried against a
 * few sources instead of all of them. Push files a source under its keys, Truncate takes back the
 * latest pushes, and Candidates merges the hits for a column's own keys. Four containers must
 * change together: two hold an entry per position, one maps keys to positions and one lists the
 * sources that match regardless of key. Positions grow with each push, so the position lists stay
 * ascending and can be shortened from the end.
 */
#include "sql/tree/FixupSourceIndex.h"

#include "rtl/Unicode.h"
#include "sql/SQLContext.h"
#include "sql/metadata/MetadataField.h"
#include "sql/metadata/MetadataFieldsList.h"
#include "sql/metadata/MetadataLookups.h"
#include "sql/tree/AliasExpression.h"
#include "sql/tree/DatabaseObject.h"
#include "sql/tree/ExpressionColumn.h"
#include "sql/tree/FromObject.h"

#include <algorithm>

namespace velmar {

namespace {

// The leading letter keeps the kinds of key apart: a part normalized to T gives AT as an alias and
// OT as an object name, so one cannot be found as the other.
std::u16string Key(char16_t kind, const TacBaseSQLContext& context, const TacNamePart& part) {
    return kind + context.NormalizedIdentifierText(part);
}

// Whether the first part of an object's name could stand for the default database or schema that the name
// rules put in front of a column's parts.
bool StartsLikeADefault(const TacBaseSQLContext& context, const TacNamePart& first) {
    // Without a container there are no defaults to compare with. A default database decides alone
    // when there is one; the default schemas count only when it is empty.
    const TacMetadataContainer* container = context.MetadataContainer();
    if (container == nullptr) return false;
    const TacQualifiedNameParts database = MetadataDefaultDatabase(*container);
    const std::vector<TacNamePart> listing = database.Listing();
    if (!listing.empty()) return context.CompareNameParts(listing.front(), first) == 0;
    const std::vector<TacNamePart> schemas = MetadataDefaultSchemas(*container);
    return std::any_of(schemas.begin(), schemas.end(),
                       [&](const TacNamePart& schema) { return context.CompareNameParts(schema, first) == 0; });
}

bool HasFieldOfSeveralParts(const TSQLFromSource& source) {
    const TacMetadataFieldsList& fields = source.Fields();
    for (int i = 0; i < fields.GetCount(); ++i)
        if (fields.GetItem(i).Name().NameParts().Listing().size() > 1) return true;
    return false;
}

} // namespace

void TacFixupSourceIndex::Push(const TSQLFromSource& source) {
    const TacBaseSQLContext& context = source.Context();
    std::vector<TKey> keys;
    bool always = HasFieldOfSeveralParts(source);
    if (source.Alias && source.Alias->AliasName)
        keys.push_back(Key(u'A', context, source.Alias->AliasName->NamePart()));
    if (const TacMetadataObject* object = source.GetMetadataObject()) {
        const std::u16string altName = WideUpperCase(MetadataObjectAltName(*object));
        if (!altName.empty()) keys.push_back(u'L' + altName);
    }
    if (const auto* fromObject = NodeAs<TSQLFromObject>(source); fromObject != nullptr && fromObject->ObjectName) {
        const TSQLDatabaseObject& name = *fromObject->ObjectName;
        // Token 0 is the rightmost part of the name, whereas the listing below starts with the
        // leftmost. For s.t, where s is no default, the keys are O with t and F with s.
        if (name.GetCount() > 0)
            if (const auto* rightmost = NodeAs<TastTokenIdentifier>(name.GetToken(0)))
                keys.push_back(Key(u'O', context, rightmost->NamePart()));
        const std::vector<TacNamePart> listing = name.NameParts().Listing();
        if (listing.empty() || !listing.front().Identifier || StartsLikeADefault(context, listing.front()))
            always = true;
        else
            keys.push_back(Key(u'F', context, listing.front()));
    }
    const int position = static_cast<int>(keysAt_.size());
    for (const TKey& key : keys) {
        std::vector<int>& at = positions_[key];
        if (at.empty() || at.back() != position) at.push_back(position);
    }
    if (always) always_.push_back(position);
    keysAt_.push_back(std::move(keys));
    alwaysAt_.push_back(always);
}

void TacFixupSourceIndex::Truncate(std::size_t count) {
    while (keysAt_.size() > count) {
        // Sources leave in reverse order of arrival, so the dropped position is the last entry in
        // each of its lists. An emptied list stays in the map and adds nothing to later lookups.
        const int position = static_cast<int>(keysAt_.size()) - 1;
        for (const TKey& key : keysAt_.back()) {
            std::vector<int>& at = positions_[key];
            if (!at.empty() && at.back() == position) at.pop_back();
        }
        if (alwaysAt_.back()) always_.pop_back();
        keysAt_.pop_back();
        alwaysAt_.pop_back();
    }
}

std::optional<std::vector<int>> TacFixupSourceIndex::Candidates(const TSQLObjectColumn& column) const {
    const TacBaseSQLContext& context = column.Context();
    const auto* qualifier =
        column.GetCount() >= 2 ? NodeAs<TastTokenIdentifier>(column.GetToken(column.GetCount() - 1)) : nullptr;
    // An absent result differs from an empty one: here the index cannot narrow the search, while
    // an empty vector means that no source matches.
    if (qualifier == nullptr) return std::nullopt;
    const std::vector<TacNamePart> listing = column.NameParts().Listing();
    if (listing.size() < 2 || !listing.front().Identifier) return std::nullopt;
    const TacNamePart qualifierPart = qualifier->NamePart();
    const TKey keys[] = {Key(u'A', context, qualifierPart), u'L' + WideUpperCase(qualifier->Text()),
                         Key(u'O', context, qualifierPart), Key(u'F', context, listing.front())};
    std::vector<int> candidates = always_;
    for (const TKey& key : keys)
        if (const auto found = positions_.find(key); found != positions_.end())
            candidates.insert(candidates.end(), found->second.begin(), found->second.end());
    // Several keys can hit the same source: positions 0, 2, 0, 2 become 2, 0. Sorting must come
    // first, because unique drops only adjacent repeats.
    std::sort(candidates.begin(), candidates.end(), std::greater<>());
    candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
    return candidates;
}

} // namespace velmar
