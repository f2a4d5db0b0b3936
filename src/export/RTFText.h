#pragma once

#include "rtl/Exception.h"

#include <string>
#include <string_view>

namespace velmar {

class TBitmap;

// The word processor's error and page setup live here so that the RTF reader needs nothing of the
// document model.
class EWordError : public Exception {
public:
    using Exception::Exception;
};

struct TWordPageSetup {
    double TopMargin = 72, BottomMargin = 72, LeftMargin = 72, RightMargin = 72; // points
    int Orientation = 0; // 0 portrait, 1 landscape
    double PageWidth = 612, PageHeight = 792; // portrait, points
};

// Text as RTF characters: "\", "{" and "}" escaped, line breaks as \line, tabs as \tab and other control
// characters as \'hh. UTF-8 text
// (codePage > 0) has each character of the code page as its byte (\'hh above 127) and any other character
// as \u with "?" for readers without Unicode; with codePage 0 the bytes are taken as they are and those
// above 127 written as \'hh.
std::string RTFText(std::string_view text, int codePage);

// True for a character RTF text carries: any but NUL, which readers drop.
bool IsRTFCharacter(char32_t c);

// The picture group of a bitmap: "{\pict\dibitmap " + its DIB as lower-case hexadecimal digits + " }".
std::string PictureToRTF(const TBitmap& bitmap);

} // namespace velmar
