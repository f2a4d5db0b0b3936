// The suite counts every allocation of its program, so it runs apart from the other SQL tests: the count tells set-up
// work that grows with a grammar's kinds from work that does not, where a time would vary with the machine.
#include "sql/engine/Grammar.h"
#include "sql/engine/ScannerKit.h"
#include "sql/engine/TokenVocabulary.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {

std::atomic<long long> allocations{0};

} // namespace

void* operator new(std::size_t size) {
    ++allocations;
    if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
    throw std::bad_alloc();
}
void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }

namespace velmar::test {
namespace {

constexpr int kFirstKeyword = 5;

// Identifiers, '(' ')' ',' and the keywords W0, W1, ..., each of which may stand as a name, as almost every keyword
// may in DB2.
class NameKeywords {
public:
    explicit NameKeywords(int count) : count_(count) {
        words_.reserve(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            const std::string word = "w" + std::to_string(i);
            words_.emplace_back(word.begin(), word.end());
            entries_.push_back({words_.back(), kFirstKeyword + i});
        }
        table_ = std::make_unique<TacKeywordTable>(entries_);
        vocabulary_ = std::make_unique<TacTokenVocabulary>(
            *table_,
            std::initializer_list<TacTokenVocabulary::Entry>{{"identifier", 1}, {"'('", 2}, {"')'", 3}, {"','", 4}},
            kFirstKeyword + count);
    }
    int Count() const { return count_; }
    const TacTokenVocabulary& Vocabulary() const { return *vocabulary_; }

private:
    int count_;
    std::vector<std::u16string> words_;
    std::vector<TacKeyword> entries_;
    std::unique_ptr<TacKeywordTable> table_;
    std::unique_ptr<TacTokenVocabulary> vocabulary_;
};

// A chain of rules, each beginning with the next or a bracket as the levels of an expression do, down to a name,
// which may be any of the keywords.
std::string ChainGrammar(int rules, int keywords) {
    std::string text = "%entry Expression = Level0 ;\n";
    for (int i = 0; i + 1 < rules; ++i)
        text += "Level" + std::to_string(i) + " = ( Level" + std::to_string(i + 1) + " | '(' Level0 ')' ) { ',' Level" +
                std::to_string(i + 1) + " } ;\n";
    text += "Level" + std::to_string(rules - 1) + " = Name [ '(' Level0 ')' ] ;\nName = ( identifier";
    for (int i = 0; i < keywords; ++i) text += " | W" + std::to_string(i);
    return text + " ) ;\n";
}

long long SetUpAllocations(int rules, const NameKeywords& keywords) {
    const std::string text = ChainGrammar(rules, keywords.Count());
    const long long before = allocations;
    const TacGrammar grammar(text, keywords.Vocabulary());
    EXPECT_TRUE(grammar.Problems().empty()) << grammar.Problems().front();
    return allocations - before;
}

// Every rule of the chain can begin with any of the keywords. What the set-up keeps for a rule per kind of a first
// token may be listed per kind, but a set or a list made for each such kind at each rule (and wherever the rule is
// named) makes a grammar of many rules and hundreds of such keywords, as DB2's is, many times as costly to set up as
// the others. Of the allocations, what the added rules cost with the added keywords beyond what each costs without
// the other is that product: it must stay below one allocation per added rule and keyword.
TEST(GrammarSetupTest, NoAllocationPerRuleAndKindItBeginsWith) {
    const NameKeywords fewer(150);
    const NameKeywords more(300);
    constexpr int kRules = 8;
    constexpr int kMoreRules = 16;
    const long long together = (SetUpAllocations(kMoreRules, more) - SetUpAllocations(kRules, more)) -
                               (SetUpAllocations(kMoreRules, fewer) - SetUpAllocations(kRules, fewer));
    EXPECT_LT(together, (kMoreRules - kRules) * (more.Count() - fewer.Count()));
}

} // namespace
} // namespace velmar::test
