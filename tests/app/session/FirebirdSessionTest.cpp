// The Firebird and InterBase connection types on the embedded Firebird engine: each installs the InterBase
// dialect, which reads the server's FIRST/SKIP queries into the builder and writes them back to run.
#include "app/session/DatabaseSession.h"

#include "data/Field.h"
#include "rtl/Unicode.h"
#include "support/DriverPackServer.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmar {
namespace {

TEST(FirebirdSessionTest, EveryFirebirdAndInterBaseTypeReadsItsQueriesWithTheInterBaseDialect) {
    for (const char* type : {"Firebird", "Firebird-2.0", "Interbase"}) {
        SCOPED_TRACE(type);
        test::TempFolder folder;
        std::string whyNot;
        const std::optional<ZConnectionSettings> server = test::DriverPackServer("Firebird", folder.Path(), whyNot);
        if (!server) GTEST_SKIP() << whyNot;
        TConnectionSettings settings;
        settings.Type = type;
        settings.Database = server->Database;
        settings.User = server->User;
        settings.Port = "0";
        TDatabaseSession session;
        session.Connect(settings);
        ASSERT_TRUE(session.Connected());
        EXPECT_EQ(session.QueryBuilder().SyntaxProvider()->ClassName(), "TacIBSyntaxProvider");

        ASSERT_EQ(session.ReadIntoBuilder(u"select first 2 skip 1 rdb$relation_name from rdb$relations order by 1"),
                  std::nullopt);
        const std::u16string written = session.SQLBuilder().SQLText();
        EXPECT_NE(written.find(u"First 2 Skip 1"), std::u16string::npos) << Utf16ToUtf8(written);
        ASSERT_TRUE(session.Run(written, false, [](TacParametersList*, TParams&) { return true; }));
        std::vector<std::string> names;
        for (TDataSet* result = session.ResultDataSet(); !result->Eof(); result->Next())
            names.push_back(result->Fields()[0]->AsString());
        EXPECT_EQ(names.size(), 2u);
        session.Disconnect();
    }
}

} // namespace
} // namespace velmar
