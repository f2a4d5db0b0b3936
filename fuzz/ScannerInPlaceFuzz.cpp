// Every dialect's scanner reading tokens straight from the text against its token reader alone: the same kinds,
// texts and places, whatever the text. The first byte chooses whether comments and blanks are skipped; every
// other byte below 128 is that character, and each byte from 128 on one of a few code units a name, a blank or
// a line may meet.

#include "dialects/DialectRegistry.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <string>

using namespace velmar;

namespace {

constexpr char16_t kOthers[] = {u'\u00e9', u'\u00a0', u'\u3000', u'\u212a', u'\u017f', u'\ufeff', u'\u2028', u'\xd800'};

void Require(bool condition, const TacDialect& dialect, int token) {
    if (condition) return;
    std::fprintf(stderr, "%s: token %d differs\n", std::string(dialect.Name()).c_str(), token);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    std::u16string text;
    for (std::size_t k = 1; k < size; ++k)
        text.push_back(data[k] < 128 ? char16_t{data[k]} : kOthers[data[k] % std::size(kOthers)]);
    for (const TacDialect* dialect : RegisteredDialects()) {
        std::unique_ptr<TacBaseScanner> inPlace = dialect->CreateScanner();
        std::unique_ptr<TacBaseScanner> reader = dialect->CreateScanner();
        for (TacBaseScanner* scanner : {inPlace.get(), reader.get()}) {
            scanner->SkipComments = (data[0] & 1) == 0;
            scanner->SkipWhitespace = (data[0] & 2) == 0;
        }
        reader->ReadInPlace = false;
        inPlace->Tokenize(text);
        reader->Tokenize(text);
        Require(inPlace->GetTokenCount() == reader->GetTokenCount(), *dialect, -1);
        for (int i = 0; i < reader->GetTokenCount(); ++i) {
            const TacToken& got = inPlace->GetToken(i);
            const TacToken& expected = reader->GetToken(i);
            Require(got.Kind == expected.Kind && got.Text == expected.Text && got.Pos == expected.Pos &&
                        got.Line == expected.Line && got.Col == expected.Col,
                    *dialect, i);
        }
    }
    return 0;
}
