#pragma once

#include "RepeatedText.h"
#include "rtl/Unicode.h"
#include "sql/engine/BaseParser.h"
#include "sql/engine/Dialect.h"

#include <cstddef>
#include <memory>
#include <string>

namespace velmar::test {

// Statements that nest one construct n deep.
inline std::string Brackets(int n) { return "SELECT " + Repeat("(", n) + "a" + Repeat(")", n) + " FROM t"; }

inline std::string SubQueries(int n) {
    return "SELECT " + Repeat("(SELECT ", n) + "a" + Repeat(" FROM t)", n) + " FROM t";
}

inline std::string MinusSigns(int n) { return "SELECT " + Repeat("- ", n) + "a FROM t"; }

inline std::string Nots(int n) { return "SELECT a FROM t WHERE " + Repeat("NOT ", n) + "a = 1"; }

// PRIOR (Oracle) takes a whole expression, which may begin with PRIOR again; in a condition no other dialect reads
// PRIOR a as a name and an alias.
inline std::string Priors(int n) { return "SELECT a FROM t WHERE " + Repeat("PRIOR ", n) + "a = 1"; }

inline std::string Cases(int n) {
    return "SELECT " + Repeat("CASE WHEN a = 1 THEN ", n) + "a" + Repeat(" END", n) + " FROM t";
}

inline std::string FunctionCalls(int n) { return "SELECT " + Repeat("f(", n) + "a" + Repeat(")", n) + " FROM t"; }

// A sub-query or a CASE opens two levels at each repeat (its own and its inner list or condition), and so does
// a function call in the dialects whose arguments may be conditions; the others one. The limit leaves room for
// 256 levels.
struct NestingShape {
    const char* Name;
    std::string (*Text)(int n);
    int AtLeast;
};

inline const NestingShape kShapes[] = {{"brackets", Brackets, 256},
                                       {"sub-queries", SubQueries, 128},
                                       {"minus signs", MinusSigns, 256},
                                       {"NOT", Nots, 256},
                                       {"PRIOR", Priors, 256},
                                       {"CASE", Cases, 128},
                                       {"function calls", FunctionCalls, 128}};

// The deepest texts are recognized on a thread with a small stack: recognition goes on on fresh stacks where
// the thread's runs short, so the text nested to the limit is accepted and the one past it gets the limit's
// error on any thread.
inline constexpr std::size_t kStackSize = 256 * 1024;

// The deepest text of the shape that the dialect's nesting limit accepts; run it on a stack of kStackSize.
inline int DeepestAccepted(const TacDialect& dialect, const NestingShape& shape) {
    auto accepted = [&](int n) {
        std::unique_ptr<TacBaseScanner> scanner = dialect.CreateScanner();
        scanner->Tokenize(Utf8ToUtf16(shape.Text(n)));
        return dialect.CreateParser(*scanner)->Recognize(TacParseEntry::SelectStatement);
    };
    int low = 1;
    int high = TacParserTuning::kDefaultNestingLimit + 1;
    while (low < high) {
        const int middle = (low + high + 1) / 2;
        if (accepted(middle))
            low = middle;
        else
            high = middle - 1;
    }
    return low;
}

} // namespace velmar::test
