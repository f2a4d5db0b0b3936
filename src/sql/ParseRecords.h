#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace velmar {

class TacBaseScanner;
class TacGrammar;
struct TacWayPoint;

// One record of a replayed parse: a production, one occurrence of a construct in it, or one round of a
// repetition. Its items are the codes Items[First, First + Count) of its TacParseRecords, in text order.
struct TacRecord {
    std::uint32_t First;
    std::uint32_t Count;
    // A production's index; for a construct and for each of its rounds, minus the construct's number.
    std::int32_t Tag;
    // An option 1, alternatives the branch from 0, a repetition its number of rounds, a round its number
    // from 1, a production 0.
    std::int32_t Decision;
};

// The winning path of a parse as nested construct records, for the builders of syntax-tree nodes. The
// items of a production, a branch or a round are the elements of its rule in order, one item each: a
// token, a sub-production or a construct; a repetition's items are its rounds. Skipped options and
// repetitions without rounds of one construct number share one record without items. An item code is a
// token index when it is not negative, else the complement of a record index. The records of one parse
// lie in two arrays, kept between parses on the thread so that long texts do not fault in fresh memory on
// every parse.
class TacParseRecords {
public:
    TacParseRecords();
    ~TacParseRecords();
    TacParseRecords(const TacParseRecords&) = delete;
    TacParseRecords& operator=(const TacParseRecords&) = delete;

    // Replaces the records with the replay of the decisions, made from the production at the first token.
    // With a trace, appends "<Prod><Opt|Rep|Alt><n>=<decision>" for every decision, separated by blanks.
    void Replay(const TacGrammar& grammar, const TacBaseScanner& scanner, int production,
                std::span<const TacWayPoint* const> decisions, std::string* trace);

    bool Empty() const { return records_.empty(); }
    // The start production's record; the replay closes it last.
    const TacRecord& Root() const { return records_.back(); }
    const TacRecord& Record(std::int32_t index) const { return records_[static_cast<std::size_t>(index)]; }
    std::int32_t Item(std::uint32_t at) const { return items_[at]; }
    std::size_t RecordCount() const { return records_.size(); }
    std::size_t ItemCount() const { return items_.size(); }
    const TacGrammar& Grammar() const { return *grammar_; }
    const TacBaseScanner& Scanner() const { return *scanner_; }

private:
    const TacGrammar* grammar_ = nullptr;
    const TacBaseScanner* scanner_ = nullptr;
    std::vector<TacRecord> records_;
    std::vector<std::int32_t> items_;
};

} // namespace velmar
