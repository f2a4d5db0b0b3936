#include "UniversalTrees.h"

#include "dialects/PrintedTexts.h"

#include <gtest/gtest.h>

#include <span>

namespace velmar::test {
namespace {

// The dialect reads the SQL of many servers: their value words, the date part a date function takes first and a
// sequence's pseudo-columns stay bare in every printer, where quotes would make each a column's name; the same
// words elsewhere, and in quotes, are names.
const PrintedCase kServerWords[] = {
    {u"SELECT TRUE, FALSE, CURRENT_DATE, LOCALTIMESTAMP, USER, SESSION_USER, a FROM t WHERE b = CURRENT_USER",
     u"Select TRUE, FALSE, CURRENT_DATE, LOCALTIMESTAMP, USER, Session_User, a From t Where b = Current_User",
     u"Select TRUE, FALSE, CURRENT_DATE, LOCALTIMESTAMP, USER, Session_User, \"A\" From \"T\" Where \"B\" = "
     u"Current_User",
     u"Select TRUE, FALSE, CURRENT_DATE, LOCALTIMESTAMP, USER, Session_User, a From t Where b = Current_User"},
    {u"SELECT dateadd(dd, 1, d), datediff(hh, d, e), datepart(yy, dd), datetrunc(mm, d) FROM t",
     u"Select dateadd(dd, 1, d), datediff(hh, d, e), datepart(yy, dd), datetrunc(mm, d) From t",
     u"Select dateadd(dd, 1, \"D\"), datediff(hh, \"D\", \"E\"), datepart(yy, \"DD\"), datetrunc(mm, \"D\") From \"T\"",
     u"Select dateadd(dd, 1, d), datediff(hh, d, e), datepart(yy, dd), datetrunc(mm, d) From t"},
    {u"SELECT seq.NEXTVAL, s.seq.currval, t.nextval.a FROM t", u"Select seq.NEXTVAL, s.seq.currval, t.nextval.a From t",
     u"Select \"SEQ\".NEXTVAL, \"S\".\"SEQ\".currval, \"T\".\"NEXTVAL\".\"A\" From \"T\"",
     u"Select seq.NEXTVAL, s.seq.currval, t.nextval.a From t"},
};

TEST(UniversalWrittenTextTest, ServerWordsStayBareInEveryPrinter) { ExpectPrintedTexts<UniversalTrees>(kServerWords); }

} // namespace
} // namespace velmar::test
