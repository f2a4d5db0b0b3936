/*
 * Checks how a face, style and charset become a PDF font entry, and the exact lines such an entry
 * writes. LineCollector stands in for the PDF file: AddFont takes an object number from it for
 * each new entry, and WriteFonts then sends it the font objects line by line. Numbers are handed
 * out in sequence, so the expected texts can name objects such as 11 and 12 outright, and a change
 * in the order of numbering breaks them. The last two tests read the metrics of an installed face
 * and are skipped where none fits.
 */
#include "export/PDFFonts.h"
#include "PDFStreams.h"
#include "rtl/Files.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace velmar::test {
namespace {

// Collects the lines and numbers objects from 10 on.
class LineCollector : public TPDFObjectWriter {
public:
    // Copies the text, since the view need not outlive the call. One call makes one element,
    // however many bytes or line breaks it holds.
    void WritePDFLine(std::string_view text) override { Lines.emplace_back(text); }
    std::string NewObjectNumber() override { return std::to_string(next_++); }
    // Keeps the order of the calls, so a test checks both which objects were registered and in
    // what sequence.
    void RegisterObjectOffset(const std::string& number) override { Registered.push_back(number); }
    // Matches a whole line, so a trailing blank in the expected text counts.
    bool Has(const std::string& line) const { return std::find(Lines.begin(), Lines.end(), line) != Lines.end(); }
    // Joins the lines with a line feed so that one search can span several; it then succeeds only
    // if those lines follow one another directly.
    std::string Text() const {
        std::string all;
        for (const std::string& l : Lines) all += l + "\n";
        return all;
    }
    std::vector<std::string> Lines;
    std::vector<std::string> Registered;

private:
    int next_ = 10;
};

TFont Font(const std::string& name, unsigned style = 0, int size = 10) {
    TFont f;
    f.Name = name;
    f.Style = style;
    f.Size = size;
    return f;
}

struct BaseNameCase {
    const char* face;
    unsigned style;
    int charset;
    const char* baseName;
    bool standard;
};

TEST(PDFFontsTest, BaseNamesFromFaceAndStyle) {
    // The standard flag depends on the charset as well as the name: Arial gives Helvetica with
    // both 0 and 204, but only the first is standard. Charsets 128 and 136 override the face, and
    // a face without a mapping, such as Verdana, falls back to Times-Roman.
    const BaseNameCase cases[] = {
        {"Arial", 0, 0, "Helvetica", true},
        {"Arial", fsBold | fsItalic, 0, "Helvetica-BoldOblique", false},
        {"Arial", fsItalic, 0, "Helvetica-Oblique", false},
        {"MS Sans Serif", fsBold, 0, "Helvetica-Bold", false},
        {"Courier New", 0, 0, "Courier", true},
        {"Courier New", fsBold, 0, "Courier-Bold", false},
        {"Times New Roman", 0, 0, "Times-Roman", false},
        {"Times New Roman", fsBold | fsItalic, 0, "Times-BoldItalic", false},
        {"Symbol", 0, 0, "Symbol", true},
        {"Wingdings", 0, 0, "ZapfDingbats", true},
        {"Verdana", 0, 0, "Times-Roman", false},
        {"Arial", 0, 204, "Helvetica", false},
        {"Arial", 0, 128, "JapanFont", false},
        {"Arial", 0, 136, "ChineseTraditionalFont", false},
    };
    for (const BaseNameCase& c : cases) {
        TPDFFont font;
        font.BaseName = TPDFFonts::GetBaseFontName(Font(c.face, c.style), c.charset);
        font.Charset = c.charset;
        EXPECT_EQ(font.BaseName, c.baseName) << c.face << " " << c.style;
        EXPECT_EQ(font.IsStandardFont(), c.standard) << c.face << " " << c.style << " " << c.charset;
    }
}

TEST(PDFFontsTest, FullAndEncodingNames) {
    struct Case {
        const char* face;
        int charset;
        const char* fullName;
        const char* encoding;
    };
    // The full name is the base name plus a suffix for the charset, with none for 0. A charset
    // without a suffix name appends its number, as 177 does. The encoding follows the charset,
    // except that the Symbol face has StandardEncoding even with 0.
    const Case cases[] = {
        {"Arial", 0, "Helvetica", "WinAnsiEncoding"},
        {"Arial", 204, "Helvetica-Russian", "WinAnsiEncoding"},
        {"Arial", 238, "Helvetica-EastEurope", "WinAnsiEncoding"},
        {"Arial", 77, "Helvetica-MAC", "MacRomanEncoding"},
        {"Arial", 2, "Helvetica-Symbol", "StandardEncoding"},
        {"Symbol", 0, "Symbol", "StandardEncoding"},
        {"Arial", 177, "Helvetica-177", "WinAnsiEncoding"},
    };
    for (const Case& c : cases) {
        TPDFFont font;
        font.FaceName = c.face;
        font.BaseName = TPDFFonts::GetBaseFontName(Font(c.face), c.charset);
        font.Charset = c.charset;
        EXPECT_EQ(font.GetFullName(), c.fullName);
        EXPECT_EQ(font.GetEncodingName(), c.encoding) << c.fullName;
    }
}

TEST(PDFFontsTest, DifferencesOfEachCodePage) {
    struct Case {
        int charset;
        std::size_t count;
        // Only the start of the table; count covers its full length.
        std::vector<std::pair<int, std::string>> first;
    };
    const Case cases[] = {
        {161, 72, {{161, "dieresistonos"}, {162, "Alphatonos"}, {175, "afii00208"}}},
        {162,
         6,
         {{208, "Gbreve"},
          {221, "Idotaccent"},
          {222, "Scedilla"},
          {240, "gbreve"},
          {253, "dotlessi"},
          {254, "scedilla"}}},
        {177, 54, {{164, "afii57636"}, {170, "multiply"}, {186, "divide"}}},
        {178, 61, {{129, "afii57506"}, {138, "afii57511"}, {141, "afii57507"}}},
        {186, 58, {{141, "dieresis"}, {142, "caron"}, {143, "cedilla"}}},
        {204, 96, {{128, "afii10051"}, {129, "afii10052"}, {131, "afii10100"}}},
        {238, 53, {{140, "Sacute"}, {141, "Tcaron"}, {143, "Zacute"}}},
        {0, 0, {}},
        {163, 0, {}},
    };
    for (const Case& c : cases) {
        const std::vector<TPDFGlyph> table = TPDFFonts::Differences(c.charset);
        EXPECT_EQ(table.size(), c.count) << c.charset;
        // Bounded by both sizes, so a table that is too short fails the count check instead of
        // being read past its end.
        for (std::size_t i = 0; i < c.first.size() && i < table.size(); ++i) {
            EXPECT_EQ(table[i].Code, c.first[i].first) << c.charset;
            EXPECT_EQ(table[i].Name, c.first[i].second) << c.charset;
        }
        // Strictly rising codes also rule out duplicates. Starting at 1 leaves empty tables with
        // nothing to compare.
        for (std::size_t i = 1; i < table.size(); ++i) EXPECT_LT(table[i - 1].Code, table[i].Code) << c.charset;
    }
}

// An entry's key is its base name and charset. Size plays no part, and two faces that map to the
// same base name share one entry.
TEST(PDFFontsTest, FontsOfOneBaseNameAndCharsetShareAnEntry) {
    LineCollector writer;
    TPDFFonts fonts;
    EXPECT_EQ(fonts.AddFont(writer, Font("Arial", 0, 8), 0), 0);
    EXPECT_EQ(fonts.AddFont(writer, Font("Arial", 0, 14), 0), 0);
    EXPECT_EQ(fonts.AddFont(writer, Font("MS Sans Serif", 0, 8), 0), 0);
    EXPECT_EQ(fonts.AddFont(writer, Font("Arial", fsBold, 8), 0), 1);
    EXPECT_EQ(fonts.AddFont(writer, Font("Arial", 0, 8), 204), 2);
    EXPECT_EQ(fonts.Count(), 3);
    EXPECT_EQ(fonts.GetFont(0)->ObjectNumber, "10");
    // Entry 1 is not a standard font, yet entry 2 still gets 12: adding a font takes one number,
    // and the further objects are numbered on writing.
    EXPECT_EQ(fonts.GetFont(2)->ObjectNumber, "12");
    EXPECT_EQ(fonts.GetFont(3), nullptr);
    EXPECT_EQ(fonts.IndexOfFont("Helvetica-Bold", 0), 1);
    // The name is present with charset 0 only, and both parts of the key must match.
    EXPECT_EQ(fonts.IndexOfFont("Helvetica-Bold", 204), -1);
}

TEST(PDFFontsTest, MultiByteCharsetsAreNotUsed) {
    LineCollector writer;
    TPDFFonts fonts;
    fonts.AddFont(writer, Font("Arial"), 136);
    fonts.WriteFonts(writer);
    // GetBaseFontName alone would turn charset 136 into ChineseTraditionalFont; AddFont must not
    // keep that name.
    EXPECT_EQ(fonts.GetFont(0)->BaseName, "Helvetica");
    EXPECT_FALSE(writer.Has("/Subtype /Type0 "));
}

// The code page whose bytes a font's encoding shows: WinAnsiEncoding with the character set's differences,
// so 1252 for a set without a table; none for the symbol faces.
TEST(PDFFontsTest, EncodingCodePageFollowsTheDifferences) {
    const struct {
        const char* face;
        int charset;
        int page;
    } cases[] = {
        {"Arial", 0, 1252},   {"Times New Roman", 204, 1251}, {"Arial", 238, 1250}, {"Courier New", 161, 1253},
        {"Arial", 163, 1252}, {"Arial", 134, 1252},           {"Symbol", 0, 0},     {"ZapfDingbats", 204, 0},
    };
    LineCollector writer;
    TPDFFonts fonts;
    for (const auto& c : cases) {
        // The page is asked for twice, from the bare font and from the stored entry, because both
        // ways must agree.
        EXPECT_EQ(TPDFFonts::EncodingCodePage(Font(c.face), c.charset), c.page) << c.face << " " << c.charset;
        EXPECT_EQ(fonts.GetFont(fonts.AddFont(writer, Font(c.face), c.charset))->EncodingCodePage(), c.page)
            << c.face << " " << c.charset;
    }
}

TEST(PDFFontsTest, StandardFontIsOneObject) {
    LineCollector writer;
    TPDFFonts fonts;
    fonts.AddFont(writer, Font("Arial"), 0);
    fonts.WriteFonts(writer);
    // Compares the complete output, so this also proves that a standard font gets no widths,
    // descriptor or separate encoding object.
    EXPECT_EQ(writer.Lines,
              (std::vector<std::string>{"10 0 obj", "<< /Type /Font ", "/Name /F0 ", "/BaseFont /Helvetica ",
                                        "/Encoding /WinAnsiEncoding ", "/Subtype /Type1 >>", "endobj"}));
    EXPECT_EQ(writer.Registered, std::vector<std::string>{"10"});
}

TEST(PDFFontsTest, TrueTypeFontHasWidthsAndDescriptor) {
    LineCollector writer;
    TPDFFonts fonts;
    fonts.AddFont(writer, Font("Arial", fsBold | fsItalic), 0);
    const TPDFFont& font = *fonts.GetFont(0);
    // The metrics are already filled in when AddFont returns, so the test can decide to skip
    // before anything is written.
    if (!font.Metrics.Found || !font.Metrics.TrueType) GTEST_SKIP() << "no TrueType font stands in for Arial";
    fonts.WriteFonts(writer);
    const std::string text = writer.Text();
    EXPECT_NE(text.find("/BaseFont /Helvetica-BoldOblique \n/Encoding 11 0 R\n/Subtype /TrueType \n/FirstChar "
                        "32\n/LastChar 255\n/Widths ["),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("11 0 obj\n<</Type /Encoding \n/BaseEncoding /WinAnsiEncoding \n>>\nendobj\n"),
              std::string::npos);
    EXPECT_NE(text.find("/FontDescriptor 12 0 R >>"), std::string::npos);
    EXPECT_NE(text.find("12 0 obj\n<< /Type /FontDescriptor \n/FontName /Helvetica-BoldOblique\n"), std::string::npos);
    // In the PDF font flags 96 is 32 for nonsymbolic plus 64 for italic; bold adds nothing here.
    EXPECT_NE(text.find("/Flags 96\n"), std::string::npos);
    // With charset 0 the font program is not embedded, unlike the Cyrillic font in the next test.
    EXPECT_EQ(text.find("/FontFile2"), std::string::npos);
    // One width for each code from 32 to 255, so 255 - 32 + 1 = 224. It must stop the test on
    // failure, as the lines below index the vector.
    ASSERT_EQ(font.Metrics.Widths.size(), 224u);
    // Metric-compatible faces: the space of the bold italic sans face is 278 units, the capital W 944.
    EXPECT_EQ(font.Metrics.Widths[0], 278);
    // The widths start at code 32, so W, code 87, is at index 55.
    EXPECT_EQ(font.Metrics.Widths['W' - 32], 944);
    EXPECT_EQ(writer.Registered, (std::vector<std::string>{"10", "11", "12"}));
    // The 224 widths would far exceed this on one line, so the array has to be broken up.
    for (const std::string& line : writer.Lines) EXPECT_LE(line.size(), 90u);
}

TEST(PDFFontsTest, CyrillicFontCarriesDifferencesAndItsProgram) {
    LineCollector writer;
    TPDFFonts fonts;
    fonts.AddFont(writer, Font("Arial"), 204);
    const TPDFFont& font = *fonts.GetFont(0);
    if (!font.Metrics.Found || !font.Metrics.TrueType || !font.Metrics.Embeddable)
        GTEST_SKIP() << "no embeddable TrueType font stands in for Arial";
    fonts.WriteFonts(writer);
    const std::string text = writer.Text();
    // The descriptor uses the full name with its charset suffix, not the bare base name.
    EXPECT_NE(text.find("/FontName /Helvetica-Russian\n"), std::string::npos);
    EXPECT_NE(text.find("/Differences [\n128 /afii10051\n129 /afii10052\n"), std::string::npos);
    // The program is the fourth object, after the font 10, its encoding 11 and its descriptor 12.
    EXPECT_NE(text.find("/FontFile2 13 0 R"), std::string::npos);
    // The font program compressed, whole.
    const auto stream = std::find(writer.Lines.begin(), writer.Lines.end(), "stream");
    ASSERT_NE(stream, writer.Lines.end());
    // The compressed program arrives in a single WritePDFLine call, so it is the one element after
    // "stream", even if its bytes include line breaks.
    const std::string& data = *(stream + 1);
    const std::string program = ReadFileBytes(font.Metrics.FilePath);
    EXPECT_EQ(Inflate(data), program);
    // Length is the compressed size and Length1 the size of the font file before compression.
    EXPECT_TRUE(writer.Has("/Length " + std::to_string(data.size()) + " /Length1 " + std::to_string(program.size())));
    EXPECT_EQ(writer.Registered, (std::vector<std::string>{"10", "11", "12", "13"}));
}

} // namespace
} // namespace velmar::test
