#pragma once

#include <cstddef>

namespace velmar {

// How the parser engine goes about its work, travelling as one value. Each pruning may be switched off without
// changing any answer of the engine: the winner, its records, the unexpected token, where the nesting limit stops a
// text. PassThrough changes the shape of the records, and the nesting limit is part of the answer. A recognition
// reads the tuning as it starts, a replay as it starts.
struct TacParserTuning {
    // Nesting levels of the text beyond this make the parse fail with an error at the token where the limit
    // was reached. A level is a token at which a production of the active chain starts that no outer
    // production started at: a bracket, a sub-query, a prefix sign or NOT each open one, while the chain of
    // productions that reads one operand shares it.
    static constexpr int kDefaultNestingLimit = 500;

    // Keep one path per token index in every path list. The dropped paths stand at the same grammar point
    // as an earlier path of the list, so they can neither win nor reach a further token.
    bool MergeSameTokenIndex = true;
    // Remember what a production left of a single path entering it at a token index, and splice that in on
    // later entries there instead of matching again: nested brackets and sub-queries read the same inner
    // text from every enclosing reading.
    bool RememberProductions = true;
    // Fork a path out of an option or repetition only when its next token can follow the construct.
    bool PruneExits = true;
    // A lone path whose next token cannot begin the body of an option or repetition leaves it directly.
    bool LeaveAtOnce = true;
    // Send the paths straight into the one branch of alternatives that can take them, and count a branch
    // whose first token is followed by one it cannot take as closed.
    bool PickSoleBranch = true;
    // Count a branch as closed in that way also where it begins with a production, an option or the like: by
    // the kinds that can follow each token it may take first.
    bool LookPastFirstItem = true;
    // Keep a path out of the body of an option or repetition where the token after its next one shows that it
    // would die there.
    bool CloseBodies = true;
    // Keep a path out of a branch of alternatives that begins by reading again a production that an earlier branch
    // left remembered at the path's token, where no path the production left stands before a token the branch
    // could go on with (a call's argument read as a condition after it was read as an expression).
    bool CloseRereadingBranches = true;
    // Remember where a production left nothing of a path, so that it is not tried there again.
    bool MemoizeFailures = true;
    // Remember the decisions of a production that took a single path a few tokens further, onto a few paths at
    // most, and looked at no more than the kinds of those tokens and the two after them; where it starts again
    // before tokens of the same kinds, the decisions go onto the path in one step. An operand of an expression passes
    // a dozen productions of the precedence chain, each of them deciding the same way for every number or name.
    bool CollapseChains = true;
    // Build the records of an operand that replays the same decisions as one of the last two times its production
    // began an operand as copies of the records it made then: each item of a long list of like items is one copy,
    // and so is each name or number of a nesting that takes turns between them. So are the levels of a nesting that
    // replay the same decisions as the level before them, the part before the inner level and the part after it.
    // Only for a winner of ReuseReplaysFrom decisions or more: a short statement repeats little, and the
    // bookkeeping would cost more than the copies save.
    bool ReuseReplays = true;
    // Pass a single path through the productions it enters one inside the other before its next token, where
    // each begins with the next one or with alternatives whose one open branch the token's kind settles, in
    // one step: their decisions go onto the path together, and their rests follow the innermost one in turn.
    // Needs PickSoleBranch, whose choice of branch it takes over.
    bool DescendAtOnce = true;
    // Leave the productions a descent passes through without a memo state at their token and do not test for
    // one: the production that starts the descent keeps its own. A production passed through is entered at
    // the token again only where another production leads there, which enters it in a descent of its own or
    // remembers it.
    bool MemoOnlyDescentTops = true;
    // Let a lone path that the innermost production of a descent left leave the rests of all the productions the
    // descent passed through in one step, where its next token's kind can begin none of them and each may be left
    // empty: their decisions are all 0 and go onto the path together. Needs MemoOnlyDescentTops and LeaveAtOnce.
    bool ClimbAtOnce = true;
    // Leave out a later branch of alternatives that a lone path would enter only to read again the operand an earlier
    // branch read at the same token and die right after it: the earlier reading's remembered ends show it, where none
    // of them is followed by a token the branch could go on with. Leave out as well a branch of a bracket and a
    // production whose descent would take the next bracket and enter a production remembered to fail after it.
    bool RuleOutBranches = true;
    // Count a branch that takes a bracket and enters a query, which may stand in brackets again, as closed where the
    // token after the run of brackets from the path's next token on cannot begin a query. Needs PickSoleBranch.
    bool LookPastRuns = true;
    // Count a branch of alternatives as closed where, after a production it enters first, it needs a token of kinds
    // that the text holds nowhere from the path's next token on: its paths could reach no further token. Such a branch
    // could still take tokens no other path takes, which decides the furthest-token error, so a text that is not
    // recognized is recognized once more without this. In a text that holds enough tokens a production may begin with
    // to reach the nesting limit, only beside an earlier branch that enters that production at the same token on every
    // way, or that the lone path took into it there as deep, which the limit would stop first; a text that the limit
    // stopped there is not recognized again.
    bool CloseUnfollowedBranches = true;
    std::size_t ReuseReplaysFrom = 256;
    // Replay the productions the grammar marks %passthrough without a record of their own where they hold one
    // sub-production alone: its record stands in their place. The marked productions' builders read such an
    // item by its production.
    bool PassThrough = true;
    // Skip most of the work of a level of a nesting that reads like a level read before: the part of the level before
    // its inner operand as an outer level read it, and the part after as an inner level read it. A part holds the
    // decisions of a lone path that neither forked nor used a remembered result, and is taken again where the same
    // kinds follow and its looks further into the text answer the same. A text not recognized with it is recognized
    // once more without it.
    bool SkipLevels = true;
    int NestingLimit = kDefaultNestingLimit;
};

} // namespace velmar
