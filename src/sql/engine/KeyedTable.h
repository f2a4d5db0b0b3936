#pragma once

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace velmar {

// A map from 64-bit keys to values in one block of slots, found by open addressing: a parse that remembers a
// few dozen results makes no allocation for each, and emptying it for the next parse frees nothing.
template <class Value>
class TacKeyedTable {
public:
    // The value for the key, a default one where the key is new.
    Value& operator[](std::uint64_t key) {
        if (2 * (count_ + 1) > slots_.size()) Grow();
        Slot& slot = slots_[Find(key)];
        if (slot.Key != key) {
            slot = {key, Value{}};
            ++count_;
        }
        return slot.Item;
    }
    // The value for a key the table holds.
    const Value& at(std::uint64_t key) const {
        const Slot& slot = slots_[Find(key)];
        assert(slot.Key == key);
        return slot.Item;
    }
    std::size_t size() const { return count_; }
    // Empties the table, keeping its slots where they were mostly used: emptying a table a long statement grew
    // for each short one that follows would cost the long one's size every time.
    void clear() {
        if (count_ == 0) return;
        if (slots_.size() > kKeptSlots && slots_.size() > 16 * count_) return Release();
        for (Slot& slot : slots_) slot.Key = kEmpty;
        count_ = 0;
    }
    // Empties the table and gives its slots back.
    void Release() {
        std::vector<Slot>().swap(slots_);
        count_ = 0;
    }

private:
    // No key the table is given is all ones.
    static constexpr std::uint64_t kEmpty = ~std::uint64_t{0};
    static constexpr std::size_t kKeptSlots = 1024;
    struct Slot {
        std::uint64_t Key = kEmpty;
        Value Item{};
    };

    // The slot of the key, or the empty one where it would go.
    std::size_t Find(std::uint64_t key) const {
        assert(key != kEmpty && !slots_.empty());
        const std::size_t mask = slots_.size() - 1;
        std::size_t at = static_cast<std::size_t>((key * 0x9E3779B97F4A7C15u) >> 32) & mask;
        while (slots_[at].Key != key && slots_[at].Key != kEmpty) at = (at + 1) & mask;
        return at;
    }
    void Grow() {
        std::vector<Slot> old(std::max<std::size_t>(2 * slots_.size(), 64));
        old.swap(slots_);
        for (Slot& slot : old)
            if (slot.Key != kEmpty) slots_[Find(slot.Key)] = std::move(slot);
    }

    std::vector<Slot> slots_;
    std::size_t count_ = 0;
};

} // namespace velmar
