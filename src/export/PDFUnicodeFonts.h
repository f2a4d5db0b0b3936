#pragma once

#include "export/FontFiles.h"
#include "export/Graphics.h"
#include "export/PDFFonts.h"

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace velmar {

// A piece of text drawn with one face: the face's resource number (/U0, /U1, ...) and its glyphs as the
// hexadecimal digits of a PDF string, two bytes a glyph.
struct TPDFGlyphRun {
    int Font = 0;
    std::string Glyphs;
};

// The TrueType faces that draw the text the 8-bit font encodings cannot hold. A character is drawn from
// the face that stands in for the cell's font, or else from an installed face that has it. Each face used
// becomes a composite font of two-byte glyph numbers whose program holds only the glyphs the document
// shows, with a map from its glyphs back to Unicode for text extraction. The programs are made when the
// document ends, once per face.
class TPDFUnicodeFonts {
public:
    TPDFUnicodeFonts();
    ~TPDFUnicodeFonts();
    TPDFUnicodeFonts(const TPDFUnicodeFonts&) = delete;
    TPDFUnicodeFonts& operator=(const TPDFUnicodeFonts&) = delete;

    // The runs that draw a UTF-8 text in the screen font. Control characters are drawn as blanks; a
    // character that no installed face has is drawn as "?", and malformed UTF-8 as replacement characters;
    // both set lost.
    std::vector<TPDFGlyphRun> Runs(TPDFObjectWriter& writer, const TFont& font, std::string_view text, bool& lost);
    int Count() const { return static_cast<int>(faces_.size()); }
    // The font object of the face with that resource number; empty while no text uses the face.
    std::string ObjectNumber(int index) const;
    // The font objects of the faces in use, with their descendants, descriptors, programs and Unicode maps.
    void WriteFonts(TPDFObjectWriter& writer);
    void Clear();

private:
    struct Face;
    // The face of a font file, opened once; -1 when it has no TrueType outlines it may embed.
    int OpenFace(const TFontFile& file);
    int PrimaryFace(const TFont& font);
    // The face and glyph that draw the character: the primary face's, another open face's, or an installed
    // face's; false when none has it.
    bool FindGlyph(const TFont& font, int primary, char32_t c, int& face, std::uint16_t& glyph);
    void WriteFace(TPDFObjectWriter& writer, Face& face);

    std::vector<std::unique_ptr<Face>> faces_;
    std::map<std::string, int> opened_; // by file and index
    std::map<std::string, int> primary_; // by face name and style
    std::set<char32_t> searched_; // characters already looked for among the installed faces
};

} // namespace velmar
