/*
 * Packs the fields of a row into one byte string and takes such a string apart again. Build
 * appends from the front; Parse reads the column count there and then works back from the end,
 * through the null mask, the variable-column count and the offset table, so both must agree on the
 * size of each of these. A column finds its mask bit by Number and its bytes by FixedOffset or
 * VarIndex.
 */
#include "export/db/jet/JetRow.h"

#include "export/db/jet/JetDataPage.h"

namespace velmar {

namespace {

constexpr unsigned char kDummyJump = 0xFF;

[[noreturn]] void Damaged() { throw EJetError("A row of the database is damaged."); }

} // namespace

std::string TJetRow::Build(const TJetLayout& layout, const TJetTableDef& def, const std::vector<TJetField>& fields) {
    const int countSize = layout.RowCountSize;
    const std::size_t columnCount = def.Columns.size();
    std::string row;
    JetAppend(row, columnCount, countSize);
    // The fixed area has its full length in each row, so a null fixed column leaves zeros in its
    // place.
    row.append(static_cast<std::size_t>(def.FixedLength), '\0');
    std::string mask((columnCount + 7) / 8, '\0');
    std::vector<std::size_t> offsets(static_cast<std::size_t>(def.VarColumnCount) + 1, 0);
    std::vector<const TJetField*> variable(static_cast<std::size_t>(def.VarColumnCount), nullptr);
    for (std::size_t i = 0; i < columnCount; ++i) {
        const TJetColumnDef& col = def.Columns[i];
        // A set bit means not null: column 10 has bit 2 of byte 1. A true Boolean may come without
        // bytes, and then the bit is all that is written.
        if (!fields[i].Null) mask[col.Number / 8] |= static_cast<char>(1 << (col.Number % 8));
        if (col.VarIndex >= 0)
            variable[static_cast<std::size_t>(col.VarIndex)] = &fields[i];
        else if (!fields[i].Null && !fields[i].Bytes.empty())
            row.replace(static_cast<std::size_t>(countSize + col.FixedOffset), fields[i].Bytes.size(), fields[i].Bytes);
    }
    if (def.VarColumnCount > 0) {
        for (std::size_t v = 0; v < variable.size(); ++v) {
            // A null or empty variable column adds no bytes, so its offset equals the next one;
            // only the mask tells the two apart.
            offsets[v] = row.size();
            if (variable[v] && !variable[v]->Null) row += variable[v]->Bytes;
        }
        const std::size_t eod = row.size();
        offsets.back() = eod;
        if (layout.Jet4()) {
            for (std::size_t v = offsets.size(); v-- > 0;) JetAppend(row, offsets[v], 2);
            JetAppend(row, variable.size(), 2);
        } else {
            // The row's length decides how many jumps the reader expects; one more than the offsets need is
            // written as a dummy entry.
            const std::size_t trailer = offsets.size() + 1 + mask.size();
            // Each jump lengthens the row and may call for another, hence the loop. With 253 bytes
            // of data, three variable columns and a mask of 1 byte, the trailer is 6 and 258 / 256
            // gives one jump, though no offset reaches 256; the row ends up with 260 bytes.
            std::size_t jumps = 0;
            while ((eod + trailer + jumps - 1) / 256 > jumps) ++jumps;
            const std::size_t needed = eod / 256;
            // Parse can discount one dummy entry, not two.
            if (jumps > needed + 1) throw EJetError("The row has too many columns for an Access 97 row.");
            std::string jumpTable;
            // Entry k is the first offset that reaches (k + 1) * 256. Offsets 10, 100, 270 and 300
            // give one entry, 2, and 270 is stored as 14. Entries go in at the front, so the first
            // jump stands next to the count, where Parse starts.
            for (std::size_t k = 0; k < needed; ++k) {
                std::size_t first = 0;
                while (offsets[first] < (k + 1) * 256) ++first;
                jumpTable.insert(jumpTable.begin(), static_cast<char>(first));
            }
            if (jumps > needed) jumpTable.insert(jumpTable.begin(), static_cast<char>(kDummyJump));
            for (std::size_t v = offsets.size(); v-- > 0;) row.push_back(static_cast<char>(offsets[v] & 0xFF));
            row += jumpTable;
            row.push_back(static_cast<char>(variable.size()));
        }
    }
    row += mask;
    if (row.size() > TJetDataPage::MaxRowSize(layout))
        throw EJetError("The row has " + std::to_string(row.size()) + " bytes; a row holds at most " +
                        std::to_string(TJetDataPage::MaxRowSize(layout)) + ".");
    return row;
}

std::vector<TJetField> TJetRow::Parse(const TJetLayout& layout, const TJetTableDef& def, std::string_view row) {
    const int countSize = layout.RowCountSize;
    if (row.size() < static_cast<std::size_t>(countSize)) Damaged();
    // The row's own count sizes the mask, as it may differ from the table's.
    const std::size_t rowColumns = JetGet(row, 0, countSize);
    const std::size_t maskSize = (rowColumns + 7) / 8;
    if (row.size() < countSize + maskSize) Damaged();
    const std::string_view mask = row.substr(row.size() - maskSize);
    std::vector<std::size_t> offsets;
    if (def.VarColumnCount > 0) {
        const std::size_t end = row.size() - maskSize; // one past the variable-column count
        if (end < static_cast<std::size_t>(countSize + 1)) Damaged();
        const std::size_t varCount = JetGet(row, end - countSize, countSize);
        if (layout.Jet4()) {
            if (end < 2 + 2 * (varCount + 1)) Damaged();
            for (std::size_t v = 0; v <= varCount; ++v) offsets.push_back(JetGet(row, end - 4 - 2 * v, 2));
        } else {
            const std::size_t last = row.size() - 1;
            std::size_t jumps = (row.size() - 1) / 256;
            if (last < maskSize + jumps + 1 + varCount) Damaged();
            const std::size_t pointer = last - maskSize - jumps - 1;
            // pointer - varCount is where the offset table starts and so where the data ends. In
            // the 260-byte row above it is 253, below 256, so the one jump is a dummy: skipped in
            // the positions, but not used.
            if ((pointer - varCount) / 256 < jumps) --jumps;
            std::size_t used = 0;
            for (std::size_t v = 0; v <= varCount; ++v) {
                while (used < jumps && v == static_cast<unsigned char>(row[last - maskSize - used - 1])) ++used;
                // Once v reaches a jump entry, 256 is added from there on: the stored 14 becomes
                // 270 again.
                offsets.push_back(static_cast<unsigned char>(row[pointer - v]) + used * 256);
            }
        }
    }
    std::vector<TJetField> fields(def.Columns.size());
    for (std::size_t i = 0; i < def.Columns.size(); ++i) {
        const TJetColumnDef& col = def.Columns[i];
        const auto number = static_cast<std::size_t>(col.Number);
        // A column the row does not count stays null.
        if (number >= rowColumns || !(static_cast<unsigned char>(mask[number / 8]) & (1 << (number % 8)))) continue;
        fields[i].Null = false;
        if (col.Column.Type == TJetType::Boolean) continue;
        if (col.VarIndex < 0) {
            const std::size_t start = static_cast<std::size_t>(countSize + col.FixedOffset);
            const std::size_t length = static_cast<std::size_t>(col.Length);
            if (start + length > row.size()) Damaged();
            fields[i].Bytes.assign(row.substr(start, length));
        } else {
            const auto v = static_cast<std::size_t>(col.VarIndex);
            // The row has fewer variable columns than the table, so the value is absent, whatever
            // the mask says.
            if (v + 1 >= offsets.size()) {
                fields[i].Null = true;
                continue;
            }
            // Offsets that run backwards would wrap the unsigned length below.
            if (offsets[v] > offsets[v + 1] || offsets[v + 1] > row.size()) Damaged();
            fields[i].Bytes.assign(row.substr(offsets[v], offsets[v + 1] - offsets[v]));
        }
    }
    return fields;
}

} // namespace velmar
