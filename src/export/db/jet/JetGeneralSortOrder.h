#pragma once

#include "export/db/jet/JetGeneralSortOrderTables.h"

#include <string>
#include <string_view>

namespace velmar {

// The General sort order: the bytes an index key holds for a text value, as Access writes them in Access 97
// files (Jet 3) and in Access 2000 to 2003 files (Jet 4). Each character has a primary code; accents,
// characters the order places after the primary codes (control characters, and in Jet 4 the hyphen and the
// apostrophe) and marks on some letters follow all primary codes, so that they only break ties.
class TJetGeneralSortOrder {
public:
    explicit TJetGeneralSortOrder(bool jet4) : runs_(JetGeneralCodeRuns(jet4)), jet4_(jet4) {}

    // Where text holds the first character the order has no code for, or npos: in Jet 4 a character
    // outside the Basic Multilingual Plane, in Jet 3 one no Western code page has.
    std::size_t Unplaced(std::u16string_view text) const;
    // The key bytes of text, which Unplaced passes, in an ascending or a descending column.
    std::string Codes(std::u16string_view text, bool ascending) const;

private:
    struct TCharCodes {
        TJetCharClass Class;
        std::string Code, Extra;
        std::uint8_t Flag;
    };
    TCharCodes Of(char16_t c) const;
    std::string Jet3Codes(std::u16string_view text) const;
    std::string Jet4Codes(std::u16string_view text) const;

    std::span<const TJetCodeRun> runs_;
    bool jet4_;
};

} // namespace velmar
