#pragma once

#include "sql/SyntaxProvider.h"
#include "sql/engine/Dialect.h"
#include "sql/engine/RecordView.h"
#include "sql/tree/NodeWithList.h"

#include <string>
#include <vector>

namespace velmar::test {

// A syntax provider over a built-in dialect whose tree builders build no tree: each records what it was
// handed (the entry and the tokens of the records) and answers with an empty node list, so that the parse
// entries can be tested before the dialect's tree builders exist.
class TestSyntaxProvider : public TacBaseSyntaxProvider {
public:
    explicit TestSyntaxProvider(const TacDialect& dialect) : dialect_(&dialect) {}

    const TacDialect* GetDialect() const override { return dialect_; }
    void ConfigureScanner(TacBaseScanner&) const override { ++ScannersMade; }
    bool AcceptsPlainIdentifier(const std::u16string& text) const override { return text != RefusedPlainName; }

    TastNodeHandle BuildSelectStatement(TacBaseSQLContext& context, const TacRecordView& records) const override {
        return Record(context, "SelectStatement", records);
    }
    TastNodeHandle BuildFromObject(TacBaseSQLContext& context, const TacRecordView& records) const override {
        return Record(context, "FromObject", records);
    }
    TastNodeHandle BuildExpression(TacBaseSQLContext& context, const TacRecordView& records) const override {
        return Record(context, "Expression", records);
    }
    TastNodeHandle BuildSearchCondition(TacBaseSQLContext& context, const TacRecordView& records) const override {
        return Record(context, "SearchCondition", records);
    }
    TastNodeHandle BuildSelectItem(TacBaseSQLContext& context, const TacRecordView& records) const override {
        return Record(context, "SelectItem", records);
    }
    TastNodeHandle BuildDatabaseObject(TacBaseSQLContext& context, const TacRecordView& records) const override {
        return Record(context, "DatabaseObject", records);
    }
    TastNodeHandle BuildIdentifier(TacBaseSQLContext& context, const TacRecordView& records) const override {
        return Record(context, "Identifier", records);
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
    TastNodeHandle Record(TacBaseSQLContext& context, const char* entry, const TacRecordView& records) const {
        std::string line = std::string(entry) + ": ";
        AddTokens(records, line);
        line.pop_back();
        Built.push_back(line);
        return NewNode<TastNodeWithList>(context);
    }

    const TacDialect* dialect_;
};

} // namespace velmar::test
