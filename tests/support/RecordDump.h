#pragma once

#include "rtl/Unicode.h"
#include "sql/engine/BaseParser.h"
#include "sql/engine/RecordView.h"

#include <string>
#include <utility>
#include <vector>

namespace velmar::test {

// Every item under a view in text order, without recursion so that the deepest texts read too: a
// production as Name(...), a construct as #<number>=<decision>[...], a round of a repetition as {...}, a
// token as its text.
inline std::string DumpRecords(TacRecordView root) {
    struct Open {
        TacRecordView View;
        TacRecordView::Iterator Next;
        char Close;
    };
    std::string out;
    bool first = true; // of the items of a record: no blank before it
    std::vector<Open> open;
    auto enter = [&](TacRecordView view) {
        if (!first) out += ' ';
        first = true;
        char close = ')';
        if (view.IsProduction()) {
            out += view.ProductionName() + "(";
        } else if (view.IsRound()) {
            out += "{";
            close = '}';
        } else {
            out += "#" + std::to_string(view.ConstructNumber()) + "=" + std::to_string(view.Decision()) + "[";
            close = ']';
        }
        open.push_back({view, view.begin(), close});
    };
    enter(root);
    while (!open.empty()) {
        Open& top = open.back();
        if (top.Next == top.View.end()) {
            out += top.Close;
            first = false;
            open.pop_back();
            continue;
        }
        TacRecordItem item = *top.Next;
        ++top.Next;
        if (item.IsToken()) {
            if (!first) out += ' ';
            first = false;
            out += Utf16ToUtf8(item.Text());
        } else {
            enter(item.Record());
        }
    }
    return out;
}

// The texts of the tokens under a view in text order, separated by blanks.
inline std::string RecordText(TacRecordView root) {
    std::string out;
    std::vector<std::pair<TacRecordView::Iterator, TacRecordView::Iterator>> open{{root.begin(), root.end()}};
    while (!open.empty()) {
        auto& [next, end] = open.back();
        if (next == end) {
            open.pop_back();
            continue;
        }
        TacRecordItem item = *next;
        ++next;
        if (item.IsToken()) {
            if (!out.empty()) out += ' ';
            out += Utf16ToUtf8(item.Text());
        } else {
            TacRecordView sub = item.Record();
            open.emplace_back(sub.begin(), sub.end());
        }
    }
    return out;
}

// The records of the parser's winner replayed step by step, then with copies of the runs and levels it repeats,
// as a long winner is whatever its length.
inline std::pair<std::string, std::string> StepByStepAndCopied(TacBaseParser& parser) {
    parser.Tuning.ReuseReplays = false;
    std::string stepByStep = DumpRecords(parser.BuildRecords());
    parser.Tuning.ReuseReplays = true;
    parser.Tuning.ReuseReplaysFrom = 0;
    return {std::move(stepByStep), DumpRecords(parser.BuildRecords())};
}

} // namespace velmar::test
