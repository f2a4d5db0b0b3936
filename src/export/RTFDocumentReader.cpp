/*
 * Reads an RTF document in one forward pass and sorts it into header fields, font and colour
 * tables, other header groups and body. Scanner cuts the text into tokens; Reader pulls them and
 * copies ranges of the source by token position, so header groups and body groups keep their
 * written form. Page setup words at the top level go to the caller's setup instead of the body.
 * Body groups are walked before they are copied, to learn whether the last paragraph is still
 * open. Read moves its result out, so a Reader serves one call.
 */
#include "export/RTFDocumentReader.h"

#include "export/RTFText.h"

#include "rtl/CodePage.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <set>

namespace velmar {

namespace {

// Tokens touch end to end: each begins where the one before ended, which lets a whole group be
// copied from the begin of its "{" to the scanner's position. word is a view into the scanned text
// and must not outlive it.
struct Token {
    enum Kind { Open, Close, Word, Symbol, Text, End } kind = End;
    std::size_t begin = 0, end = 0; // the token's bytes, a control word's delimiting space included
    std::string_view word; // a control word's letters; a control symbol's character
    int param = 0;
    bool hasParam = false;
};

class Scanner {
public:
    explicit Scanner(std::string_view text) : text_(text) {}

    std::size_t Position() const { return pos_; }

    Token Next() {
        Token t;
        t.begin = pos_;
        // At the end of the text the default kind, End, is returned without moving, however often
        // Next is called. Loops that wait for a "}" must therefore test for End.
        if (pos_ >= text_.size()) {
            t.end = pos_;
            return t;
        }
        const char c = text_[pos_];
        if (c == '{' || c == '}') {
            t.kind = c == '{' ? Token::Open : Token::Close;
            t.end = ++pos_;
            return t;
        }
        if (c != '\\') {
            t.kind = Token::Text;
            while (pos_ < text_.size() && text_[pos_] != '\\' && text_[pos_] != '{' && text_[pos_] != '}') ++pos_;
            t.end = pos_;
            t.word = text_.substr(t.begin, t.end - t.begin);
            return t;
        }
        ++pos_;
        std::size_t start = pos_;
        // The cast is needed because isalpha is undefined for negative values, which bytes from
        // 0x80 up have where char is signed.
        while (pos_ < text_.size() && pos_ - start < 32 && std::isalpha(static_cast<unsigned char>(text_[pos_])))
            ++pos_;
        if (pos_ == start) {
            t.kind = Token::Symbol;
            if (pos_ < text_.size()) ++pos_;
            t.word = text_.substr(start, pos_ - start);
            // \'e9 is one token: word holds only the quote, while the token's bytes take in both
            // digits.
            if (t.word == "'") pos_ = std::min(pos_ + 2, text_.size());
            t.end = pos_;
            return t;
        }
        t.kind = Token::Word;
        t.word = text_.substr(start, pos_ - start);
        const std::size_t number = pos_;
        if (pos_ < text_.size() && text_[pos_] == '-') ++pos_;
        const std::size_t digits = pos_;
        while (pos_ < text_.size() && pos_ - digits < 10 && std::isdigit(static_cast<unsigned char>(text_[pos_])))
            ++pos_;
        if (pos_ > digits) {
            t.hasParam = true;
            t.param = std::atoi(std::string(text_.substr(number, pos_ - number)).c_str());
        } else {
            // A minus without digits belongs to what follows: \b-x is the word b and then the text
            // "-x".
            pos_ = number;
        }
        // Only one space belongs to the control word; a second one is text.
        if (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
        // Binary data follows \bin as its parameter's count of raw bytes.
        if (t.word == "bin" && t.param > 0) pos_ = std::min(pos_ + static_cast<std::size_t>(t.param), text_.size());
        // For \bin3 the end lies behind the three raw bytes, so braces among them are not taken
        // for group limits.
        t.end = pos_;
        return t;
    }

    // Moves past the group whose "{" was just read; false when the text ends first.
    bool SkipGroup() {
        // Depth starts at 1 for the "{" already read. Read and BodyGroup have also taken the token
        // after it, which is right only because that token is a word or a symbol there, not a
        // brace.
        for (int depth = 1; depth > 0;) {
            const Token t = Next();
            if (t.kind == Token::End) return false;
            if (t.kind == Token::Open)
                ++depth;
            else if (t.kind == Token::Close)
                --depth;
        }
        return true;
    }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

// Header groups kept apart from the body, besides the "\*" ones.
const std::set<std::string_view> kHeaderGroups = {"filetbl", "stylesheet", "listtable", "listoverridetable",
                                                  "revtbl",  "info",       "generator", "latentstyles"};

// Groups whose text is not part of the body's own paragraphs.
const std::set<std::string_view> kOtherText = {"header",  "headerl", "headerr",    "headerf",    "footer", "footerl",
                                               "footerr", "footerf", "footnote",   "annotation", "pict",   "fldinst",
                                               "object",  "shp",     "nonshppict", "xe",         "tc",     "info"};

// BodyGroup calls itself for each nested group, so this bounds the stack a file can use. SkipGroup
// counts in a loop and needs no limit.
constexpr int kMaxDepth = 1000;

// Control words that end a paragraph or a table row.
const std::set<std::string_view> kParagraphEnds = {"par", "row", "sect", "page"};

int CodePageOfCharacterSet(std::string_view word) {
    if (word == "mac") return 10000;
    if (word == "pc") return 437;
    if (word == "pca") return 850;
    return 1252;
}

std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

class Reader {
public:
    Reader(const std::string& fileName, std::string_view rtf, TWordPageSetup& setup)
        : fileName_(fileName), rtf_(rtf), scanner_(rtf), setup_(setup) {}

    TRTFDocumentContent Read() {
        std::size_t start = 0;
        while (start < rtf_.size() && std::isspace(static_cast<unsigned char>(rtf_[start]))) ++start;
        if (rtf_.substr(start, 5) != "{\\rtf")
            throw EWordError("The document \"" + fileName_ + "\" cannot be opened: only RTF documents can be opened.");
        // Token positions now count from the opening brace, and Bytes adds offset_ to get back to
        // rtf_. With three blanks in front, position 0 is byte 3.
        scanner_ = Scanner(rtf_.substr(start));
        offset_ = start;
        // Takes the document's own "{". Nested groups are consumed whole inside the loop, so the
        // "}" that ends it is the matching one; what follows that brace is not read.
        scanner_.Next();
        bool inHeader = true;
        // Whether the body ends in a control word without its delimiting space, which the next text would extend.
        bool wordOpen = false;
        for (Token t = scanner_.Next(); t.kind != Token::Close; t = scanner_.Next()) {
            if (t.kind == Token::End) Incomplete();
            // Without the space added here, \b\margl1440 Text would leave \bText, a different
            // control word.
            if (t.kind == Token::Word && PageSetupWord(t)) {
                // The page setup is written apart; the word taken out of the body leaves the word before it ended.
                if (wordOpen) content_.Body += ' ';
                wordOpen = false;
                continue;
            }
            if (inHeader && t.kind == Token::Word && HeaderWord(t)) continue;
            if (t.kind == Token::Open) {
                // The first token decides what a group is. Font and colour tables are read
                // wherever they stand at the top level; the other header groups are set apart only
                // until the body begins and stay in place after that.
                const Token first = scanner_.Next();
                if (first.kind == Token::Word && first.word == "fonttbl") {
                    ReadFonts();
                    continue;
                }
                if (first.kind == Token::Word && first.word == "colortbl") {
                    ReadColors();
                    continue;
                }
                const bool headerGroup = (first.kind == Token::Symbol && first.word == "*") ||
                                         (first.kind == Token::Word && kHeaderGroups.count(first.word));
                if (inHeader && headerGroup) {
                    if (first.kind != Token::Close && !scanner_.SkipGroup()) Incomplete();
                    content_.HeaderGroups += std::string(Bytes(t.begin, scanner_.Position())) + "\r\n";
                    continue;
                }
                inHeader = false;
                // Leaves the scanner behind the group's "}", so the next line can copy the group
                // whole, including text BodyGroup skipped.
                BodyGroup(first, 1);
                content_.Body += Bytes(t.begin, scanner_.Position());
                wordOpen = false;
                continue;
            }
            // Line ends between header groups are no text.
            if (inHeader && t.kind == Token::Text && Trimmed(t.word).empty()) continue;
            inHeader = false;
            Track(t);
            content_.Body += Bytes(t.begin, t.end);
            wordOpen = t.kind == Token::Word && content_.Body.back() != ' ';
        }
        // The body's last paragraph ends before anything is appended to it.
        if (openParagraph_) content_.Body += "\\par";
        // The line end also delimits a control word the body ends in, such as the \par just added,
        // so appended text cannot extend it.
        if (!content_.Body.empty()) content_.Body += "\r\n";
        // Paper sizes wait until now because \landscape may follow \paperw. In landscape the two
        // are swapped: \paperw16840 and \paperh11900 give PageHeight 842 and PageWidth 595. A size
        // the file does not give leaves the caller's value.
        const bool landscape = setup_.Orientation == 1;
        if (paperWidth_ > 0) (landscape ? setup_.PageHeight : setup_.PageWidth) = paperWidth_ / 20.0;
        if (paperHeight_ > 0) (landscape ? setup_.PageWidth : setup_.PageHeight) = paperHeight_ / 20.0;
        if (content_.CodePage == 0) content_.CodePage = 1252;
        // What the merge adds is written in the document's code page, so a page that cannot be converted to
        // is refused now rather than when the first text is added.
        try {
            // The converted text is dropped; only whether the conversion throws matters.
            Utf8ToCodePage("\xC3\xA9", content_.CodePage);
        } catch (const EConvertError&) {
            throw EWordError("The document \"" + fileName_ + "\" cannot be opened: its code page " +
                             std::to_string(content_.CodePage) + " is not supported.");
        }
        return std::move(content_);
    }

private:
    [[noreturn]] void Incomplete() const {
        throw EWordError("The document \"" + fileName_ +
                         "\" cannot be opened: its RTF text ends before the document does.");
    }

    std::string_view Bytes(std::size_t begin, std::size_t end) const {
        return rtf_.substr(offset_ + begin, end - begin);
    }

    bool PageSetupWord(const Token& t) {
        // RTF measures in twips, twentieths of a point: \margl1440 is 72 points.
        const double points = t.param / 20.0;
        if (t.word == "paperw")
            paperWidth_ = t.param;
        else if (t.word == "paperh")
            paperHeight_ = t.param;
        else if (t.word == "margl")
            setup_.LeftMargin = points;
        else if (t.word == "margr")
            setup_.RightMargin = points;
        else if (t.word == "margt")
            setup_.TopMargin = points;
        else if (t.word == "margb")
            setup_.BottomMargin = points;
        else if (t.word == "landscape")
            setup_.Orientation = 1;
        else
            return false;
        return true;
    }

    // False means the word is no header word, and Read then starts the body with it.
    bool HeaderWord(const Token& t) {
        if (t.word == "rtf") return true;
        if (t.word == "ansi" || t.word == "mac" || t.word == "pc" || t.word == "pca") {
            // \ansicpg wins in either order: \ansi\ansicpg1250 replaces 1252 with 1250, and in
            // \ansicpg1250\ansi the page is no longer 0 when \ansi comes.
            if (content_.CodePage == 0) content_.CodePage = CodePageOfCharacterSet(t.word);
        } else if (t.word == "ansicpg" && t.param > 0) {
            content_.CodePage = t.param;
        } else if (t.word == "deff") {
            content_.DefaultFont = t.param;
        } else if (t.word == "uc") {
            content_.UnicodeSkip = t.param;
        } else {
            return false;
        }
        return true;
    }

    void Track(const Token& t) {
        if (t.kind == Token::Text) {
            // Line ends in RTF source are no text, but a single blank is and opens a paragraph.
            if (t.word.find_first_not_of("\r\n") != std::string_view::npos) openParagraph_ = true;
        } else if (t.kind == Token::Word) {
            if (kParagraphEnds.count(t.word))
                openParagraph_ = false;
            else if (t.word == "u" || t.word == "tab" || t.word == "line")
                openParagraph_ = true;
        } else if (t.kind == Token::Symbol) {
            // A backslash before a line end means the same as \par. "\*" only marks a group; other
            // symbols, such as \'e9 or \~, count as paragraph content.
            if (t.word == "\r" || t.word == "\n")
                openParagraph_ = false;
            else if (t.word != "*")
                openParagraph_ = true;
        }
    }

    static bool OtherText(const Token& first) {
        return (first.kind == Token::Symbol && first.word == "*") ||
               (first.kind == Token::Word && kOtherText.count(first.word));
    }

    // Follows the paragraphs of a body group whose "{" and first token were read, unless its text is not
    // the body's own.
    void BodyGroup(const Token& first, int depth) {
        if (depth > kMaxDepth)
            throw EWordError("The document \"" + fileName_ + "\" cannot be opened: its groups are nested too deeply.");
        // Counting such text would mislead Read: after "Text\par", a {\*\bookmarkstart x} would
        // seem to open a paragraph, and a needless \par would be added.
        if (OtherText(first)) {
            if (!scanner_.SkipGroup()) Incomplete();
            return;
        }
        // Begins with the token the caller already read, so an empty group ends at once and "{{"
        // recurses straight away. openParagraph_ carries over the braces: after {a\par} no
        // paragraph is open.
        for (Token t = first; t.kind != Token::Close; t = scanner_.Next()) {
            if (t.kind == Token::End) Incomplete();
            if (t.kind == Token::Open)
                BodyGroup(scanner_.Next(), depth + 1);
            else
                Track(t);
        }
    }

    // Runs from behind \fonttbl to the table's "}", taking each group inside as one entry.
    void ReadFonts() {
        for (Token t = scanner_.Next(); t.kind != Token::Close; t = scanner_.Next()) {
            if (t.kind == Token::End) Incomplete();
            if (t.kind != Token::Open) continue;
            TRTFDocumentContent::Font font;
            std::string name;
            for (Token e = scanner_.Next(); e.kind != Token::Close; e = scanner_.Next()) {
                if (e.kind == Token::End) Incomplete();
                if (e.kind == Token::Open) {
                    // Text of nested groups, such as an alternative name, stays out of Name but
                    // remains in Group, which is copied from the source.
                    if (!scanner_.SkipGroup()) Incomplete();
                } else if (e.kind == Token::Word && e.word == "f") {
                    font.Number = e.param;
                } else if (e.kind == Token::Text) {
                    name += e.word;
                } else if (e.kind == Token::Symbol && e.word == "'") {
                    // The digits follow the backslash and the quote, hence begin + 2: \'e9 adds
                    // the byte 0xE9, unconverted.
                    name += static_cast<char>(std::strtol(std::string(Bytes(e.begin + 2, e.end)).c_str(), nullptr, 16));
                }
            }
            // " Arial;" becomes "Arial"; a name without ";" is taken whole. Trimmed returns a view
            // of a temporary, which lasts until the end of this statement and so must be copied
            // within it.
            font.Name = std::string(Trimmed(name.substr(0, name.find(';'))));
            font.Group = std::string(Bytes(t.begin, scanner_.Position()));
            content_.Fonts.push_back(std::move(font));
        }
    }

    // Words gather in one entry until a ";" stores it. Colours are referred to by their place in
    // the table, so empty entries must be stored too.
    void ReadColors() {
        TRTFDocumentContent::Color color;
        int rgb[3] = {0, 0, 0};
        bool given = false;
        for (Token t = scanner_.Next(); t.kind != Token::Close; t = scanner_.Next()) {
            if (t.kind == Token::End) Incomplete();
            if (t.kind == Token::Open) {
                if (!scanner_.SkipGroup()) Incomplete();
                continue;
            }
            if (t.kind == Token::Word) {
                // The words can be joined without their delimiting spaces because each starts with
                // a backslash.
                color.Entry += Trimmed(Bytes(t.begin, t.end));
                const int i = t.word == "red" ? 0 : t.word == "green" ? 1 : t.word == "blue" ? 2 : -1;
                if (i >= 0) {
                    rgb[i] = std::clamp(t.param, 0, 255);
                    given = true;
                }
                continue;
            }
            if (t.kind != Token::Text) continue;
            // One text token may end several entries, as ";;" does.
            for (std::size_t n = std::count(t.word.begin(), t.word.end(), ';'); n > 0; --n) {
                // \red255\green128\blue0; gives 0xFF8000, while a bare ";" names no component and
                // gives -1.
                color.RGB = given ? (rgb[0] << 16) | (rgb[1] << 8) | rgb[2] : -1;
                content_.Colors.push_back(std::move(color));
                // The colour was moved from, so it is reset together with the components before
                // the next entry.
                color = {};
                rgb[0] = rgb[1] = rgb[2] = 0;
                given = false;
            }
        }
    }

    std::string fileName_;
    std::string_view rtf_;
    Scanner scanner_;
    std::size_t offset_ = 0;
    TWordPageSetup& setup_;
    TRTFDocumentContent content_;
    // In twips; 0 until the file gives a size.
    int paperWidth_ = 0, paperHeight_ = 0;
    // Whether the body has content since its last paragraph end.
    bool openParagraph_ = false;
};

} // namespace

TRTFDocumentContent ReadRTFDocument(const std::string& fileName, std::string_view rtf, TWordPageSetup& setup) {
    // The Reader views rtf without copying it, which holds because it lives only for this call;
    // what is returned owns its strings.
    return Reader(fileName, rtf, setup).Read();
}

} // namespace velmar
