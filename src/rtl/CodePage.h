#pragma once

#include <string>
#include <string_view>

namespace velmar {

constexpr int kCodePageUtf8 = 65001;

// The locale that decides the process's code pages: the first set one of LC_ALL, LC_CTYPE and LANG
// ("" when none is set).
std::string CodePageLocaleName();

// The Windows ANSI code page of a POSIX locale name such as "pl_PL.UTF-8" or "sr_RS@latin": UTF-8 (65001)
// when the locale's codeset is UTF-8, as on Windows set to use UTF-8 for worldwide language support, and
// otherwise the language's legacy page.
int AnsiCodePageForLocale(std::string_view localeName);
// The legacy ANSI and the OEM code page of the locale's language (and, for Chinese and English, its
// territory), whatever its codeset, as Windows chooses them from the system locale. "C", "POSIX", "" and
// languages without a page of their own give 1252 and 437. Formats whose own encoding cannot hold UTF-8
// take the legacy page.
int LegacyAnsiCodePageForLocale(std::string_view localeName);
int OemCodePageForLocale(std::string_view localeName);

// The process's code pages, fixed at first use from CodePageLocaleName().
int AnsiCodePage();
int LegacyAnsiCodePage();
int OemCodePage();

// The name a document declares its encoding by when it is written in the code page: "windows-1252",
// "IBM850", "Shift_JIS", "UTF-8", ... (IANA names where there is one, so that any reader knows it).
std::string CodePageCharsetName(int codePage);

// UTF-8 text to the bytes of a code page and back. A character the page lacks, malformed UTF-8 and a
// byte sequence the page does not define each become "?". Code page 65001 is UTF-8 itself (malformed
// sequences become U+FFFD). A code page that cannot be converted raises EConvertError.
std::string Utf8ToCodePage(std::string_view text, int codePage);
std::string CodePageToUtf8(std::string_view bytes, int codePage);

// The same with the process's ANSI code page.
std::string Utf8ToAnsi(std::string_view text);
std::string AnsiToUtf8(std::string_view bytes);

// The text of a file as UTF-8: a UTF-8 byte-order mark is dropped, and bytes that are not valid UTF-8
// are taken as text in the fallback code page (the legacy ANSI page, as Windows programs write files).
std::string TextFileToUtf8(std::string_view bytes, int fallbackCodePage = LegacyAnsiCodePage());

// Bytes of one code page to the bytes of another, byte for byte, so the length stays: a byte whose
// character is not one byte in the target page becomes "?". Equal pages leave the bytes unchanged.
std::string AnsiToOem(std::string_view bytes, int ansiCodePage, int oemCodePage);
// The same from the process's ANSI to its OEM code page.
std::string AnsiToOem(std::string_view bytes);

} // namespace velmar
