#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace velmar {

// A set of token kinds.
class TacKindSet {
public:
    TacKindSet() = default;
    explicit TacKindSet(int kindCount) : bits_(static_cast<std::size_t>((kindCount + 63) / 64)) {}
    bool Contains(int kind) const {
        auto word = static_cast<std::size_t>(kind) / 64;
        return kind >= 0 && word < bits_.size() && (bits_[word] >> (kind % 64) & 1u) != 0;
    }
    void Add(int kind);
    bool AddAll(const TacKindSet& other); // whether anything was new
    int Count() const;
    // Equal bits: a set may keep words of zeros past its last kind.
    bool operator==(const TacKindSet& other) const = default;
    bool SameKinds(const TacKindSet& other) const;
    std::vector<int> Kinds() const;
    // The kinds of this set that the other one lacks.
    std::vector<int> KindsNotIn(const TacKindSet& other) const;

private:
    std::vector<std::uint64_t> bits_;
};

} // namespace velmar
