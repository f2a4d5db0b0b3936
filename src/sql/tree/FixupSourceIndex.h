#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace velmar {

class TSQLFromSource;
class TSQLObjectColumn;

// The FROM sources visible during a fix-up run, in registration order, found by the names through which a
// column of two parts or more can reach one: its alias, its object's alternate name, the rightmost or the
// leftmost part of its object's name. A source that such a column might reach in another way (an object name
// that is not an identifier or that starts like the default database or schema, fields of several parts) is
// a candidate for every column. The keys only narrow the search: the fix-up's own rules decide, among the
// candidates in the same order, which source binds, so a column binds as it would after trying every source.
class TacFixupSourceIndex {
public:
    void Push(const TSQLFromSource& source);
    void Truncate(std::size_t count);

    // The positions, last first, of the sources that can bind the column; none when every source can.
    std::optional<std::vector<int>> Candidates(const TSQLObjectColumn& column) const;

private:
    using TKey = std::u16string;

    std::vector<std::vector<TKey>> keysAt_;
    std::vector<bool> alwaysAt_;
    std::unordered_map<TKey, std::vector<int>> positions_;
    std::vector<int> always_;
};

} // namespace velmar
