#pragma once

#include "StandIn.h"

#include "sql/Dialect.h"
#include "sql/RecordView.h"
#include "sql/SyntaxProvider.h"

#include <string>
#include <vector>

namespace velmar::test {

// A syntax provider over a built-in dialect whose tree builders build no tree: each records what it was
// handed (the entry and the tokens of the records) and answers with a stand-in node, so that the parse
// entries can be tested before the dialect's tree builders exist.
class TestSyntaxProvider : public TacBaseSyntaxProvider {
public:
    explicit TestSyntaxProvider(const TacDialect& dialect) : dialect_(&dialect) {}

    const TacDialect* GetDialect() const override { return dialect_; }
    void ConfigureScanner(TacBaseScanner&) const override { ++ScannersMade; }
    bool AcceptsPlainIdentifier(const std::u16string& text) const override { return text != RefusedPlainName; }

    TastNodeHandle BuildSelectStatement(TacBaseSQLContext&, const TacRecordView& records) const override {
        return Record("SelectStatement", records);
    }
    TastNodeHandle BuildFromObject(TacBaseSQLContext&, const TacRecordView& records) const override {
        return Record("FromObject", records);
    }
    TastNodeHandle BuildExpression(TacBaseSQLContext&, const TacRecordView& records) const override {
        return Record("Expression", records);
    }
    TastNodeHandle BuildSearchCondition(TacBaseSQLContext&, const TacRecordView& records) const override {
        return Record("SearchCondition", records);
    }
    TastNodeHandle BuildSelectItem(TacBaseSQLContext&, const TacRecordView& records) const override {
        return Record("SelectItem", records);
    }
    TastNodeHandle BuildDatabaseObject(TacBaseSQLContext&, const TacRecordView& records) const override {
        return Record("DatabaseObject", records);
    }
    TastNodeHandle BuildIdentifier(TacBaseSQLContext&, const TacRecordView& records) const override {
        return Record("Identifier", records);
    }

    // "<entry>: <token> <token> ..." per build, in order.
    mutable std::vector<std::string> Built;
    mutable int ScannersMade = 0;
    std::u16string RefusedPlainName;

private:
    static void AddTokens(const TacRecordView& view, std::string& out) {
        for (const TacRecordItem item : view) {
            if (item.IsToken()) {
                for (char16_t c : item.Text()) out += static_cast<char>(c);
                out += ' ';
            } else {
                AddTokens(item.Record(), out);
            }
        }
    }
    TastNodeHandle Record(const char* entry, const TacRecordView& records) const {
        std::string line = std::string(entry) + ": ";
        AddTokens(records, line);
        line.pop_back();
        Built.push_back(line);
        return TastNodeHandle(&StandIn<TastNodeBase>(), TastNodeHandleDeleter{});
    }

    const TacDialect* dialect_;
};

} // namespace velmar::test
