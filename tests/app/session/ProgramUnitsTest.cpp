/*
 * Runs the program's start-up registration twice and then reads the metadata and syntax provider
 * lists, checking that the repeat added no second ADO entry and that the universal dialect stands
 * first.
 */
#include "app/session/ProgramUnits.h"

#include "sql/SyntaxProvidersList.h"
#include "sql/metadata/MetadataProvider.h"
#include "sql/metadata/MetadataProvidersList.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace velmar {
namespace {

// What start-up registers is offered once, however often it runs, and each entry makes its own class.
TEST(ProgramUnitsTest, StartUpOffersTheADOMetadataProviderOnceBesideTheDialects) {
    InitializeProgramUnits();
    InitializeProgramUnits();

    const TacMetadataProvidersList& metadata = GetMetadataProvidersList();
    int ado = 0;
    for (int i = 0; i < metadata.GetCount(); ++i) {
        const TacMetadataProviderClass& providerClass = metadata.GetItem(i);
        // Other providers may be registered too, so the loop counts matches by name instead of
        // expecting a fixed list size.
        if (std::string(providerClass.Name) != "TacADOMetadataProvider") continue;
        ++ado;
        const std::unique_ptr<TacBaseMetadataProvider> provider = providerClass.Create(nullptr);
        EXPECT_EQ(provider->ClassName(), "TacADOMetadataProvider");
        EXPECT_EQ(provider->GetDescription(), "ADO Connection");
    }
    EXPECT_EQ(ado, 1);

    const TacSyntaxProvidersList& syntax = GetSyntaxProvidersList();
    // Fatal, because GetItem(0) below needs at least one entry.
    ASSERT_GT(syntax.GetCount(), 0);
    EXPECT_STREQ(syntax.GetItem(0).Name, "TacUniversalSyntaxProvider");
}

} // namespace
} // namespace velmar
