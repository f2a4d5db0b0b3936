#pragma once

#include "sql/engine/BaseScanner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmar::test {

// What a scanner made of one token: its text as written, its kind and where it starts.
struct Place {
    std::u16string Text;
    int Kind, Pos, Line, Col;
};

struct PlaceCase {
    const char* Name;
    std::u16string Input;
    std::vector<Place> Tokens; // the end token included
};

inline void ExpectPlaces(const TacBaseScanner& scanner, const std::vector<Place>& expected) {
    ASSERT_EQ(scanner.GetTokenCount(), static_cast<int>(expected.size()));
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const TacToken& t = scanner.GetToken(static_cast<int>(i));
        SCOPED_TRACE(i);
        EXPECT_EQ(t.Text, expected[i].Text);
        EXPECT_EQ(t.Kind, expected[i].Kind);
        EXPECT_EQ(t.Pos, expected[i].Pos);
        EXPECT_EQ(t.Line, expected[i].Line);
        EXPECT_EQ(t.Col, expected[i].Col);
    }
}

} // namespace velmar::test
