#pragma once

#include "sql/WideStringMemIniFile.h"

#include "rtl/Exception.h"
#include "rtl/StringList.h"

#include <cstdint>
#include <string>
#include <vector>

namespace velmar {

// A resource of the program's own data that does not exist.
VELMAR_EXCEPTION_CLASS(EResNotFound, Exception);

// Windows font charsets as language files name them.
constexpr std::uint8_t ANSI_CHARSET = 0;
constexpr std::uint8_t DEFAULT_CHARSET = 1;
constexpr std::uint8_t SYMBOL_CHARSET = 2;
constexpr std::uint8_t MAC_CHARSET = 77;
constexpr std::uint8_t SHIFTJIS_CHARSET = 128;
constexpr std::uint8_t HANGEUL_CHARSET = 129;
constexpr std::uint8_t JOHAB_CHARSET = 130;
constexpr std::uint8_t GB2312_CHARSET = 134;
constexpr std::uint8_t CHINESEBIG5_CHARSET = 136;
constexpr std::uint8_t GREEK_CHARSET = 161;
constexpr std::uint8_t TURKISH_CHARSET = 162;
constexpr std::uint8_t VIETNAMESE_CHARSET = 163;
constexpr std::uint8_t HEBREW_CHARSET = 177;
constexpr std::uint8_t ARABIC_CHARSET = 178;
constexpr std::uint8_t BALTIC_CHARSET = 186;
constexpr std::uint8_t RUSSIAN_CHARSET = 204;
constexpr std::uint8_t THAI_CHARSET = 222;
constexpr std::uint8_t EASTEUROPE_CHARSET = 238;
constexpr std::uint8_t OEM_CHARSET = 255;

constexpr std::uint8_t bdLeftToRight = 0;
constexpr std::uint8_t bdRightToLeft = 1;

// The charset a constant name stands for, compared without regard to case; DEFAULT_CHARSET for any other text.
std::uint8_t CharsetFromName(const std::u16string& name);
// Whether a "BiDiMode" value means right to left: anything but BiDiLeftToRight (in any case) does.
bool IsRightToLeftName(const std::u16string& name);
// The code page that the texts of a charset are written in.
int CodePageOfCharset(std::uint8_t charset);
// Text in a code page to wide text and back; characters the page lacks become "?".
std::u16string AnsiToWideCP(const std::string& bytes, int codePage);
std::string WideToAnsiCP(const std::u16string& text, int codePage);

// The texts of one user-interface language, looked up by section and key.
class TacQBLanguageSourceBase {
public:
    explicit TacQBLanguageSourceBase(std::u16string name);
    virtual ~TacQBLanguageSourceBase() = default;
    TacQBLanguageSourceBase(const TacQBLanguageSourceBase&) = delete;
    TacQBLanguageSourceBase& operator=(const TacQBLanguageSourceBase&) = delete;

    const std::u16string& Name() const { return name_; }
    std::uint8_t BiDiMode() const { return biDiMode_; }
    std::uint8_t CharSet() const { return charSet_; }
    int GetCodePage() const { return CodePageOfCharset(charSet_); }
    // Reads the charset and the reading order from the section "General Settings".
    void LoadGeneralSettings();

    virtual void Flush() {}
    // Texts in the source's code page, converted to and from the wide texts.
    virtual std::string ReadString(const std::u16string& section, const std::u16string& key,
                                   const std::string& defaultText);
    virtual void WriteString(const std::u16string& section, const std::u16string& key, const std::string& value);
    virtual void DeleteKey(const std::u16string& section, const std::u16string& key) { DeleteWideKey(section, key); }
    virtual std::u16string ReadWideString(const std::u16string& section, const std::u16string& key,
                                          const std::u16string& defaultText) = 0;
    virtual void WriteWideString(const std::u16string& section, const std::u16string& key,
                                 const std::u16string& value) = 0;
    virtual void DeleteWideKey(const std::u16string& section, const std::u16string& key) = 0;
    // The destination gets as many items as the default list has (none without
    // one): the translated item where there is one, else the default item.
    virtual void ReadStrings(const std::u16string& /*section*/, const std::u16string& /*key*/,
                             TStringList& /*destination*/, const TStringList* /*defaults*/) {}
    virtual void WriteStrings(const std::u16string& /*section*/, const std::u16string& /*key*/,
                              const TStringList& /*list*/) {}
    virtual void DeleteStrings(const std::u16string& /*section*/, const std::u16string& /*key*/) {}

private:
    std::u16string name_;
    std::uint8_t biDiMode_ = bdLeftToRight;
    std::uint8_t charSet_ = DEFAULT_CHARSET;
};

// A language held as an ini text in memory. A text of several lines is stored as key.0, key.1, ... (up to
// key.9999); a list as key.Item0, key.Item1, ...
class TacQBLanguageSourceIniFile : public TacQBLanguageSourceBase {
public:
    explicit TacQBLanguageSourceIniFile(std::u16string name) : TacQBLanguageSourceBase(std::move(name)) {}

    TacWideStringMemIniFile& IniFile() { return iniFile_; }

    std::u16string ReadWideString(const std::u16string& section, const std::u16string& key,
                                  const std::u16string& defaultText) override;
    void WriteWideString(const std::u16string& section, const std::u16string& key,
                         const std::u16string& value) override;
    void DeleteWideKey(const std::u16string& section, const std::u16string& key) override;
    void ReadStrings(const std::u16string& section, const std::u16string& key, TStringList& destination,
                     const TStringList* defaults) override;
    void WriteStrings(const std::u16string& section, const std::u16string& key, const TStringList& list) override;
    void DeleteStrings(const std::u16string& section, const std::u16string& key) override;

private:
    TacWideStringMemIniFile iniFile_;
};

// A language read from a resource of the program's data; EResNotFound when there is no such resource.
class TacQBLanguageSourceResource : public TacQBLanguageSourceIniFile {
public:
    TacQBLanguageSourceResource(std::u16string name, const std::string& resourceName, const std::string& resourceType);
};

} // namespace velmar
