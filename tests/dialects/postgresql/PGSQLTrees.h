#pragma once

#include "dialects/DialectTrees.h"

#include "dialects/postgresql/PGSQLSyntaxProvider.h"

namespace velmar::test {

// A context reading PostgreSQL's SQL through the dialect's tree builders.
using PGSQLTrees = DialectTrees<TacPGSQLSyntaxProvider>;

// The forms of a SELECT that the tree builders read, each text also runnable on the test schema of the meaning
// test (tables customer and "order line").
inline constexpr const char16_t* kPGSQLMainRoadTexts[] = {
    u"SELECT id, name FROM customer ORDER BY id",
    u"SELECT DISTINCT city FROM customer ORDER BY city NULLS FIRST",
    u"SELECT ALL c.name AS who, o.amount * 2 + 1 AS twice FROM customer c INNER JOIN \"order line\" o ON o.customer "
    u"= c.id ORDER BY who DESC, twice",
    u"SELECT c.id FROM customer AS c LEFT OUTER JOIN \"order line\" o ON o.customer = c.id WHERE o.id IS NULL "
    u"ORDER BY 1",
    u"SELECT id FROM customer WHERE (score > 2 OR city IS NOT NULL) AND NOT id = 3 ORDER BY id LIMIT 3 OFFSET 1",
    u"SELECT id FROM customer UNION SELECT customer FROM \"order line\" EXCEPT ALL SELECT 9 ORDER BY 1 OFFSET 2",
    u"SELECT count(*), count(DISTINCT city), max(score), -min(id), - -2 FROM customer",
    u"SELECT city, sum(score) FROM customer GROUP BY city HAVING count(*) >= 1 ORDER BY city LIMIT 10",
    u"SELECT id FROM customer WHERE EXISTS (SELECT 1 FROM \"order line\" WHERE customer = customer.id) AND id <> "
    u"(SELECT max(id) FROM customer) ORDER BY id",
    u"SELECT x.id FROM (SELECT id FROM customer WHERE score < 5) x CROSS JOIN \"order line\" ORDER BY 1 LIMIT 4",
    u"SELECT name, 'it''s', 1.5e1, TRUE, NULL FROM customer WHERE name <> 'Bob' ORDER BY name",
    u"SELECT name FROM customer WHERE name LIKE 'a%' OR name ILIKE 'b%' OR name NOT SIMILAR TO '(c|d)%' ORDER BY "
    u"name",
    u"SELECT id, CASE WHEN score > 5 THEN 'high' WHEN score IS NULL THEN 'none' ELSE 'low' END, CASE city WHEN "
    u"'Oslo' THEN 1 ELSE 0 END FROM customer WHERE id IN (SELECT customer FROM \"order line\") OR id BETWEEN 2 "
    u"AND 4 AND id NOT IN (3, 9) ORDER BY id",
    u"SELECT id FROM customer WHERE id = ANY (SELECT customer FROM \"order line\") AND score >= ALL (SELECT 1) OR "
    u"id < SOME ('{2,3}') ORDER BY id",
    u"SELECT id, city ISNULL, city NOTNULL, (score > 2) IS NOT TRUE, (score > 2) IS UNKNOWN, (score < 2) IS FALSE "
    u"FROM customer ORDER BY id",
    u"SELECT id, @ (score - 5) FROM customer WHERE score OPERATOR(pg_catalog.>=) 2 AND name OPERATOR(~~*) 'A%' "
    u"ORDER BY id",
    u"SELECT CAST(score AS integer), id::text || name, CAST(id AS numeric(10, 2))::double precision, "
    u"char_length(name), OCTET_LENGTH(name), EXTRACT(year FROM '2001-02-16'::date) FROM customer ORDER BY id",
    u"SELECT id, '2001-01-01 10:00'::timestamp(0) without time zone + INTERVAL '1' DAY, INTERVAL '1 2:03:04' DAY "
    u"TO SECOND(3), INTERVAL '3' MINUTE, INTERVAL '5 days' FROM customer ORDER BY id",
    u"SELECT id FROM customer WHERE ('2001-02-16'::date, '2001-12-21'::date) OVERLAPS ('2001-10-30'::date, "
    u"'2002-10-30'::date) ORDER BY id",
    u"SELECT id FROM customer EXCEPT (SELECT customer FROM \"order line\" UNION ALL (SELECT 2)) ORDER BY 1",
    u"SELECT c.id, o.amount FROM customer c JOIN \"order line\" o LEFT JOIN customer d ON d.id = o.customer ON "
    u"o.customer = c.id ORDER BY 1, 2",
    u"SELECT (c).name, (c).id FROM customer c ORDER BY 2",
    u"SELECT id, @ score - 5, (@ score) - 5, - @ score + 1 FROM customer WHERE @ score - 5 < 3 OR 0 <> ~ id + 1 "
    u"AND @ score IS NULL ORDER BY id",
    u"SELECT c.id, o.amount, u = session_user FROM ONLY customer c INNER JOIN ONLY (\"order line\") AS o ON "
    u"o.customer = c.id CROSS JOIN current_date CROSS JOIN session_user AS u, customer * ORDER BY 1, 2 LIMIT 3",
    u"SELECT id, name > TEXT 'M', DATE '2001-02-16' + int4 '3', TIMESTAMP '2020-01-01 10:00' + INTERVAL '1 day', "
    u"TIME '10:00', BOOLEAN 't', double precision '1.5', varchar(2) 'abc' FROM customer WHERE name > TEXT 'M' OR "
    u"score < numeric '2' ORDER BY id",
};

} // namespace velmar::test
