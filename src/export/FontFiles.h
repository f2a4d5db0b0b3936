#pragma once

#include "export/Graphics.h"

#include <string>
#include <vector>

// FreeType's handle types, without its headers.
struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace velmar {

// A face in a font file: a TrueType collection holds several.
struct TFontFile {
    std::string Path;
    int Index = 0;

    bool operator==(const TFontFile&) const = default;
};

// The process's FreeType library; null when it cannot start.
FT_LibraryRec_* FreeTypeLibrary();

// The system font fontconfig chooses for a face name and style (its aliases map the usual desktop faces to
// metric-compatible ones); false when there is none.
bool MatchFontFile(const TFont& font, TFontFile& file);

// The TrueType faces that have the character, in the order fontconfig prefers them for the face name and
// style.
std::vector<TFontFile> TrueTypeFilesWith(const TFont& font, char32_t c);

// Whether a loaded face has TrueType outlines whose licence allows embedding them in a document.
bool IsEmbeddableTrueType(FT_FaceRec_* face);

} // namespace velmar
