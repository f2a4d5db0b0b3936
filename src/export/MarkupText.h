#pragma once

#include "export/SMEExportSettings.h"

#include <string>
#include <string_view>

namespace velmar {

// Cell text for markup formats. The encoders work on bytes: the ASCII characters that markup gives a
// meaning to become references and every other byte passes unchanged, so they suit UTF-8 and code-page
// text alike.

// XML character data and attribute values: the five XML entities, numeric references for tab and line
// breaks (so attribute values keep them), and "?" for the control characters XML cannot carry at all.
std::string EncodeXMLText(std::string_view text);
// HTML text: the HTML entities for the markup characters and numeric references for tab and line breaks.
std::string EncodeHTMLText(std::string_view text);
// The same appended to out.
void AppendHTMLText(std::string& out, std::string_view text);

// True for a character an XML 1.0 document can hold: tab, the line breaks, and U+0020 on but U+FFFE and
// U+FFFF. HTML pages are held to the same.
bool IsXMLCharacter(char32_t c);
// The cell text as a markup file can carry it: malformed UTF-8 becomes U+FFFD and a character XML cannot
// hold "?". False when nothing was replaced.
bool ReplaceNonXMLCharacters(std::string& text);

// The code page a markup file of the character set is written in: the Windows ANSI or the MS-DOS OEM
// page, where references carry the characters the page lacks; 0 for EBCDIC, whose bytes the run makes.
int MarkupCodePage(TCharacterSet characterSet);
// The code page a file of the character set declares.
std::string MarkupCharsetName(TCharacterSet characterSet);

// UTF-8 markup text in a code page; a character the page lacks becomes a numeric character reference.
std::string ToCodePageWithReferences(std::string_view text, int codePage);
// UTF-8 text as CDATA sections in a code page: "]]>" is split across two sections, and a carriage return
// or a character the page lacks is written between sections as a character reference (other control
// characters as "?"). codePage 0 leaves the other bytes as they are.
std::string CDATAText(std::string_view text, int codePage);

// A valid XML name: characters that cannot be in a name, or that the code page lacks (codePage 0: no such
// test), become "_", and a name that cannot begin with its first character gets "_" in front.
std::string ValidXMLName(std::string_view name, int codePage);

} // namespace velmar
