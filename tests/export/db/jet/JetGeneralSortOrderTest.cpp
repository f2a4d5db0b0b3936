#include "export/db/jet/JetGeneralSortOrder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmar {
namespace {

// Words in the order a dictionary gives them: each word's key sorts after the one before it in an
// ascending column and before it in a descending one. Accents only break ties between words whose letters
// are equal, the first differing accent deciding; case does not count, and neither do trailing spaces.
TEST(JetGeneralSortOrderTest, KeysSortTextAsTheDictionaryDoes) {
    struct TCase {
        bool Jet4;
        std::vector<std::u16string> Words; // ascending; a word after "=" has the same key as the one before
    };
    const std::vector<TCase> cases = {
        {false, {u"apple", u"Banana", u"cherry", u"Zebra"}},
        {true, {u"apple", u"Banana", u"cherry", u"kiwi", u"Zebra", u"zz"}},
        {false, {u"cote", u"coté", u"côte", u"côté", u"cotes"}},
        {true, {u"cote", u"coté", u"côte", u"côté", u"cotes"}},
        {false, {u"10", u"9", u"a 1", u"a1", u"ab"}},
        {true, {u"10", u"9", u"a 1", u"a1", u"ab"}},
        {false, {u"", u"a", u"=", u"A", u"=", u"a  ", u"ä", u"=", u"Ä"}},
        {true, {u"", u"a", u"=", u"A", u"=", u"a  ", u"ä", u"=", u"Ä"}},
        // Jet 3 sorts the hyphen and the apostrophe among the other punctuation; Jet 4 leaves them out of
        // the letters' codes, so that they only break ties, as control characters do.
        {false, {u"co'op", u"co-op", u"coop"}},
        {true, {u"coop", u"co'op", u"co-op", u"coop\u0001"}},
        {true, {u"Strasse", u"=", u"Straße", u"Strast"}},
        {true, {u"Ελλάδα", u"Мир", u"じゆう", u"日本"}},
    };
    for (const TCase& c : cases) {
        const TJetGeneralSortOrder order(c.Jet4);
        std::string before, beforeDescending;
        for (std::size_t i = 0; i < c.Words.size(); ++i) {
            if (c.Words[i] == u"=") continue;
            SCOPED_TRACE(std::string(c.Jet4 ? "Jet 4, word " : "Jet 3, word ") + std::to_string(i));
            ASSERT_EQ(order.Unplaced(c.Words[i]), std::u16string::npos);
            const std::string key = order.Codes(c.Words[i], true), descending = order.Codes(c.Words[i], false);
            if (i > 0 && c.Words[i - 1] == u"=") {
                EXPECT_EQ(key, before);
                EXPECT_EQ(descending, beforeDescending);
            } else if (i > 0) {
                EXPECT_LT(before, key);
                EXPECT_GT(beforeDescending, descending);
            }
            before = key;
            beforeDescending = descending;
        }
    }
}

// What the order has no code for: in Jet 4 characters outside the Basic Multilingual Plane (kept as
// surrogate pairs), in Jet 3 characters no Western code page holds.
TEST(JetGeneralSortOrderTest, CharactersWithoutCodesAreFound) {
    struct TCase {
        bool Jet4;
        std::u16string Text;
        std::size_t Unplaced;
    };
    const std::vector<TCase> cases = {
        {true, u"smile \U0001F600", 6},
        {true, u"lone \xDC00", 5},
        {false, u"Мир", 0},
        {false, u"ab€\x81\x9D", std::u16string::npos},
        {false, u"naïve—œuvre", std::u16string::npos},
        {true, u"Мир 日本 \x7F\xFFFD", std::u16string::npos},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(c.Jet4 ? "Jet 4 " : "Jet 3 ") + std::to_string(c.Unplaced));
        EXPECT_EQ(TJetGeneralSortOrder(c.Jet4).Unplaced(c.Text), c.Unplaced);
    }
}

} // namespace
} // namespace velmar
