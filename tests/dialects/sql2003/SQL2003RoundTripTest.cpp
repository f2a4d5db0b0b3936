#include "SQL2003Cases.h"
#include "SQL2003Trees.h"

#include "dialects/RoundTrip.h"

#include <vector>

namespace velmar::test {
namespace {

// Texts beside the grammar cases: the shapes the builders make of the dialect's own forms.
const std::vector<RoundTripText> kTexts = {
    {u"WITH c (a, \"b\") AS (SELECT 1, 2 FROM t ORDER BY 1), d AS (SELECT a FROM c) SELECT * FROM d"},
    {u"SELECT a FROM t ORDER BY a DESC NULLS LAST, b NULLS FIRST, c ASC NULLS LAST, d"},
    {u"SELECT N'abc', n'x''y', U&'\\00e4', X'1F', 'plain' AS 'alias', 1 N'n' FROM t"},
    {u"SELECT a FROM (SELECT 1, 2 FROM t) AS q (x, 'y'), f(1) g, (t1 JOIN t2 ON p = 1)"},
    {u"SELECT a FROM t1 JOIN t2 JOIN t3 ON c1 = 1 ON c2 = 2 LEFT OUTER JOIN t4 ON c3 = 3, t5 CROSS JOIN t6"},
    {u"SELECT COUNT(*), SUM(), count(), COUNT(DISTINCT x), myagg(DISTINCT x), myagg(ALL x), max(all x), "
     u"s.f(DISTINCT a, b), f() FROM t"},
    {u"SELECT CURRENT_TIME, CURRENT_TIME(3), localtime(0), LOCALTIMESTAMP, localtimestamp(2), current_date, "
     u"current_timestamp, USER, value, current_role, current_path, current_default_transform_group, "
     u"CURRENT_TRANSFORM_GROUP_FOR_TYPE s.\"t\" FROM t"},
    {u"SELECT abs(a), mod(a, 2), ln(a), exp(a), power(a, 2), sqrt(a), floor(a), ceil(a), ceiling(a), "
     u"width_bucket(a, 1, 2, 3), upper(a), lower(a), convert(a), translate(a), trim(a), overlay(a), "
     u"normalize(a), nullif(a, b), coalesce(a, b), set(a), cardinality(a), position(a), char_length(a), "
     u"character_length(a), octet_length(a), extract(a), substring(a, 1) FROM t"},
    {u"SELECT SUBSTRING(s FROM 2 FOR 3), SUBSTRING(s FROM a + 1), EXTRACT(year FROM d), "
     u"EXTRACT(timezone_hour FROM d), EXTRACT(second FROM d + 1) FROM t"},
    {u"SELECT DATE '2006-01-01', time '10:00', TIMESTAMP '2006-01-01 10:00:00', INTERVAL -'1' DAY, "
     u"interval +'1-2' year(2) to month, INTERVAL '1.5' SECOND(2, 1), INTERVAL '1' HOUR TO SECOND(3) FROM t"},
    {u"SELECT TRUE, false, Unknown, NULL FROM t WHERE flag AND NOT other"},
    {u"SELECT CAST(a AS VARCHAR(10)), CAST(a AS char), CAST(a AS character(2)), CAST(a AS char varying(3)), "
     u"CAST(a AS character varying(4 characters)), CAST(a AS clob(10k characters)), CAST(a AS char large object), "
     u"CAST(a AS character large object(2m octets)), CAST(a AS varchar(5) character set s.latin1 collate c) FROM t"},
    {u"SELECT CAST(a AS national character(2)), CAST(a AS national char varying(3) collate s.c), "
     u"CAST(a AS nchar), CAST(a AS nchar varying(1)), CAST(a AS national character large object(1g)), "
     u"CAST(a AS nchar large object), CAST(a AS nclob(3)), CAST(a AS binary large object(1k)), CAST(a AS blob) "
     u"FROM t"},
    {u"SELECT CAST(a AS numeric(10,2)), CAST(a AS decimal(3)), CAST(a AS dec), CAST(a AS smallint), "
     u"CAST(a AS integer), CAST(a AS int), CAST(a AS bigint), CAST(a AS float(8)), CAST(a AS real), "
     u"CAST(a AS double precision), CAST(a AS boolean), CAST(a AS date) FROM t"},
    {u"SELECT CAST(a AS time(2) with time zone), CAST(a AS timestamp without time zone), CAST(a AS timestamp(6)), "
     u"CAST(a AS interval year(2) to month), CAST(a AS interval second(6, 2)), CAST(a AS interval minute(1)), "
     u"CAST(a AS interval day to second(3)) FROM t"},
    {u"SELECT CAST(a AS ROW(x INT, \"y\" CHAR(2), z ROW(w mytype))), CAST(a AS REF(s.t) SCOPE s.u), "
     u"CAST(a AS REF(t) SCOPE MODULE), CAST(a AS REF(t)), CAST(a AS s.mytype), CAST(a AS k) FROM t"},
    {u"SELECT a FROM t WHERE (a, b) OVERLAPS (c, d + 1) AND x > ALL (SELECT y FROM u) AND x = SOME (SELECT 1) "
     u"AND x <= ANY (SELECT 2) AND x != 1 AND x <> 2"},
    {u"SELECT a FROM t WHERE a NOT BETWEEN 1 AND 5 AND b IS NOT NULL AND c NOT LIKE 'a%' ESCAPE '!' AND "
     u"d NOT IN (SELECT y FROM t) AND e IN (1, 2) AND EXISTS (SELECT 1)"},
    {u"SELECT ?, ?1, :name, :1, ((SELECT 1)), (SELECT 2), - - x, ~y, +z, a || b || c, 1 - 2 - 3, a * b / c % d FROM t"},
    {u"SELECT CASE a WHEN 1 THEN 'x' WHEN 2 THEN 'y' ELSE 'z' END, CASE WHEN a = 1 OR b = 2 THEN 1 END - 1 FROM t"},
    {u"(SELECT 1) union all SELECT 2 EXCEPT (SELECT 3 INTERSECT SELECT 4) ORDER BY 1;"},
    {u"SELECT DISTINCT a, b FROM t GROUP BY a, b HAVING COUNT(*) > 1"},
    {u"(a JOIN b ON p = 1)", TacParseEntry::FromObject},
    {u"(SELECT 1) AS q (c)", TacParseEntry::FromObject},
    {u"> 5", TacParseEntry::SearchCondition, true},
    {u"= TRUE OR = FALSE", TacParseEntry::SearchCondition, true},
    {u"NOT LIKE 'a%' AND NOT BETWEEN 1 AND 2 AND NOT IN (1) AND IS NOT NULL", TacParseEntry::SearchCondition, true},
};

class SQL2003RoundTripTest : public ::testing::TestWithParam<Layout> {
protected:
    // Names in quotes keep them where the case of a name counts.
    SQL2003RoundTripTest() { trees.Dialect.SetIdentCaseSens(TacIdentCaseSensitivity::icsSensitiveUpperCase); }

    SQL2003Trees trees;
};

TEST_P(SQL2003RoundTripTest, WrittenTextReadsBackToTheSameTree) {
    std::vector<RoundTripText> texts = kTexts;
    AddAcceptedTexts(texts, kSQL2003Statements);
    AddAcceptedTexts(texts, kSQL2003Parts);
    for (const RoundTripText& t : texts) CheckRoundTrip(trees, GetParam(), t);
}

INSTANTIATE_TEST_SUITE_P(Layouts, SQL2003RoundTripTest, ::testing::ValuesIn(kLayouts), LayoutTestName);

} // namespace
} // namespace velmar::test
