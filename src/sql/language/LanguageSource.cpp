/*
 * Reads and writes the texts of one language, kept as ini sections in memory. Wide text is the
 * basic form: the narrow ReadString and WriteString convert to and from the source's code page and
 * hand over to the wide methods. Multi-line texts and lists are spread over numbered entries,
 * which reading filters by prefix, sorts by number and joins again. A source has to be loaded
 * before LoadGeneralSettings runs, since charset and reading order come from the same entries, and
 * the charset then decides the code page of each narrow text.
 */
#include "sql/language/LanguageSource.h"

#include "sql/language/LanguageResources.h"

#include "rtl/CodePage.h"
#include "rtl/Format.h"
#include "rtl/StrToNumber.h"
#include "rtl/Unicode.h"

#include <sstream>
#include <utility>

namespace velmar {

namespace {

const std::u16string kGeneralSettings = u"General Settings";

// The highest line index of a text: every missing line up to the highest one is an empty line, so one entry
// with a huge index would otherwise make a text of billions of empty lines.
constexpr int kMaxLineIndex = 9999;

struct CharsetName {
    const char16_t* Name;
    std::uint8_t Charset;
};

// Names must be in upper case, because CharsetFromName compares them with the upper-cased input.
constexpr CharsetName kCharsetNames[] = {
    {u"ANSI_CHARSET", ANSI_CHARSET},
    {u"DEFAULT_CHARSET", DEFAULT_CHARSET},
    {u"SYMBOL_CHARSET", SYMBOL_CHARSET},
    {u"MAC_CHARSET", MAC_CHARSET},
    {u"SHIFTJIS_CHARSET", SHIFTJIS_CHARSET},
    {u"HANGEUL_CHARSET", HANGEUL_CHARSET},
    {u"JOHAB_CHARSET", JOHAB_CHARSET},
    {u"GB2312_CHARSET", GB2312_CHARSET},
    {u"CHINESEBIG5_CHARSET", CHINESEBIG5_CHARSET},
    {u"GREEK_CHARSET", GREEK_CHARSET},
    {u"TURKISH_CHARSET", TURKISH_CHARSET},
    {u"VIETNAMESE_CHARSET", VIETNAMESE_CHARSET},
    {u"HEBREW_CHARSET", HEBREW_CHARSET},
    {u"ARABIC_CHARSET", ARABIC_CHARSET},
    {u"BALTIC_CHARSET", BALTIC_CHARSET},
    {u"RUSSIAN_CHARSET", RUSSIAN_CHARSET},
    {u"THAI_CHARSET", THAI_CHARSET},
    {u"EASTEUROPE_CHARSET", EASTEUROPE_CHARSET},
    {u"OEM_CHARSET", OEM_CHARSET},
};

// Removes from lines every entry that does not belong to the entry prefix, and strips the prefix from the
// others, keeping only those whose remaining name is an integer (the line's index).
void KeepIndexedLines(TacWideStrings& lines, const std::u16string& prefix) {
    // Runs backwards so that a deletion does not shift entries still to be visited.
    for (int i = lines.GetCount() - 1; i >= 0; --i) {
        const std::u16string& line = lines.Get(i);
        int index = 0;
        // With the prefix "acQBErrorExecQuery." the entry "acQBErrorExecQuery.1=%0:s" becomes
        // "1=%0:s", while an entry whose remaining name is not a number is dropped.
        if (!WideStartsWith(line, prefix) || !TryWideToInt(NamePart(line.substr(prefix.size())), index)) {
            lines.Delete(i);
        } else {
            lines.Put(i, line.substr(prefix.size()));
        }
    }
}

// Expects lines that went through KeepIndexedLines: the result of the conversion is ignored, as
// only integer names are left by then.
int IndexOfLine(const TacWideStrings& lines, int i) {
    int index = 0;
    TryWideToInt(lines.GetName(i), index);
    return index;
}

} // namespace

std::uint8_t CharsetFromName(const std::u16string& name) {
    const std::u16string upper = WideUpperCase(name);
    for (const CharsetName& entry : kCharsetNames) {
        if (upper == entry.Name) {
            return entry.Charset;
        }
    }
    return DEFAULT_CHARSET;
}

bool IsRightToLeftName(const std::u16string& name) { return !WideSameText(name, u"BiDiLeftToRight"); }

int CodePageOfCharset(std::uint8_t charset) {
    switch (charset) {
    case ANSI_CHARSET: return 1252;
    case SHIFTJIS_CHARSET: return 932;
    case HANGEUL_CHARSET: return 949;
    case JOHAB_CHARSET: return 1361;
    case GB2312_CHARSET: return 936;
    case CHINESEBIG5_CHARSET: return 950;
    case GREEK_CHARSET: return 1253;
    case TURKISH_CHARSET: return 1254;
    case VIETNAMESE_CHARSET: return 1258;
    case HEBREW_CHARSET: return 1255;
    case ARABIC_CHARSET: return 1256;
    case BALTIC_CHARSET: return 1257;
    case RUSSIAN_CHARSET: return 1251;
    case THAI_CHARSET: return 874;
    // Covers EASTEUROPE_CHARSET and also the default, symbol, Mac and OEM charsets, so a language
    // file without a CharSet entry is treated as code page 1250.
    default: return 1250;
    }
}

std::u16string AnsiToWideCP(const std::string& bytes, int codePage) {
    // The conversion goes through UTF-8 as the middle step, here and on the way back.
    return bytes.empty() ? std::u16string() : Utf8ToUtf16(CodePageToUtf8(bytes, codePage));
}

std::string WideToAnsiCP(const std::u16string& text, int codePage) {
    return text.empty() ? std::string() : Utf8ToCodePage(Utf16ToUtf8(text), codePage);
}

TacQBLanguageSourceBase::TacQBLanguageSourceBase(std::u16string name) : name_(std::move(name)) {}

// Depends on the virtual ReadWideString, so it can't run in the base constructor, where that
// method is still pure.
void TacQBLanguageSourceBase::LoadGeneralSettings() {
    charSet_ = CharsetFromName(ReadWideString(kGeneralSettings, u"CharSet", u"DEFAULT_CHARSET"));
    // The charset has to be known first because it picks the default reading order: a Hebrew or
    // Arabic file without a BiDiMode entry becomes right to left, any other left to right.
    const bool rightToLeftCharset = charSet_ == HEBREW_CHARSET || charSet_ == ARABIC_CHARSET;
    const std::u16string biDiMode =
        ReadWideString(kGeneralSettings, u"BiDiMode", rightToLeftCharset ? u"BiDiRightToLeft" : u"BiDiLeftToRight");
    biDiMode_ = IsRightToLeftName(biDiMode) ? bdRightToLeft : bdLeftToRight;
}

std::string TacQBLanguageSourceBase::ReadString(const std::u16string& section, const std::u16string& key,
                                                const std::string& defaultText) {
    const int codePage = GetCodePage();
    // The default makes the round trip too, so defaultText must already be in the source's code
    // page.
    return WideToAnsiCP(ReadWideString(section, key, AnsiToWideCP(defaultText, codePage)), codePage);
}

void TacQBLanguageSourceBase::WriteString(const std::u16string& section, const std::u16string& key,
                                          const std::string& value) {
    WriteWideString(section, key, AnsiToWideCP(value, GetCodePage()));
}

// Rebuilds a text from its numbered entries, with gaps as empty lines: key.0=A and key.2=C give
// "A", an empty line and "C", joined by CR LF. The default is used only when no entry is left, so
// an entry with an empty value gives an empty text.
std::u16string TacQBLanguageSourceIniFile::ReadWideString(const std::u16string& section, const std::u16string& key,
                                                          const std::u16string& defaultText) {
    TacWideStrings lines = iniFile_.ReadSectionLines(section);
    // The plain entry is line 0, like key.0.
    for (int i = 0; i < lines.GetCount(); ++i) {
        if (lines.GetName(i) == key) {
            lines.Put(i, key + u".0=" + lines.GetValueFromIndex(i));
        }
    }
    KeepIndexedLines(lines, key + u".");
    for (int i = lines.GetCount() - 1; i >= 0; --i) {
        // Must come before the last index is taken below, which sets the length of the result; an
        // entry key.10000 is ignored as if it were absent.
        if (IndexOfLine(lines, i) > kMaxLineIndex) {
            lines.Delete(i);
        }
    }
    if (lines.GetCount() == 0) {
        return defaultText;
    }
    // The order has to be numeric, as text order would put 10 before 2 and the last entry would no
    // longer hold the highest index.
    lines.SortByName(CompareAsIntegers);
    const int last = IndexOfLine(lines, lines.GetCount() - 1);
    std::u16string result;
    int line = 0;
    for (int index = 0; index <= last; ++index) {
        if (index > 0) {
            result += u"\r\n";
        }
        // Steps over entries already passed, including a second one with the same index, so of
        // duplicates only the first in sorted order is used.
        while (line < lines.GetCount() && IndexOfLine(lines, line) < index) {
            ++line;
        }
        if (line < lines.GetCount() && IndexOfLine(lines, line) == index) {
            result += lines.GetValueFromIndex(line);
        }
    }
    return result;
}

void TacQBLanguageSourceIniFile::WriteWideString(const std::u16string& section, const std::u16string& key,
                                                 const std::u16string& value) {
    DeleteWideKey(section, key);
    const std::vector<std::u16string> lines = SplitLines(value);
    if (lines.size() > 1) {
        for (std::size_t i = 0; i < lines.size(); ++i) {
            iniFile_.WriteValue(section, key + u"." + Utf8ToUtf16(IntToStr(static_cast<std::int64_t>(i))), lines[i]);
        }
    } else {
        iniFile_.WriteValue(section, key, value);
    }
}

void TacQBLanguageSourceIniFile::DeleteWideKey(const std::u16string& section, const std::u16string& key) {
    iniFile_.DeleteKey(section, key);
}

void TacQBLanguageSourceIniFile::ReadStrings(const std::u16string& section, const std::u16string& key,
                                             TStringList& destination, const TStringList* defaults) {
    TacWideStrings lines = iniFile_.ReadSectionLines(section);
    KeepIndexedLines(lines, key + u".Item");
    lines.SortByName(CompareAsIntegers);
    // The destination must not be the same list as defaults, which is read only after this
    // clearing.
    destination.Clear();
    if (defaults == nullptr) {
        return;
    }
    // The defaults fix the length: with three defaults and two translated items the third item is
    // the default, and surplus translations are left out.
    for (int i = 0; i < defaults->Count(); ++i) {
        destination.Add(i < lines.GetCount() ? Utf16ToUtf8(lines.GetValueFromIndex(i)) : defaults->Strings(i));
    }
}

void TacQBLanguageSourceIniFile::WriteStrings(const std::u16string& section, const std::u16string& key,
                                              const TStringList& list) {
    // Without this, writing two items over a list of three would leave the old Item2 behind.
    DeleteStrings(section, key);
    for (int i = 0; i < list.Count(); ++i) {
        WriteWideString(section, key + u".Item" + Utf8ToUtf16(IntToStr(i)), Utf8ToUtf16(list.Strings(i)));
    }
}

void TacQBLanguageSourceIniFile::DeleteStrings(const std::u16string& section, const std::u16string& key) {
    // FindSection gives access to the stored section itself, so the deletions below change the
    // file in memory; a section that does not exist has nothing to delete.
    TacWideStrings* lines = iniFile_.FindSection(section);
    if (lines == nullptr) {
        return;
    }
    const std::u16string prefix = key + u".Item";
    for (int i = lines->GetCount() - 1; i >= 0; --i) {
        // The prefix alone decides, so the pieces of a multi-line item, such as key.Item0.1, are
        // removed as well.
        if (WideStartsWith(lines->GetName(i), prefix)) {
            lines->Delete(i);
        }
    }
}

TacQBLanguageSourceResource::TacQBLanguageSourceResource(std::u16string name, const std::string& resourceName,
                                                         const std::string& resourceType)
    : TacQBLanguageSourceIniFile(std::move(name)) {
    const std::string* data = FindResource(resourceName, resourceType);
    if (data == nullptr) {
        throw EResNotFound(Format("Resource %s not found", {resourceName}));
    }
    std::istringstream stream(*data);
    IniFile().LoadFromStream(stream);
    // Has to follow the loading, or it would find no entries and settle on the defaults. During
    // construction the call reaches the ini file's ReadWideString, not an override in a class
    // derived from this one.
    LoadGeneralSettings();
}

} // namespace velmar
