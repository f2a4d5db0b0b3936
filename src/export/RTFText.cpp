#include "export/RTFText.h"

#include "export/Bitmap.h"
#include "rtl/CodePage.h"
#include "rtl/Unicode.h"

#include <cstdint>
#include <map>
#include <utility>

namespace velmar {

namespace {

// The parameter is unsigned so that the shift gives 0 to 15; a negative char would index before
// the table. Byte 0xE9 becomes \'e9.
void AppendHexByte(std::string& out, unsigned char b) {
    static constexpr char digits[] = "0123456789abcdef";
    out += "\\'";
    out += digits[b >> 4];
    out += digits[b & 15];
}

// The byte of a character in a single-byte code page, or -1 when the page lacks it.
int CodePageByte(char32_t c, int codePage) {
    // Answers are kept per page and character, -1 included, so a repeated character costs a lookup
    // instead of a conversion through strings.
    static std::map<std::pair<int, char32_t>, int> known;
    const auto key = std::make_pair(codePage, c);
    if (const auto it = known.find(key); it != known.end()) return it->second;
    std::string utf8;
    AppendUtf8(utf8, c);
    const std::string bytes = Utf8ToCodePage(utf8, codePage);
    const int b = bytes.size() == 1 && bytes != "?" ? static_cast<unsigned char>(bytes[0]) : -1;
    known.emplace(key, b);
    return b;
}

void AppendUnicode(std::string& out, char32_t c) {
    auto unit = [&out](unsigned u) { out += "\\u" + std::to_string(static_cast<std::int16_t>(u)) + "?"; };
    if (c > 0xFFFF) {
        c -= 0x10000;
        unit(0xD800 + static_cast<unsigned>(c >> 10));
        unit(0xDC00 + static_cast<unsigned>(c & 0x3FF));
    } else {
        unit(static_cast<unsigned>(c));
    }
}

} // namespace

std::string RTFText(std::string_view text, int codePage) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const auto byte = static_cast<unsigned char>(text[pos]);
        if (byte < 128) {
            ++pos;
            switch (byte) {
            case '\\':
            case '{':
            case '}':
                out += '\\';
                out += static_cast<char>(byte);
                break;
            case '\r':
                // pos is already past the carriage return, so a CR LF pair gives one line break,
                // not two.
                if (pos < text.size() && text[pos] == '\n') ++pos;
                out += "\\line ";
                break;
            case '\n': out += "\\line "; break;
            case '\t': out += "\\tab "; break;
            default:
                // Other control characters as their codes, so no raw byte of a binary value reaches the file.
                if (byte < 0x20)
                    AppendHexByte(out, byte);
                else
                    out += static_cast<char>(byte);
            }
        } else if (codePage == 0) {
            ++pos;
            AppendHexByte(out, byte);
        } else {
            // NextUtf8CodePoint moves pos past the character; nothing else advances the loop on
            // this branch.
            const char32_t c = NextUtf8CodePoint(text, pos);
            const int b = CodePageByte(c, codePage);
            if (b >= 0)
                AppendHexByte(out, static_cast<unsigned char>(b));
            else
                AppendUnicode(out, c);
        }
    }
    return out;
}

bool IsRTFCharacter(char32_t c) { return c != 0; }

std::string PictureToRTF(const TBitmap& bitmap) { return "{\\pict\\dibitmap " + LowerHex(bitmap.DIB()) + " }"; }

} // namespace velmar
