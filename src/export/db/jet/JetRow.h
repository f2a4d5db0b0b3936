#pragma once

#include "export/db/jet/JetTableDef.h"

#include <string>
#include <string_view>
#include <vector>

namespace velmar {

// One column's part of a row: its bytes, or NULL. A Boolean keeps its value in the null mask, so a true
// Boolean is a field that is not null.
struct TJetField {
    bool Null = true;
    std::string Bytes;
};

// The row layout: the column count, the fixed-length columns at their offsets, the variable-length columns,
// their offset table (Jet 3: one byte per offset, with a jump table for rows past 256 bytes) and the null mask.
class TJetRow {
public:
    // fields: one per column of def, in the order of def.Columns. EJetError when the row exceeds the page.
    static std::string Build(const TJetLayout& layout, const TJetTableDef& def, const std::vector<TJetField>& fields);
    static std::vector<TJetField> Parse(const TJetLayout& layout, const TJetTableDef& def, std::string_view row);
};

} // namespace velmar
