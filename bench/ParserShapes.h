#pragma once

#include "sql/engine/BaseParser.h"
#include "sql/engine/Dialect.h"

#include <chrono>
#include <memory>
#include <string>

// The statement shapes the parser benchmarks time, each made at a given size, and the one timed unit of
// the engine: scanning a text and recognizing it.
namespace velmar::bench {

inline std::string Repeat(const std::string& piece, int n) {
    std::string text;
    text.reserve(piece.size() * static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) text += piece;
    return text;
}

// n items joined by the separator, each made from its number.
template <typename Item>
std::string Joined(int n, const std::string& separator, Item item) {
    std::string text;
    for (int i = 0; i < n; ++i) {
        if (i) text += separator;
        text += item(i);
    }
    return text;
}

inline std::string SimpleSelect(int) { return "SELECT a, b FROM t WHERE a = 1 ORDER BY b"; }

inline std::string SelectList(int n) {
    return "SELECT " + Joined(n, ", ", [](int i) { return "a + " + std::to_string(i); }) + " FROM t";
}

inline std::string OrChain(int n) {
    return "SELECT a FROM t WHERE " + Joined(n, " OR ", [](int i) { return "a = " + std::to_string(i); });
}

inline std::string InList(int n) {
    return "SELECT a FROM t WHERE a IN (" + Joined(n, ", ", [](int i) { return std::to_string(i); }) + ")";
}

inline std::string Brackets(int depth) {
    return "SELECT " + Repeat("(", depth) + "a + 1" + Repeat(")", depth) + " FROM t";
}

inline std::string SubQueries(int depth) {
    std::string inner = "a";
    for (int i = 0; i < depth; ++i) inner = "(SELECT " + inner + " FROM t)";
    return "SELECT " + inner + " FROM t";
}

inline std::string FunctionCalls(int depth) {
    return "SELECT " + Repeat("abs(", depth) + "a" + Repeat(")", depth) + " FROM t";
}

inline std::string CaseNesting(int depth) {
    std::string inner = "a";
    for (int i = 0; i < depth; ++i) inner = "CASE WHEN a = " + std::to_string(i) + " THEN " + inner + " ELSE 0 END";
    return "SELECT " + inner + " FROM t";
}

// About n characters of words and blanks, now and then the given word.
inline std::string LiteralBody(int n, const std::string& word) {
    std::string body;
    body.reserve(static_cast<std::size_t>(n) + 16);
    while (static_cast<int>(body.size()) < n) body += body.size() % 1000 == 0 ? word : "lorem ipsum ";
    return body;
}

// A string literal of about n characters: words, blanks and now and then a doubled quote.
inline std::string LongString(int n) { return "SELECT '" + LiteralBody(n, "it''s ") + "' FROM t"; }

// PostgreSQL's own forms. A dollar-quoted string of about n characters, quotes in it as they stand.
inline std::string DollarQuoted(int n) { return "SELECT $body$" + LiteralBody(n, "it's ") + "$body$ FROM t"; }

// An E'' string of about n characters with backslash escapes.
inline std::string EscapeString(int n) { return "SELECT E'" + LiteralBody(n, "it\\'s\\n ") + "' FROM t"; }

inline std::string CastList(int n) {
    return "SELECT " + Joined(n, ", ", [](int i) { return "a::numeric(10, 2) + " + std::to_string(i) + "::int4"; }) +
           " FROM t";
}

inline std::string ParameterList(int n) {
    return "SELECT a FROM t WHERE a IN (" +
           Joined(n, ", ",
                  [](int i) {
                      std::string parameter = "$";
                      return parameter += std::to_string(i + 1);
                  }) +
           ")";
}

inline std::string MinusSigns(int n) { return "SELECT " + Repeat("- ", n) + "a FROM t"; }

inline std::string Nots(int n) { return "SELECT a FROM t WHERE " + Repeat("NOT ", n) + "a = 1"; }

inline std::string BracketedSubQuery(int depth) {
    return "SELECT a FROM t WHERE " + Repeat("(", depth) + "SELECT a FROM t" + Repeat(")", depth) + " = 1";
}

inline std::string BracketedSelectList(int n) {
    return "SELECT a FROM t WHERE " + Repeat("(", 128) + SelectList(n) + Repeat(")", 128) + " = 1";
}

inline std::string BracketedSum(int n) {
    return "SELECT a FROM t WHERE " + Repeat("(", 256) + Joined(n, " + ", [](int) { return std::string("a"); }) +
           Repeat(")", 256) + " = 1";
}

// The Firebird family's own forms. IIF nested in its second argument.
inline std::string NestedIif(int depth) {
    return "SELECT " + Repeat("IIF(a = 1, ", depth) + "a" + Repeat(", 0)", depth) + " FROM t";
}

// n tables joined by commas and read in a PLAN JOIN, each in its natural order.
inline std::string PlanJoinList(int n) {
    return "SELECT t0.a FROM " + Joined(n, ", ", [](int i) { return "t" + std::to_string(i); }) + " PLAN JOIN (" +
           Joined(n, ", ", [](int i) { return "t" + std::to_string(i) + " NATURAL"; }) + ")";
}

inline std::string UnionChain(int n) {
    return Joined(n, " UNION ", [](int i) { return "SELECT a FROM t WHERE a = " + std::to_string(i); });
}

// SQL Server's own forms. Calls each with an OVER clause, nested in their argument: every call is read both as a
// plain call and as one an OVER clause may follow.
inline std::string NestedOverCalls(int depth) {
    return "SELECT " + Repeat("f(", depth) + "a" + Repeat(") OVER (ORDER BY a)", depth) + " FROM t";
}

// CASTs nested in their operand: every CAST is read as the cast and as a call of a function named CAST.
inline std::string NestedCasts(int depth) {
    return "SELECT " + Repeat("CAST(", depth) + "a" + Repeat(" AS int)", depth) + " FROM t";
}

// Sybase IF expressions nested in their THEN branches.
inline std::string NestedIfExpressions(int depth) {
    return "SELECT " + Repeat("IF a > 0 THEN ", depth) + "1" + Repeat(" ELSE 0 ENDIF", depth) + " FROM t";
}

// Oracle's own forms. Joins in the WHERE clause, each with the outer-join marker on one side.
inline std::string OuterJoinMarkers(int n) {
    return "SELECT t0.a FROM " + Joined(n, ", ", [](int i) { return "t" + std::to_string(i); }) + " WHERE " +
           Joined(n - 1, " AND ",
                  [](int i) { return "t" + std::to_string(i) + ".a = t" + std::to_string(i + 1) + ".a(+)"; });
}

inline std::string ConnectBy(int) {
    return "SELECT LEVEL, a FROM t START WITH b IS NULL CONNECT BY NOCYCLE PRIOR a = b ORDER SIBLINGS BY a";
}

// A select list of n analytic calls, each with a partition, an order and a window.
inline std::string AnalyticCalls(int n) {
    return "SELECT " +
           Joined(n, ", ",
                  [](int i) {
                      return "SUM(a) OVER (PARTITION BY b ORDER BY a ROWS BETWEEN " + std::to_string(i + 1) +
                             " PRECEDING AND CURRENT ROW)";
                  }) +
           " FROM t";
}

// A MODEL clause of n rules, each setting one cell.
inline std::string ModelRules(int n) {
    return "SELECT a, b FROM t MODEL DIMENSION BY (a) MEASURES (b) RULES (" +
           Joined(n, ", ", [](int i) { return "b[" + std::to_string(i) + "] = a * " + std::to_string(i); }) + ")";
}

// PRIOR runs: PRIOR takes a whole expression, which may begin with PRIOR again.
inline std::string PriorChain(int n) { return "SELECT a FROM t CONNECT BY " + Repeat("PRIOR ", n) + "a = b"; }

// Access's own forms. Join groups in brackets, each nested in the next as its left side.
inline std::string NestedJoinGroups(int depth) {
    std::string group = "t0";
    for (int i = 1; i <= depth; ++i) {
        const std::string table = "t" + std::to_string(i);
        group = "(" + group + " INNER JOIN " + table + " ON " + table + ".a = t0.a)";
    }
    return "SELECT t0.a FROM " + group;
}

// Concatenation with '&', which is also an operand's possible end.
inline std::string AmpersandChain(int n) { return "SELECT a" + Repeat(" & a", n) + " FROM t"; }

// TRUE, FALSE and NO, each a constant or a column named so.
inline std::string TrueNoChain(int n) {
    static const char* const words[] = {"TRUE", "NO", "FALSE"};
    return "SELECT a FROM t WHERE " + Joined(n, " AND ", [](int i) { return std::string(words[i % 3]); });
}

// A search condition as typed into a criteria cell, whose left operand is implied.
inline std::string LikeChain(int n) { return Repeat("LIKE ", n) + "a"; }

// How the engine is asked: the entry and the criteria flag.
struct Mode {
    TacParseEntry Entry = TacParseEntry::SelectStatement;
    bool FullCondition = true;
};

// Scans the text and recognizes it; whether a path reached the end.
inline bool ScanAndRecognize(const TacDialect& dialect, const std::u16string& text, Mode mode = {}) {
    std::unique_ptr<TacBaseScanner> scanner = dialect.CreateScanner();
    scanner->Tokenize(text);
    std::unique_ptr<TacBaseParser> parser = dialect.CreateParser(*scanner);
    parser->FullCondition = mode.FullCondition;
    return parser->Recognize(mode.Entry);
}

inline double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace velmar::bench
