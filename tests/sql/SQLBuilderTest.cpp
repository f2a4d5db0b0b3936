/*
 * Checks how the SQL text builders lay out text and how their options are announced, copied and
 * stored. Layout cases are scripts of append, space, block and line-break calls that Build replays
 * on a new piped builder, which breaks lines at the right margin, and on a new fast one, which
 * writes the same pieces on one line. The piped builder collects elements and fills its text only
 * on Flush, so a build runs Clear, the script, Flush, then Text. The other tests follow a changed
 * option from a nested format through the builder to its owner, and through Assign,
 * WriteProperties and ReadProperties, where a failed read has to leave the builder as it was.
 */
#include "sql/SQLBuilder.h"

#include "rtl/Exception.h"
#include "rtl/Unicode.h"

#include <gtest/gtest.h>

#include <functional>
#include <variant>

namespace velmar {

// GoogleTest finds this overload by argument-dependent lookup, which would not see it inside the
// unnamed namespace below. Nested properties print recursively, each followed by a space, so the
// stored form of a new builder reads ExpressionsSubQueryFormat{MainPartsFromNewLine=False
// FromClauseFormat{NewLineAfterJoin=False } }.
void PrintTo(const TacStoredProperty& property, std::ostream* out) {
    *out << property.Name;
    // Only a leaf prints its Value; a property with nested ones prints those instead.
    if (property.Properties.empty()) {
        *out << "=" << property.Value;
        return;
    }
    *out << "{";
    for (const TacStoredProperty& nested : property.Properties) {
        PrintTo(nested, out);
        *out << " ";
    }
    *out << "}";
}

namespace {

using Script = std::function<void(TSQLBuilder&)>;

// Builds with a fresh builder of the given kind and right margin, and returns the text with line breaks
// shown as "|" so that a failure reads on one line.
template <class Builder>
std::string Build(int rightMargin, const Script& script) {
    // A new builder for each run keeps settings and open blocks of one case out of the next.
    Builder builder;
    builder.SetRightMargin(rightMargin);
    builder.Clear();
    script(builder);
    // Without Flush the piped builder would still hold its elements and Text would be empty.
    builder.Flush();
    std::string text = Utf16ToUtf8(builder.Text());
    // Each pass shortens one CR LF pair to a single character and searches again from the start.
    // It ends because the replacement contains no such pair.
    for (std::size_t pos; (pos = text.find("\r\n")) != std::string::npos;) {
        text.replace(pos, 2, "|");
    }
    return text;
}

// Texts separated by spaces of the given levels: {"AAAA", 3, "BBBB"} writes AAAA, a level-3 space, BBBB.
Script Words(std::vector<std::variant<const char16_t*, int>> pieces) {
    // The pieces are captured by copy because the script runs after Words has returned. The
    // pointers among them stay valid as long as callers pass string literals.
    return [pieces](TSQLBuilder& b) {
        for (const auto& piece : pieces) {
            // Two numbers in a row become two requests with no text between them, which the case
            // with levels 3 and 1 relies on.
            if (std::holds_alternative<int>(piece)) {
                b.RequestSpace(std::get<int>(piece));
            } else {
                // Identifiers are used because the keyword format leaves their case alone, so the
                // expected text equals the input.
                b.AppendIdentifier(std::get<const char16_t*>(piece));
            }
        }
    };
}

// One script with the text expected from each kind of builder. The name serves as the trace
// message of a failure, and "|" in the expected text stands for a line break.
struct LayoutCase {
    const char* name;
    int rightMargin;
    Script script;
    std::string piped;
    std::string fast;
};

TEST(SQLBuilderTest, LaysOutLines) {
    // The full line is 29 units wide. At margin 20 the choice lies between the level-3 space after
    // Select and the level-2 space after the comma; the level-2 one wins and leaves 18 units on
    // the first line.
    const Script selectList = [](TSQLBuilder& b) {
        b.AppendKeyword(u"Select");
        // The block opens before both spaces, so a break at either one falls inside it and the
        // next line starts with two spaces.
        b.BeginBlock(2);
        b.RequestSpace(3);
        b.AppendIdentifier(u"column_one");
        b.AppendSymbol(u",");
        b.RequestSpace(2);
        b.AppendIdentifier(u"column_two");
        b.EndBlock();
    };
    // Each margin is chosen so that one unit or one level decides. "AAAA BBBB CCCC" is 14 wide
    // against margin 10, so it must break, and the level-1 space wins whether it comes first or
    // second. With levels 0, 0 and 1 at columns 2, 5 and 8, the break falls at 5: the lower level
    // beats the later place, and among equals the later one is taken. Widths count UTF-16 code
    // units, so "AAAA BBBBB" ends exactly at 10 and fits, while one more B breaks it.
    const LayoutCase cases[] = {
        {"the level-1 space scores above the level-3 space", 10, Words({u"AAAA", 3, u"BBBB", 1, u"CCCC"}),
         "AAAA BBBB|CCCC", "AAAA BBBB CCCC"},
        {"levels swapped: the level-1 space still wins", 10, Words({u"AAAA", 1, u"BBBB", 3, u"CCCC"}), "AAAA|BBBB CCCC",
         "AAAA BBBB CCCC"},
        {"a level-0 place wins over a later place of a higher level", 14,
         Words({u"AA", 0, u"BB", 1, u"CCCCCC", 1, u"DDDD"}), "AA|BB CCCCCC DDDD", "AA BB CCCCCC DDDD"},
        {"of equal scores the later place wins", 10, Words({u"AA", 0, u"BB", 0, u"CC", 1, u"DDDDDD"}),
         "AA BB|CC DDDDDD", "AA BB CC DDDDDD"},
        {"a text that ends at the margin fits", 10, Words({u"AAAA", 1, u"BBBBB"}), "AAAA BBBBB", "AAAA BBBBB"},
        {"one code unit more overflows", 10, Words({u"AAAA", 1, u"BBBBBB"}), "AAAA|BBBBBB", "AAAA BBBBBB"},
        {"a surrogate pair is two code units wide", 10, Words({u"AAAA", 1, u"BBB\U0001F600"}), "AAAA BBB\U0001F600",
         "AAAA BBB\U0001F600"},
        {"a surrogate pair that passes the margin", 10, Words({u"AAAA", 1, u"BBBB\U0001F600"}), "AAAA|BBBB\U0001F600",
         "AAAA BBBB\U0001F600"},
        {"a space of level -1 is never a break", 10, Words({u"AAAA", -1, u"BBBBBBB"}), "AAAA BBBBBBB", "AAAA BBBBBBB"},
        {"a space that crosses the margin is itself the break", 4, Words({u"AAAA", 2, u"BB"}), "AAAA|BB", "AAAA BB"},
        {"a long text at the line start keeps the rest of the line with it", 5, Words({u"ABCDEFGH", 1, u"X", 1, u"Y"}),
         "ABCDEFGH X Y", "ABCDEFGH X Y"},
        {"a long text after a break place moves to its own line", 5, Words({u"X", 1, u"ABCDEFGH", 1, u"Y"}),
         "X|ABCDEFGH Y", "X ABCDEFGH Y"},
        {"lines keep breaking while they overflow", 9, Words({u"AAAA", 2, u"BBBB", 2, u"CCCC", 2, u"DDDD", 2, u"EEEE"}),
         "AAAA BBBB|CCCC DDDD|EEEE", "AAAA BBBB CCCC DDDD EEEE"},
        {"a block opened before the break indents the continuation", 20, selectList, "Select column_one,|  column_two",
         "Select column_one, column_two"},
        {"margin 0 never breaks", 0, selectList, "Select column_one, column_two", "Select column_one, column_two"},
        {"a negative margin never breaks", -5, Words({u"AAAA", 0, u"BBBB", 0, u"CCCC"}), "AAAA BBBB CCCC",
         "AAAA BBBB CCCC"},
        {"a break point breaks without a space", 8,
         [](TSQLBuilder& b) {
             b.AppendIdentifier(u"AAAA");
             // "AAAA(BBBB)" is 10 wide against margin 8. The break point adds no character, so the
             // fast text joins both pieces without a gap.
             b.AppendBreakPoint(1);
             b.AppendSymbol(u"(BBBB)");
         },
         "AAAA|(BBBB)", "AAAA(BBBB)"},
        {"a space requested before a block or break point is written after it", 6,
         [](TSQLBuilder& b) {
             b.AppendKeyword(u"Where");
             // The space is still pending when the block and the break point arrive, so it lands
             // behind the break. "Where a" is 7 wide against margin 6, and the new line starts
             // with the block's two spaces plus the requested one, three in all.
             b.RequestSpace(3);
             b.BeginBlock(2);
             b.AppendBreakPoint(1);
             b.AppendIdentifier(u"a");
             b.EndBlock();
         },
         "Where|   a", "Where a"},
        {"of two requests the lower level is kept", 7, Words({u"AAAA", 3, 1, u"BB", 2, u"CC"}), "AAAA|BB CC",
         "AAAA BB CC"},
        {"nested blocks add their indentation", 80,
         [](TSQLBuilder& b) {
             b.AppendIdentifier(u"A");
             // The indentations add up: B stands behind 2 + 3 = 5 spaces, C behind 2 once the
             // inner block has ended, and D behind none.
             b.BeginBlock(2);
             b.BeginBlock(3);
             b.NewLine();
             b.AppendIdentifier(u"B");
             b.EndBlock();
             b.NewLine();
             b.AppendIdentifier(u"C");
             b.EndBlock();
             b.NewLine();
             b.AppendIdentifier(u"D");
         },
         "A|     B|  C|D", "A B C D"},
        {"a fractional indentation rounds up to whole spaces", 80,
         [](TSQLBuilder& b) {
             // An indentation of 1.5 puts two spaces before B. A gets none, as no line break comes
             // before it.
             b.BeginBlock(1.5);
             b.AppendIdentifier(u"A");
             b.NewLine();
             b.AppendIdentifier(u"B");
             b.EndBlock();
         },
         "A|  B", "A B"},
        {"NewLine right after Clear writes nothing", 80,
         [](TSQLBuilder& b) {
             // There is no line to end yet, so the text must not start with an empty one.
             b.NewLine();
             b.AppendKeyword(u"Select");
         },
         "Select", "Select"},
        {"two NewLine calls write one line break", 80,
         [](TSQLBuilder& b) {
             b.AppendKeyword(u"Select");
             b.NewLine();
             b.NewLine();
             b.AppendKeyword(u"From");
         },
         "Select|From", "Select From"},
        {"a space requested before NewLine", 80,
         [](TSQLBuilder& b) {
             // The piped builder drops the pending space at the line break, so no line ends in a
             // blank. The fast builder writes that space and another one for NewLine, hence the
             // two blanks in its text.
             b.AppendKeywordAndSpace(u"Select", 3);
             b.NewLine();
             b.AppendIdentifier(u"a");
         },
         "Select|a", "Select  a"},
        {"a space requested at the end is not written", 80,
         [](TSQLBuilder& b) { b.AppendKeywordAndSpace(u"Select", 3); }, "Select", "Select"},
        {"NewLineOrSpace", 80,
         [](TSQLBuilder& b) {
             b.AppendKeyword(u"Select");
             // False asks for a space of the given level and true for a line break; the fast
             // builder writes a space for both.
             b.NewLineOrSpace(false, 3);
             b.AppendIdentifier(u"a");
             b.NewLineOrSpace(true, 3);
             b.AppendKeyword(u"From");
         },
         "Select a|From", "Select a From"},
        {"lines laid out after a forced break start at the block's indentation", 12,
         [](TSQLBuilder& b) {
             b.AppendKeyword(u"From");
             b.BeginBlock(2);
             // After the forced break, "tableone alias" needs 2 + 14 = 16 units against margin 12.
             // It breaks again at the level-1 space, and that line also gets the block's two
             // spaces.
             b.NewLine();
             b.AppendIdentifier(u"tableone");
             b.RequestSpace(1);
             b.AppendIdentifier(u"alias");
             b.EndBlock();
         },
         "From|  tableone|  alias", "From tableone alias"},
    };
    // The same script runs twice, so scripts must not keep state from one run to the next.
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Build<TSQLBuilderPiped>(c.rightMargin, c.script), c.piped);
        EXPECT_EQ(Build<TSQLBuilderFast>(c.rightMargin, c.script), c.fast);
    }
}

// A margin of 0 turns breaking off by making the line width huge. The same builder then has to
// return to a real width, so nothing of the unlimited setting may stick.
TEST(SQLBuilderTest, RightMarginBackTo80RestoresBreaking) {
    const Script longLine = [](TSQLBuilder& b) {
        // Twelve identifiers of 10 units with 11 spaces between them make 131 units, well past 80.
        // The space requested after the last one is not written.
        for (int i = 0; i < 12; ++i) {
            b.AppendIdentifier(u"identifier");
            b.RequestSpace(2);
        }
    };
    TSQLBuilderPiped builder;
    builder.SetRightMargin(0);
    // This is the largest signed 32-bit integer, a width these lines cannot reach.
    EXPECT_EQ(builder.LineWidth(), 2147483647.0);
    builder.Clear();
    longLine(builder);
    builder.Flush();
    EXPECT_EQ(builder.Text().find(u"\r\n"), std::u16string::npos);

    builder.SetRightMargin(80);
    EXPECT_EQ(builder.LineWidth(), 80.0);
    // Drops the text of the first build; without it the search below would also run over the old
    // line.
    builder.Clear();
    longLine(builder);
    builder.Flush();
    const auto lineEnd = builder.Text().find(u"\r\n");
    ASSERT_NE(lineEnd, std::u16string::npos);
    // Seven identifiers take 70 units and the six spaces between them 6, which gives 76. An eighth
    // would end at 87, past the margin of 80.
    EXPECT_EQ(lineEnd, 76u) << "seven identifiers and their spaces, without the space at the break";
}

// The format changes keywords only: the function name and the identifier with its sharp s keep
// their spelling in all three cases.
TEST(SQLBuilderTest, KeywordCase) {
    struct Case {
        TacKeywordFormat format;
        std::string text;
    };
    const Case cases[] = {
        {TacKeywordFormat::akfFirstUpper, "Select Count(Straße)"},
        {TacKeywordFormat::akfUpperCase, "SELECT Count(Straße)"},
        {TacKeywordFormat::akfLowerCase, "select Count(Straße)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const Script script = [&c](TSQLBuilder& b) {
            // Build has already called Clear here, so this also shows that a format set in the
            // middle of a build applies to the keywords that follow.
            b.SetKeywordFormat(c.format);
            b.AppendKeywordAndSpace(u"Select", 3);
            b.AppendFunctionName(u"Count");
            b.AppendSymbol(u"(");
            b.AppendIdentifier(u"Straße");
            b.AppendSymbol(u")");
        };
        EXPECT_EQ(Build<TSQLBuilderPiped>(80, script), c.text);
        EXPECT_EQ(Build<TSQLBuilderFast>(80, script), c.text);
    }
}

// The sharp s becomes SS in upper case, so the keyword grows from six letters to seven; a mapping
// of one character to one character would fail here. The text is read without Flush because the
// fast builder writes directly.
TEST(SQLBuilderTest, KeywordCaseUsesUnicodeMapping) {
    TSQLBuilderFast builder;
    builder.SetKeywordFormat(TacKeywordFormat::akfUpperCase);
    builder.Clear();
    builder.AppendKeyword(u"straße");
    EXPECT_EQ(Utf16ToUtf8(builder.Text()), "STRASSE");
}

// Requests of levels 3, 1 and 2 must merge into one space of level 1, whatever their order. That
// leaves three elements: a, the space and b.
TEST(SQLBuilderTest, SpaceRequestsBecomeOneElementOfTheLowestLevel) {
    TSQLBuilderPiped builder;
    builder.Clear();
    builder.AppendIdentifier(u"a");
    builder.RequestSpace(3);
    builder.RequestSpace(1);
    builder.RequestSpace(2);
    builder.AppendIdentifier(u"b");
    // Stops the test here if the count is wrong, since the next lines index element 1.
    ASSERT_EQ(builder.Elements().size(), 3u);
    EXPECT_EQ(builder.Elements()[1].Kind, TSQLBuilderElement::ekSpace);
    EXPECT_EQ(builder.Elements()[1].Level, 1);
    EXPECT_TRUE(builder.Text().empty()) << "the piped text is complete only after Flush";
    builder.Flush();
    EXPECT_TRUE(builder.Elements().empty());
    EXPECT_EQ(builder.Text(), u"a b");
}

TEST(SQLBuilderTest, ClearStartsANewBuild) {
    TSQLBuilderPiped builder;
    builder.Clear();
    builder.AppendIdentifier(u"left");
    // The block is left open on purpose: Clear has to forget its indentation. Otherwise b would
    // stand behind four spaces at the end of this test.
    builder.BeginBlock(4);
    builder.Flush();
    builder.Clear();
    EXPECT_TRUE(builder.Text().empty());
    EXPECT_EQ(builder.GetCurrentIndent(), 0);
    builder.AppendIdentifier(u"a");
    builder.NewLine();
    builder.AppendIdentifier(u"b");
    builder.Flush();
    EXPECT_EQ(builder.Text(), u"a\r\nb");
}

TEST(SQLBuilderTest, NodeEventsReachTheirHandlers) {
    TSQLBuilderFast builder;
    std::vector<std::string> calls;
    // The pointer serves only as an identity to compare. It does not point to a TastNode, so
    // neither the builder nor a handler may dereference it here.
    auto* node = reinterpret_cast<TastNode*>(&calls);
    builder.OnBeginBuildSQLForNode = [&](TacUpdatablePersistent* sender, TastNode* n) {
        EXPECT_EQ(sender, &builder);
        EXPECT_EQ(n, node);
        calls.push_back("begin");
    };
    builder.OnEndBuildSQLForNode = [&](TacUpdatablePersistent*, TastNode*) { calls.push_back("end"); };
    builder.DoBeginBuildSQLForNode(node);
    builder.DoEndBuildSQLForNode(node);
    EXPECT_EQ(calls, (std::vector<std::string>{"begin", "end"}));
}

TEST(SQLBuilderTest, Defaults) {
    TSQLBuilderPiped builder;
    EXPECT_EQ(builder.RightMargin(), 80);
    EXPECT_EQ(builder.KeywordFormat(), TacKeywordFormat::akfFirstUpper);
    EXPECT_EQ(builder.QuoteIdentifiers(), TacIdentQuotation::icIfNeed);
    EXPECT_EQ(builder.ObjectPrefixSkipping(), TacObjectPrefixSkipping::opsSkipAll);
    EXPECT_TRUE(builder.UseAltNames());
    EXPECT_TRUE(builder.ParenthesizeANDGroups());
    EXPECT_FALSE(builder.ParenthesizeSingleCriterion());
    // The formats of the main query, FROM sub-queries and CTEs start with the same layout.
    // Sub-queries in expressions start on one line, so they are checked apart.
    for (TSQLBuilderSelectFormat* format :
         {&builder.MainQueryFormat(), &builder.FromSubQueryFormat(), &builder.CTESubQueryFormat()}) {
        EXPECT_TRUE(format->MainPartsFromNewLine());
        EXPECT_TRUE(format->FromClauseFormat().NewLineAfterJoin());
        EXPECT_EQ(format->IndentInPart(), 2);
        EXPECT_EQ(format->WhereFormat().NewLineAfter(), TSQLBuilderConditionFormatNL::nlTopmostOr);
    }
    EXPECT_FALSE(builder.ExpressionsSubQueryFormat().MainPartsFromNewLine());
    EXPECT_FALSE(builder.ExpressionsSubQueryFormat().FromClauseFormat().NewLineAfterJoin());
    EXPECT_FALSE(builder.ExpressionsSubQueryFormat().FromClauseFormat().NewLineAfterDatasource());
}

// A change travels outwards only: from the condition format to its select format, to the builder,
// to the builder's owner, once at each level.
TEST(SQLBuilderTest, ANestedChangeReachesTheBuilderAndItsOwner) {
    // Declared before the builder so that it outlives it, as the builder refers to it as its
    // owner.
    TSQLBuilderSelectFormat owner(nullptr);
    TSQLBuilderPiped builder(&owner);
    int ownerNotified = 0;
    int builderNotified = 0;
    int formatNotified = 0;
    owner.OnChange = [&](TacUpdatablePersistent*) { ++ownerNotified; };
    builder.OnChange = [&](TacUpdatablePersistent*) { ++builderNotified; };
    builder.MainQueryFormat().AddChangeHandler([&](TacUpdatablePersistent*) { ++formatNotified; });

    builder.MainQueryFormat().WhereFormat().SetNewLineAfter(TSQLBuilderConditionFormatNL::nlAllLogical);
    EXPECT_EQ(formatNotified, 1);
    EXPECT_EQ(builderNotified, 1);
    EXPECT_EQ(ownerNotified, 1);

    // An option of the builder itself notifies the builder and its owner, but not the formats
    // nested inside, so formatNotified stays at 1.
    builder.SetRightMargin(100);
    EXPECT_EQ(builderNotified, 2);
    EXPECT_EQ(ownerNotified, 2);
    EXPECT_EQ(formatNotified, 1);
}

// The source is a piped builder and the target a fast one, so options must carry over between the
// two kinds.
TEST(SQLBuilderTest, AssignCopiesTheOptionsButNotTheKeywordModes) {
    TSQLBuilderPiped source;
    source.SetRightMargin(120);
    source.SetKeywordFormat(TacKeywordFormat::akfUpperCase);
    source.SetQuoteIdentifiers(TacIdentQuotation::icAll);
    source.MainQueryFormat().SetIndentInPart(4);
    source.CTESubQueryFormat().GroupByFormat().SetNewLineAfterItem(true);
    source.SetObjectPrefixSkipping(TacObjectPrefixSkipping::opsSkipNone);
    source.SetUseAltNames(false);
    source.SetExpandVirtualFields(true);
    source.SetParenthesizeSingleCriterion(true);
    // All four modes get a value other than skDontCare, so finding skDontCare in the target proves
    // that Assign left them out.
    source.SetOuterKeywordInLinks(TacSkipKeywordMode::skPrintAlways);
    source.SetInnerKeywordInLinks(TacSkipKeywordMode::skSkipIfPossible);
    source.SetAsKeywordInExpressionAlias(TacSkipKeywordMode::skPrintAlways);
    source.SetAsKeywordInObjectAlias(TacSkipKeywordMode::skSkipIfPossible);

    TSQLBuilderFast target;
    int notified = 0;
    target.OnChange = [&](TacUpdatablePersistent*) { ++notified; };
    target.Assign(source);
    // Nine options change, some of them inside nested formats, yet the target reports them as a
    // single change.
    EXPECT_EQ(notified, 1);
    EXPECT_EQ(target.RightMargin(), 120);
    // The width is derived from the margin, so Assign has to bring it along as well.
    EXPECT_EQ(target.LineWidth(), 120.0);
    EXPECT_EQ(target.KeywordFormat(), TacKeywordFormat::akfUpperCase);
    EXPECT_EQ(target.QuoteIdentifiers(), TacIdentQuotation::icAll);
    EXPECT_EQ(target.MainQueryFormat().IndentInPart(), 4);
    EXPECT_TRUE(target.CTESubQueryFormat().GroupByFormat().NewLineAfterItem());
    EXPECT_EQ(target.ObjectPrefixSkipping(), TacObjectPrefixSkipping::opsSkipNone);
    EXPECT_FALSE(target.UseAltNames());
    EXPECT_TRUE(target.ExpandVirtualFields());
    EXPECT_TRUE(target.ParenthesizeSingleCriterion());
    EXPECT_EQ(target.OuterKeywordInLinks(), TacSkipKeywordMode::skDontCare);
    EXPECT_EQ(target.InnerKeywordInLinks(), TacSkipKeywordMode::skDontCare);
    EXPECT_EQ(target.AsKeywordInExpressionAlias(), TacSkipKeywordMode::skDontCare);
    EXPECT_EQ(target.AsKeywordInObjectAlias(), TacSkipKeywordMode::skDontCare);
}

TEST(SQLBuilderTest, AssignFromAFormatRaises) {
    TSQLBuilderPiped builder;
    TSQLBuilderSelectFormat format(nullptr);
    EXPECT_THROW(builder.Assign(format), EConvertError);
    // The failed call must not leave an update open.
    EXPECT_FALSE(builder.IsUpdating());
}

TEST(SQLBuilderTest, AStoredBuilderKeepsOnlyWhatDiffersFromTheDefaults) {
    TSQLBuilderPiped builder;
    // Even an untouched builder stores these two options, because it starts its expression format
    // with False where the stored form takes True as the default. The other formats start with
    // True and are left out.
    const TacStoredProperties expected{
        {"ExpressionsSubQueryFormat",
         "",
         {{"MainPartsFromNewLine", "False", {}}, {"FromClauseFormat", "", {{"NewLineAfterJoin", "False", {}}}}}}};
    EXPECT_EQ(builder.WriteProperties(), expected);
}

TEST(SQLBuilderTest, StoredOptionsReadBackInOneNotification) {
    TSQLBuilderPiped source;
    source.SetRightMargin(0);
    source.SetKeywordFormat(TacKeywordFormat::akfLowerCase);
    // Unlike Assign, the stored form does carry the keyword modes.
    source.SetAsKeywordInObjectAlias(TacSkipKeywordMode::skSkipIfPossible);
    source.SetParenthesizeANDGroups(false);
    source.MainQueryFormat().FromClauseFormat().JoinConditionFormat().SetIndentNestedConditions(-3);
    source.FromSubQueryFormat().HavingFormat().SetNewLineAfter(TSQLBuilderConditionFormatNL::nlNone);
    // True is the value the stored form omits, while a new target starts with False. The
    // comparison after reading can hold only if ReadProperties also sets options it does not find
    // to their defaults.
    source.ExpressionsSubQueryFormat().SetMainPartsFromNewLine(true);
    const TacStoredProperties stored = source.WriteProperties();

    TSQLBuilderPiped target;
    int notified = 0;
    target.OnChange = [&](TacUpdatablePersistent*) { ++notified; };
    target.ReadProperties(stored);
    EXPECT_EQ(notified, 1);
    EXPECT_EQ(target.WriteProperties(), stored);
    EXPECT_EQ(target.LineWidth(), 2147483647.0);
    EXPECT_EQ(target.AsKeywordInObjectAlias(), TacSkipKeywordMode::skSkipIfPossible);
    EXPECT_EQ(target.MainQueryFormat().FromClauseFormat().JoinConditionFormat().IndentNestedConditions(), -3);
}

TEST(SQLBuilderTest, BadStoredOptionsRaiseReadErrors) {
    // In order: an unknown name, text that is no number, text that is no boolean, an unknown
    // enumeration value, and one more of these two levels deep.
    const TacStoredProperties cases[] = {
        {{"NoSuchOption", "1", {}}},
        {{"RightMargin", "eighty", {}}},
        {{"UseAltNames", "yes", {}}},
        {{"KeywordFormat", "akfUpper", {}}},
        {{"MainQueryFormat", "", {{"WhereFormat", "", {{"NewLineAfter", "nlSometimes", {}}}}}}},
    };
    for (const auto& stored : cases) {
        SCOPED_TRACE(stored.front().Name);
        TSQLBuilderPiped builder;
        // Moves the builder away from its defaults, so that a rollback which merely reset
        // everything would be noticed.
        builder.SetKeywordFormat(TacKeywordFormat::akfUpperCase);
        const TacStoredProperties before = builder.WriteProperties();
        // Options read before the bad one are undone as well.
        TacStoredProperties withGoodOnesFirst{{"RightMargin", "33", {}},
                                              {"MainQueryFormat", "", {{"IndentInPart", "7", {}}}}};
        // The bad entry comes last, after 33 and 7 have been accepted. In the second and fifth
        // case a name then occurs twice, and the error arises only if the later entry is read too.
        withGoodOnesFirst.insert(withGoodOnesFirst.end(), stored.begin(), stored.end());
        EXPECT_THROW(builder.ReadProperties(withGoodOnesFirst), EReadError);
        EXPECT_FALSE(builder.IsUpdating());
        EXPECT_EQ(builder.WriteProperties(), before);
        // The derived width must return together with the margin; 33 here would mean that only the
        // option was restored.
        EXPECT_EQ(builder.LineWidth(), 80.0);
    }
}

} // namespace
} // namespace velmar
