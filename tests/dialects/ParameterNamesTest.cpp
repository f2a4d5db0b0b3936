// A parameter's name is the client's, not a name of the database: the layout that quotes every name leaves it as
// written, since no server reads a mark followed by a quoted name as the same parameter.
#include "BuiltinProbe.h"
#include "DialectTrees.h"
#include "RoundTrip.h"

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
#include "rtl/Unicode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <type_traits>
#include <vector>

namespace velmar::test {
namespace {

template <class Provider>
class ParameterNamesTest : public ::testing::Test {};

using ProvidersWithNamedParameters =
    ::testing::Types<TacSQLiteSyntaxProvider, TacPGSQLSyntaxProvider, TacIBSyntaxProvider, TacFirebirdSyntaxProvider,
                     TacInformixSyntaxProvider, TacOracleSyntaxProvider, TacUniversalSyntaxProvider,
                     TacSQL89SyntaxProvider, TacSQL92SyntaxProvider, TacSQL2003SyntaxProvider, TacDB2SyntaxProvider>;
TYPED_TEST_SUITE(ParameterNamesTest, ProvidersWithNamedParameters);

const Layout& EveryNameQuoted() {
    return *std::ranges::find_if(kLayouts, [](const Layout& l) { return std::string(l.Name) == "every name quoted"; });
}

// The texts with a named parameter, each with the parameter as it must stand in the written text.
struct NamedParameter {
    const char16_t* Text;
    const char16_t* Written;
};

template <class Provider>
std::vector<NamedParameter> NamedParameters() {
    std::vector<NamedParameter> cases = {{u"SELECT a FROM t WHERE a = :p", u":p"},
                                         {u"SELECT a FROM t WHERE a = :Mixed_1", u":Mixed_1"}};
    if constexpr (std::is_same_v<Provider, TacSQLiteSyntaxProvider>)
        cases.push_back({u"SELECT a FROM t WHERE a = $v", u"$v"});
    return cases;
}

TYPED_TEST(ParameterNamesTest, NameStaysUnquotedWhenEveryNameIsQuoted) {
    DialectTrees<TypeParam> trees;
    for (const NamedParameter& c : NamedParameters<TypeParam>()) {
        const std::u16string written = CheckRoundTrip(trees, EveryNameQuoted(), {c.Text});
        EXPECT_NE(written.find(c.Written), std::u16string::npos) << Utf16ToUtf8(written);
        EXPECT_NE(written.find(trees.Provider.GetOpeningQuote()), std::u16string::npos) << Utf16ToUtf8(written);
    }
}

template <class Provider>
class ParameterMarksTest : public ::testing::Test {};

using EveryProvider = ::testing::Types<TacMSAccessSyntaxProvider, TacDB2SyntaxProvider, TacFirebirdSyntaxProvider,
                                       TacInformixSyntaxProvider, TacIBSyntaxProvider, TacMSSQLSyntaxProvider,
                                       TacMYSQLSyntaxProvider, TacOracleSyntaxProvider, TacPGSQLSyntaxProvider,
                                       TacSQL2003SyntaxProvider, TacSQL89SyntaxProvider, TacSQL92SyntaxProvider,
                                       TacSQLiteSyntaxProvider, TacSybaseSyntaxProvider, TacUniversalSyntaxProvider>;
TYPED_TEST_SUITE(ParameterMarksTest, EveryProvider);

// Every form of parameter a dialect reads, in a criterion, a call and the select list: each printer writes it as
// it stands, never in the quotes that would make it a name or a string where the server reads a parameter, and
// the text reads back to the same tree. A form the dialect reads as something else (PostgreSQL's @ is an
// operator) is left out.
TYPED_TEST(ParameterMarksTest, NoPrinterWritesAParameterAsAName) {
    DialectTrees<TypeParam> trees;
    const std::string open = Utf16ToUtf8(trees.Provider.GetOpeningQuote());
    for (const std::string parameter : {"?", "?1", ":p", ":Mixed_1", "$y", "$1", "@p", "@@p"}) {
        for (const std::string& text :
             {"SELECT a FROM t WHERE a = " + parameter, "SELECT coalesce(a, " + parameter + ") FROM t",
              "SELECT " + parameter + ", a FROM t"}) {
            const TastNodeHandle tree = ReadStatement(trees, text);
            if (!tree) continue;
            auto& node = NodeCast<TastNode>(*tree);
            if (Lower(Utf16ToUtf8(node.GetSQLText(trees.Context.DefaultPrinter()))).find(Lower(parameter)) ==
                std::string::npos)
                continue;
            const std::string shape = WithoutLetterCase(ComparedShape(trees, node));
            for (const ProbePrinter printer : kProbePrinters) {
                const std::string written = Utf16ToUtf8(node.GetSQLText(PrinterOf(trees.Context, printer)));
                EXPECT_NE(written.find(parameter), std::string::npos) << text << " -> " << written;
                const TastNodeHandle again = ReadStatement(trees, written);
                ASSERT_TRUE(again) << text << " -> " << written;
                EXPECT_EQ(WithoutLetterCase(ComparedShape(trees, *again)), shape) << text << " -> " << written;
            }
        }
    }
}

} // namespace
} // namespace velmar::test
