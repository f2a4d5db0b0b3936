#pragma once

#include "export/db/jet/JetDatabase.h"
#include "rtl/Value.h"

#include <string>
#include <string_view>

namespace velmar {

// The database definition page (page 0): the format's signature and version, and the block that the format
// keeps RC4-scrambled with a fixed key: code page, sort order, database key (0: pages not encrypted),
// password and, in Jet 4, the creation date that masks the password.
struct TJetHeaderPage {
    TJetFormat Format = TJetFormat::Jet4;
    int CodePage = 1252;
    int SortOrder = 0x409;
    std::uint32_t DatabaseKey = 0;
    TDateTime Created = 0;
    std::string Password; // UTF-8; empty when the file has none

    std::string Bytes() const;
    // The header of a Jet 3/4 file, or EJetError when the page is no such header.
    static TJetHeaderPage Parse(std::string_view page);
};

// EJetError unless text converts to and from the code page.
void JetCheckCodePage(int codePage);
// The sort order (a Windows locale id) the format records for text of a code page.
int JetSortOrderForCodePage(int codePage);
// The stream cipher that scrambles the header block; applying it twice gives the bytes back.
void JetRC4(std::string_view key, std::string& bytes, std::size_t offset, std::size_t length);

} // namespace velmar
