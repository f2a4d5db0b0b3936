#pragma once

#include "export/db/jet/JetRow.h"

#include <string>
#include <vector>

namespace velmar {

// The key an index keeps for a row: per key column a flag byte (ascending: 0x7F, or 0x00 for NULL;
// descending: the complement, with the value's bytes complemented too) and the value in a form whose bytes
// sort as the values do. Text takes the General sort order's codes; binary
// values and replication ids go in runs of eight bytes; a Boolean is never NULL (false is its unset bit).
class TJetIndexKey {
public:
    explicit TJetIndexKey(const TJetLayout& layout) : layout_(&layout) {}

    // fields: a row of def as TJetRow parses it. EJetError naming the index (indexName) when a key column's
    // type, or a character of its text, is one this program cannot place in the index's order.
    std::string Of(const TJetTableDef& def, const TJetRealIndex& index, const std::vector<TJetField>& fields,
                   const std::string& indexName) const;
    // How many of the index's key columns are NULL in the row (a Boolean never is).
    static std::size_t NullColumns(const TJetTableDef& def, const TJetRealIndex& index,
                                   const std::vector<TJetField>& fields);

private:
    // The General sort order's codes of a text value, in the direction of its key column.
    std::string TextCodes(const TJetColumnDef& col, std::string_view stored, bool ascending,
                          const std::string& indexName) const;

    const TJetLayout* layout_;
};

} // namespace velmar
