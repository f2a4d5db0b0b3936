/*
 * Turns the texts into UTF-8 in their given order and passes them in a single call to the shared
 * judge runner, whose answers and whyNot reach the caller unchanged.
 */
#include "OracleJudge.h"

#include "support/NodeJudge.h"

#include "rtl/Unicode.h"

#include <filesystem>

namespace velmar::test {

std::optional<std::vector<std::string>> AskOracleJudge(const std::vector<std::u16string>& texts, std::string& whyNot) {
    std::vector<std::string> utf8;
    utf8.reserve(texts.size());
    for (const std::u16string& text : texts) utf8.push_back(Utf16ToUtf8(text));
    return AskNodeJudge(std::filesystem::path(VELMAR_SOURCE_DIR) / "tests/judges/oracle", {"antlr4ts-sql"}, "syntax",
                        utf8, whyNot);
}

} // namespace velmar::test
