#include "GrammarCase.h"

namespace velmar::test {
namespace {

struct PieceCase {
    const char* Trace;
    const char* Piece;
    bool Matches;
};

// A piece of a trace is a run of whole items: a decision or construct that merely begins like the stated one
// must not pass for it.
const PieceCase kPieceCases[] = {
    {"StartAlt1=10 StartOpt2=0", "StartAlt1=1", false},
    {"StartAlt11=1", "StartAlt1=1", false},
    {"MyStartAlt1=1", "StartAlt1=1", false},
    {"StartAlt1=1 StartOpt2=0", "StartAlt1=1 StartOpt2=0", true},
    {"StartRep1=1 StartRep1=1 StartRep1=0", "StartRep1=1 StartRep1=0", true},
    {"StartRep1=1 StartAlt2=0 StartRep1=0", "StartRep1=1 StartRep1=0", false},
    {"StartAlt1=1", "", false},
};

TEST(TracePieceTest, MatchesWholeItemsInARun) {
    for (const PieceCase& c : kPieceCases)
        EXPECT_EQ(TraceHasPiece(c.Trace, c.Piece), c.Matches) << c.Trace << " / " << c.Piece;
}

} // namespace
} // namespace velmar::test
