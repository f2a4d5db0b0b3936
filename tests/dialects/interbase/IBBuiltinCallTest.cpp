#include "IBTrees.h"

#include "dialects/PrintedTexts.h"

#include <gtest/gtest.h>

namespace velmar::test {

namespace {

// UPPER and GEN_ID are reserved words that the server calls as its own functions: every printer writes their names
// bare, wherever the call stands.
const PrintedCase kBuiltinCalls[] = {
    {u"SELECT upper(name) n FROM t WHERE UPPER(t.city) = UPPER('oslo') GROUP BY UPPER(name) ORDER BY upper(name)",
     u"Select Upper(name) n From t Where Upper(t.city) = Upper('oslo') Group By Upper(name) Order By Upper(name)",
     u"Select Upper(\"NAME\") \"N\" From \"T\" Where Upper(\"T\".\"CITY\") = Upper('oslo') Group By Upper(\"NAME\") "
     u"Order By Upper(\"NAME\")",
     u"Select Upper(name) n From t Where Upper(t.city) = Upper('oslo') Group By Upper(name) Order By Upper(name)"},
    {u"SELECT f(UPPER(a || 'x')), GEN_ID(g, 1) FROM t", u"Select f(Upper(a || 'x')), Gen_Id(g, 1) From t",
     u"Select f(Upper(\"A\" || 'x')), Gen_Id(\"G\", 1) From \"T\"", u"Select f(Upper(a || 'x')), Gen_Id(g, 1) From t"},
};

TEST(IBBuiltinCallTest, EveryPrinterWritesABuiltinFunctionsNameBare) {
    IBTrees trees;
    ExpectPrintedTexts(trees, std::span<const PrintedCase>(kBuiltinCalls));
}

} // namespace
} // namespace velmar::test
