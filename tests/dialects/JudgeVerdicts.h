#pragma once

#include "rtl/Unicode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace velmar::test {

// An independent judge's verdicts ("ok" or an error) on texts, in their order, beside the grammar's: each text's
// verdicts agree unless the text is listed, with the reason, as differing, and then they must differ. A text the judge
// reads as something else, or refuses for another reason, may be listed as agreeing by chance: it must agree but is
// not counted as agreement. Every listed text is one of the texts. The agreeing and listed texts are recorded as
// the test's properties.
inline void ExpectVerdictsAgree(const std::vector<std::u16string>& texts, const std::vector<std::string>& verdicts,
                                const std::function<bool(const std::u16string&)>& grammarAccepts,
                                const std::map<std::u16string, const char*>& differs,
                                const std::map<std::u16string, const char*>& agreesByChance = {}) {
    ASSERT_EQ(verdicts.size(), texts.size());
    int agreed = 0;
    int listed = 0;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(Utf16ToUtf8(texts[i]) + " -> judge: " + verdicts[i]);
        const bool judge = verdicts[i] == "ok";
        const bool grammar = grammarAccepts(texts[i]);
        if (const auto found = differs.find(texts[i]); found != differs.end()) {
            EXPECT_NE(judge, grammar) << "listed as differing (" << found->second << ") but agrees";
            ++listed;
        } else if (const auto chance = agreesByChance.find(texts[i]); chance != agreesByChance.end()) {
            EXPECT_EQ(judge, grammar) << "listed as agreeing by chance (" << chance->second << ") but differs";
            ++listed;
        } else {
            EXPECT_EQ(judge, grammar);
            ++agreed;
        }
    }
    for (const auto* list : {&differs, &agreesByChance})
        for (const auto& [text, reason] : *list)
            EXPECT_NE(std::find(texts.begin(), texts.end(), text), texts.end()) << Utf16ToUtf8(text) << ": " << reason;
    ::testing::Test::RecordProperty("agreed", agreed);
    ::testing::Test::RecordProperty("listed", listed);
}

} // namespace velmar::test
