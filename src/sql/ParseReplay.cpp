#include "sql/BaseParser.h"
#include "sql/ParseRecords.h"

#include <cassert>

namespace velmar {

namespace {

// One record the replay has opened and not closed yet. The replay keeps them on a stack of its own rather
// than recursing, so that the deepest text the recognizer accepts replays in any thread's stack.
struct OpenRecord {
    enum class Kind : std::uint8_t { Sequence, Repetition, Round };
    const TacGrammarElement* Next; // the next element of the body being replayed
    const TacGrammarElement* End;
    const TacGrammarElement* Construct; // null for a production
    std::uint32_t PendingStart; // where its items begin on the pending stack
    std::int32_t Tag;
    std::int32_t Decision;
    Kind What;
};

// The replay's stacks, kept between parses on the thread.
thread_local std::vector<OpenRecord> tOpen;
thread_local std::vector<std::int32_t> tPending;

} // namespace

void TacParseRecords::Replay(const TacGrammar& grammar, const TacBaseScanner& scanner, int production,
                             std::span<const TacWayPoint* const> decisions, std::string* trace) {
    grammar_ = &grammar;
    scanner_ = &scanner;
    records_.clear();
    items_.clear();
    std::vector<OpenRecord>& open = tOpen;
    std::vector<std::int32_t>& pending = tPending;
    open.clear();
    pending.clear();
    std::size_t nextDecision = 0;
    std::int32_t tokenIndex = -1;

    auto decide = [&](const TacGrammarElement& element) {
        if (nextDecision >= decisions.size())
            throw EListError("The replay asks for more decisions than the path recorded");
        const int decision = decisions[nextDecision++]->Decision;
        if (trace) {
            if (!trace->empty()) *trace += ' ';
            *trace += element.ConstructName;
            *trace += '=';
            *trace += std::to_string(decision);
        }
        return decision;
    };
    auto openBody = [&](const std::vector<TacGrammarElement>& body, const TacGrammarElement* construct,
                        std::int32_t tag, std::int32_t decision, OpenRecord::Kind what) {
        open.push_back({body.data(), body.data() + body.size(), construct, static_cast<std::uint32_t>(pending.size()),
                        tag, decision, what});
    };
    auto openProduction = [&](int index) {
        openBody(grammar.Productions()[static_cast<std::size_t>(index)].Body, nullptr, index, 0,
                 OpenRecord::Kind::Sequence);
    };
    auto openRound = [&](const TacGrammarElement& repetition, std::int32_t round) {
        openBody(repetition.Branches[0].Items, &repetition, -repetition.ConstructNumber, round,
                 OpenRecord::Kind::Round);
    };
    // The items a record gathered move from the pending stack to the record's own run of items, and the
    // record takes their place, so every item is moved once when its record closes.
    auto close = [&] {
        const OpenRecord done = open.back();
        open.pop_back();
        const auto first = static_cast<std::uint32_t>(items_.size());
        items_.insert(items_.end(), pending.begin() + done.PendingStart, pending.end());
        pending.resize(done.PendingStart);
        records_.push_back({first, static_cast<std::uint32_t>(items_.size() - first), done.Tag, done.Decision});
        pending.push_back(~static_cast<std::int32_t>(records_.size() - 1));
        return done;
    };

    openProduction(production);
    while (!open.empty()) {
        OpenRecord& current = open.back();
        if (current.Next == current.End) {
            const OpenRecord done = close();
            if (done.What != OpenRecord::Kind::Round) continue;
            OpenRecord& repetition = open.back();
            if (decide(*done.Construct) == 1) openRound(*done.Construct, ++repetition.Decision);
            continue;
        }
        const TacGrammarElement& element = *current.Next++;
        switch (element.ElementType) {
        case TacGrammarElement::Type::Token: pending.push_back(++tokenIndex); break;
        case TacGrammarElement::Type::Production: openProduction(element.Production); break;
        case TacGrammarElement::Type::Option:
            if (decide(element) == 1)
                openBody(element.Branches[0].Items, &element, -element.ConstructNumber, 1, OpenRecord::Kind::Sequence);
            break;
        case TacGrammarElement::Type::Repetition:
            if (decide(element) == 1) {
                open.push_back({nullptr, nullptr, &element, static_cast<std::uint32_t>(pending.size()),
                                -element.ConstructNumber, 1, OpenRecord::Kind::Repetition});
                openRound(element, 1);
            }
            break;
        case TacGrammarElement::Type::Alternatives: {
            const int branch = decide(element);
            assert(branch >= 0 && static_cast<std::size_t>(branch) < element.Branches.size());
            openBody(element.Branches[static_cast<std::size_t>(branch)].Items, &element, -element.ConstructNumber,
                     branch, OpenRecord::Kind::Sequence);
            break;
        }
        }
    }
}

} // namespace velmar
