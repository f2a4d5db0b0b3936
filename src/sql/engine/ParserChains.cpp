// The decisions a production made for a lone path, kept by the kinds of the tokens it took and replayed where the
// same kinds follow.
#include "sql/engine/ParserInternals.h"

#include <algorithm>

namespace velmar {

// Every path but the last continues a copy of the caller's way point, made before the last one takes its
// decisions in place.
void TacParserEngine::ReplayChain(const Chain& chain, int start, PathList& paths) {
    assert(chain.Key >> kChainParseShift == work_.ChainParse && chain.First != Chain::kUnrecorded);
    if (chain.Paths > 1) BreakWatch();
    peakDepth_ = std::max(peakDepth_, depth_ + chain.ExtraLevels);
    furthestTokenIndex_ = std::max(furthestTokenIndex_, start + chain.Taken - 1);
    TacWayPoint* caller = paths.front();
    paths.clear();
    const std::uint8_t* next = work_.ChainDecisions.data() + chain.First;
    for (std::uint16_t k = 0; k < chain.Paths; ++k) {
        const int taken = next[0];
        const int count = next[1] | next[2] << 8;
        next += 3;
        TacWayPoint* path = ExtendWith(k + 1 < chain.Paths ? NewFork(caller) : caller,
                                       std::span(next, static_cast<std::size_t>(count)));
        next += count;
        path->TokenIndex = start + taken - 1;
        paths.push_back(path);
    }
}

// The path's way points since the entry: way points made below the caller's, then the caller's own or a copy
// of it, the first to hang where the caller hangs. A splice among them is followed through its remembered
// segment back to the segment's sentinel, as the walk of the winner does; a long decision leaves the chain
// unremembered.
void TacParserEngine::RememberChain(std::uint64_t key, int start, const TacWayPoint* caller, int callerEnd,
                                    const PathList& ends, int furthestEnd, int extraLevels) {
    assert(key != 0 && key >> kChainParseShift == work_.ChainParse);
    Chain& chain = ChainSlot(key);
    const auto taken = static_cast<std::uint16_t>(furthestEnd - start + 1);
    // Most productions take their tokens before kinds that come together once, or take as many tokens again
    // only now and then (an operand in brackets nested deeper and deeper): the decisions are kept from the
    // second time on that the production takes as many tokens.
    if (chain.Key != key) {
        chain = Chain();
        chain.Key = key;
        chain.Taken = taken;
        return;
    }
    if (chain.First != Chain::kUnrecorded) return;
    if (chain.Taken != taken) {
        chain.Taken = taken;
        return;
    }
    if (extraLevels > UINT16_MAX) return;
    std::vector<std::uint8_t>& decisions = work_.ChainDecisions;
    const std::size_t first = decisions.size();
    std::vector<const TacWayPoint*> callers;
    for (const TacWayPoint* end : ends) {
        const std::size_t head = decisions.size();
        decisions.resize(head + 3);
        for (const TacWayPoint* p = end;;) {
            const bool top = callers.empty() && p->Parent == caller->Parent;
            const int marker = p->Marked && !top ? MarkerOf(p) : 0;
            const int from = top ? callerEnd : RunStart(p);
            if (marker > 0 || (marker == kSentinel && callers.empty()) || RunEnd(p) < from ||
                decisions.size() - head > UINT16_MAX - TacWayPoint::kBytes) {
                decisions.resize(first);
                return;
            }
            for (int k = RunEnd(p); k-- > from;) decisions.push_back(p->Bytes[k]);
            if (top) break;
            if (marker == kSentinel) {
                p = callers.back();
                callers.pop_back();
            } else if (marker <= kFirstSplice) {
                callers.push_back(p->Parent);
                p = work_.Ends[static_cast<std::size_t>(kFirstSplice - marker)];
            } else {
                p = p->Parent;
            }
        }
        std::reverse(decisions.begin() + static_cast<std::ptrdiff_t>(head + 3), decisions.end());
        const std::size_t count = decisions.size() - head - 3;
        decisions[head] = static_cast<std::uint8_t>(end->TokenIndex - start + 1);
        decisions[head + 1] = static_cast<std::uint8_t>(count);
        decisions[head + 2] = static_cast<std::uint8_t>(count >> 8);
    }
    chain.First = static_cast<std::uint32_t>(first);
    chain.Paths = static_cast<std::uint16_t>(ends.size());
    chain.ExtraLevels = static_cast<std::uint16_t>(extraLevels);
    chain.FirstKind = static_cast<std::uint32_t>(work_.ChainKinds.size());
    const auto further = work_.Kinds.begin() + start + 3;
    work_.ChainKinds.insert(work_.ChainKinds.end(), further, further + std::max(chain.Taken - 1, 0));
}

} // namespace velmar
