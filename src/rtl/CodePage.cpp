/*
 * Converts text between UTF-8 and legacy code pages, and chooses the ANSI and OEM pages that suit
 * the user's locale. The locale name is split into parts, which select a pair of pages by
 * language, with exceptions for some territories and scripts. Conversions first try an ASCII
 * shortcut, then handle UTF-8 and page 720 directly, and send the rest through iconv descriptors
 * kept open in one shared cache. A character the target page lacks becomes "?". The process's own
 * pages, the cache and the byte tables are created on first use and kept; the cache and the tables
 * are guarded by mutexes.
 */
#include "rtl/CodePage.h"

#include "rtl/Exception.h"
#include "rtl/Unicode.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <iconv.h>
#include <map>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace velmar {

namespace {

// The pages of a language, found by its lower-case code alone. Cases that depend on territory or
// script are settled in PagesForLocale before this table is searched.
struct LanguagePages {
    std::string_view Language;
    int Ansi;
    int Oem;
};

// Used for languages the table lacks, which includes an empty locale name and "C".
constexpr int kDefaultAnsi = 1252;
constexpr int kDefaultOem = 437;

constexpr LanguagePages kLanguagePages[] = {
    // Western European
    {"af", 1252, 850},
    {"ca", 1252, 850},
    {"cy", 1252, 850},
    {"da", 1252, 850},
    {"de", 1252, 850},
    {"en", 1252, 850},
    {"es", 1252, 850},
    {"eu", 1252, 850},
    {"fi", 1252, 850},
    {"fo", 1252, 850},
    {"fr", 1252, 850},
    {"fy", 1252, 850},
    {"ga", 1252, 850},
    {"gd", 1252, 850},
    {"gl", 1252, 850},
    {"id", 1252, 850},
    {"is", 1252, 850},
    {"it", 1252, 850},
    {"lb", 1252, 850},
    {"ms", 1252, 850},
    {"nb", 1252, 850},
    {"nl", 1252, 850},
    {"nn", 1252, 850},
    {"no", 1252, 850},
    {"oc", 1252, 850},
    {"pt", 1252, 850},
    {"sv", 1252, 850},
    {"sw", 1252, 850},
    // Central European
    {"bs", 1250, 852},
    {"cs", 1250, 852},
    {"hr", 1250, 852},
    {"hu", 1250, 852},
    {"pl", 1250, 852},
    {"ro", 1250, 852},
    {"sk", 1250, 852},
    {"sl", 1250, 852},
    {"sq", 1250, 852},
    {"tk", 1250, 852},
    // Cyrillic
    {"ba", 1251, 866},
    {"be", 1251, 866},
    {"bg", 1251, 866},
    {"kk", 1251, 866},
    {"ky", 1251, 866},
    {"mk", 1251, 866},
    {"mn", 1251, 866},
    {"ru", 1251, 866},
    {"sah", 1251, 866},
    {"sr", 1251, 866},
    {"tg", 1251, 866},
    {"tt", 1251, 866},
    {"uk", 1251, 866},
    // Greek, Turkish, Hebrew, Arabic, Baltic
    {"el", 1253, 737},
    {"az", 1254, 857},
    {"tr", 1254, 857},
    {"uz", 1254, 857},
    {"he", 1255, 862},
    {"iw", 1255, 862},
    {"yi", 1255, 862},
    {"ar", 1256, 720},
    {"ckb", 1256, 720},
    {"fa", 1256, 720},
    {"ps", 1256, 720},
    {"ug", 1256, 720},
    {"ur", 1256, 720},
    {"et", 1257, 775},
    {"lt", 1257, 775},
    {"lv", 1257, 775},
    // Thai, Vietnamese and the East Asian double-byte pages
    {"th", 874, 874},
    {"vi", 1258, 1258},
    {"ja", 932, 932},
    {"ko", 949, 949},
    {"zh", 936, 936},
};

// The parts of a locale name in lower case, without their separators; a part that was not given is
// empty.
struct LocaleParts {
    std::string Language;
    std::string Territory;
    std::string Codeset;
    std::string Modifier;
};

// "ll_TT.codeset@modifier", every part but the language optional.
LocaleParts SplitLocaleName(std::string_view name) {
    LocaleParts parts;
    // Points to the part being filled, and each separator moves it on. "sr_RS.UTF-8@latin" becomes
    // "sr", "rs", "utf-8" and "latin".
    std::string* current = &parts.Language;
    for (char c : name) {
        // An underscore inside the codeset belongs to its name and does not start a territory.
        if (c == '_' && current != &parts.Codeset)
            current = &parts.Territory;
        else if (c == '.')
            current = &parts.Codeset;
        else if (c == '@')
            current = &parts.Modifier;
        else if (current)
            *current += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return parts;
}

// Returns the ANSI page first and the OEM page second. The special cases must come before the
// table, whose entries know only the language and would answer for them too.
std::pair<int, int> PagesForLocale(const LocaleParts& parts) {
    if (parts.Language == "zh" && (parts.Territory == "tw" || parts.Territory == "hk" || parts.Territory == "mo"))
        return {950, 950};
    // English: the US DOS page in the countries whose Windows keeps it, the multilingual one elsewhere.
    if (parts.Language == "en") {
        // The empty entry is a bare "en" without a territory. "en_US" therefore gets 1252 and 437,
        // "en_GB" 1252 and 850.
        constexpr std::string_view dosUsTerritories[] = {"", "us", "in", "my", "ph", "sg", "za", "zw"};
        const bool dosUs = std::find(std::begin(dosUsTerritories), std::end(dosUsTerritories), parts.Territory) !=
                           std::end(dosUsTerritories);
        return {kDefaultAnsi, dosUs ? kDefaultOem : 850};
    }
    // The script outweighs the language here: Serbian in Latin letters takes the Central European
    // pages, and Azerbaijani or Uzbek in Cyrillic the Cyrillic ones.
    if (parts.Language == "sr" && parts.Modifier == "latin") return {1250, 852};
    if ((parts.Language == "az" || parts.Language == "uz") && parts.Modifier == "cyrillic") return {1251, 866};
    for (const LanguagePages& entry : kLanguagePages)
        if (entry.Language == parts.Language) return {entry.Ansi, entry.Oem};
    return {kDefaultAnsi, kDefaultOem};
}

// The Arabic DOS page has no iconv module on glibc; its upper half comes from this table.
constexpr char16_t kCodePage720High[128] = {
    0x0080, 0x0081, 0x00E9, 0x00E2, 0x0084, 0x00E0, 0x0086, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x008D, 0x008E, 0x008F, 0x0090, 0x0651, 0x0652, 0x00F4, 0x00A4, 0x0640, 0x00FB, 0x00F9, 0x0621, 0x0622,
    0x0623, 0x0624, 0x00A3, 0x0625, 0x0626, 0x0627, 0x0628, 0x0629, 0x062A, 0x062B, 0x062C, 0x062D, 0x062E,
    0x062F, 0x0630, 0x0631, 0x0632, 0x0633, 0x0634, 0x0635, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C,
    0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x0636, 0x0637, 0x0638, 0x0639, 0x063A, 0x0641, 0x00B5, 0x0642,
    0x0643, 0x0644, 0x0645, 0x0646, 0x0647, 0x0648, 0x0649, 0x064A, 0x2261, 0x064B, 0x064C, 0x064D, 0x064E,
    0x064F, 0x0650, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

std::string CodePage720ToUtf8(std::string_view bytes) {
    std::string result;
    result.reserve(bytes.size());
    for (char byte : bytes) {
        const auto b = static_cast<unsigned char>(byte);
        // Bytes below 0x80 are ASCII and stand for themselves; the others index the table after
        // 0x80 is taken off.
        AppendUtf8(result, b < 0x80 ? char32_t{b} : char32_t{kCodePage720High[b - 0x80]});
    }
    return result;
}

// The reverse of CodePage720ToUtf8. The text has to be valid UTF-8, which Utf8ToCodePage sees to
// before calling.
std::string Utf8ToCodePage720(std::string_view validText) {
    // The inverse map is built once, on the first call, and only read afterwards, so calls from
    // several threads need no lock.
    static const std::unordered_map<char32_t, char> encode = [] {
        std::unordered_map<char32_t, char> table;
        for (int i = 0; i < 128; ++i) table.emplace(kCodePage720High[i], static_cast<char>(0x80 + i));
        return table;
    }();
    std::string result;
    result.reserve(validText.size());
    std::size_t pos = 0;
    while (pos < validText.size()) {
        // Moves pos past the whole code point, which is what advances the loop.
        const char32_t c = NextUtf8CodePoint(validText, pos);
        if (c < 0x80) {
            result += static_cast<char>(c);
        } else {
            const auto found = encode.find(c);
            // One "?" for each missing character, however many UTF-8 bytes it had.
            result += found == encode.end() ? '?' : found->second;
        }
    }
    return result;
}

// Pages whose bytes below 0x80 are ASCII, so that ASCII text passes through them unchanged.
bool KeepsAscii(int codePage) {
    // A page not listed, such as 10000, gets no shortcut: even plain ASCII text in it goes through
    // the full conversion.
    switch (codePage) {
    case 437:
    case 720:
    case 737:
    case 775:
    case 850:
    case 852:
    case 855:
    case 857:
    case 862:
    case 866:
    case 874:
    case 932:
    case 936:
    case 949:
    case 950:
    case 1250:
    case 1251:
    case 1252:
    case 1253:
    case 1254:
    case 1255:
    case 1256:
    case 1257:
    case 1258:
    case kCodePageUtf8: return true;
    default: return false;
    }
}

// iconv names to try for a code page, best first.
std::vector<std::string> IconvNames(int codePage) {
    // iconv implementations differ in the names they know, so Descriptor tries these in turn and
    // keeps the first that opens.
    switch (codePage) {
    case 932: return {"CP932", "SHIFT_JIS"};
    case 936: return {"CP936", "GBK"};
    case 949: return {"CP949", "UHC", "EUC-KR"};
    case 950: return {"CP950", "BIG5"};
    case 10000: return {"MACINTOSH"};
    default: return {"CP" + std::to_string(codePage), "WINDOWS-" + std::to_string(codePage)};
    }
}

// How far to move past an input unit that cannot be converted.
using SkipFunction = std::size_t (*)(std::string_view input, std::size_t pos);

// Steps over a whole character, so that an unconvertible one of three bytes yields one "?" and not
// three. The caller's position stays as it is, since pos is a copy.
std::size_t SkipUtf8CodePoint(std::string_view input, std::size_t pos) {
    const std::size_t start = pos;
    NextUtf8CodePoint(input, pos);
    return pos - start;
}

// Used when decoding a code page: after a bad byte, the next one gets a chance to start a
// character of its own.
std::size_t SkipByte(std::string_view, std::size_t) { return 1; }

// Open descriptors by (from, to) iconv name. A descriptor is used by one conversion at a time, so the
// whole conversion runs under the lock.
class IconvCache {
public:
    // Only descriptors that opened are ever stored, so each one can be closed.
    ~IconvCache() {
        for (auto& [names, descriptor] : descriptors_) iconv_close(descriptor);
    }

    // Converts the whole input in either direction, writing the replacement for each unit that
    // cannot be converted. Bad input therefore never fails the call; a page iconv does not know
    // makes Descriptor throw.
    std::string Convert(int codePage, bool toCodePage, std::string_view input, SkipFunction skip,
                        std::string_view replacement) {
        std::lock_guard lock(mutex_);
        const iconv_t descriptor = Descriptor(codePage, toCodePage);
        // A cached descriptor may still be in the shift state of the last text; this call puts it
        // back to its initial state.
        iconv(descriptor, nullptr, nullptr, nullptr, nullptr);
        // A first guess that can be too small: 100 Thai bytes of page 874 need 300 bytes in UTF-8,
        // but the buffer starts at 216 and is doubled to 432.
        std::string output(input.size() * 2 + 16, '\0');
        std::size_t written = 0;
        // Runs one iconv call over the rest of the input (or, with no input, writes out what the
        // descriptor holds back), growing the output as needed; false on a unit it cannot convert.
        const auto run = [&](char** in, std::size_t* inLeft) {
            for (;;) {
                // Worked out again on every pass, because resizing may move the buffer.
                char* out = output.data() + written;
                std::size_t outLeft = output.size() - written;
                const std::size_t result = iconv(descriptor, in, inLeft, &out, &outLeft);
                written = static_cast<std::size_t>(out - output.data());
                if (result != static_cast<std::size_t>(-1)) return true;
                // A full buffer is the only failure handled here. iconv has already moved the
                // input pointer past what it converted, so the next pass goes on from there.
                if (errno != E2BIG) return false;
                output.resize(output.size() * 2);
            }
        };
        char* in = const_cast<char*>(input.data());
        std::size_t inLeft = input.size();
        // Each round converts up to the next bad unit, replaces that and continues behind it.
        // Skipping at least one byte each time is what makes the loop end.
        while (!run(&in, &inLeft)) {
            // EILSEQ or EINVAL: an input unit the other side cannot take, or one cut short at the end.
            // Pages with combining marks (1255, 1258) hold back the character before it: that goes first.
            run(nullptr, nullptr);
            // Limited to what is left, so that inLeft, which is unsigned, cannot wrap below zero.
            const std::size_t skipped = std::min(inLeft, skip(input, static_cast<std::size_t>(in - input.data())));
            in += skipped;
            inLeft -= skipped;
            // Overwrites spare room after the written part; near the end of the buffer, replace
            // makes the string longer as needed.
            output.replace(written, replacement.size(), replacement);
            written += replacement.size();
        }
        // The last character may still be held back in the descriptor, so it is written out before
        // the unused room is cut off.
        run(nullptr, nullptr);
        output.resize(written);
        return output;
    }

private:
    // Called with the lock held. The two directions of a page are separate descriptors, hence the
    // flag in the key. A failed page is not remembered, so asking for it again tries the names
    // again and throws again.
    iconv_t Descriptor(int codePage, bool toCodePage) {
        const auto key = std::make_pair(codePage, toCodePage);
        if (const auto found = descriptors_.find(key); found != descriptors_.end()) return found->second;
        for (const std::string& name : IconvNames(codePage)) {
            const iconv_t descriptor =
                toCodePage ? iconv_open(name.c_str(), "UTF-8") : iconv_open("UTF-8", name.c_str());
            if (descriptor != reinterpret_cast<iconv_t>(-1)) return descriptors_.emplace(key, descriptor).first->second;
        }
        throw EConvertError("Code page " + std::to_string(codePage) + " is not supported");
    }

    std::mutex mutex_;
    std::map<std::pair<int, bool>, iconv_t> descriptors_;
};

IconvCache& Iconv() {
    // One cache for the process, created by the first conversion that needs iconv.
    static IconvCache cache;
    return cache;
}

using ByteTable = std::array<char, 256>;

// Maps every byte of one page to its byte in the other by going through UTF-8, once for each pair
// of pages. From 1251 to 866, byte 0xC0 is U+0410 and becomes 0x80.
const ByteTable& RecodeTable(int fromCodePage, int toCodePage) {
    static std::mutex mutex;
    static std::map<std::pair<int, int>, ByteTable> tables;
    // Held while the table is filled, which takes the iconv cache's lock inside this one. Code
    // under the cache's lock must therefore never call back into here.
    std::lock_guard lock(mutex);
    const auto key = std::make_pair(fromCodePage, toCodePage);
    if (const auto found = tables.find(key); found != tables.end()) return found->second;
    ByteTable table;
    for (int b = 0; b < 256; ++b) {
        const std::string character = CodePageToUtf8(std::string(1, static_cast<char>(b)), fromCodePage);
        const std::string recoded = Utf8ToCodePage(character, toCodePage);
        // A result that is not exactly one byte cannot fit the table and becomes "?".
        table[static_cast<std::size_t>(b)] = recoded.size() == 1 ? recoded[0] : '?';
    }
    // The reference stays valid after the lock is released: a map does not move its entries, and
    // none is erased or changed.
    return tables.emplace(key, table).first->second;
}

} // namespace

// The first variable that is set and not empty wins, in the order POSIX gives them for character
// handling; an empty string when there is none.
std::string CodePageLocaleName() {
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value) return value;
    }
    return "";
}

// A UTF-8 codeset overrides the language. Other codesets are ignored: "ru_RU.KOI8-R" still gives
// 1251.
int AnsiCodePageForLocale(std::string_view localeName) {
    const LocaleParts parts = SplitLocaleName(localeName);
    // The codeset is spelled "UTF-8", "utf8", "UTF8", ...
    return parts.Codeset == "utf-8" || parts.Codeset == "utf8" ? kCodePageUtf8 : PagesForLocale(parts).first;
}

// Ignores even a UTF-8 codeset, so "ru_RU.UTF-8" gives 1251 here where AnsiCodePageForLocale gives
// UTF-8.
int LegacyAnsiCodePageForLocale(std::string_view localeName) {
    return PagesForLocale(SplitLocaleName(localeName)).first;
}

int OemCodePageForLocale(std::string_view localeName) { return PagesForLocale(SplitLocaleName(localeName)).second; }

int AnsiCodePage() {
    // Read from the environment once; later changes to the variables have no effect. The two
    // functions below work the same way.
    static const int codePage = AnsiCodePageForLocale(CodePageLocaleName());
    return codePage;
}

int LegacyAnsiCodePage() {
    static const int codePage = LegacyAnsiCodePageForLocale(CodePageLocaleName());
    return codePage;
}

int OemCodePage() {
    static const int codePage = OemCodePageForLocale(CodePageLocaleName());
    return codePage;
}

// The name of a page as a charset label: 1251 gives "windows-1251" and 866 gives "IBM866". These
// are not the names passed to iconv.
std::string CodePageCharsetName(int codePage) {
    switch (codePage) {
    case kCodePageUtf8: return "UTF-8";
    case 932: return "Shift_JIS";
    case 936: return "GBK";
    case 949: return "EUC-KR";
    case 950: return "Big5";
    case 720:
    case 737:
        // MS-DOS pages without an IANA name.
        return "cp" + std::to_string(codePage);
    default:
        // The Windows pages are 874 and 1250 up; the lower ones are IBM (MS-DOS) pages.
        return (codePage == 874 || codePage >= 1250 ? "windows-" : "IBM") + std::to_string(codePage);
    }
}

std::string Utf8ToCodePage(std::string_view text, int codePage) {
    // Skips validation, the lock and iconv for the commonest text, and needs both conditions: the
    // page must keep ASCII as it is.
    if (KeepsAscii(codePage) && IsAscii(text)) return std::string(text);
    // Repaired before any conversion, because the page 720 encoder and SkipUtf8CodePoint both step
    // through the text by code points.
    std::string valid = IsValidUtf8(text) ? std::string(text) : ToValidUtf8(text);
    if (codePage == kCodePageUtf8) return valid;
    if (codePage == 720) return Utf8ToCodePage720(valid);
    return Iconv().Convert(codePage, true, valid, SkipUtf8CodePoint, "?");
}

std::string CodePageToUtf8(std::string_view bytes, int codePage) {
    if (KeepsAscii(codePage) && IsAscii(bytes)) return std::string(bytes);
    // Even from UTF-8 the bytes are not simply copied: invalid sequences are repaired, so the
    // result is always valid.
    if (codePage == kCodePageUtf8) return ToValidUtf8(bytes);
    if (codePage == 720) return CodePage720ToUtf8(bytes);
    return Iconv().Convert(codePage, false, bytes, SkipByte, "?");
}

std::string Utf8ToAnsi(std::string_view text) { return Utf8ToCodePage(text, AnsiCodePage()); }

std::string AnsiToUtf8(std::string_view bytes) { return CodePageToUtf8(bytes, AnsiCodePage()); }

// Valid UTF-8 is taken as such, with or without a byte order mark; only other bytes are read in
// the fallback page. The mark is never part of the result.
std::string TextFileToUtf8(std::string_view bytes, int fallbackCodePage) {
    constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
    if (bytes.substr(0, byteOrderMark.size()) == byteOrderMark) bytes.remove_prefix(byteOrderMark.size());
    return IsValidUtf8(bytes) ? std::string(bytes) : CodePageToUtf8(bytes, fallbackCodePage);
}

// Converts byte by byte, so the result is as long as the input. A character without a byte in the
// OEM page becomes "?".
std::string AnsiToOem(std::string_view bytes, int ansiCodePage, int oemCodePage) {
    if (ansiCodePage == oemCodePage) return std::string(bytes);
    const ByteTable& table = RecodeTable(ansiCodePage, oemCodePage);
    std::string result(bytes.size(), '\0');
    // The cast matters: where char is signed, a byte from 0x80 up would otherwise give a negative
    // index.
    for (std::size_t i = 0; i < bytes.size(); ++i) result[i] = table[static_cast<unsigned char>(bytes[i])];
    return result;
}

std::string AnsiToOem(std::string_view bytes) { return AnsiToOem(bytes, AnsiCodePage(), OemCodePage()); }

} // namespace velmar
