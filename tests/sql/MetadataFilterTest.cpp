/*
 * Checks that a filter's rules give the same answer in two forms: as a SQL condition sent with a
 * metadata query and as a test of objects already in memory. Mask translation comes first, then
 * exact condition texts, then a comparison of both forms over one set of sample rows, with SQLite
 * evaluating the condition. The helpers build rules, load them into a filter and make objects from
 * a shared context. An empty condition stands for no restriction throughout, so code that joins it
 * to other SQL must handle that case.
 */
#include "sql/metadata/MetadataFilter.h"
#include "rtl/Exception.h"
#include "rtl/Unicode.h"
#include "sql/SQLContext.h"
#include "sql/SQLiteMemory.h"
#include "sql/SyntaxProvider.h"
#include "sql/metadata/MetadataContainer.h"
#include "sql/metadata/MetadataObject.h"
#include "sql/tree/Token.h"
#include "support/RaisedBy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace velmar::test {
namespace {

using enum TacMetadataFilterApplyFor;

// AnyRun and OneChar are the wildcards of the target dialect, while Mask is written with % and _.
// Escaped tells whether the pattern needs an escape clause.
struct LikePatternCase {
    const char16_t* Mask;
    const char16_t* AnyRun;
    const char16_t* OneChar;
    const char16_t* Pattern;
    bool Escaped;
};

TEST(MetadataFilterTest, MaskToLikePattern) {
    // Brackets and double quotes make their content literal: [50%]x becomes 50!%x, with the
    // percent sign escaped. The escape character is itself doubled only when escaping is in use,
    // so [!%] gives !!!% but a!b% stays as it is. A plain star must be escaped where the dialect
    // uses it as a wildcard, and an unclosed bracket is simply dropped.
    const LikePatternCase cases[] = {
        {u"a%b_", u"*", u"?", u"a*b?", false},   {u"cust%", u"%", u"_", u"cust%", false},
        {u"[50%]x", u"%", u"_", u"50!%x", true}, {u"\"a_b\"%", u"%", u"_", u"a!_b%", true},
        {u"[!%]", u"%", u"_", u"!!!%", true},    {u"a!b%", u"%", u"_", u"a!b%", false},
        {u"a*b", u"*", u"?", u"a!*b", true},     {u"it's%", u"%", u"_", u"it's%", false},
        {u"[ab", u"%", u"_", u"ab", false},
    };
    for (const LikePatternCase& c : cases) {
        SCOPED_TRACE(Utf16ToUtf8(c.Mask));
        const TacLikePattern pattern = MaskToLikePattern(c.Mask, c.AnyRun, c.OneChar);
        EXPECT_EQ(pattern.Text, c.Pattern);
        EXPECT_EQ(pattern.Escaped, c.Escaped);
    }
}

// One caseSensitive flag sets both masks; a test that needs them to differ changes the returned
// item.
TacMetadataFilterItem Rule(TacMetadataFilterApplyForSet applyFor, std::u16string schemaMask, std::u16string objectMask,
                           bool exclude = false, bool caseSensitive = true) {
    TacMetadataFilterItem item;
    item.ApplyFor = applyFor;
    item.SchemaMask = std::move(schemaMask);
    item.SchemaMaskCaseSensitive = caseSensitive;
    item.ObjectMask = std::move(objectMask);
    item.ObjectMaskCaseSensitive = caseSensitive;
    item.Exclude = exclude;
    return item;
}

void Fill(TacMetadataFilter& filter, const std::vector<TacMetadataFilterItem>& rules) {
    // The tests reuse one filter for all their cases, so rules left from the case before would mix
    // with the new ones.
    filter.Clear();
    for (const TacMetadataFilterItem& rule : rules) filter.Add() = rule;
}

// Gives the upper-case function an unusual name, so the expected text proves that the name is
// taken from the syntax provider and not fixed in the filter.
class UcaseProvider : public TacBaseSyntaxProvider {
public:
    std::u16string GetUpperFunctionName() const override { return u"ucase"; }
};

struct ConditionCase {
    const char* Name;
    std::vector<TacMetadataFilterItem> Rules;
    TacMetadataFilterApplyFor Kind;
    const char16_t* Condition;
};

TEST(MetadataFilterTest, BuildsConditionTexts) {
    const auto all = TacMetadataFilterApplyForSet::All();
    TacMetadataFilterItem caseless = Rule(all, u"%", u"sys%", true);
    // Only the object mask becomes caseless. The schema mask is % and adds no comparison, so its
    // own flag has no effect on the text.
    caseless.ObjectMaskCaseSensitive = false;
    // Includes are joined with or, and excludes are added with and. Excluding dbo with sys% must
    // drop a row only if both masks match, so the negation turns into an or: s not like 'dbo' or n
    // not like 'sys%'. A mask that matches everything contributes no comparison; an exclude made
    // only of such masks becomes (0=1), and an include made only of them cancels the other
    // includes.
    const ConditionCase cases[] = {
        {"no rules", {}, mfTables, u""},
        {"masks that match everything", {Rule(all, u"%", u"")}, mfTables, u""},
        {"include and a caseless exclude",
         {Rule(all, u"dbo", u"%"), caseless},
         mfTables,
         u"((s like 'dbo'))and((ucase(n) not like ucase('sys%')))"},
        {"includes are alternatives",
         {Rule(all, u"a", u"%"), Rule(all, u"b", u"%")},
         mfTables,
         u"((s like 'a')or(s like 'b'))"},
        {"an include of every name makes the others moot",
         {Rule(all, u"a", u"%"), Rule(all, u"%", u"%")},
         mfTables,
         u""},
        {"an exclude removes what matches both masks",
         {Rule(all, u"dbo", u"sys%", true)},
         mfTables,
         u"((s not like 'dbo')or(n not like 'sys%'))"},
        {"an exclude of every name removes every row", {Rule(all, u"%", u"%", true)}, mfViews, u"(0=1)"},
        {"rules of another kind", {Rule({mfViews}, u"a", u"%")}, mfTables, u""},
        {"a quote stays inside the literal",
         {Rule(all, u"%", u"x' or 'a'='a")},
         mfTables,
         u"(n like 'x'' or ''a''=''a')"},
        {"a literal wildcard is escaped", {Rule(all, u"[a_b]", u"%")}, mfTables, u"(s like 'a!_b' escape '!')"},
    };
    // Declared before the context that receives its address, so it is destroyed after it.
    UcaseProvider provider;
    TacBaseSQLContext context;
    context.SetSyntaxProvider(&provider);
    TacMetadataFilter filter;
    for (const ConditionCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Fill(filter, c.Rules);
        EXPECT_EQ(Utf16ToUtf8(filter.BuildSQLCondition(context, u"s", u"n", c.Kind, u"%", u"_")),
                  Utf16ToUtf8(c.Condition));
    }
}

// The context has no syntax provider here. A case-sensitive comparison can be written without one,
// but a caseless comparison needs the dialect's upper-case function, so building it must raise an
// error and not fall back to a case-sensitive test.
TEST(MetadataFilterTest, CaselessMasksNeedTheDialect) {
    TacBaseSQLContext context;
    TacMetadataFilter filter;
    filter.Add() = Rule(TacMetadataFilterApplyForSet::All(), u"dbo", u"%");
    EXPECT_EQ(filter.BuildSQLCondition(context, u"s", u"n", mfTables, u"%", u"_"), u"(s like 'dbo')");
    filter.GetItem(0).SchemaMaskCaseSensitive = false;
    EXPECT_EQ(ErrorOf([&] { filter.BuildSQLCondition(context, u"s", u"n", mfTables, u"%", u"_"); }),
              "Syntax provider is not specified");
}

// The same row type feeds the SQLite table, the in-memory objects and the acceptance cases, so
// both forms of the filter see identical names.
struct ObjectRow {
    TacMetadataFilterApplyFor Kind;
    const char16_t* Schema;
    const char16_t* Name;
};

// Many rows are near misses of one another, so that a wrong translation changes the result: t_1
// beside t11 for a literal underscore, a%b beside ab for a literal percent sign, sysobjects beside
// SYSTEMS and sales beside Sales for letter case, and o'neil with x'y for quoting.
const ObjectRow kObjects[] = {
    {mfTables, u"dbo", u"Customers"},
    {mfTables, u"dbo", u"sysobjects"},
    {mfTables, u"dbo", u"SYSTEMS"},
    {mfTables, u"sys", u"tables"},
    {mfTables, u"sales", u"Orders"},
    {mfTables, u"sales", u"order_detail"},
    {mfTables, u"Sales", u"OrderX"},
    {mfTables, u"a%b", u"t1"},
    {mfTables, u"ab", u"t_1"},
    {mfTables, u"ab", u"t11"},
    {mfTables, u"a", u"t"},
    {mfTables, u"o'neil", u"x'y"},
    {mfTables, u"b", u"x"},
    {mfViews, u"dbo", u"vCustomers"},
    {mfViews, u"sales", u"vOrders"},
    {mfViews, u"sys", u"views"},
    {mfProcedures, u"dbo", u"sp_who"},
    {mfProcedures, u"sales", u"spOrders"},
    {mfSynonyms, u"dbo", u"syn"},
    {mfSynonyms, u"sys", u"sysyn"},
};

// Adds nothing to the table class; it exists to show that a derived class is still filtered as a
// table.
class TempTable : public TacMetadataTable {
public:
    using TacMetadataTable::TacMetadataTable;
};

// An object of none of the four kinds.
class OtherObject : public TacMetadataObject {
public:
    using TacMetadataObject::TacMetadataObject;
    VELMAR_METADATA_CLASS(OtherObject)

protected:
    // The tests set schema and name directly, so there is nothing to load.
    void LoadMetadata() override {}
};

// Metadata objects of each kind in a container of their own, made as the loaders make them.
class Objects {
public:
    // Identifiers and objects are made from this context, so it gets its provider before the first
    // Make.
    Objects() { context_.SetSyntaxProvider(&provider_); }

    TacBaseSQLContext& Context() { return context_; }

    template <class T>
    const TacMetadataObject& Make(const char16_t* schema, const char16_t* name) {
        // The object is given the container as a constructor argument but is owned by made_. The
        // returned reference points to the heap object, so it stays valid when the vector grows.
        auto object = std::make_unique<T>(&container_, context_);
        object->SetSchema(TastTokenIdentifier::CreateWithCase(context_, schema, true).get());
        object->SetName(TastTokenIdentifier::CreateWithCase(context_, name, true).get());
        return *made_.emplace_back(std::move(object));
    }

    const TacMetadataObject& Make(const ObjectRow& row) {
        switch (row.Kind) {
        case mfTables: return Make<TacMetadataTable>(row.Schema, row.Name);
        case mfViews: return Make<TacMetadataView>(row.Schema, row.Name);
        case mfProcedures: return Make<TacMetadataProcedure>(row.Schema, row.Name);
        case mfSynonyms: return Make<TacMetadataSynonym>(row.Schema, row.Name);
        }
        // A kind outside the four gets an object that none of the kinds describes.
        return Make<OtherObject>(row.Schema, row.Name);
    }

private:
    // The order of these members matters: destruction runs backwards, so the objects go first,
    // then the container, the context and last the provider they were built on.
    TacBaseSyntaxProvider provider_;
    TacBaseSQLContext context_;
    TacMetadataContainer container_{nullptr, context_};
    std::vector<std::unique_ptr<TacMetadataObject>> made_;
};

// There is no expected result here, because the SQL condition and the in-memory test serve as each
// other's expectation.
struct AgreementCase {
    const char* Name;
    std::vector<TacMetadataFilterItem> Rules;
};

std::vector<AgreementCase> AgreementCases() {
    const auto all = TacMetadataFilterApplyForSet::All();
    TacMetadataFilterItem caselessSys = Rule(all, u"%", u"sys%", true);
    caselessSys.ObjectMaskCaseSensitive = false;
    // Some masks are picked for one boundary. t%_ needs at least one character after the t, so t1
    // passes and the table named t does not; [t_1] passes t_1 but not t11; a caseless SALES takes
    // both sales and Sales.
    return {
        {"no rules", {}},
        {"include a schema, exclude names caselessly", {Rule(all, u"dbo", u"%"), caselessSys}},
        {"views of one schema", {Rule({mfViews}, u"sales", u"%")}},
        {"two schemas", {Rule(all, u"a", u"%"), Rule(all, u"b", u"%")}},
        {"exclude by schema and name", {Rule(all, u"dbo", u"sys%", true)}},
        {"exclude by name", {Rule(all, u"%", u"sys%", true)}},
        {"exclude everything of some kinds", {Rule({mfProcedures, mfSynonyms}, u"%", u"%", true)}},
        {"include everything and one schema", {Rule(all, u"%", u"%"), Rule(all, u"dbo", u"%")}},
        {"literal underscore", {Rule(all, u"%", u"[t_1]")}},
        {"literal percent", {Rule(all, u"\"a%b\"", u"%")}},
        {"a quote cannot end the literal", {Rule(all, u"%", u"x' or 'a'='a")}},
        {"a quote in a mask", {Rule(all, u"o'%", u"x'y")}},
        {"any run and one more", {Rule(all, u"%", u"t%_")}},
        {"caseless schema", {Rule(all, u"SALES", u"%", false, false)}},
        {"caseless exclude of both masks", {Rule(all, u"SALES", u"ORDER%", true, false)}},
        {"include and exclude of several kinds",
         {Rule({mfTables, mfViews}, u"s%", u"%"), Rule({mfViews}, u"%", u"v%"), Rule(all, u"sys", u"%", true)}},
    };
}

// The returned word is both the value stored in the kind column and the one queried later, so the
// insert and the select must both get it from here.
const char* KindName(TacMetadataFilterApplyFor kind) {
    switch (kind) {
    case mfTables: return "table";
    case mfViews: return "view";
    case mfProcedures: return "procedure";
    case mfSynonyms: return "synonym";
    }
    return "";
}

// Doubles each quote, so o'neil is written as 'o''neil'. Working byte by byte is correct for
// UTF-8, where the quote byte never occurs inside a longer sequence.
std::string SqlText(const char16_t* text) {
    std::string quoted = "'";
    for (const char c : Utf16ToUtf8(text)) {
        if (c == '\'') quoted += '\'';
        quoted += c;
    }
    return quoted + "'";
}

// The rows of the kind that the SQL condition selects on a real SQLite table, against the objects that the
// in-memory test accepts.
TEST(MetadataFilterTest, SQLConditionSelectsWhatAcceptsAccepts) {
    SQLiteMemory db;
    // SQLite's like ignores the case of ASCII letters by default. Without this setting sys% would
    // also select SYSTEMS, and the case-sensitive rules would disagree with the in-memory test.
    db.Exec("PRAGMA case_sensitive_like = ON");
    db.Exec("create table objects (kind text, schema_name text, object_name text)");
    for (const ObjectRow& row : kObjects)
        db.Exec(std::string("insert into objects values ('") + KindName(row.Kind) + "', " + SqlText(row.Schema) + ", " +
                SqlText(row.Name) + ")");

    Objects objects;
    // The pointers refer to objects owned by the variable above, which outlives this list.
    std::vector<std::pair<ObjectRow, const TacMetadataObject*>> loaded;
    for (const ObjectRow& row : kObjects) loaded.emplace_back(row, &objects.Make(row));
    TacMetadataFilter filter;
    for (const AgreementCase& c : AgreementCases()) {
        Fill(filter, c.Rules);
        for (const TacMetadataFilterApplyFor kind : {mfTables, mfViews, mfProcedures, mfSynonyms}) {
            // Built anew for each kind, since rules that do not apply to the kind leave no trace
            // in the text.
            const std::u16string condition =
                filter.BuildSQLCondition(objects.Context(), u"schema_name", u"object_name", kind, u"%", u"_");
            SCOPED_TRACE(std::string(c.Name) + ", " + KindName(kind) + ": " + Utf16ToUtf8(condition));
            std::vector<std::string> accepted;
            for (const auto& [row, object] : loaded)
                if (row.Kind == kind && filter.Accepts(*object))
                    accepted.push_back(Utf16ToUtf8(row.Schema) + "." + Utf16ToUtf8(row.Name));
            // Matches the query's order by 1, which compares bytes just as std::string does, so
            // Sales sorts before a%b on both sides.
            std::sort(accepted.begin(), accepted.end());
            // An empty condition cannot follow the and in the query, so a condition that is true
            // for every row takes its place.
            const std::string where = Utf16ToUtf8(condition.empty() ? u"(0=0)" : condition);
            EXPECT_EQ(db.Column(std::string("select schema_name || '.' || object_name from objects where kind = '") +
                                KindName(kind) + "' and " + where + " order by 1"),
                      accepted);
        }
    }
}

struct AcceptCase {
    const char* Name;
    std::vector<TacMetadataFilterItem> Rules;
    ObjectRow Object;
    bool Accepted;
};

TEST(MetadataFilterTest, AcceptsByKindAndRule) {
    const auto all = TacMetadataFilterApplyForSet::All();
    // A rule limits only the kinds it names: with a views rule for sales, a table in dbo passes
    // but a view in dbo does not. Excludes win over includes, so dbo.t is admitted by the first
    // rule and still removed by the second.
    const AcceptCase cases[] = {
        {"no rules", {}, {mfTables, u"x", u"y"}, true},
        {"a views rule leaves tables alone", {Rule({mfViews}, u"sales", u"%")}, {mfTables, u"dbo", u"t"}, true},
        {"a views rule restricts views", {Rule({mfViews}, u"sales", u"%")}, {mfViews, u"dbo", u"v"}, false},
        {"the second include admits", {Rule(all, u"a", u"%"), Rule(all, u"b", u"%")}, {mfTables, u"b", u"t"}, true},
        {"an exclude needs both masks", {Rule(all, u"dbo", u"sys%", true)}, {mfTables, u"dbo", u"t"}, true},
        {"an exclude of both masks", {Rule(all, u"dbo", u"sys%", true)}, {mfTables, u"dbo", u"sysx"}, false},
        {"an exclude after an include",
         {Rule(all, u"dbo", u"%"), Rule(all, u"%", u"t", true)},
         {mfSynonyms, u"dbo", u"t"},
         false},
        {"an empty mask matches every name", {Rule(all, u"", u"")}, {mfProcedures, u"x", u"y"}, true},
    };
    Objects objects;
    TacMetadataFilter filter;
    for (const AcceptCase& c : cases) {
        SCOPED_TRACE(c.Name);
        Fill(filter, c.Rules);
        EXPECT_EQ(filter.Accepts(objects.Make(c.Object)), c.Accepted);
    }
}

TEST(MetadataFilterTest, KindsFollowTheObjectsClass) {
    Objects objects;
    TacMetadataFilter filter;
    filter.Add() = Rule({mfTables}, u"%", u"%", true);
    EXPECT_FALSE(filter.Accepts(objects.Make<TempTable>(u"s", u"t")));
    EXPECT_TRUE(filter.Accepts(objects.Make<TacMetadataView>(u"s", u"t")));
    EXPECT_TRUE(filter.Accepts(objects.Make<OtherObject>(u"s", u"t")));
    // Even a rule for all kinds reaches just the four known ones, so an object of another class
    // passes an exclude of everything.
    filter.GetItem(0).ApplyFor = TacMetadataFilterApplyForSet::All();
    EXPECT_FALSE(filter.Accepts(objects.Make<TacMetadataSynonym>(u"s", u"t")));
    EXPECT_TRUE(filter.Accepts(objects.Make<OtherObject>(u"s", u"t")));
}

TEST(MetadataFilterTest, BadMasksRaiseRangeErrors) {
    Objects objects;
    TacMetadataFilter filter;
    std::u16string mask;
    // Builds a mask with 31 wildcards. Storing it raises nothing; the error comes when Accepts
    // first uses the mask.
    for (int i = 0; i < 31; ++i) mask += u"%a";
    filter.Add().ObjectMask = mask;
    EXPECT_EQ(RaisedBy<ERangeError>([&] { filter.Accepts(objects.Make<TacMetadataTable>(u"s", u"n")); }),
              "Invalid Mask");
    // The filter holds one item, so index 1 is the first one out of range.
    EXPECT_EQ(RaisedBy<ERangeError>([&] { filter.GetItem(1); }), "Range check error");
}

} // namespace
} // namespace velmar::test
