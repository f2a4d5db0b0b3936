/*
 * Parses one token list with the engine under many tunings and with the reference parser, and
 * turns the first disagreement into a message. CompareWithReference chooses the measure, then
 * sends the configurations through RunEngine, which builds a fresh parser, applies the settings
 * and hands it to Recognize. Both kinds of parser get their conditions from SetConditions, so a
 * difference in outcome does not come from differing conditions.
 */
#include "sql/reference/Differential.h"

#include "rtl/Unicode.h"
#include "sql/reference/ReferenceParser.h"

namespace velmar::test {

// The kind of condition and the version are printed in each case, the other settings only where
// they depart from the default. Words eq and NE in a list named ops come out as ", list ops: eq
// NE".
std::string ParserSettings::Describe() const {
    std::string text =
        std::string(ParseEntryName(Entry)) + (FullCondition ? ", FullCondition" : ", criteria cell") +
        (ConditionLeftOperand ? ", ConditionLeftOperand" : "") + ", version " + std::to_string(ServerVersionNumber) +
        (DenyIntoClause ? ", DenyIntoClause" : "") +
        (NestingLimit != TacParserTuning::kDefaultNestingLimit ? ", nesting limit " + std::to_string(NestingLimit)
                                                               : "");
    for (const auto& [name, words] : TextLists) {
        text += ", list " + name + ":";
        for (const std::u16string& word : words) text += " " + Utf16ToUtf8(word);
    }
    return text;
}

namespace {

// The engine and the reference name the parser conditions and the token-text lists alike.
void SetConditions(auto& parser, const TacGrammar& grammar, const ParserSettings& settings) {
    parser.FullCondition = settings.FullCondition;
    parser.ConditionLeftOperand = settings.ConditionLeftOperand;
    parser.ServerVersionNumber = settings.ServerVersionNumber;
    parser.DenyIntoClause = settings.DenyIntoClause;
    // The grammar's names drive the loop, so a list in the settings under a name the grammar lacks
    // is not passed on, though Describe still prints it.
    for (const std::string& name : grammar.TextListNames()) {
        const auto list = settings.TextLists.find(name);
        parser.SetTextList(name, list == settings.TextLists.end() ? std::vector<std::u16string>() : list->second);
    }
}

// The record and its items in brackets: a production's or construct's tag, then its token indexes and records.
void AppendRecord(const TacParseRecords& records, const std::int32_t* record, std::string& text) {
    text += '(' + std::to_string(record[0]);
    // A negative code stands for a nested record, kept as the complement so that record 0 differs
    // from token 0: ~(-1) is 0 and ~(-6) is 5. Tag 7 holding token 0 and a record of tag 3 with
    // token 1 gives "(7 0 (3 1))".
    for (const std::int32_t code : records.Items(record)) {
        text += ' ';
        if (code >= 0)
            text += std::to_string(code);
        else
            AppendRecord(records, records.Record(~code), text);
    }
    text += ')';
}

} // namespace

ParseOutcome RunEngine(const TacGrammar& grammar, const TacBaseScanner& scanner, const ParserSettings& settings,
                       const EngineConfiguration& configuration) {
    TacBaseParser parser(grammar, scanner);
    SetConditions(parser, grammar, settings);
    TacParserTuning tuning = configuration.Tuning();
    tuning.NestingLimit = settings.NestingLimit;
    // Every replay of the short texts here copies repeated records where it can, as long statements do.
    tuning.ReuseReplaysFrom = 0;
    parser.Tuning = tuning;
    return Recognize(parser, settings.Entry);
}

// On acceptance ErrorIndex keeps its -1; on rejection Trace and Records stay empty. The records
// are built only for an accepted text, and before Records() is read.
ParseOutcome Recognize(TacBaseParser& parser, TacParseEntry entry) {
    ParseOutcome outcome;
    outcome.Accepted = parser.Recognize(entry);
    if (outcome.Accepted) {
        outcome.Trace = parser.DecisionTrace();
        parser.BuildRecords();
        AppendRecord(parser.Records(), parser.Records().Root(), outcome.Records);
    } else {
        outcome.ErrorIndex = parser.GetUnexpectedTokenIndex();
    }
    return outcome;
}

std::optional<ParseOutcome> RunReference(const TacGrammar& grammar, const TacBaseScanner& scanner,
                                         const ParserSettings& settings) {
    ReferenceParser reference(grammar, scanner);
    SetConditions(reference, grammar, settings);
    return reference.Parse(settings.Entry);
}

std::string CompareWithReference(const TacGrammar& grammar, const TacBaseScanner& scanner,
                                 const ParserSettings& settings) {
    const auto& configurations = EngineConfigurations();
    std::optional<ParseOutcome> expected;
    if (settings.NestingLimit == TacParserTuning::kDefaultNestingLimit)
        expected = RunReference(grammar, scanner, settings);
    const bool byReference = expected.has_value();
    const ParseOutcome first = RunEngine(grammar, scanner, settings, configurations.front());
    if (!byReference) expected = first;
    for (const EngineConfiguration& configuration : configurations) {
        // Without a reference this drops two of the 20 configurations: the one with no pruning and
        // the one without MergeSameTokenIndex.
        if (!byReference && configuration.Has(&TacParserTuning::MergeSameTokenIndex)) continue;
        const ParseOutcome outcome =
            &configuration == &configurations.front() ? first : RunEngine(grammar, scanner, settings, configuration);
        // Equality of outcomes ignores Records, so these have their own check below, against the
        // first run instead of the reference.
        if (outcome != *expected)
            return settings.Describe() + ": the engine (" + configuration.Name + ") " + outcome.Describe() + ", the " +
                   (byReference ? "reference" : "engine (every pruning)") + " " + expected->Describe();
        if (outcome.Records != first.Records)
            return settings.Describe() + ": the engine (" + configuration.Name + ") builds the records " +
                   outcome.Records + ", the engine (every pruning) " + first.Records;
    }
    return {};
}

} // namespace velmar::test
