/*
 * Keeps token kinds as bits, 64 to a word, in a vector that grows on demand and is not shrunk
 * here. Sets with the same kinds can therefore differ in length, so the methods that take a second
 * set treat words missing from either side as zeros.
 */
#include "sql/engine/KindSet.h"

#include <algorithm>
#include <bit>

namespace velmar {

void TacKindSet::Add(int kind) {
    // Kind 70 lands in word 1 as bit 6; the kind must not be negative.
    auto word = static_cast<std::size_t>(kind) / 64;
    if (word >= bits_.size()) bits_.resize(word + 1);
    bits_[word] |= std::uint64_t{1} << (kind % 64);
}

bool TacKindSet::AddAll(const TacKindSet& other) {
    if (other.bits_.size() > bits_.size()) bits_.resize(other.bits_.size());
    // Growth alone does not count as a change, only a new bit does.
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

bool TacKindSet::SameKinds(const TacKindSet& other) const {
    const std::vector<std::uint64_t>& shorter = bits_.size() <= other.bits_.size() ? bits_ : other.bits_;
    const std::vector<std::uint64_t>& longer = bits_.size() <= other.bits_.size() ? other.bits_ : bits_;
    // Comparing over the shorter length keeps both reads in bounds; the longer set's extra words
    // must then be zero.
    return std::equal(shorter.begin(), shorter.end(), longer.begin()) &&
           std::all_of(longer.begin() + static_cast<std::ptrdiff_t>(shorter.size()), longer.end(),
                       [](std::uint64_t word) { return word == 0; });
}

namespace {

// The kinds of the set bits of the words, lowest first; a grammar's sets hold some hundreds of kinds, so a set
// is read word by word rather than kind by kind.
std::vector<int> KindsOfWords(const std::vector<std::uint64_t>& words, const std::vector<std::uint64_t>* without) {
    std::vector<int> kinds;
    for (std::size_t i = 0; i < words.size(); ++i) {
        std::uint64_t word = words[i];
        if (without != nullptr && i < without->size()) word &= ~(*without)[i];
        // Clears the lowest set bit each round: 0b10100 in word 1 yields 66, then 68.
        for (; word != 0; word &= word - 1) kinds.push_back(static_cast<int>(i * 64) + std::countr_zero(word));
    }
    return kinds;
}

} // namespace

std::vector<int> TacKindSet::Kinds() const { return KindsOfWords(bits_, nullptr); }

std::vector<int> TacKindSet::KindsNotIn(const TacKindSet& other) const { return KindsOfWords(bits_, &other.bits_); }

} // namespace velmar
