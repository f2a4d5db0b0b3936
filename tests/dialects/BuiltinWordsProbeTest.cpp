// Every dialect, with or without a judge of its own: a keyword or a built-in function written bare where the
// dialect reads a built-in stays bare in what the context's quoting printer writes, and the text reads back to
// the same tree. The suites of the dialects with a judge run the same probe through it.
#include "BuiltinProbe.h"

#include "dialects/access/AccessSyntaxProvider.h"
#include "dialects/db2/DB2SyntaxProvider.h"
#include "dialects/firebird/FirebirdSyntaxProvider.h"
#include "dialects/informix/InformixSyntaxProvider.h"
#include "dialects/interbase/IBSyntaxProvider.h"
#include "dialects/mssql/MSSQLSyntaxProvider.h"
#include "dialects/mysql/MySQLSyntaxProvider.h"
#include "dialects/oracle/OracleSyntaxProvider.h"
#include "dialects/postgresql/PGSQLSyntaxProvider.h"
#include "dialects/sql2003/SQL2003SyntaxProvider.h"
#include "dialects/sql89/SQL89SyntaxProvider.h"
#include "dialects/sql92/SQL92SyntaxProvider.h"
#include "dialects/sqlite/SQLiteSyntaxProvider.h"
#include "dialects/sybase/SybaseSyntaxProvider.h"
#include "dialects/universal/UniversalSyntaxProvider.h"
#include "sql/tree/ExpressionFunction.h"
#include "sql/tree/QualifiedName.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace velmar::test {
namespace {

template <class Provider>
class BuiltinWordsProbeTest : public ::testing::Test {};

using Providers = ::testing::Types<TacMSAccessSyntaxProvider, TacDB2SyntaxProvider, TacFirebirdSyntaxProvider,
                                   TacInformixSyntaxProvider, TacIBSyntaxProvider, TacMSSQLSyntaxProvider,
                                   TacMYSQLSyntaxProvider, TacOracleSyntaxProvider, TacPGSQLSyntaxProvider,
                                   TacSQL2003SyntaxProvider, TacSQL89SyntaxProvider, TacSQL92SyntaxProvider,
                                   TacSQLiteSyntaxProvider, TacSybaseSyntaxProvider, TacUniversalSyntaxProvider>;
TYPED_TEST_SUITE(BuiltinWordsProbeTest, Providers);

TYPED_TEST(BuiltinWordsProbeTest, BuiltinsStayBare) {
    DialectTrees<TypeParam> trees;
    BuiltinProbeResult result = ProbeBuiltins(trees, BuiltinProbeWords(trees));
    JudgeBareWords(trees, result);
    ExpectNoChangedBuiltin(result, std::string(trees.Provider.GetDialect()->Name()), "the written text");
}

// A call the program makes rather than reads, as the query builder does: a listed built-in is written bare, any
// other function's name is a name.
TEST(BuiltinWordsTest, AMadeCallOfAListedFunctionIsWrittenBare) {
    DialectTrees<TacSQL92SyntaxProvider> trees;
    for (const auto& [name, written] : {std::pair{u"upper", "Upper()"}, std::pair{u"f", "\"f\"()"}}) {
        TastPtr<TSQLExpressionFunction> call = NewNode<TSQLExpressionFunction>(trees.Context);
        call->Name.Reset(NewNode<TSQLQualifiedName>(trees.Context));
        call->Name->AddName(name, false);
        EXPECT_EQ(Utf16ToUtf8(call->GetSQLText(trees.Context.QuotedPrinter())), written);
    }
}

} // namespace
} // namespace velmar::test
