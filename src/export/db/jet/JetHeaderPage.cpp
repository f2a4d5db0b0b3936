/*
 * Builds page 0 of a Jet file and reads it back. Bytes() puts the fields at fixed offsets, masks
 * the Jet 4 password with the creation date and, last, runs RC4 over the block from 0x18; Parse()
 * undoes these steps in reverse. Signature and version lie below 0x18, so Parse() can read them in
 * clear and learn from the version how long the block is and which offsets apply. Both directions
 * share the offsets, the key and MaskPassword, so changing one of these changes what is written
 * and what is accepted alike.
 */
#include "export/db/jet/JetHeaderPage.h"

#include "export/db/jet/JetLayout.h"
#include "rtl/CodePage.h"
#include "rtl/Unicode.h"

#include <array>
#include <cmath>
#include <cstring>

namespace velmar {

namespace {

constexpr std::string_view kSignature("Standard Jet DB", 15);
constexpr std::size_t kVersionOffset = 0x14;
constexpr std::size_t kBlockOffset = 0x18;
// This offset and those below count from the start of the page, not of the scrambled block.
constexpr std::size_t kJet3SortOrderOffset = 0x3A;
constexpr std::size_t kCodePageOffset = 0x3C;
constexpr std::size_t kDatabaseKeyOffset = 0x3E;
constexpr std::size_t kPasswordOffset = 0x42;
constexpr std::size_t kJet4SortOrderOffset = 0x6E;
constexpr std::size_t kJet4CreatedOffset = 0x72;
const std::string kHeaderKey("\xC7\xDA\x39\x6B", 4);

std::size_t BlockLength(TJetFormat format) { return format == TJetFormat::Jet3 ? 126 : 128; }
// In bytes: Jet 4's 40 hold 20 UTF-16 units, Jet 3's 20 hold code page bytes.
std::size_t PasswordLength(TJetFormat format) { return format == TJetFormat::Jet3 ? 20 : 40; }

// Jet 4 masks the password with the whole days of the creation date, repeated every four bytes.
void MaskPassword(std::string& page, TDateTime created) {
    std::string mask(4, '\0');
    // A day of 36526.75 gives the mask 36526. The cast goes through a signed integer because a
    // creation date before day 0 is negative, and converting a negative double straight to
    // unsigned is undefined.
    JetPut(mask, 0, static_cast<std::uint32_t>(static_cast<std::int32_t>(std::floor(created))), 4);
    // XOR makes the same call mask and unmask. Unused password bytes are masked too, so the zero
    // that ends a password can be found only after unmasking.
    for (std::size_t i = 0; i < PasswordLength(TJetFormat::Jet4); ++i) page[kPasswordOffset + i] ^= mask[i % 4];
}

} // namespace

void JetCheckCodePage(int codePage) {
    try {
        // A trial conversion whose result is dropped; only whether it throws matters.
        Utf8ToCodePage("A", codePage);
    } catch (const EConvertError&) {
        throw EJetError("Code page " + std::to_string(codePage) + " is not one this program converts text to.");
    }
}

int JetSortOrderForCodePage(int codePage) {
    switch (codePage) {
    case 874: return 0x41E;
    case 932: return 0x411;
    case 936: return 0x804;
    case 949: return 0x412;
    case 950: return 0x404;
    case 1250: return 0x415;
    case 1251: return 0x419;
    case 1253: return 0x408;
    case 1254: return 0x41F;
    case 1255: return 0x40D;
    case 1256: return 0x401;
    case 1257: return 0x425;
    // Code page 1252 ends here as well, with the same value a new header starts with.
    default: return 0x409;
    }
}

// Works in place. The key must not be empty, since its size is a divisor, and offset + length must
// lie within bytes. The state is set up anew in each call, so a block has to go through in one
// call, from its start.
void JetRC4(std::string_view key, std::string& bytes, std::size_t offset, std::size_t length) {
    std::array<unsigned char, 256> state{};
    for (int i = 0; i < 256; ++i) state[i] = static_cast<unsigned char>(i);
    for (int i = 0, j = 0; i < 256; ++i) {
        j = (j + state[i] + static_cast<unsigned char>(key[i % key.size()])) & 0xFF;
        std::swap(state[i], state[j]);
    }
    for (std::size_t n = 0, i = 0, j = 0; n < length; ++n) {
        i = (i + 1) & 0xFF;
        j = (j + state[i]) & 0xFF;
        std::swap(state[i], state[j]);
        bytes[offset + n] ^= static_cast<char>(state[(state[i] + state[j]) & 0xFF]);
    }
}

std::string TJetHeaderPage::Bytes() const {
    const TJetLayout& layout = TJetLayout::Of(Format);
    std::string page(layout.PageSize, '\0');
    page[1] = 1;
    page.replace(4, kSignature.size(), kSignature);
    page[kVersionOffset] = layout.Jet4() ? 1 : 0;
    JetPut(page, kCodePageOffset, static_cast<std::uint32_t>(CodePage), 2);
    JetPut(page, kDatabaseKeyOffset, DatabaseKey, 4);
    if (layout.Jet4()) {
        std::u16string password = Utf8ToUtf16(Password);
        // Units past the twentieth are dropped.
        for (std::size_t i = 0; i < password.size() && i < PasswordLength(Format) / 2; ++i)
            JetPut(page, kPasswordOffset + 2 * i, password[i], 2);
        JetPut(page, kJet4SortOrderOffset, static_cast<std::uint32_t>(SortOrder), 2);
        // The date is stored as the bit pattern of the double, so a reader gets the same value and
        // from it the same mask.
        std::uint64_t created;
        std::memcpy(&created, &Created, sizeof created);
        JetPut(page, kJet4CreatedOffset, created, 8);
        MaskPassword(page, Created);
    } else {
        // An empty password skips the conversion and leaves its bytes zero. A longer one is cut to
        // 20 bytes after conversion, not to 20 characters.
        std::string password =
            Password.empty() ? std::string() : Utf8ToCodePage(Password, CodePage).substr(0, PasswordLength(Format));
        page.replace(kPasswordOffset, password.size(), password);
        JetPut(page, kJet3SortOrderOffset, static_cast<std::uint32_t>(SortOrder), 2);
    }
    // Has to come last: a field put into the block later would stand there unscrambled.
    JetRC4(kHeaderKey, page, kBlockOffset, BlockLength(Format));
    return page;
}

TJetHeaderPage TJetHeaderPage::Parse(std::string_view bytes) {
    // The 0x100 bytes asked for cover the longer of the two blocks, which ends at 0x18 + 128 =
    // 0x98.
    if (bytes.size() < 0x100 || bytes[0] != 0 || bytes.substr(4, kSignature.size()) != kSignature)
        throw EJetError("The file is not an Access database.");
    TJetHeaderPage header;
    switch (bytes[kVersionOffset]) {
    case 0: header.Format = TJetFormat::Jet3; break;
    case 1: header.Format = TJetFormat::Jet4; break;
    default: throw EJetError("The Access database is of a version later than Access 2000-2003.");
    }
    std::string page(bytes.substr(0, 0x100));
    JetRC4(kHeaderKey, page, kBlockOffset, BlockLength(header.Format));
    header.CodePage = static_cast<int>(JetGet(page, kCodePageOffset, 2));
    header.DatabaseKey = JetGet(page, kDatabaseKeyOffset, 4);
    if (header.Format == TJetFormat::Jet4) {
        header.SortOrder = static_cast<int>(JetGet(page, kJet4SortOrderOffset, 2));
        // The upper half is widened before the shift, so that its bits are not lost.
        std::uint64_t created = JetGet(page, kJet4CreatedOffset, 4) |
                                (static_cast<std::uint64_t>(JetGet(page, kJet4CreatedOffset + 4, 4)) << 32);
        std::memcpy(&header.Created, &created, sizeof created);
        // MaskPassword converts the date to a 32-bit integer, which is undefined for NaN, infinity
        // or a huge value. Such a date becomes 0, whose mask changes nothing.
        if (!std::isfinite(header.Created) || std::fabs(header.Created) > 3e6) header.Created = 0;
        MaskPassword(page, header.Created);
        std::u16string password;
        for (std::size_t i = 0; i < PasswordLength(header.Format) / 2; ++i) {
            char16_t unit = static_cast<char16_t>(JetGet(page, kPasswordOffset + 2 * i, 2));
            if (unit == 0) break;
            password.push_back(unit);
        }
        header.Password = Utf16ToUtf8(password);
    } else {
        header.SortOrder = static_cast<int>(JetGet(page, kJet3SortOrderOffset, 2));
        std::string password = page.substr(kPasswordOffset, PasswordLength(header.Format));
        // Without a zero byte, find gives npos and all 20 bytes are the password.
        password = password.substr(0, password.find('\0'));
        // Has to precede the check and the conversion below, which both use the code page. Jet 4
        // text is UTF-16, so that branch keeps the number as read.
        if (header.CodePage == 0) header.CodePage = 1252;
        JetCheckCodePage(header.CodePage);
        header.Password = CodePageToUtf8(password, header.CodePage);
    }
    return header;
}

} // namespace velmar
