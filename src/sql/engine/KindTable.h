#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace velmar {

// Values looked up by a token kind, each kept once however many kinds share it: a grammar has some hundreds of
// kinds, a table of one branch a few values.
template <typename T>
class TacKindTable {
public:
    // nullptr where the kind is not listed.
    const T* At(int kind) const {
        const auto at = static_cast<std::size_t>(kind);
        return kind >= 0 && at < indexOf_.size() && indexOf_[at] != 0 ? &values_[indexOf_[at] - 1u] : nullptr;
    }
    // Lists the value for the kind, or the value kept already that same takes for it.
    template <typename Same = std::equal_to<>>
    void Add(int kind, const T& value, const Same& same = {}) {
        std::size_t index = 0;
        while (index < values_.size() && !same(values_[index], value)) ++index;
        if (index == values_.size()) values_.push_back(value);
        const auto at = static_cast<std::size_t>(kind);
        if (at >= indexOf_.size()) indexOf_.resize(at + 1);
        indexOf_[at] = static_cast<std::uint16_t>(index + 1);
    }
    bool operator==(const TacKindTable& other) const = default;

private:
    std::vector<std::uint16_t> indexOf_; // 1 + the index in values_; 0 where the kind is not listed
    std::vector<T> values_;
};

} // namespace velmar
