// Tokenize reads blanks, names, integers, quoted tokens and single-character tokens straight from the text and
// leaves the rest to the dialect's token reader. Every dialect's tokens must be those its reader alone makes: the
// same kinds, texts and places, across every kind of line break, next to comments, and where a name, a number or a
// quoted token goes on in a way the reader reads otherwise.
#include "dialects/DialectRegistry.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace velmar::test {
namespace {

const std::u16string kTexts[] = {
    u"",
    u"   ",
    u"SELECT a, b FROM t WHERE a = 1 ORDER BY b",
    u"SELECT a\r\nFROM t\n\rWHERE\rb = 1\n",
    u"\n\n  SELECT\r\r\n\n\r\nx\r",
    u"a\tb\fc\x01"
    u"d\x1f"
    u"e\v(f)",
    u"1 12 0x1F 0X1f 0x 1.5 1e5 1E+5 1.e3 .5 12abc 0 007 1_000 99999999999999999999 1;2,3)",
    u"1\u00e9 a\u00e9 x\u00e9y \u00e9a 1\u00a0b a\u00a0b a\u3000b LI\u212aE",
    u"abc$ x#y @a _b a$1 $1 $$a$$ $tag$x$tag$ #t a@b",
    u"b'01' x'1F' e'a\\n' u&'x' B'1' E'' N'x' n'x' U&'a' X'1' bx ex ux nx xa e en end",
    u"END-EXEC end-x endx END -EXEC En-d e-nd u&x U& N'' n",
    u"e",
    u"x",
    u"a--c\nb a/*c*/b a#c\nb a -- c\nb 1--2\n1/2 a-1 1-a a- -a",
    u"(a),[b];{c} a.b a.* t.1 1.a :a ::int a::b",
    u"a.b.c .x a. a..b .* .\n. .",
    u":: ::: : $ $a $1a $$ $12 a:=1 a::",
    u"$",
    u"a+b a+-1 a=-1 a<>b a<=b @a !b a||b a+ b a ~ b ~*x +--c\n* / % ^ & | ? #> = < > a*2",
    u"'x' \"y\" `z` 'a''b' [q r]",
    u"'a'\n'b' 'a' 'b' 'a'\r\n  'b' 'a'\u00a0'b' 'a'\t\n\t'b' '' \"\" [a]]b] [] `a``b` 'x\ny' 'a''",
    u"\"abc",
    u"[abc",
    u"'abc",
    u"`abc",
    u"'a''''b''' \"a\"\"b\" 'a\\' 'b\\'' 'c'",
    u"SELECT\r\n  a\r\n  , 1\n\r  , 'x\r\ny'\n  , b -- end\r\nFROM t",
    u"a 1",
    u"abc",
    u"12",
};

class InPlaceTokensTest : public ::testing::TestWithParam<const TacDialect*> {};

TEST_P(InPlaceTokensTest, TokensAreThoseTheReaderMakes) {
    const TacDialect& dialect = *GetParam();
    for (const bool skipComments : {true, false}) {
        for (const bool skipWhitespace : {true, false}) {
            for (const std::u16string& text : kTexts) {
                SCOPED_TRACE(testing::Message() << "text " << (&text - kTexts) << ", comments skipped " << skipComments
                                                << ", blanks skipped " << skipWhitespace);
                std::unique_ptr<TacBaseScanner> inPlace = dialect.CreateScanner();
                std::unique_ptr<TacBaseScanner> reader = dialect.CreateScanner();
                for (TacBaseScanner* scanner : {inPlace.get(), reader.get()}) {
                    scanner->SkipComments = skipComments;
                    scanner->SkipWhitespace = skipWhitespace;
                }
                reader->ReadInPlace = false;
                inPlace->Tokenize(text);
                reader->Tokenize(text);
                ASSERT_EQ(inPlace->GetTokenCount(), reader->GetTokenCount());
                for (int i = 0; i < reader->GetTokenCount(); ++i) {
                    const TacToken& got = inPlace->GetToken(i);
                    const TacToken& expected = reader->GetToken(i);
                    SCOPED_TRACE(i);
                    EXPECT_EQ(got.Text, expected.Text);
                    EXPECT_EQ(got.Kind, expected.Kind);
                    EXPECT_EQ(got.Pos, expected.Pos);
                    EXPECT_EQ(got.Line, expected.Line);
                    EXPECT_EQ(got.Col, expected.Col);
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Registry, InPlaceTokensTest, ::testing::ValuesIn(RegisteredDialects()),
                         [](const auto& param) { return std::string(param.param->Name()); });

} // namespace
} // namespace velmar::test
