#pragma once

#include "sql/tree/QualifiedName.h"

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

namespace velmar {

class TacBaseSyntaxProvider;

// Finds the entries of a statistics list through a hash of what a lookup names them by (a metadata object or
// field by identity, or a name by its identifiers as the name rules compare them), so that filling a list
// stays linear. An entry with a name that no key can stand for (a part that is not an identifier) is
// unkeyed: every lookup reads those as well. A key only proposes candidates; the list checks each with its
// full comparison, so a stale or shared key costs a comparison and never a wrong answer. Keys are hashed
// from the name's tokens in place: a list is filled by a lookup per entry of every child, and building a
// key string for each was most of the cost of filling it.
class TacStatsIndex {
public:
    using TKey = std::uint64_t;

    explicit TacStatsIndex(TacBaseSQLContext& context) : context_(context) {}

    void Clear();
    // None for a null name or one with a part that is not an identifier.
    std::optional<TKey> NameKey(const TSQLQualifiedName* name) const;
    static TKey PointerKey(const void* pointer);
    static TKey PairKey(TKey first, TKey second);

    // Indexes the entries up to count; keysOf(index, keys) adds an entry's keys and answers false for an
    // unkeyed entry. The index starts afresh when the name rules changed since the keys were made.
    template <class KeysOf>
    void Update(int count, KeysOf keysOf) {
        if (RulesChanged()) Clear();
        std::vector<TKey> keys;
        for (; indexed_ < count; ++indexed_) {
            keys.clear();
            if (!keysOf(indexed_, keys)) {
                unkeyed_.push_back(indexed_);
                continue;
            }
            for (const TKey key : keys) {
                std::vector<int>& entries = entries_[key];
                if (entries.empty() || entries.back() != indexed_) entries.push_back(indexed_);
            }
        }
    }

    // The first entry in list order, among those under key and the unkeyed ones, that match accepts; -1 for
    // none.
    template <class Match>
    int FindFirst(TKey key, Match match) const {
        static const std::vector<int> none;
        const auto found = entries_.find(key);
        const std::vector<int>& keyed = found != entries_.end() ? found->second : none;
        auto k = keyed.begin();
        auto u = unkeyed_.begin();
        while (k != keyed.end() || u != unkeyed_.end()) {
            const int index = u == unkeyed_.end() || (k != keyed.end() && *k < *u) ? *k++ : *u++;
            if (match(index)) return index;
        }
        return -1;
    }

private:
    bool RulesChanged();
    // Adds the hashes of the name's parts as its listing orders them (the database link's, then its own);
    // false at a part that is not an identifier.
    bool HashParts(const TSQLQualifiedName& name, TKey& key) const;

    TacBaseSQLContext& context_;
    std::unordered_map<TKey, std::vector<int>> entries_;
    std::vector<int> unkeyed_;
    int indexed_ = 0;
    // The name rules the keys were made under.
    const TacBaseSyntaxProvider* provider_ = nullptr;
    int rule_ = -1;
};

} // namespace velmar
