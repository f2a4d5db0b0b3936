#include "sql/engine/KindSet.h"

#include <bit>

namespace velmar {

void TacKindSet::Add(int kind) {
    auto word = static_cast<std::size_t>(kind) / 64;
    if (word >= bits_.size()) bits_.resize(word + 1);
    bits_[word] |= std::uint64_t{1} << (kind % 64);
}

bool TacKindSet::AddAll(const TacKindSet& other) {
    if (other.bits_.size() > bits_.size()) bits_.resize(other.bits_.size());
    bool changed = false;
    for (std::size_t i = 0; i < other.bits_.size(); ++i) {
        std::uint64_t merged = bits_[i] | other.bits_[i];
        changed = changed || merged != bits_[i];
        bits_[i] = merged;
    }
    return changed;
}

int TacKindSet::Count() const {
    int count = 0;
    for (std::uint64_t word : bits_) count += std::popcount(word);
    return count;
}

std::vector<int> TacKindSet::Kinds() const {
    std::vector<int> kinds;
    for (std::size_t i = 0; i < bits_.size() * 64; ++i)
        if (Contains(static_cast<int>(i))) kinds.push_back(static_cast<int>(i));
    return kinds;
}

std::vector<int> TacKindSet::KindsNotIn(const TacKindSet& other) const {
    std::vector<int> kinds;
    for (int kind : Kinds())
        if (!other.Contains(kind)) kinds.push_back(kind);
    return kinds;
}

} // namespace velmar
