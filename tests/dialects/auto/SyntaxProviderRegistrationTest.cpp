#include "DetectionStandIns.h"

#include "dialects/DialectRegistry.h"
#include "dialects/auto/SyntaxProviderRegistration.h"
#include "sql/SyntaxProvider.h"
#include "sql/SyntaxProvidersList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace velmar::test {
namespace {

// The generic dialects' providers the program registers, by the names of their dialects, in the order
// detection asks them.
struct GenericProvider {
    const char* ClassName;
    const char* Dialect;
};

const GenericProvider kGenericProviders[] = {
    {"TacUniversalSyntaxProvider", "universal"},
    {"TacSQL92SyntaxProvider", "sql92"},
    {"TacSQL2003SyntaxProvider", "sql2003"},
    {"TacSQL89SyntaxProvider", "sql89"},
};

// Registration puts the generic providers at their ranks, each once, whatever registered before them: the
// vendor dialects' stand-ins go in first here.
TEST(SyntaxProviderRegistrationTest, TheGenericProvidersStandFirstInTheirOrder) {
    RegisterVendorStandIns();
    RegisterSyntaxProviders();
    RegisterSyntaxProviders();
    const TacSyntaxProvidersList& list = GetSyntaxProvidersList();

    std::vector<std::string> expected;
    for (const GenericProvider& provider : kGenericProviders) expected.emplace_back(provider.ClassName);

    std::vector<std::string> registered;
    int previousRank = -1;
    for (int i = 0; i < list.GetCount(); ++i) {
        const TacSyntaxProviderClass& providerClass = list.GetItem(i);
        EXPECT_LE(previousRank, providerClass.Rank) << providerClass.Name;
        previousRank = providerClass.Rank;
        const auto generic = std::ranges::find(kGenericProviders, std::string_view(providerClass.Name),
                                               [](const GenericProvider& p) { return std::string_view(p.ClassName); });
        if (generic == std::ranges::end(kGenericProviders)) continue;
        registered.emplace_back(providerClass.Name);
        EXPECT_EQ(providerClass.Rank, generic - std::ranges::begin(kGenericProviders) + 1) << providerClass.Name;
        const std::unique_ptr<TacBaseSyntaxProvider> provider = providerClass.Create(nullptr);
        EXPECT_EQ(provider->ClassName(), providerClass.Name);
        // A dialect's provider stands at its dialect's rank, once both are built.
        const TacDialect* dialect = provider->GetDialect();
        if (dialect != nullptr) {
            EXPECT_EQ(dialect, FindDialect(generic->Dialect)) << providerClass.Name;
            EXPECT_EQ(providerClass.Rank, dialect->Rank()) << providerClass.Name;
        }
    }
    EXPECT_EQ(registered, expected);
}

} // namespace
} // namespace velmar::test
