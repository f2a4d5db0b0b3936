#include "sql/tree/StatsIndex.h"

#include "sql/SQLContext.h"
#include "sql/SyntaxProvider.h"

#include <cstdint>

namespace velmar {

void TacStatsIndex::Clear() {
    entries_.clear();
    unkeyed_.clear();
    indexed_ = 0;
}

std::optional<TacStatsIndex::TKey> TacStatsIndex::NameKey(const TSQLQualifiedName* name) const {
    if (name == nullptr) return std::nullopt;
    TKey key = u"N";
    for (const TacNamePart& part : name->NameParts().Listing()) {
        if (!part.Identifier) return std::nullopt;
        key += context_.NormalizedIdentifierText(part);
        key += u'\0';
    }
    return key;
}

TacStatsIndex::TKey TacStatsIndex::PointerKey(const void* pointer) {
    const auto bits = reinterpret_cast<std::uintptr_t>(pointer);
    TKey key(1 + sizeof bits / 2, u'P');
    for (std::size_t i = 0; i < sizeof bits / 2; ++i) key[1 + i] = static_cast<char16_t>(bits >> (16 * i));
    return key;
}

TacStatsIndex::TKey TacStatsIndex::PairKey(const TKey& first, const TKey& second) {
    TKey key = first;
    key += u'\x1';
    key += second;
    return key;
}

bool TacStatsIndex::RulesChanged() {
    const TacBaseSyntaxProvider* provider = context_.SyntaxProvider();
    const int rule = provider != nullptr ? static_cast<int>(provider->GetIdentCaseSens()) : -1;
    if (provider == provider_ && rule == rule_) return false;
    provider_ = provider;
    rule_ = rule;
    return true;
}

} // namespace velmar
