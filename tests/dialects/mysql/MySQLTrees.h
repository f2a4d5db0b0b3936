/*
 * Gives the MySQL dialect tests two ways of reading SQL and one list of sample SELECT texts to
 * read. The alias goes through MySQL's own provider. The class is still a MySQL provider to
 * whoever holds it, but it hands the dialect and the building of nodes to an SQL-92 provider kept
 * inside, while what it does not override stays MySQL's. Tests for clauses that SQL-92 cannot read
 * therefore load a common text first and then put MySQL nodes into the finished tree.
 */
#pragma once

#include "dialects/DialectTrees.h"

#include "dialects/mysql/MySQLSyntaxProvider.h"
#include "dialects/sql92/SQL92SyntaxProvider.h"

namespace velmar::test {

// A context reading MySQL's SQL through the dialect's tree builders.
using MySQLTrees = DialectTrees<TacMYSQLSyntaxProvider>;

// The MySQL provider reading its texts through the SQL-92 grammar and tree builders, for the query builder's
// tests that try the MySQL extenders and dialog on trees of the common SQL the two dialects share.
class MySQLOverSQL92Provider : public TacMYSQLSyntaxProvider {
public:
    // The dialect and the builders have to come from the same provider, since the builders below
    // are given the records of a text read with this dialect. Returning MySQL's dialect here while
    // keeping the SQL-92 builders would pair records of one grammar with builders of the other.
    const TacDialect* GetDialect() const override { return sql92_.GetDialect(); }
    // The caller's context is passed on unchanged, so it is still the context this MySQL provider
    // was set on. The dialog's tests rely on that pairing: they load a text through this method
    // and then cast the extender of its select expression to the MySQL one.
    TastNodeHandle BuildSelectStatement(TacBaseSQLContext& context, const TacRecordView& records) const override {
        return sql92_.BuildSelectStatement(context, records);
    }
    // Every kind of node that can be built from records needs its own override here. One left out
    // would fall back to the MySQL builder of the base class and receive records read with the
    // SQL-92 grammar.
    TastNodeHandle BuildFromObject(TacBaseSQLContext& context, const TacRecordView& records) const override {
        return sql92_.BuildFromObject(context, records);
    }
    // Forwarded apart from BuildSelectStatement because an expression can be read on its own,
    // without a SELECT around it; the same goes for the conditions, select items and names below.
    TastNodeHandle BuildExpression(TacBaseSQLContext& context, const TacRecordView& records) const override {
        return sql92_.BuildExpression(context, records);
    }
    TastNodeHandle BuildSearchCondition(TacBaseSQLContext& context, const TacRecordView& records) const override {
        return sql92_.BuildSearchCondition(context, records);
    }
    TastNodeHandle BuildSelectItem(TacBaseSQLContext& context, const TacRecordView& records) const override {
        return sql92_.BuildSelectItem(context, records);
    }
    TastNodeHandle BuildDatabaseObject(TacBaseSQLContext& context, const TacRecordView& records) const override {
        return sql92_.BuildDatabaseObject(context, records);
    }
    TastNodeHandle BuildIdentifier(TacBaseSQLContext& context, const TacRecordView& records) const override {
        return sql92_.BuildIdentifier(context, records);
    }

private:
    // Held by value, so it is created and destroyed with the provider and needs no set-up by the
    // test. Settings made on the outer object, such as the server version or the denial of INTO,
    // belong to the MySQL base and are not passed on to this one. The overrides are const, so they
    // can call just its const methods.
    TacSQL92SyntaxProvider sql92_;
};

// Texts of every family of nodes the builders make, each also runnable on the test schema of the meaning
// test (tables mymeaning_customer and `mymeaning order line`) and giving its rows in a fixed order.
inline constexpr const char16_t* kMySQLMainRoadTexts[] = {
    u"SELECT id, name FROM mymeaning_customer ORDER BY id",
    u"SELECT DISTINCT city FROM mymeaning_customer ORDER BY city",
    u"SELECT DISTINCTROW SQL_CALC_FOUND_ROWS HIGH_PRIORITY c.name AS who, o.amount * 2 + 1 AS 'twice' FROM "
    u"mymeaning_customer c INNER JOIN `mymeaning order line` o ON o.customer = c.id ORDER BY who DESC, twice",
    u"SELECT c.id FROM mymeaning_customer AS c LEFT OUTER JOIN `mymeaning order line` o ON o.customer = c.id WHERE "
    u"o.id IS NULL ORDER BY 1",
    u"SELECT id FROM mymeaning_customer WHERE (score > 2 || city IS NOT NULL) && NOT id = 3 ORDER BY id LIMIT 1, 3",
    u"SELECT id FROM mymeaning_customer UNION SELECT customer FROM `mymeaning order line` UNION ALL SELECT 9 ORDER BY "
    u"1 LIMIT 3 OFFSET 1",
    u"SELECT count(*), count(DISTINCT city), max(score), -min(id), - -2, ~0 & 7 FROM mymeaning_customer",
    u"SELECT city, sum(score) FROM mymeaning_customer GROUP BY city WITH ROLLUP HAVING count(*) >= 1",
    u"SELECT id FROM mymeaning_customer WHERE EXISTS (SELECT 1 FROM `mymeaning order line` WHERE customer = "
    u"mymeaning_customer.id) AND id <> (SELECT max(id) FROM mymeaning_customer) ORDER BY id",
    u"SELECT x.id FROM (SELECT id FROM mymeaning_customer WHERE score < 5) x CROSS JOIN `mymeaning order line` ORDER "
    u"BY 1 LIMIT 4",
    u"SELECT name, 'it''s', 'a\\'b', 1.5e1, 0x41, NULL, 'x' COLLATE utf8mb4_bin, CURRENT_DATE() IS NOT NULL FROM "
    u"mymeaning_customer WHERE name <> _utf8mb4'Bob' COLLATE utf8mb4_bin ORDER BY name",
    u"SELECT id, x'41', X'4142' x, b'1000010' + 0, B'11' FROM mymeaning_customer WHERE name <> x'426F62' ORDER BY id",
    u"SELECT id, 'a' 'b' AS ab, \"c\"  \"d\" FROM mymeaning_customer WHERE name = 'Bo'\n'b' OR name = 'al' 'ice' ORDER "
    u"BY id",
    u"SELECT id, _utf8mb4 'y', _latin1'z' AS z FROM mymeaning_customer WHERE name <> _utf8mb4 'Bob' ORDER BY id",
    u"SELECT name FROM mymeaning_customer WHERE name LIKE 'a%' ESCAPE '!' OR name REGEXP '^B' OR name NOT RLIKE "
    u"'^(c|d)' ORDER BY name",
    u"SELECT id, CASE WHEN score > 5 THEN 'high' WHEN score IS NULL THEN 'none' ELSE 'low' END, CASE city WHEN "
    u"'Oslo' THEN 1 ELSE 0 END FROM mymeaning_customer WHERE id IN (SELECT customer FROM `mymeaning order line`) OR "
    u"id BETWEEN 2 AND 4 AND id NOT IN (3, 9) ORDER BY id",
    u"SELECT id, CAST(score AS DECIMAL(10,2)), CONVERT(id, CHAR), CONVERT(name USING utf8mb4), EXTRACT(YEAR FROM "
    u"'2001-02-03' + INTERVAL 1 DAY), LEFT(name, 2) FROM mymeaning_customer ORDER BY id",
    u"SELECT GROUP_CONCAT(DISTINCT name ORDER BY name DESC SEPARATOR ';'), GROUP_CONCAT(id, city SEPARATOR '') FROM "
    u"mymeaning_customer",
    u"SELECT id FROM mymeaning_customer WHERE score >= ALL (SELECT score FROM mymeaning_customer WHERE score IS NOT "
    u"NULL) OR id = ANY (SELECT customer FROM `mymeaning order line`) ORDER BY id",
    u"SELECT id MOD 2, id DIV 2, id % 3, id ^ 1, id & 1 | 2, id << 2 >> 1, id <=> NULL FROM mymeaning_customer ORDER "
    u"BY id",
    u"SELECT c.id, o.id FROM mymeaning_customer c LEFT JOIN `mymeaning order line` o JOIN mymeaning_customer d ON "
    u"d.id = o.customer ON o.customer = c.id ORDER BY 1, 2",
    u"SELECT id FROM mymeaning_customer WHERE id < 3 ORDER BY id LIMIT 2 FOR UPDATE",
    u"SELECT SQL_NO_CACHE id FROM mymeaning_customer WHERE id > 3 ORDER BY id LOCK IN SHARE MODE",
};

} // namespace velmar::test
