#pragma once

#include "RoundTrip.h"
#include "support/DriverPackServer.h"
#include "support/TempFolder.h"

#include "data/Field.h"
#include "data/TDataSet.h"
#include "rtl/Exception.h"
#include "rtl/Unicode.h"
#include "sql/providers/ZEOSMetadataProvider.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <exception>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace velmar::test {

// Each row of the dataset as its values' texts, one row per line.
inline std::vector<std::string> RowLines(TDataSet& rows) {
    std::vector<std::string> lines;
    for (rows.First(); !rows.Eof(); rows.Next()) {
        std::string line;
        for (int i = 0; i < rows.FieldCount(); ++i)
            line += (i ? "|" : "") + (rows.Fields()[i]->IsNull() ? "NULL" : rows.Fields()[i]->AsString());
        lines.push_back(line);
    }
    return lines;
}

// Every text gives rows, and the text its tree writes back in each layout gives the same ones, where rowsOf
// runs a text.
template <class Trees, class RowsOf>
void ExpectSameRowsInEveryLayout(Trees& trees, std::span<const char16_t* const> texts, RowsOf rowsOf) {
    for (const char16_t* text : texts) {
        SCOPED_TRACE(Utf16ToUtf8(text));
        const std::vector<std::string> expected = rowsOf(text);
        EXPECT_FALSE(expected.empty());
        const TastNodeHandle tree = trees.Parse(TacParseEntry::SelectStatement, text);
        ASSERT_TRUE(tree);
        for (const Layout& layout : kLayouts) {
            const std::u16string written = WriteInLayout(layout, *tree);
            SCOPED_TRACE(std::string(layout.Name) + ": " + Utf16ToUtf8(written));
            EXPECT_EQ(rowsOf(written), expected);
        }
    }
}

// A connection to one of the test servers, on which texts and the texts their trees write back are run and
// their rows compared.
class ServerMeaningTest : public ::testing::Test {
protected:
    // False, with the reason, when the server's connection variables are not set.
    bool Connect(const std::string& kind, std::string& whyNot) {
        const std::optional<ZConnectionSettings> settings = DriverPackServer(kind, folder_.Path(), whyNot);
        if (!settings) return false;
        static_cast<ZConnectionSettings&>(connection_) = *settings;
        metadata_.SetConnection(&connection_);
        return true;
    }

    // Whether the server prepares the statement, or its error.
    std::string Verdict(const std::string& sql) {
        try {
            connection_.Driver().Prepare(sql);
        } catch (const Exception& e) {
            return std::string("error: ") + e.what();
        }
        return "accepted";
    }
    // Whether the server prepares the written text wherever it prepares the original.
    bool PreparesAsTheOriginal(const std::string& original, const std::string& written) {
        return Verdict(original) != "accepted" || Verdict(written) == "accepted";
    }

    // Each row's values as text, one row per line.
    std::vector<std::string> Rows(const std::u16string& sql) { return RowLines(*metadata_.OpenSQL(sql)); }

    // The rows, or none when the server refuses the text.
    std::optional<std::vector<std::string>> RowsIfRead(const std::u16string& sql) {
        try {
            return Rows(sql);
        } catch (const std::exception&) {
            return std::nullopt;
        }
    }

    // Every text gives rows, and the text its tree writes back in each layout gives the same ones.
    template <class Trees>
    void ExpectSameRowsInEveryLayout(Trees& trees, std::span<const char16_t* const> texts) {
        velmar::test::ExpectSameRowsInEveryLayout(trees, texts,
                                                  [this](const std::u16string& sql) { return Rows(sql); });
    }

    TempFolder folder_;
    TZConnection connection_;
    TacZEOSMetadataProvider metadata_;
};

// The meaning checks of another dialect on the PostgreSQL test server, in a schema of the test's own that the
// fixture statements fill and the test drops again.
class PostgreSQLSchemaMeaningTest : public ServerMeaningTest {
protected:
    // False, with the reason, when the server's connection variables are not set.
    bool UseOwnSchema(const std::string& prefix, std::span<const char* const> fixture, std::string& whyNot) {
        if (!Connect("PostgreSQL", whyNot)) return false;
        schema_ = prefix + std::to_string(::getpid());
        metadata_.ExecSQLChecked(Utf8ToUtf16("drop schema if exists " + schema_ + " cascade"));
        metadata_.ExecSQLChecked(Utf8ToUtf16("create schema " + schema_));
        metadata_.ExecSQLChecked(Utf8ToUtf16("set search_path to " + schema_));
        for (const char* statement : fixture) metadata_.ExecSQLChecked(Utf8ToUtf16(statement));
        return true;
    }
    void TearDown() override {
        if (!schema_.empty()) metadata_.ExecSQLChecked(Utf8ToUtf16("drop schema if exists " + schema_ + " cascade"));
    }

    std::string schema_;
};

} // namespace velmar::test
