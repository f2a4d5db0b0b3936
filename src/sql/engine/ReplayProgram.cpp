/*
 * Flattens the rules of a grammar into one array of steps and derives the tables that describe it.
 * The constructor lays out every production before it patches the production steps with their
 * bodies, since a rule may name a production that comes later. The derived tables build on one
 * another: the optional tails and the passthrough branches feed the pass-on table, and the nesting
 * walk needs the bodies in place. Elements keeps pointers into the productions handed in, so those
 * have to outlive its use.
 */
#include "sql/engine/ReplayProgram.h"

#include "sql/engine/Grammar.h"

#include <string>

namespace velmar {

namespace {

// Lays out a body and then, after its End, the bodies of its constructs. Grammars nest their constructs a
// few levels deep at most, so the recursion stays shallow.
std::uint32_t LayOut(TacReplayProgram& program, const std::vector<TacGrammarElement>& items) {
    using Step = TacReplayProgram::Step;
    // The three arrays grow together, so one index serves Steps, Elements and Length. An empty
    // body is a lone End at start, with Length 0.
    const auto start = static_cast<std::uint32_t>(program.Steps.size());
    for (const TacGrammarElement& element : items) {
        // The union holds the construct's number at first; in a production step the constructor
        // later overwrites it with Body.
        Step step{
            Step::Type::Token, TacReplayProgram::kNoSoleLevel, {static_cast<std::int16_t>(element.ConstructNumber)}, 0};
        switch (element.ElementType) {
        case TacGrammarElement::Type::Token: break;
        case TacGrammarElement::Type::Production:
            step.What = Step::Type::Production;
            step.Target = static_cast<std::uint32_t>(element.Production);
            break;
        case TacGrammarElement::Type::Option: step.What = Step::Type::Option; break;
        case TacGrammarElement::Type::Repetition: step.What = Step::Type::Repetition; break;
        case TacGrammarElement::Type::Alternatives: step.What = Step::Type::Alternatives; break;
        }
        program.Steps.push_back(step);
        program.Elements.push_back(&element);
        program.Length.push_back(0);
    }
    program.Steps.push_back({Step::Type::End, TacReplayProgram::kNoSoleLevel, {0}, 0});
    program.Elements.push_back(nullptr);
    program.Length.push_back(0);
    program.Length[start] = static_cast<std::uint32_t>(items.size());
    // Nested bodies wait until this body's End is in place, as a recursive call in the loop above
    // would put their steps in the middle of this run.
    for (std::uint32_t i = 0; i < items.size(); ++i) {
        const TacGrammarElement& element = items[i];
        if (element.ElementType == TacGrammarElement::Type::Option ||
            element.ElementType == TacGrammarElement::Type::Repetition) {
            const std::uint32_t body = LayOut(program, element.Branches[0].Items);
            program.Steps[start + i].Target = body;
        } else if (element.ElementType == TacGrammarElement::Type::Alternatives) {
            const auto first = static_cast<std::uint32_t>(program.Branches.size());
            // All branches get their places before the recursion, which may append those of nested
            // alternatives. Three branches beginning at 5 thus keep 5 to 7, and an inner set
            // begins at 8.
            program.Branches.resize(first + element.Branches.size());
            program.Steps[start + i].Target = first;
            for (std::size_t k = 0; k < element.Branches.size(); ++k) {
                const std::uint32_t body = LayOut(program, element.Branches[k].Items);
                program.Branches[first + k] = body;
            }
        }
    }
    return start;
}

// Per production, whether it reaches itself through the productions its rule holds: a walk from each one.
std::vector<std::uint8_t> FindNests(const TacReplayProgram& program) {
    using Step = TacReplayProgram::Step;
    const std::size_t count = program.BodyOf.size();
    std::vector<std::vector<std::uint32_t>> holds(count);
    for (std::size_t p = 0; p < count; ++p) {
        std::vector<std::uint32_t> bodies{program.BodyOf[p]};
        while (!bodies.empty()) {
            std::uint32_t at = bodies.back();
            bodies.pop_back();
            for (; program.Steps[at].What != Step::Type::End; ++at) {
                const Step& step = program.Steps[at];
                if (step.What == Step::Type::Production) holds[p].push_back(step.Target);
                if (step.What == Step::Type::Option || step.What == Step::Type::Repetition)
                    bodies.push_back(step.Target);
                // The step tells only where the branches begin; their number comes from the
                // element.
                if (step.What == Step::Type::Alternatives)
                    for (std::size_t k = 0; k < program.Elements[at]->Branches.size(); ++k)
                        bodies.push_back(program.Branches[step.Target + k]);
            }
        }
    }
    std::vector<std::uint8_t> nests(count, 0);
    // No production has the index count, so nothing is seen at first, and stamping with p saves
    // clearing the marks for each walk.
    std::vector<std::size_t> seenBy(count, count);
    std::vector<std::uint32_t> todo;
    for (std::size_t p = 0; p < count; ++p) {
        todo.assign(holds[p].begin(), holds[p].end());
        while (!todo.empty() && nests[p] == 0) {
            const std::uint32_t q = todo.back();
            todo.pop_back();
            // p is not stamped at the outset, so it nests only if some rule leads back to it.
            // Where A holds B and B holds A, the walk from A meets B, then A, and sets the flag.
            if (q == p) nests[p] = 1;
            if (seenBy[q] == p) continue;
            seenBy[q] = p;
            todo.insert(todo.end(), holds[q].begin(), holds[q].end());
        }
    }
    return nests;
}

} // namespace

TacReplayProgram::TacReplayProgram(const std::vector<TacProduction>& productions) {
    for (const TacProduction& production : productions) {
        BodyOf.push_back(LayOut(*this, production.Body));
        PassThrough.push_back(production.PassThrough ? 1 : 0);
    }
    // The cast can cut an index only in a grammar that the size check at the end refuses.
    for (Step& step : Steps)
        if (step.What == Step::Type::Production) step.Body = static_cast<std::uint16_t>(BodyOf[step.Target]);
    PassThroughBranches.assign(Steps.size(), 0);
    for (std::size_t p = 0; p < productions.size(); ++p) {
        const std::vector<TacGrammarElement>& body = productions[p].Body;
        if (productions[p].PassThrough && !body.empty() && body[0].ElementType == TacGrammarElement::Type::Alternatives)
            PassThroughBranches[BodyOf[p]] = 1;
    }
    OptionalTail.assign(Steps.size(), 0);
    // Going backwards, the count of the following step is known, and i + 1 exists because the last
    // step is an End. Token, Option, Repetition, End get kNoOptionalTail, 2, 1 and 0.
    for (std::size_t i = Steps.size(); i-- > 0;) {
        const Step::Type what = Steps[i].What;
        if (what == Step::Type::End) continue;
        const std::uint16_t after = Steps[i + 1].What == Step::Type::End ? 0 : OptionalTail[i + 1];
        OptionalTail[i] = (what == Step::Type::Option || what == Step::Type::Repetition) && after < kNoOptionalTail - 1
                              ? static_cast<std::uint16_t>(after + 1)
                              : kNoOptionalTail;
    }
    for (Step& step : Steps) {
        if (step.What != Step::Type::Production || !productions[step.Target].PassThrough) continue;
        const std::uint32_t body = BodyOf[step.Target];
        if (Length[body] != 1) continue;
        if (Steps[body].What == Step::Type::Production) step.Level = kSoleProduction;
        if (Steps[body].What == Step::Type::Alternatives) step.Level = kSoleAlternatives;
    }
    Nests = FindNests(*this);
    PassOnTail.assign(Steps.size(), kNoOptionalTail);
    SoleBranches.assign(Branches.size(), 0);
    for (std::size_t p = 0; p < productions.size(); ++p) {
        if (!productions[p].PassThrough) continue;
        const std::uint32_t body = BodyOf[p];
        // The bound takes in the End, whose tail of 0 means that nothing is left out after the
        // last element.
        for (std::uint32_t at = body; at <= body + Length[body]; ++at) PassOnTail[at] = OptionalTail[at];
        if (PassThroughBranches[body] == 0) continue;
        const std::size_t branches = Elements[body]->Branches.size();
        for (std::size_t k = 0; k < branches; ++k) {
            const std::uint32_t branch = Branches[Steps[body].Target + k];
            PassOnTail[branch + Length[branch]] = kPassOnBranch;
            // The step after the first is read only if the first is no End, so the index stays
            // within the branch's run.
            SoleBranches[Steps[body].Target + k] =
                Steps[branch].What == Step::Type::Production && Steps[branch + 1].What == Step::Type::End ? 1 : 0;
        }
    }
    if (Steps.size() > kMaxSteps)
        throw EacGrammarError("The grammar has " + std::to_string(Steps.size()) + " replay steps, more than " +
                              std::to_string(kMaxSteps));
}

} // namespace velmar
