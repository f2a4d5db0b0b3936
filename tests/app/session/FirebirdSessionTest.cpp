// The Firebird and InterBase connection types on the embedded Firebird engine: each installs the InterBase
// dialect, which reads the server's FIRST/SKIP queries into the builder and writes them back to run.
#include "dialects/FirstSkipForms.h"

#include "app/session/DatabaseSession.h"
#include "dialects/interbase/QueryPropsIbForm.h"

#include "data/Field.h"
#include "rtl/Unicode.h"
#include "support/DriverPackServer.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmar {
namespace {

// The rows a finished run gave, by their first column.
std::vector<std::string> FirstColumn(TDatabaseSession& session) {
    std::vector<std::string> values;
    for (TDataSet* result = session.ResultDataSet(); !result->Eof(); result->Next())
        values.push_back(result->Fields()[0]->AsString());
    return values;
}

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
        EXPECT_EQ(FirstColumn(session).size(), 2u);
        session.Disconnect();
    }
}

// Counts typed into the dialog as sums are written so that the server counts the rows by them: FIRST 3 + 2
// without brackets would be three rows of the value 2.
TEST(FirebirdSessionTest, CountsEnteredAsSumsLimitTheRowsOnTheServer) {
    test::TempFolder folder;
    std::string whyNot;
    const std::optional<ZConnectionSettings> server = test::DriverPackServer("Firebird", folder.Path(), whyNot);
    if (!server) GTEST_SKIP() << whyNot;
    TConnectionSettings settings;
    settings.Type = "Firebird";
    settings.Database = server->Database;
    settings.User = server->User;
    settings.Port = "0";
    TDatabaseSession session;
    session.Connect(settings);
    ASSERT_EQ(session.ReadIntoBuilder(u"select rdb$relation_id from rdb$relations order by 1"), std::nullopt);

    test::FirstSkipUser<TacQueryPropsIbForm> form;
    form.Entered = test::FirstSkipControls{test::TFirstSkipSelectType::rbNone, true, u"3 + 2", true, u"0 + 1"};
    auto& block = dynamic_cast<TacUnionSubQuery&>(session.QueryBuilder().Query().GetUnionSubQuery(0));
    ASSERT_TRUE(form.Execute(block, session.QueryBuilder().SQLContext()));
    ASSERT_TRUE(session.Run(session.SQLBuilder().SQLText(), false, [](TacParametersList*, TParams&) { return true; }));
    EXPECT_EQ(FirstColumn(session), (std::vector<std::string>{"1", "2", "3", "4", "5"}));
}

} // namespace
} // namespace velmar
