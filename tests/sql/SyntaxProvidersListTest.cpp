/*
 * Checks how the list of syntax provider classes orders its entries and picks one for a
 * connection. Three fake providers answer from a global table, each by its own index, and log that
 * they were asked, so a test can compare both the class found and the path taken to it. The
 * globals outlive a single test, so a test has to set or clear those it relies on before it starts
 * the detection.
 */
#include "sql/SyntaxProvidersList.h"
#include "TestMetadataProvider.h"

#include "rtl/Exception.h"
#include "sql/SyntaxProvider.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmar::test {
namespace {

// The answers the providers of the test give, by the order of their classes, and who was asked.
std::vector<int> gAnswers;
std::vector<int> gAsked;
// Counts constructions, which shows whether a provider was even made, not just whether it was
// asked.
int gCreated = 0;

// The index makes each provider a distinct type with its own slot in gAnswers, which must
// therefore be filled up to that index before the provider is asked.
template <int Index>
class AnsweringProvider : public TacBaseSyntaxProvider {
public:
    explicit AnsweringProvider(TacUpdatablePersistent* owner) : TacBaseSyntaxProvider(owner) { ++gCreated; }
    int DetectServer(TacBaseMetadataProvider&) const override {
        // Logged before the answer is looked at, so a probe that throws still appears among those
        // asked.
        gAsked.push_back(Index);
        // A negative number is no answer but makes the probe fail.
        if (gAnswers[Index] < 0) throw Exception("probe failed");
        return gAnswers[Index];
    }
};

// The last value is the rank that orders the list.
const TacSyntaxProviderClass kClasses[] = {
    {"First", &TacSyntaxProviderClass::Construct<AnsweringProvider<0>>, 1},
    {"Second", &TacSyntaxProviderClass::Construct<AnsweringProvider<1>>, 5},
    {"Third", &TacSyntaxProviderClass::Construct<AnsweringProvider<2>>, 9},
};

struct DetectionCase {
    const char* Name;
    std::vector<int> Answers;
    const TacSyntaxProviderClass* Found;
    std::vector<int> Asked;
};

// An answer of 2 is certain and ends the search, 1 is only possible, and 0 and 3 find nothing.
// With {1, 2, 2} the first class is kept as possible until the second is certain, and the third is
// not asked. With {0, 1, 1} the third is still asked, since it might be certain, but the second
// stays the choice.
const DetectionCase kDetectionCases[] = {
    {"a later certain answer beats an earlier possible one", {1, 2, 2}, &kClasses[1], {0, 1}},
    {"the first of several possible answers", {0, 1, 1}, &kClasses[1], {0, 1, 2}},
    {"no and cannot tell find nothing", {0, 3, 3}, nullptr, {0, 1, 2}},
    {"the first certain answer stops the questions", {2, 2, 2}, &kClasses[0], {0}},
};

TEST(SyntaxProvidersListTest, DetectionAsksInOrderOfRegistration) {
    TacSyntaxProvidersList list;
    for (const TacSyntaxProviderClass& providerClass : kClasses) list.Register(providerClass);
    ASSERT_EQ(list.GetCount(), 3);
    // Compared by address: the list refers to the registered descriptors themselves, so they must
    // outlive it.
    EXPECT_EQ(&list.GetItem(2), &kClasses[2]);
    EXPECT_THROW(list.GetItem(3), EListError);

    TestMetadataProvider connection;
    for (const DetectionCase& c : kDetectionCases) {
        SCOPED_TRACE(c.Name);
        gAnswers = c.Answers;
        gAsked.clear();
        EXPECT_EQ(list.FindClassForConnection(connection), c.Found);
        EXPECT_EQ(gAsked, c.Asked);
    }
}

std::vector<std::string> Names(const TacSyntaxProvidersList& list) {
    std::vector<std::string> names;
    for (int i = 0; i < list.GetCount(); ++i) names.emplace_back(list.GetItem(i).Name);
    return names;
}

// The classes stand by rank whatever order the dialects register in; one rank keeps the order of the calls.
TEST(SyntaxProvidersListTest, RegistrationOrdersTheClassesByRank) {
    const TacSyntaxProviderClass alsoFive{"Also five", &TacSyntaxProviderClass::Construct<AnsweringProvider<1>>, 5};
    // Second and Also five share rank 5, and Second is registered earlier in each of these orders,
    // so it must come first in the result.
    const std::vector<std::vector<const TacSyntaxProviderClass*>> callOrders = {
        {&kClasses[2], &kClasses[1], &alsoFive, &kClasses[0]},
        {&kClasses[1], &kClasses[0], &kClasses[2], &alsoFive},
        {&kClasses[0], &kClasses[1], &kClasses[2], &alsoFive},
    };
    for (const auto& calls : callOrders) {
        TacSyntaxProvidersList list;
        for (const TacSyntaxProviderClass* providerClass : calls) list.Register(*providerClass);
        EXPECT_EQ(Names(list), (std::vector<std::string>{"First", "Second", "Also five", "Third"}));
    }
}

TEST(SyntaxProvidersListTest, AConnectionThatCannotRunSQLIsNotProbed) {
    TacSyntaxProvidersList list;
    list.Register(kClasses[0]);
    TestMetadataProvider connection;
    connection.CanRun = false;
    // Reset because earlier tests may have made providers.
    gCreated = 0;
    EXPECT_EQ(list.FindClassForConnection(connection), nullptr);
    EXPECT_EQ(gCreated, 0);
}

TEST(SyntaxProvidersListTest, AFailingProbePassesOn) {
    TacSyntaxProvidersList list;
    for (const TacSyntaxProviderClass& providerClass : kClasses) list.Register(providerClass);
    TestMetadataProvider connection;
    // The first class is only possible, so the second is asked and throws. The error reaches the
    // caller: the earlier possible answer is not used instead, and the third class is not asked.
    gAnswers = {1, -1, 2};
    gAsked.clear();
    EXPECT_THROW(list.FindClassForConnection(connection), Exception);
    EXPECT_EQ(gAsked, (std::vector<int>{0, 1}));
}

} // namespace
} // namespace velmar::test
