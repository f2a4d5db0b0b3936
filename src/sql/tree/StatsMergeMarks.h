#pragma once

#include <cstdint>
#include <unordered_map>

namespace velmar {

// What a statistics list has merged from each other list since it was last emptied, so that merging the
// same list again reads only the entries it gained meanwhile. Statistics are merged upward until a pass adds
// nothing, and without this every pass read every child's entries again. A list keeps its stamp while it only
// gains entries at its end; it takes a new one when it is emptied or an entry it holds changes, and a source
// whose stamp is not the one marked is read from its start.
class TacStatsMergeMarks {
public:
    // A stamp no list had before.
    static std::uint64_t NewStamp();

    void Clear() { marks_.clear(); }
    // How many of the source's first entries were merged under this stamp; 0 for any other stamp.
    int Merged(const void* source, std::uint64_t stamp) const;
    void Mark(const void* source, std::uint64_t stamp, int count);

private:
    struct TMark {
        std::uint64_t Stamp;
        int Count;
    };
    std::unordered_map<const void*, TMark> marks_;
};

} // namespace velmar
