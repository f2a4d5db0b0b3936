/*
 * Reads parsed statements back through their records, the way a builder would, and compares the
 * texts with expected ones. A text goes through the dialect's scanner and parser, Recognize must
 * succeed, and BuildRecords then gives the view that the reading functions walk. They address
 * records by the numbers the grammar gives constructs within a production and by the position of
 * parts within a branch. A change to the order of either breaks the readers, even if the language
 * accepted stays the same.
 */
#include "rtl/Unicode.h"
#include "sql/engine/Dialect.h"
#include "support/RecordDump.h"

#include "dialects/sql92/SQL92Dialect.h"
#include "dialects/sqlite/SQLiteDialect.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace velmar::test {
namespace {

// The select list and the joins of a statement as a builder reads them through the records: each item
// and join named by its parts, the words of a join by their tokens.
struct StatementParts {
    // One text for each select item in written order, with its alias if it has one.
    std::vector<std::string> Items;
    // One text for each join after the first FROM object; that first object is not listed.
    std::vector<std::string> Joins;
};

struct PartsCase {
    const char16_t* Text;
    std::vector<std::string> Items;
    std::vector<std::string> Joins;
};

// Both grammars write a join as ( ',' FromObject | CROSS JOIN FromObject | ( ( INNER | ( LEFT | RIGHT |
// FULL ) [ OUTER ] ) | nothing ) JOIN FromObject ... ON SearchCondition ).
std::string JoinParts(TacRecordView join) {
    // Construct numbers run through the whole production in written order: 1 is the outer choice,
    // 2 the optional join words, 3 INNER against the rest, 4 LEFT, RIGHT or FULL, and 5 the OUTER
    // option.
    TacRecordView branch = join.Construct(1);
    switch (join.Branch(1)) {
    case 0: return ", " + RecordText(branch.Sub(1));
    case 1: return "CROSS JOIN " + RecordText(branch.Sub(2));
    default: break;
    }
    std::string kind;
    TacRecordView written = branch.Construct(2);
    // Decision 0 means that join words were written; for a plain JOIN the kind stays empty.
    if (written.Decision() == 0) {
        TacRecordView word = written.Construct(3);
        if (word.Decision() == 0) {
            kind = Utf16ToUtf8(word.Text(0)) + " ";
        } else {
            kind = Utf16ToUtf8(word.Construct(4).Text(0)) + " ";
            // Each word brings its own blank, so LEFT OUTER gives "LEFT OUTER " and JOIN can
            // follow directly.
            if (word.Taken(5)) kind += Utf16ToUtf8(word.Construct(5).Text(0)) + " ";
        }
    }
    // ON and its condition are the last two parts, so they are counted from the end; nested joins
    // may stand between the joined object and ON.
    const std::size_t on = branch.Size() - 2;
    return kind + "JOIN " + RecordText(branch.Sub(2)) + " ON " + RecordText(branch.Sub(on + 1));
}

// FromClause = FROM [ FromGroup ] ; FromGroup = FromObject { Join } ;
std::vector<std::string> Joins(TacRecordView select, int fromOption) {
    std::vector<std::string> joins;
    // A select without FROM has no joins, and there is no clause to descend into.
    if (!select.Taken(fromOption)) return joins;
    TacRecordView from = select.Construct(fromOption).Sub(0);
    TacRecordView group = from.Construct(1).Sub(0);
    // Rounds count from 1, and each holds one Join. FROM t1 JOIN t2 ON 1 CROSS JOIN t3 has two
    // rounds, while t1 is the group's own first part.
    for (int round = 1; round <= group.Rounds(1); ++round) joins.push_back(JoinParts(group.Round(1, round).Sub(0)));
    return joins;
}

// SelectItems = [ SelectItem { ',' SelectItem } ] ;
std::vector<TacRecordView> SelectItems(TacRecordView clause) {
    std::vector<TacRecordView> items;
    // Part 2 is the list with or without DISTINCT, since an option that is not taken still keeps
    // its position.
    TacRecordView list = clause.Sub(2).Construct(1);
    if (!list) return items;
    items.push_back(list.Sub(0));
    // The first item stands outside the repetition, so five items make four rounds; part 0 of a
    // round is the comma.
    for (int round = 1; round <= list.Rounds(2); ++round) items.push_back(list.Round(2, round).Sub(1));
    return items;
}

// Expression [ [ AS ] Alias ] as the last branch of the select item's alternatives.
std::string ExpressionItem(TacRecordView branch) {
    std::string text = RecordText(branch.Sub(0));
    if (branch.Taken(2)) {
        TacRecordView alias = branch.Construct(2);
        // The alias is part 1 even without AS, so "c y" and "x AS y" differ only in the joining
        // word.
        text += (alias.Taken(3) ? " AS " : " ") + RecordText(alias.Sub(1));
    }
    return text;
}

// SubQueryExpression = ( SubQuerySelectExpression | VALUES ValuesRow { ',' ValuesRow } ) ;
// SelectItem = ( '*' | DatabaseObject '.*' | Expression [ [ AS ] AliasExpressionAlias ] ) ;
StatementParts SQLiteParts(TacRecordView statement) {
    // Goes down to the first select of the statement without testing the branch, so the text must
    // begin with a plain SELECT; further UNION operands are not read.
    TacRecordView select = statement.Sub(0).Sub(0).Construct(1).Sub(0);
    StatementParts parts;
    for (TacRecordView item : SelectItems(select.Sub(0))) {
        TacRecordView branch = item.Construct(1);
        switch (item.Branch(1)) {
        case 0: parts.Items.push_back("*"); break;
        // The dot and star are added by hand, which gives "t.*" without the blanks RecordText puts
        // between tokens.
        case 1: parts.Items.push_back(RecordText(branch.Sub(0)) + ".*"); break;
        default: parts.Items.push_back(ExpressionItem(branch)); break;
        }
    }
    parts.Joins = Joins(select, 1);
    return parts;
}

// SubQueryExpression = ( SubQuerySelectExpression | '(' SubQueryExpressions ')' ) ;
// SelectItem = ( '*' | Alias '=' Expression | DatabaseObject '.*' | Expression [ [ AS ] Alias ] ) ;
StatementParts SQL92Parts(TacRecordView statement) {
    TacRecordView select = statement.Sub(0).Sub(0).Construct(1).Sub(0);
    StatementParts parts;
    for (TacRecordView item : SelectItems(select.Sub(0))) {
        TacRecordView branch = item.Construct(1);
        switch (item.Branch(1)) {
        case 0: parts.Items.push_back("*"); break;
        // The alias comes first in this form, so the parts are swapped: n = d * 2 is reported as
        // "d * 2 AS n", like an item written with AS.
        case 1: parts.Items.push_back(RecordText(branch.Sub(2)) + " AS " + RecordText(branch.Sub(0))); break;
        case 2: parts.Items.push_back(RecordText(branch.Sub(0)) + ".*"); break;
        default: parts.Items.push_back(ExpressionItem(branch)); break;
        }
    }
    parts.Joins = Joins(select, 1);
    return parts;
}

void CheckParts(const TacDialect& dialect, StatementParts (*read)(TacRecordView), const PartsCase& c) {
    SCOPED_TRACE(Utf16ToUtf8(c.Text));
    std::unique_ptr<TacBaseScanner> scanner = dialect.CreateScanner();
    scanner->Tokenize(c.Text);
    std::unique_ptr<TacBaseParser> parser = dialect.CreateParser(*scanner);
    // A failed assertion leaves only this function, so the calling loop goes on with the next
    // case; records are built only after a successful parse.
    ASSERT_TRUE(parser->Recognize(TacParseEntry::SelectStatement));
    const StatementParts parts = read(parser->BuildRecords());
    EXPECT_EQ(parts.Items, c.Items);
    EXPECT_EQ(parts.Joins, c.Joins);
}

// Expected texts have a blank between tokens, as in "t1 . id". A join inside a subquery stays in
// that item's text and does not appear among the joins.
const PartsCase kSQLiteCases[] = {
    {u"SELECT a, b + 1 AS x, c y, 'z' \"w\", * FROM t", {"a", "b + 1 AS x", "c y", "'z' \"w\"", "*"}, {}},
    {u"SELECT t.* FROM t1 LEFT OUTER JOIN t2 ON t1.id = t2.id INNER JOIN t3 ON t3.id = t1.id, t4",
     {"t.*"},
     {"LEFT OUTER JOIN t2 ON t1 . id = t2 . id", "INNER JOIN t3 ON t3 . id = t1 . id", ", t4"}},
    {u"SELECT DISTINCT count(*) FROM t1 JOIN t2 ON 1 CROSS JOIN t3 RIGHT JOIN t4 ON 2",
     {"count ( * )"},
     {"JOIN t2 ON 1", "CROSS JOIN t3", "RIGHT JOIN t4 ON 2"}},
    {u"SELECT (SELECT a FROM t1 JOIN t2 ON 1) AS s FROM t", {"( SELECT a FROM t1 JOIN t2 ON 1 ) AS s"}, {}},
};

// In the last row the inner JOIN t3 belongs to the object joined first, so only the outer
// condition and the CROSS JOIN are listed.
const PartsCase kSQL92Cases[] = {
    {u"SELECT a, b + 1 AS x, c y, n = d * 2, * FROM t", {"a", "b + 1 AS x", "c y", "d * 2 AS n", "*"}, {}},
    {u"SELECT t.* FROM t1 LEFT OUTER JOIN t2 ON t1.id = t2.id FULL JOIN t3 ON t3.id = t1.id, t4",
     {"t.*"},
     {"LEFT OUTER JOIN t2 ON t1 . id = t2 . id", "FULL JOIN t3 ON t3 . id = t1 . id", ", t4"}},
    {u"SELECT a FROM t1 JOIN t2 JOIN t3 ON t2.a = t3.a ON t1.a = t2.a CROSS JOIN t4",
     {"a"},
     {"JOIN t2 ON t1 . a = t2 . a", "CROSS JOIN t4"}},
};

// A builder of SQLite's Predicate: the operand, then each operator round by its branch, with NOT, ESCAPE
// and the IN list read from the constructs, never from token kinds.
std::string SQLitePredicate(TacRecordView predicate) {
    // Branch 0 is a predicate without its left operand, which then gives no text.
    std::string text = predicate.Branch(1) == 1 ? RecordText(predicate.Construct(1).Sub(0)) : "";
    // Operators can follow one another: a IS NULL NOTNULL takes two rounds, the first through case
    // 1 and the second through the default.
    for (int round = 1; round <= predicate.Rounds(2); ++round) {
        TacRecordView step = predicate.Round(2, round);
        TacRecordView op = step.Construct(3);
        switch (step.Branch(3)) {
        case 0: text += " " + RecordText(op.Sub(0)) + " " + RecordText(op.Sub(1)); break;
        case 1: text += std::string(" IS") + (op.Taken(4) ? " NOT" : "") + " NULL"; break;
        case 2:
            // The NOT option holds part 0 and the operator word part 1, so the pattern is part 2
            // whether or not NOT is written.
            text += (op.Taken(5) ? " NOT " : " ") + Utf16ToUtf8(op.Construct(6).Text(0)) + " " + RecordText(op.Sub(2));
            if (op.Taken(7)) text += " ESCAPE " + RecordText(op.Construct(7).Sub(1));
            break;
        case 3:
            text += std::string(op.Taken(8) ? " NOT" : "") + " BETWEEN " + RecordText(op.Sub(2)) + " AND " +
                    RecordText(op.Sub(4));
            break;
        case 4: {
            text += op.Taken(9) ? " NOT IN " : " IN ";
            TacRecordView in = op.Construct(10);
            // Branch 1 is a list in parentheses, even for a single name: a IN (u) gives "a IN
            // [u]", not the table form.
            if (op.Branch(10) == 1) {
                // ExpressionsList = Expression { ',' Expression } ;
                TacRecordView list = in.Sub(0);
                text += "[" + RecordText(list.Sub(0));
                for (int k = 1; k <= list.Rounds(1); ++k) text += "|" + RecordText(list.Round(1, k).Sub(1));
                text += "]";
            } else {
                text += (op.Branch(10) == 0 ? "query " : "table ") + RecordText(in.Sub(0));
            }
            break;
        }
        // The remaining branches, ISNULL and NOTNULL, are single words without an operand.
        default: text += " " + Utf16ToUtf8(op.Text(0)); break;
        }
    }
    return text;
}

struct PredicateCase {
    const char16_t* Condition;
    const char* Parts;
};

const PredicateCase kSQLitePredicates[] = {
    {u"a = 1", "a = 1"},
    {u"a IN (1, b + 2, 3)", "a IN [1|b + 2|3]"},
    {u"a NOT IN (SELECT b FROM u)", "a NOT IN query SELECT b FROM u"},
    {u"a IN (u)", "a IN [u]"},
    {u"a NOT BETWEEN 1 AND 2", "a NOT BETWEEN 1 AND 2"},
    {u"a IS NOT NULL", "a IS NOT NULL"},
    {u"a IS NULL NOTNULL", "a IS NULL NOTNULL"},
    {u"a NOT LIKE 'x%' ESCAPE '!'", "a NOT LIKE 'x%' ESCAPE '!'"},
    {u"a GLOB 'x*' = 0", "a GLOB 'x*' = 0"},
};

TEST(StatementRecordsTest, SQLitePredicateByItsConstructs) {
    for (const PredicateCase& c : kSQLitePredicates) {
        const std::u16string text = u"SELECT a FROM t WHERE " + std::u16string(c.Condition);
        SCOPED_TRACE(Utf16ToUtf8(text));
        std::unique_ptr<TacBaseScanner> scanner = kSQLiteDialect.CreateScanner();
        scanner->Tokenize(text);
        std::unique_ptr<TacBaseParser> parser = kSQLiteDialect.CreateParser(*scanner);
        ASSERT_TRUE(parser->Recognize(TacParseEntry::SelectStatement));
        // WHERE SearchCondition; SearchCondition = Expression ; the levels Expression, ExpressionAnd and
        // ExpressionNot pass a lone predicate through, so its record stands in their place.
        TacRecordView select = parser->BuildRecords().Sub(0).Sub(0).Construct(1).Sub(0);
        // Construct 2 of the select is the WHERE option, whose part 1 follows the keyword.
        TacRecordView predicate = select.Construct(2).Sub(1).Sub(0);
        // A condition with AND or a leading NOT would put another production here, whose construct
        // numbers SQLitePredicate would misread.
        ASSERT_EQ(predicate.ProductionName(), "Predicate");
        EXPECT_EQ(SQLitePredicate(predicate), c.Parts);
    }
}

TEST(StatementRecordsTest, SQLiteSelectListAndJoins) {
    for (const PartsCase& c : kSQLiteCases) CheckParts(kSQLiteDialect, SQLiteParts, c);
}

TEST(StatementRecordsTest, SQL92SelectListAndJoins) {
    for (const PartsCase& c : kSQL92Cases) CheckParts(kSQL92Dialect, SQL92Parts, c);
}

} // namespace
} // namespace velmar::test
