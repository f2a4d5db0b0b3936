#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velmar {

struct TWordPageSetup;

// An RTF document as the document model keeps it: the font and colour tables it refers to, and the rest
// of its header and its body as they were written, so that nothing of it is lost when more is appended.
struct TRTFDocumentContent {
    struct Font {
        int Number = 0;
        std::string Name; // as written in the file's code page
        std::string Group; // the whole table entry; empty for a font the model adds
    };
    struct Color {
        std::string Entry; // the entry's control words, without its ";"
        long RGB = -1; // -1: the automatic colour
    };

    int CodePage = 0; // 0: the process's ANSI code page
    int DefaultFont = 0;
    int UnicodeSkip = 1; // characters after \u that readers without Unicode take
    std::vector<Font> Fonts;
    std::vector<Color> Colors;
    std::string HeaderGroups; // style sheet, information and other header groups
    std::string Body;
};

// Reads an RTF document's tables, page setup and body. EWordError naming the file when the bytes are not
// RTF or end before the document's group closes.
TRTFDocumentContent ReadRTFDocument(const std::string& fileName, std::string_view rtf, TWordPageSetup& setup);

} // namespace velmar
