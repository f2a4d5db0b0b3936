// The looks past a path's next token that leave out paths and branches which could not go on, counting what they
// would have counted.
#include "sql/engine/ParserInternals.h"

#include <algorithm>
#include <utility>

namespace velmar {

TacParserEngine::BranchChoice TacParserEngine::SoleBranchOfSeveral(const TacGrammarElement& element,
                                                                   const PathList& paths) {
    int sole = kNoBranch;
    bool someClosed = false;
    for (const TacWayPoint* p : paths) {
        const int open = OpenTo(element, p).Sole;
        if (open == kSeveralBranches) return {kSeveralBranches};
        if (open == kNoBranch)
            someClosed = true;
        else if (sole == kNoBranch)
            sole = open;
        else if (sole != open)
            return {kSeveralBranches};
    }
    return {sole != kNoBranch && someClosed ? kSeveralBranches : sole};
}

// Where both list the kind, they list the same kinds after it.
bool TacParserEngine::DiesAfterFirstTokenWithoutNamedText(const TacBranch& branch, int tokenIndex) {
    const int first = KindAt(tokenIndex + 1);
    const TacKindSet* after = branch.SecondWithoutNamedText->After(first);
    return after && !KindCarriesNamedText(first) && DiesBeforeSecondToken(branch, *after, tokenIndex);
}

// The branch would take its first token, enter AfterFirstToken at the next one, take it and enter the production that
// takes the rest of the run, opening a level at each token after the first up to the one after the run, where it would
// die without taking it. Only the tokens it would take count for the furthest-token error; entering it at the nesting
// limit would end the parse, so there it is entered.
bool TacParserEngine::DiesAfterRunFrom(const TacBranch& branch, int tokenIndex) {
    const int first = tokenIndex + 1;
    const int end = EndOfRun(first + 1);
    const bool after = branch.AfterRun.Contains(KindAt(end));
    const int reached = depth_ + end - first;
    if (after || reached > tuning_.NestingLimit) {
        NoteLook(branch, tokenIndex, false, false);
        return false;
    }
    NoteLook(branch, tokenIndex, false, true);
    peakDepth_ = std::max(peakDepth_, reached);
    furthestTokenIndex_ = std::max(furthestTokenIndex_, end - 1);
    return true;
}

// A look from a token of the run found last, or from before it in a run that reaches it, takes its end as found: every
// level of nested brackets looks past the rest of the same run, which would make the parse quadratic in their depth.
int TacParserEngine::EndOfRun(int index) {
    if (index >= runFrom_ && index < runEnd_) return runEnd_;
    const int kind = KindAt(index);
    const auto count = static_cast<int>(kinds_.size());
    int end = index;
    while (end < count && KindAt(end) == kind) {
        if (end == runFrom_ && runFrom_ < runEnd_) {
            end = runEnd_;
            break;
        }
        ++end;
    }
    runFrom_ = index;
    runEnd_ = end;
    return end;
}

// The production after the first token has no memo state there yet: the path would enter its descent, take the next
// token and enter the production after it, opening a level at each of the two tokens; every production of that descent
// would fail at its token, having gone as deep.
bool TacParserEngine::DiesAtRememberedFailureOf(const TacBranch& branch, int tokenIndex, int then,
                                                bool textGuardsPass) {
    const int entered = tokenIndex + 2;
    const int kind = KindAt(entered);
    if (GetMemoState(branch.AfterFirstToken, entered) != kUnseen) return false;
    int reached = depth_ + 2;
    if (const MemoState thenState = GetMemoState(then, entered + 1); thenState == kWithResult) {
        const MemoResult& result = work_.Results.at(MemoKey(then, entered + 1));
        if (result.Count != 0) return false;
        reached += result.ExtraLevels;
    } else if (thenState != kFailed) {
        return false;
    }
    if (reached > tuning_.NestingLimit) return false;
    ++unkeyedLooks_;
    peakDepth_ = std::max(peakDepth_, reached);
    furthestTokenIndex_ = std::max(furthestTokenIndex_, entered);
    // The same look one bracket further out reads the failure of the production that the descent enters right after
    // this branch's first token. The other productions the branch would leave failed here are matched where a path
    // enters them, to the same end.
    const int first = KindAt(tokenIndex + 1);
    const int outerThen = grammar_.ProductionAfterToken(flags_, branch.AfterFirstToken, first,
                                                        textGuarded_ && !KindCarriesNamedText(first));
    const int extraLevels = reached - depth_ - 1;
    if (outerThen == branch.AfterFirstToken) {
        RecordFailure(outerThen, entered, extraLevels);
        return true;
    }
    for (const TacDescentStep& step : grammar_.DescentRun(flags_, branch.AfterFirstToken, kind, textGuardsPass))
        if (step.Production == outerThen) RecordFailure(outerThen, entered, extraLevels);
    return true;
}

inline bool TacParserEngine::NoneFrom(int set, int from) {
    const int last = work_.LastOfNeeded[static_cast<std::size_t>(set)];
    return (last == kUnknownLast ? FindLastNeeded(set) : last) < from;
}

// The branch's paths would take no token past the production, so that leaving it out changes no winner; what it would
// count for the furthest-token error is settled by Recognize. Without a branch beside, the text is too short for the
// branch to reach the nesting limit. Beside an earlier branch that enters the production at the same token on every
// way, the branch would reach inside the production the levels the earlier one reaches there first, at the same depth,
// so the nesting limit would stop the parse there first.
[[gnu::always_inline]] inline bool TacParserEngine::ClosesUnfollowed(const TacBranch& branch, int tokenIndex,
                                                                     const TacBranch* beside) {
    const int start = tokenIndex + 1;
    const TacBranchNeed* need = branch.Needs.At(KindAt(start));
    if (!need) return false;
    for (std::size_t k = 0; k < TacBranchNeed::kMaxSets && need->Sets[k] >= 0; ++k) {
        if (NoneFrom(need->Sets[k], start + need->After) &&
            (beside == nullptr || EnteredBeside(*beside, need->Follows[k], start) ||
             (vouching_ && AwaitVouch(*need, k, start)))) {
            closedUnfollowed_ = true;
            NoteLook(branch, tokenIndex, true, true, beside);
            return true;
        }
    }
    NoteLook(branch, tokenIndex, true, false, beside);
    return false;
}

bool TacParserEngine::Unfollowed(const TacBranch& branch, int tokenIndex) {
    return ClosesUnfollowed(branch, tokenIndex, nullptr);
}

bool TacParserEngine::UnfollowedBeside(const TacBranch& branch, const TacBranch& beside, int tokenIndex) {
    return ClosesUnfollowed(branch, tokenIndex, &beside);
}

// Past the production, a path of the branch left out would enter productions at the token after it and die there,
// having opened one level more at most. Those levels count as reached, so that a remembered result the branch is part
// of is not reused where the path would reach the limit.
bool TacParserEngine::EnteredBeside(const TacBranch& beside, int production, int start) {
    constexpr int kLevelsPast = 3;
    if (production < 0 || depth_ + kLevelsPast > tuning_.NestingLimit) return false;
    const std::vector<int>* entered = beside.EnteredAtToken.At(KindAt(start));
    if (!entered || std::ranges::find(*entered, production) == entered->end()) return false;
    peakDepth_ = std::max(peakDepth_, depth_ + kLevelsPast);
    return true;
}

// Every level opens at a token after the one the level around it opened at, and a path goes on past the token a level
// opened at only where a production that started there took it first: each level but the innermost one opens at a
// token of a kind that some production may begin with. A closing bracket is none, so brackets nested to the limit
// bound their levels by half of their tokens, where a bound by all of them would stop closing branches half way.
bool TacParserEngine::LevelsBelowLimit(int margin) const {
    const int levels = tuning_.NestingLimit - margin;
    const std::vector<TacToken>& tokens = scanner_.Tokens();
    if (std::cmp_less_equal(tokens.size(), levels)) return true;
    const TacKindSet& beginnings = grammar_.ProductionBeginnings();
    int opening = 1;
    for (const TacToken& token : tokens)
        if (beginnings.Contains(token.Kind) && ++opening > levels) return false;
    return true;
}

// The branch left out would enter the production at its first token or at the token after it, opening a level there
// and one at its first token where no production around started there.
bool TacParserEngine::AwaitVouch(const TacBranchNeed& need, std::size_t set, int start) {
    const bool atToken = need.Follows[set] >= 0;
    const int production = atToken ? need.Follows[set] : need.FollowsNext[set];
    if (production < 0) return false;
    const int at = atToken ? start : start + 1;
    vouches_.push_back({.Production = production,
                        .Start = at,
                        .Flags = flags_,
                        .Depth = depth_ + (start > levelStart_ ? 1 : 0) + (at - start)});
    return true;
}

// The vouches await productions at the token or the one after the lone path's next token where they were awaited, and
// that path only moves on: from the last one back, those before one that awaits a token before the one before start
// await earlier tokens still.
bool TacParserEngine::KeepVouch(int production, int start, int depth, unsigned flags) {
    bool kept = false;
    for (auto vouch = vouches_.rbegin(); vouch != vouches_.rend() && vouch->Start >= start - 1; ++vouch)
        if (vouch->Start == start && vouch->Production == production && vouch->Flags == flags &&
            depth >= vouch->Depth) {
            vouch->Kept = true;
            kept = true;
        }
    return kept;
}

void TacParserEngine::SettleVouches(std::size_t from) {
    for (std::size_t k = from; k < vouches_.size(); ++k) unvouched_ = unvouched_ || !vouches_[k].Kept;
    vouches_.resize(from);
}

// The texts it is asked for are short, and hold fewer kinds still: a look at each kind the text holds, the last one
// first, finds the set's last token.
int TacParserEngine::FindLastNeeded(int set) {
    if (work_.LastOfKinds.empty()) NoteLastOfKinds();
    const TacKindSet& kinds = grammar_.NeededKinds()[static_cast<std::size_t>(set)];
    int last = -1;
    for (const auto& [kind, at] : work_.LastOfKinds) {
        if (kinds.Contains(kind)) {
            last = at;
            break;
        }
    }
    work_.LastOfNeeded[static_cast<std::size_t>(set)] = last;
    return last;
}

void TacParserEngine::NoteLastOfKinds() {
    std::vector<std::uint8_t>& noted = work_.KindsNoted;
    noted.assign(static_cast<std::size_t>(grammar_.Vocabulary().KindCount()), 0);
    // The kinds list holds the end token's kind after the tokens.
    for (auto at = static_cast<int>(scanner_.GetTokenCount()); at >= 0; --at) {
        const int kind = kinds_[static_cast<std::size_t>(at)];
        if (kind < 0) continue;
        const auto k = static_cast<std::size_t>(kind);
        if (k >= noted.size()) noted.resize(k + 1, 0);
        if (noted[k] != 0) continue;
        noted[k] = 1;
        work_.LastOfKinds.emplace_back(kind, at);
    }
}

inline bool TacParserEngine::SomeEndBefore(const MemoResult& result, const TacKindSet& kinds) const {
    for (std::uint32_t k = 0; k < result.Count; ++k)
        if (kinds.Contains(KindAt(work_.Ends[result.First + k]->TokenIndex + 1))) return true;
    return false;
}

// Entering the branch opens a level at its token where no production around started there; past the levels the
// remembered production went deeper, a production entered right after it can open one more. Away from the
// nesting limit leaving the branch out hides no error: the tokens the production took count already.
bool TacParserEngine::DiesAfterRemembered(const TacSharedLead& lead, int start) {
    if (GetMemoState(lead.Production, start) != kWithResult) return false;
    const MemoResult& result = work_.Results.at(MemoKey(lead.Production, start));
    const int reached = depth_ + (start > levelStart_ ? 1 : 0) + std::max(result.ExtraLevels, 1);
    if (result.Count == 0 || reached > tuning_.NestingLimit || SomeEndBefore(result, lead.Next)) return false;
    peakDepth_ = std::max(peakDepth_, reached);
    if (result.MadeAtRun < chainRunsFrom_) ++unkeyedLooks_;
    return true;
}

// The branch would enter RuledBy and find it remembered there, or failed, at a depth where the nesting limit
// does not stop it: the levels it would open count as reached, and its first token as taken.
bool TacParserEngine::RuledOut(const TacBranch& branch, int tokenIndex) {
    if (branch.RuledIfFullCondition && (flags_ & FlagBit(TacParserFlag::FullCondition)) == 0) return false;
    const int start = tokenIndex + 1;
    int at = start;
    int levels = (branch.RuledToken < 0 || branch.RuledCallsBefore) && start > levelStart_ ? 1 : 0;
    if (branch.RuledToken >= 0) {
        if (KindAt(start) != branch.RuledToken) return false;
        ++at;
        ++levels;
    }
    const MemoState state = GetMemoState(branch.RuledBy, at);
    if (state != kFailed && state != kWithResult) return false;
    const MemoResult* result = state == kWithResult ? &work_.Results.at(MemoKey(branch.RuledBy, at)) : nullptr;
    const int reached = depth_ + levels + (result ? result->ExtraLevels : 0);
    if (reached > tuning_.NestingLimit) return false;
    if (result && SomeEndBefore(*result, branch.RuledAfter)) return false;
    if (!result || result->Count == 0 || result->MadeAtRun < chainRunsFrom_) ++unkeyedLooks_;
    peakDepth_ = std::max(peakDepth_, reached);
    if (branch.RuledToken >= 0) furthestTokenIndex_ = std::max(furthestTokenIndex_, start);
    return true;
}

} // namespace velmar
