// A type's name before a string is a value of that type to the server (DATE '2000-01-01', TEXT 'M', int4 '5'):
// the tree reads it as one constant, and every printer writes the type bare and the string as written, so that
// the server reads the written text as the original.
#include "PGSQLServerTree.h"
#include "PGSQLTrees.h"

#include "dialects/PrintedTexts.h"

#include <gtest/gtest.h>

#include <span>

namespace velmar::test {
namespace {

// What the printers write: quoting where needed, quoting every name, quoting none.
const PrintedCase kPrinted[] = {
    {u"SELECT * FROM artist WHERE name > TEXT 'M'", u"Select * From artist Where name > Text 'M'",
     u"Select * From \"artist\" Where \"name\" > Text 'M'", u"Select * From artist Where name > Text 'M'"},
    {u"SELECT * FROM artist WHERE born > DATE '2000-01-01'", u"Select * From artist Where born > Date '2000-01-01'",
     u"Select * From \"artist\" Where \"born\" > Date '2000-01-01'",
     u"Select * From artist Where born > Date '2000-01-01'"},
    {u"SELECT INTERVAL '1 day'", u"Select Interval '1 day'", u"Select Interval '1 day'", u"Select Interval '1 day'"},
    {u"SELECT TIMESTAMP '2020-01-01 10:00:00'", u"Select TimeStamp '2020-01-01 10:00:00'",
     u"Select TimeStamp '2020-01-01 10:00:00'", u"Select TimeStamp '2020-01-01 10:00:00'"},
    {u"SELECT TIME '10:00' AS t, BOOLEAN 't' AS b, varchar 'x', int4 '5' + 1, double precision '1.5'",
     u"Select Time '10:00' As t, Boolean 't' As b, VarChar 'x', Int4 '5' + 1, Double Precision '1.5'",
     u"Select Time '10:00' As \"t\", Boolean 't' As \"b\", VarChar 'x', Int4 '5' + 1, Double Precision '1.5'",
     u"Select Time '10:00' As t, Boolean 't' As b, VarChar 'x', Int4 '5' + 1, Double Precision '1.5'"},
    {u"SELECT INTERVAL '1' DAY, interval(3) '1 day', INTERVAL '1 2:03' DAY TO MINUTE",
     u"Select Interval '1' Day, Interval(3) '1 day', Interval '1 2:03' Day To Minute",
     u"Select Interval '1' Day, Interval(3) '1 day', Interval '1 2:03' Day To Minute",
     u"Select Interval '1' Day, Interval(3) '1 day', Interval '1 2:03' Day To Minute"},
    {u"SELECT character varying(3) 'abc', numeric(10, 2) '1.5', timestamp(3) with time zone '2020-01-01 10:00+02', "
     u"time without time zone '10:00'",
     u"Select Character Varying(3) 'abc', Numeric(10,2) '1.5', TimeStamp(3) With Time Zone '2020-01-01 10:00+02', "
     u"Time Without Time Zone '10:00'",
     u"Select Character Varying(3) 'abc', Numeric(10,2) '1.5', TimeStamp(3) With Time Zone '2020-01-01 10:00+02', "
     u"Time Without Time Zone '10:00'",
     u"Select Character Varying(3) 'abc', Numeric(10,2) '1.5', TimeStamp(3) With Time Zone '2020-01-01 10:00+02', "
     u"Time Without Time Zone '10:00'"},
    // A type of the catalogue's, bare in another case or qualified; the string in any of the server's forms.
    {u"SELECT MyType 'x', public.mytype 'y', name E'a\\'b', text U&'d\\0061t'",
     u"Select MyType 'x', public.mytype 'y', name E'a\\'b', Text U&'d\\0061t'",
     u"Select MyType 'x', \"public\".\"mytype\" 'y', name E'a\\'b', Text U&'d\\0061t'",
     u"Select MyType 'x', public.mytype 'y', name E'a\\'b', Text U&'d\\0061t'"},
    {u"SELECT a FROM t WHERE date '2000-01-01' BETWEEN a AND b AND c IN (text 'x', text 'y') ORDER BY a > text 'M'",
     u"Select a From t Where Date '2000-01-01' Between a And b And c In (Text 'x', Text 'y') Order By a > Text 'M'",
     u"Select \"a\" From \"t\" Where Date '2000-01-01' Between \"a\" And \"b\" And \"c\" In (Text 'x', Text 'y') "
     u"Order By \"a\" > Text 'M'",
     u"Select a From t Where Date '2000-01-01' Between a And b And c In (Text 'x', Text 'y') Order By a > Text 'M'"},
};

TEST(PGSQLTypedLiteralsTest, EveryPrinterWritesTheTypeBareAndTheStringAsWritten) {
    PGSQLTrees trees;
    ExpectPrintedTexts(trees, std::span<const PrintedCase>(kPrinted));
}

TEST(PGSQLTypedLiteralsTest, TheServerReadsTheWrittenTextsAsTheOriginal) {
    PGSQLTrees trees;
    ExpectServerReadsEveryPrinterAsTheOriginal(trees, std::span<const PrintedCase>(kPrinted));
}

} // namespace
} // namespace velmar::test
