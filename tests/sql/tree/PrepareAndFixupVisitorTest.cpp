/*
 * Checks that a fix-up pass binds the names in a query tree to the FROM sources they mean, and
 * what later steps make of those bindings. A typical test builds a tree with helpers that hand out
 * raw pointers to the nodes of interest, runs Fixup on the query that owns them, then reads
 * Datasource, the name parts that are left and the field lists of sources and select blocks.
 * Statistics need a second pass after Fixup, as they trace columns through the bindings to tables.
 * The last tests cover the scope object, the provider's name matching and the text written for
 * parsed statements.
 */
#include "FixupTrees.h"
#include "SourcesTestTrees.h"

#include "sql/tree/ExpressionLogicalOperation.h"
#include "sql/tree/ExpressionSelect.h"
#include "sql/tree/ExpressionsList.h"
#include "sql/tree/PrepareAndFixupVisitor.h"
#include "sql/tree/StatsObjects.h"

namespace velmar::test {
namespace {

// One FROM table of a case: its name parts from the outermost in, so {s, w} is s.w, and an alias,
// null when the table has none.
struct FromEntry {
    std::vector<const char16_t*> Name;
    const char16_t* Alias = nullptr;
};

// One column and the sources it is looked up in. Column holds the parts as written in SQL, quotes
// included; PartsAfter is what the column still holds after fix-up, joined with dots and without
// quotes.
struct ColumnCase {
    std::string Name;
    std::vector<FromEntry> Sources;
    std::vector<const char16_t*> Column;
    int BoundTo; // index into Sources, -1 for none
    std::string PartsAfter;
};

class ColumnBindingTest : public FixupTreeTest, public ::testing::WithParamInterface<ColumnCase> {};

// select <column> from <sources, comma-separated>
TEST_P(ColumnBindingTest, BindsToTheRightSourceAndDropsTheQualifierItMatched) {
    const ColumnCase& c = GetParam();
    TastPtr<TSQLFromClause> from = NewNode<TSQLFromClause>(context);
    std::vector<TSQLFromObject*> sources;
    for (const FromEntry& entry : c.Sources) {
        // The slot's address is good only until the next push_back, which may move the vector, so
        // Table has to fill it before it returns.
        sources.push_back(nullptr);
        from->Add(Table(entry.Name, entry.Alias, &sources.back()));
    }
    TSQLObjectColumn* column = nullptr;
    TastPtr<TSQLSelectStatement> query = Query(Select(Items(Item(Col(c.Column, &column))), std::move(from)));

    Fixup(*query);

    EXPECT_EQ(column->Datasource.Get(), c.BoundTo >= 0 ? sources[static_cast<std::size_t>(c.BoundTo)] : nullptr);
    EXPECT_EQ(Parts(*column), c.PartsAfter);
}

// With t under the alias a, both a.x and t.x find source 0 and shrink to x; s.w.w1 loses two
// parts. The quoted "a" keeps its lower case, which the unquoted alias a does not equal, so that
// column stays a.x, unbound. Without a qualifier the fields decide: x is in t and in u and goes to
// the later source, y is in u alone. In the last case t is the table name of source 0 and the
// alias of source 1, and the alias wins.
INSTANTIATE_TEST_SUITE_P(
    Cases, ColumnBindingTest,
    ::testing::Values(ColumnCase{"alias qualifier", {{{u"t"}, u"a"}}, {u"a", u"x"}, 0, "x"},
                      ColumnCase{"alias in another case", {{{u"t"}, u"a"}}, {u"A", u"x"}, 0, "x"},
                      ColumnCase{"quoted qualifier keeps its case", {{{u"t"}, u"a"}}, {u"\"a\"", u"x"}, -1, "a.x"},
                      ColumnCase{"table name of an aliased table", {{{u"t"}, u"a"}}, {u"t", u"x"}, 0, "x"},
                      ColumnCase{"table name", {{{u"t"}}}, {u"t", u"x"}, 0, "x"},
                      ColumnCase{"unqualified", {{{u"t"}}}, {u"x"}, 0, "x"},
                      ColumnCase{"takes the field's name", {{{u"t"}}}, {u"X"}, 0, "x"},
                      ColumnCase{"ambiguous: the last source wins", {{{u"t"}}, {{u"u"}}}, {u"x"}, 1, "x"},
                      ColumnCase{"only the first source has it", {{{u"u"}}, {{u"t"}}}, {u"y"}, 0, "y"},
                      ColumnCase{"unknown column", {{{u"t"}}}, {u"nope"}, -1, "nope"},
                      ColumnCase{"unknown qualifier", {{{u"t"}}, {{u"u"}}}, {u"q", u"x"}, -1, "q.x"},
                      ColumnCase{"schema and table", {{{u"s", u"w"}}}, {u"s", u"w", u"w1"}, 0, "w1"},
                      ColumnCase{"table part of a schema name", {{{u"s", u"w"}}}, {u"w", u"w1"}, 0, "w1"},
                      ColumnCase{
                          "schema and table of an aliased table", {{{u"s", u"w"}, u"a"}}, {u"s", u"w", u"w1"}, 0, "w1"},
                      ColumnCase{"alias before table name", {{{u"t"}}, {{u"u"}, u"t"}}, {u"t", u"x"}, 1, "x"}),
    CaseName<ColumnCase>);

TEST_F(FixupTreeTest, ABoundColumnKeepsACopyOfItsField) {
    TSQLObjectColumn* column = nullptr;
    TastPtr<TSQLSelectStatement> query = Query(Select(Items(Item(Col({u"x"}, &column))), From(Table({u"t"}))));
    Fixup(*query);
    ASSERT_NE(column->MetadataField(), nullptr);
    EXPECT_EQ(Parts(column->MetadataField()->Name()), "x");
    // One table, one probe: giving the column its field does not ask the provider a second time.
    EXPECT_EQ(provider.Probes.size(), 1U);
}

// select t.x from t join u on v.id = t.id join v on v.id = u.id
TEST_F(FixupTreeTest, AJoinConditionSeesTheSourcesUpToItsOwn) {
    // Sources come into view from left to right. The condition of u is bound while t and u are
    // known, so v.id in it finds nothing and keeps both parts. The same v.id in the condition of v
    // binds, because a joined source is visible to its own condition.
    TSQLFromObject *t = nullptr, *u = nullptr, *v = nullptr;
    TSQLObjectColumn *early = nullptr, *left = nullptr, *late = nullptr, *right = nullptr;
    TastPtr<TSQLSelectStatement> query = Query(Select(
        Items(Item(Col({u"t", u"x"}))),
        From(
            Table({u"t"}, nullptr, &t),
            Joined(Table({u"u"}, nullptr, &u), Compare(Col({u"v", u"id"}, &early), u"=", Col({u"t", u"id"}, &left))),
            Joined(Table({u"v"}, nullptr, &v), Compare(Col({u"v", u"id"}, &late), u"=", Col({u"u", u"id"}, &right))))));

    Fixup(*query);

    EXPECT_EQ(early->Datasource.Get(), nullptr);
    EXPECT_EQ(Parts(*early), "v.id");
    EXPECT_EQ(left->Datasource.Get(), t);
    EXPECT_EQ(late->Datasource.Get(), v);
    EXPECT_EQ(right->Datasource.Get(), u);
}

// select (select y from u where u.id = t.id), u.y from t
TEST_F(FixupTreeTest, ASubQuerySeesTheOuterSourcesAndItsOwnVanishAtItsEnd) {
    // The sub-query adds its u to the outer t, so u.id and t.id both bind inside it. When it ends,
    // its u is taken away again, and u.y in the next select item of the outer query finds no
    // source.
    TSQLFromObject *t = nullptr, *u = nullptr;
    TSQLObjectColumn *inner = nullptr, *outerRef = nullptr, *after = nullptr;
    TastPtr<TSQLExpressionSelect> scalar = NewNode<TSQLExpressionSelect>(context);
    scalar->Query.Reset(Query<TSQLSubSelectStatement>(
        Select(Items(Item(Col({u"y"}))), From(Table({u"u"}, nullptr, &u)),
               Compare(Col({u"u", u"id"}, &inner), u"=", Col({u"t", u"id"}, &outerRef)))));
    TastPtr<TSQLSelectStatement> query = Query(
        Select(Items(Item(std::move(scalar)), Item(Col({u"u", u"y"}, &after))), From(Table({u"t"}, nullptr, &t))));

    Fixup(*query);

    EXPECT_EQ(inner->Datasource.Get(), u);
    EXPECT_EQ(outerRef->Datasource.Get(), t);
    EXPECT_EQ(after->Datasource.Get(), nullptr);
}

// Builds name(aliases) as (body) and takes over the body. Without aliases ColumnAliases stays
// unset, and the columns keep the names the query gives them.
TastPtr<TSQLWithClauseItem> Cte(TacBaseSQLContext& context, const char16_t* name,
                                const std::vector<const char16_t*>& aliases, TastPtr<TSQLSubSelectStatement> body) {
    TastPtr<TSQLWithClauseItem> item = NewNode<TSQLWithClauseItem>(context);
    item->Name.Reset(TastTokenIdentifier::CreateFromSQL(context, name));
    if (aliases.size() > 0) {
        item->ColumnAliases.Reset(NewNode<TastAliasExpressionsList>(context));
        for (const char16_t* alias : aliases) {
            TastPtr<TSQLAliasExpression> node = NewNode<TSQLAliasExpression>(context);
            node->AliasName.Reset(TastTokenIdentifier::CreateFromSQL(context, alias));
            item->ColumnAliases->Add(std::move(node));
        }
    }
    item->Query.Reset(std::move(body));
    return item;
}

// with c as (select x from t) select c.x from c
TEST_F(FixupTreeTest, ATableNamedAsACommonTableExpressionBindsToItAndTakesItsColumns) {
    TSQLFromObject* c = nullptr;
    TSQLObjectColumn* column = nullptr;
    TastPtr<TSQLWithClauseItem> item =
        Cte(context, u"c", {}, Query<TSQLSubSelectStatement>(Select(Items(Item(Col({u"x"}))), From(Table({u"t"})))));
    // Taken before item is moved into the WITH clause, which owns the node from then on; item
    // itself is empty afterwards.
    TSQLWithClauseItem* cte = item.get();
    TastPtr<TSQLSelectStatement> query =
        Query(Select(Items(Item(Col({u"c", u"x"}, &column))), From(Table({u"c"}, nullptr, &c))));
    query->WithClause.Reset(NewNode<TSQLWithClause>(context));
    query->WithClause->Add(std::move(item));

    Fixup(*query);

    // The table c takes its fields from the result fields of the expression, and c.x binds to the
    // FROM source c, not to the expression behind it.
    EXPECT_EQ(c->BoundCTE.Get(), cte);
    EXPECT_EQ(Names(cte->ResultFields()), "x");
    EXPECT_EQ(Names(c->Fields()), "x");
    EXPECT_EQ(column->Datasource.Get(), c);
    EXPECT_EQ(Parts(*column), "x");
    // Only t is probed: c comes from the expression.
    EXPECT_EQ(provider.Probes.size(), 1U);
}

// with r(n) as (select id from t union all select n from r) select n from r
TEST_F(FixupTreeTest, ARecursiveCommonTableExpressionBindsItsOwnReference) {
    // The second select reads r while the expression that defines r is still being bound. The
    // columns must therefore be settled by the first select: its id, renamed to n by the alias
    // list, is what n in the second one finds.
    TSQLFromObject *inner = nullptr, *outer = nullptr;
    TSQLObjectColumn *innerColumn = nullptr, *outerColumn = nullptr;
    TastPtr<TSQLWithClauseItem> item =
        Cte(context, u"r", {u"n"},
            Query<TSQLSubSelectStatement>(
                Select(Items(Item(Col({u"id"}))), From(Table({u"t"}))),
                Select(Items(Item(Col({u"n"}, &innerColumn))), From(Table({u"r"}, nullptr, &inner)))));
    TSQLWithClauseItem* cte = item.get();
    TastPtr<TSQLSelectStatement> query =
        Query(Select(Items(Item(Col({u"n"}, &outerColumn))), From(Table({u"r"}, nullptr, &outer))));
    query->WithClause.Reset(NewNode<TSQLWithClause>(context));
    query->WithClause->Add(std::move(item));

    Fixup(*query);

    EXPECT_EQ(Names(cte->ResultFields()), "n");
    EXPECT_EQ(inner->BoundCTE.Get(), cte);
    EXPECT_EQ(innerColumn->Datasource.Get(), inner);
    EXPECT_EQ(outer->BoundCTE.Get(), cte);
    EXPECT_EQ(outerColumn->Datasource.Get(), outer);
    EXPECT_EQ(provider.Probes.size(), 1U);
}

// select a.*, u.y why, u.x + 1, u.id from t a, u
TEST_F(FixupTreeTest, TheOutputColumnsOfABlockFollowItsSelectList) {
    TSQLDatabaseObject* star = nullptr;
    TSQLFromObject* a = nullptr;
    TastPtr<TSQLSelectStatement> query =
        Query(Select(Items(AllColumnsOf({u"a"}, &star), Item(Col({u"u", u"y"}), u"why"),
                           Item(Compare(Col({u"u", u"x"}), u"+", Col({u"u", u"id"}))), Item(Col({u"u", u"id"}))),
                     From(Table({u"t"}, u"a", &a), Table({u"u"}))));

    Fixup(*query);

    // The qualifier a was the one part of a.*. Once matched it is dropped, which leaves the name
    // empty and the source in Datasource.
    EXPECT_EQ(star->Datasource.Get(), a);
    EXPECT_EQ(star->GetCount(), 0);
    // The star opens out into the id and x of t, and u.y goes by its alias why. The sum has no
    // alias and adds no name to the list.
    EXPECT_EQ(Names(query->GetFirstSelect()->ResultFields()), "id,x,why,id");
}

// select * from t, (u join v on u.id = v.id)
TEST_F(FixupTreeTest, AllColumnsDescendIntoNestedJoins) {
    TSQLObjectColumn* condition = nullptr;
    TastPtr<TSQLSelectStatement> query = Query(
        Select(Items(AllColumns()),
               From(Table({u"t"}),
                    From<TSQLFromGroup>(Table({u"u"}), Joined(Table({u"v"}), Compare(Col({u"u", u"id"}, &condition),
                                                                                     u"=", Col({u"v", u"id"})))))));

    Fixup(*query);

    // The star takes the sources in FROM order and goes into the group: id,x from t, then id,x,y
    // from u and id,z from v.
    EXPECT_EQ(Names(query->GetFirstSelect()->ResultFields()), "id,x,id,x,y,id,z");
    EXPECT_NE(condition->Datasource.Get(), nullptr);
}

// select d.y2, d.x from (select x as y2 from t) d
TEST_F(FixupTreeTest, ADerivedTableOffersTheOutputColumnsOfItsQuery) {
    TastPtr<TSQLFromQuery> derived = NewNode<TSQLFromQuery>(context);
    derived->Statement.Reset(
        Query<TSQLSubSelectStatement>(Select(Items(Item(Col({u"x"}), u"y2")), From(Table({u"t"})))));
    derived->Alias.Reset(NewNode<TSQLAliasObjectAlias>(context));
    derived->Alias->AliasName.Reset(TastTokenIdentifier::CreateFromSQL(context, u"d"));
    TSQLFromQuery* d = derived.get();
    TSQLObjectColumn *known = nullptr, *unknown = nullptr;
    TastPtr<TSQLSelectStatement> query = Query(
        Select(Items(Item(Col({u"d", u"y2"}, &known)), Item(Col({u"d", u"x"}, &unknown))), From(std::move(derived))));

    Fixup(*query);

    // A derived table shows the names its query puts out: x leaves it as y2, so y2 is its one
    // field.
    EXPECT_EQ(Names(d->Fields()), "y2");
    EXPECT_EQ(known->Datasource.Get(), d);
    ASSERT_NE(known->MetadataField(), nullptr);
    // The alias names the source, so the column binds to it even though the source lacks it.
    EXPECT_EQ(unknown->Datasource.Get(), d);
    EXPECT_EQ(unknown->MetadataField(), nullptr);
}

// Fixup does not raise here; the source just has no fields. For missing.a a matching source name
// is enough, so it binds. The unqualified b needs a source that has such a field, so it stays
// unbound.
TEST_F(FixupTreeTest, ATableTheServerCannotDescribeHasNoColumnsButStillBindsItsName) {
    TSQLFromObject* missing = nullptr;
    TSQLObjectColumn *qualified = nullptr, *plain = nullptr;
    TastPtr<TSQLSelectStatement> query =
        Query(Select(Items(Item(Col({u"missing", u"a"}, &qualified)), Item(Col({u"b"}, &plain))),
                     From(Table({u"missing"}, nullptr, &missing))));

    Fixup(*query);

    EXPECT_EQ(missing->Fields().GetCount(), 0);
    EXPECT_EQ(qualified->Datasource.Get(), missing);
    EXPECT_EQ(plain->Datasource.Get(), nullptr);
}

// select f.* from nofunc() f: the probe's error passes; once the server knows the function, a new run binds.
TEST_F(FixupTreeTest, AFailingProbeOfATableFunctionPassesAndTheTreeCanBeBoundAgain) {
    TastPtr<TSQLFromFunction> function = NewNode<TSQLFromFunction>(context);
    function->FunctionName.Reset(MakeName<TSQLDatabaseObject>({u"nofunc"}));
    function->Alias.Reset(NewNode<TSQLAliasObjectAlias>(context));
    function->Alias->AliasName.Reset(TastTokenIdentifier::CreateFromSQL(context, u"f"));
    TSQLFromFunction* source = function.get();
    TSQLDatabaseObject* star = nullptr;
    TastPtr<TSQLSelectStatement> query = Query(Select(Items(AllColumnsOf({u"f"}, &star)), From(std::move(function))));
    // The error comes out of Fixup to the caller. The same tree is used again below, so nothing
    // the failed run left behind may keep the next one from probing anew.
    EXPECT_THROW(Fixup(*query), Exception);

    // The key is the function's name with its parentheses; its one field is r.
    provider.Tables[u"nofunc()"] = {u"r"};
    Fixup(*query);
    EXPECT_EQ(star->Datasource.Get(), source);
    EXPECT_EQ(Names(query->GetFirstSelect()->ResultFields()), "r");
}

// The first run cuts a.x down to x, so the second starts from a column without a qualifier and
// still has to end at the same source.
TEST_F(FixupTreeTest, RunningAgainBindsTheSameWay) {
    TSQLFromObject* a = nullptr;
    TSQLObjectColumn* column = nullptr;
    TastPtr<TSQLSelectStatement> query =
        Query(Select(Items(Item(Col({u"a", u"x"}, &column))), From(Table({u"t"}, u"a", &a))));
    Fixup(*query);
    Fixup(*query);
    EXPECT_EQ(column->Datasource.Get(), a);
    EXPECT_EQ(Parts(*column), "x");
}

TEST_F(FixupTreeTest, OuterDatasourcesAreVisibleToADetachedPiece) {
    TSQLFromObject* t = nullptr;
    TastPtr<TSQLFromObject> table = Table({u"t"}, u"a", &t);
    TSQLObjectColumn* column = nullptr;
    Expr expression = Col({u"a", u"x"}, &column);
    // The table is fixed up by itself, then passed to the expression in the second argument as an
    // outer source. A column can thus be bound without a query around it.
    table->PrepareAndFixup({}, {});
    expression->PrepareAndFixup({}, {t});
    EXPECT_EQ(column->Datasource.Get(), t);
}

TEST_F(FixupTreeTest, ParametersComparedWithColumnsDescribeTheColumn) {
    TSQLExpressionParameter *greater = nullptr, *atLeast = nullptr, *unbound = nullptr, *low = nullptr, *high = nullptr,
                            *like = nullptr, *in1 = nullptr, *in2 = nullptr, *sum = nullptr;
    // x not between low and high is true when x < low or x > high, so the two parameters are
    // expected to get < and >.
    TastPtr<TSQLExpressionBetween> between = NewNode<TSQLExpressionBetween>(context);
    between->Operand.Reset(Col({u"x"}));
    between->Negated = true;
    between->LowValue.Reset(Param(u"low", &low));
    between->HighValue.Reset(Param(u"high", &high));
    TastPtr<TSQLExpressionLikeTemplate> likeNode = NewNode<TSQLExpressionLikeTemplate>(context);
    likeNode->Operand.Reset(Col({u"a", u"x"}));
    likeNode->LikeOperator = u"Like";
    likeNode->Negated = true;
    likeNode->Pattern.Reset(Param(u"like", &like));
    TastPtr<TSQLExpressionInSet> in = NewNode<TSQLExpressionInSet>(context);
    in->Operand.Reset(Col({u"x"}));
    in->Negated = true;
    in->Values.Reset(NewNode<TSQLExpressionsList>(context));
    in->Values->Add(Param(u"in1", &in1));
    in->Values->Add(Param(u"in2", &in2));

    // A parameter's operator is told from the column's side: :greater > a.x reads as a.x <
    // :greater, so it is turned round, while x >= :atLeast stays. A sum compares nothing and
    // leaves its parameter without operator, field and object. As q.z is not bound, its whole name
    // becomes the field name and the object stays empty.
    TastPtr<TSQLSelectStatement> query =
        Query(Select(Items(Item(Compare(Param(u"greater", &greater), u">", Col({u"a", u"x"}))),
                           Item(Compare(Col({u"x"}), u">=", Param(u"atLeast", &atLeast))),
                           Item(Compare(Param(u"unbound", &unbound), u"=", Col({u"q", u"z"}))),
                           Item(Compare(Param(u"sum", &sum), u"+", Col({u"x"}))), Item(std::move(between)),
                           Item(std::move(likeNode)), Item(std::move(in))),
                     From(Table({u"t"}, u"a"))));

    Fixup(*query);

    struct Expected {
        TSQLExpressionParameter* Parameter;
        std::u16string Operator, Field, Object;
    };
    for (const Expected& e : std::vector<Expected>{{greater, u"<", u"x", u"a"},
                                                   {atLeast, u">=", u"x", u"a"},
                                                   {unbound, u"=", u"q.z", u""},
                                                   {sum, u"", u"", u""},
                                                   {low, u"<", u"x", u"a"},
                                                   {high, u">", u"x", u"a"},
                                                   {like, u"Not Like", u"x", u"a"},
                                                   {in1, u"Not In", u"x", u"a"},
                                                   {in2, u"Not In", u"x", u"a"}}) {
        SCOPED_TRACE(Utf16ToUtf8(e.Parameter->Name->Text()));
        EXPECT_EQ(e.Parameter->CompareOperator, e.Operator);
        EXPECT_EQ(e.Parameter->FieldName, e.Field);
        EXPECT_EQ(e.Parameter->ObjectName, e.Object);
    }
    EXPECT_NE(greater->MetadataField.Get(), nullptr);
}

// One entry per object: its name, then a space and its aliases joined by commas, as in "t a,b".
// Without aliases the name stands alone.
std::vector<std::string> ObjectEntries(const TacStatsObjects& objects) {
    std::vector<std::string> entries;
    for (int i = 0; i < objects.GetCount(); ++i) {
        std::string entry = Parts(objects.GetItem(i).ObjectName());
        const TastIdentifiersList& aliases = objects.GetItem(i).Aliases();
        for (int k = 0; k < aliases.GetCount(); ++k)
            entry += (k == 0 ? " " : ",") + Utf16ToUtf8(aliases.GetToken(k)->Text());
        entries.push_back(entry);
    }
    return entries;
}

// One entry per column as object.field, such as t.x, in list order; the tests compare that order
// too.
std::vector<std::string> ColumnEntries(const TacStatsColumns& columns) {
    std::vector<std::string> entries;
    for (int i = 0; i < columns.GetCount(); ++i)
        entries.push_back(Parts(columns.GetItem(i).ObjectName()) + "." + Parts(columns.GetItem(i).FieldName()));
    return entries;
}

// To be called after Fixup, since columns reach their tables through the bindings. The reset comes
// before the gathering.
void UpdateStatistics(TastNodeBase& root) {
    root.ResetStatisticsTree();
    root.UpdateStatistics();
}

// select a.x, b.x, b.id, q.z from t a, t b
TEST_F(FixupTreeTest, StatisticsCountEachObjectOnceWithItsAliasesAndEachColumnOnce) {
    TastPtr<TSQLSelectStatement> query = Query(Select(
        Items(Item(Col({u"a", u"x"})), Item(Col({u"b", u"x"})), Item(Col({u"b", u"id"})), Item(Col({u"q", u"z"}))),
        From(Table({u"t"}, u"a"), Table({u"t"}, u"b"))));
    Fixup(*query);
    UpdateStatistics(*query);

    // Both a and b are the table t, so there is one object with two aliases, and a.x and b.x fall
    // together as t.x. The unbound q.z adds no column.
    EXPECT_EQ(ObjectEntries(*query->StatsObjects()), std::vector<std::string>{"t a,b"});
    EXPECT_EQ(ColumnEntries(*query->StatsColumns()), (std::vector<std::string>{"t.x", "t.id"}));
    const TacMetadataFieldsList& output = query->GetFirstSelect()->ResultFields();
    ASSERT_EQ(output.GetCount(), 4);
    EXPECT_EQ(ColumnEntries(output.GetItem(2).StatsColumns()), std::vector<std::string>{"t.id"});
    // The unknown column has an output column, named as written, that comes from nothing.
    EXPECT_EQ(Parts(output.GetItem(3).Name()), "q.z");
    EXPECT_EQ(output.GetItem(3).StatsColumns().GetCount(), 0);
}

// with c as (select x from t) select * from c, u
TEST_F(FixupTreeTest, StatisticsSeeThroughCommonTableExpressionsAndAllColumns) {
    TastPtr<TSQLSelectStatement> query = Query(Select(Items(AllColumns()), From(Table({u"c"}), Table({u"u"}))));
    query->WithClause.Reset(NewNode<TSQLWithClause>(context));
    query->WithClause->Add(
        Cte(context, u"c", {}, Query<TSQLSubSelectStatement>(Select(Items(Item(Col({u"x"}))), From(Table({u"t"}))))));
    Fixup(*query);
    UpdateStatistics(*query);

    // The expression c is no object of its own; the t it reads stands in for it. The star covers
    // c.x and the three fields of u, which gives four columns and four output fields.
    EXPECT_EQ(ObjectEntries(*query->StatsObjects()), (std::vector<std::string>{"t", "u"}));
    EXPECT_EQ(ColumnEntries(*query->StatsColumns()), (std::vector<std::string>{"t.x", "u.id", "u.x", "u.y"}));
    const TacMetadataFieldsList& output = query->GetFirstSelect()->ResultFields();
    ASSERT_EQ(output.GetCount(), 4);
    EXPECT_EQ(ColumnEntries(output.GetItem(0).StatsColumns()), std::vector<std::string>{"t.x"});
}

// with c as (select x + id s from t) select c.s, d.y2 from c, (select x + y y2 from u) d: the output columns
// of expressions learn their origin only from the statistics of their select items.
TEST_F(FixupTreeTest, ColumnsOfCommonTableExpressionsAndDerivedTablesKeepTheirOrigin) {
    TastPtr<TSQLFromQuery> derived = NewNode<TSQLFromQuery>(context);
    derived->Statement.Reset(Query<TSQLSubSelectStatement>(
        Select(Items(Item(Compare(Col({u"x"}), u"+", Col({u"y"})), u"y2")), From(Table({u"u"})))));
    derived->Alias.Reset(NewNode<TSQLAliasObjectAlias>(context));
    derived->Alias->AliasName.Reset(TastTokenIdentifier::CreateFromSQL(context, u"d"));
    TastPtr<TSQLSelectStatement> query = Query(
        Select(Items(Item(Col({u"c", u"s"})), Item(Col({u"d", u"y2"}))), From(Table({u"c"}), std::move(derived))));
    query->WithClause.Reset(NewNode<TSQLWithClause>(context));
    query->WithClause->Add(Cte(context, u"c", {},
                               Query<TSQLSubSelectStatement>(Select(
                                   Items(Item(Compare(Col({u"x"}), u"+", Col({u"id"})), u"s")), From(Table({u"t"}))))));
    Fixup(*query);
    UpdateStatistics(*query);

    // The item c.s leads through the expression to both operands of x + id, and d.y2 through the
    // derived table to those of x + y. The output field of the second item carries the same origin
    // as the item.
    TSQLSubQuerySelectExpression& block = *query->GetFirstSelect();
    EXPECT_EQ(ColumnEntries(*block.SelectItems->GetItem(0)->StatsColumns()), (std::vector<std::string>{"t.x", "t.id"}));
    EXPECT_EQ(ColumnEntries(*block.SelectItems->GetItem(1)->StatsColumns()), (std::vector<std::string>{"u.x", "u.y"}));
    EXPECT_EQ(ColumnEntries(block.ResultFields().GetItem(1).StatsColumns()), (std::vector<std::string>{"u.x", "u.y"}));
}

TEST_F(FixupTreeTest, AScopeThatOpensAQueryCutsTheSharedListsBackWhenItEnds) {
    // The scopes keep raw pointers to these tables, so the tables are declared first and outlive
    // them.
    TastPtr<TSQLFromObject> t = Table({u"t"}), u = Table({u"u"}), v = Table({u"v"});
    TacPrepareAndFixupParam root(nullptr, nullptr);
    root.AddDatasource(t.get());
    {
        TacPrepareAndFixupParam query(&root, nullptr);
        // Marks the point the shared list is cut back to; at this moment it holds just t.
        query.MarkScope();
        query.AddDatasource(u.get());
        // Without lists of its own, inner puts v into the root's list. At the closing brace inner
        // is destroyed before query, whose end then cuts the list back to t, taking off u and v.
        TacPrepareAndFixupParam inner(&query, nullptr);
        inner.AddDatasource(v.get());
        EXPECT_FALSE(inner.OwnsLists());
        EXPECT_EQ(root.Datasources(), (std::vector<TSQLFromSource*>{t.get(), u.get(), v.get()}));
    }
    EXPECT_EQ(root.Datasources(), std::vector<TSQLFromSource*>{t.get()});
}

TEST(ProviderFieldLookupTest, FindsFieldsByNameOrAlternateNameAndObjectsByPrefix) {
    TacBaseSyntaxProvider provider;
    TacBaseSQLContext context;
    context.SetSyntaxProvider(&provider);
    TacMetadataFieldsList fields(context);
    fields.AddField().Name().AddName(u"id", false);
    TacMetadataField& named = fields.AddField();
    named.Name().AddName(u"cust_name", false);
    named.AltName = u"Customer";
    const auto name = [&](const std::vector<const char16_t*>& parts) {
        TastPtr<TSQLQualifiedName> result = NewNode<TSQLQualifiedName>(context);
        for (const char16_t* part : parts) result->AddPart(TastTokenIdentifier::CreateFromSQL(context, part));
        return result;
    };

    // A field answers to its name or its AltName, whatever the case, so CUSTOMER finds cust_name
    // at 1. The two-part t.customer misses: this lookup does not strip an object prefix.
    EXPECT_EQ(provider.FindFieldIndex(*name({u"ID"}), fields), 0);
    EXPECT_EQ(provider.FindFieldIndex(*name({u"CUSTOMER"}), fields), 1);
    EXPECT_EQ(provider.FindFieldIndex(*name({u"t", u"customer"}), fields), -1);
    EXPECT_EQ(provider.FindFieldIndex(*name({u"other"}), fields), -1);

    // The result is the number of leading parts that name the object, and a part must be left over
    // for the field: s.t.x against s.t gives 2, s.t against s.t gives -1. In r.t.x the schema
    // differs, so it fails although t matches.
    EXPECT_EQ(provider.MatchObjectPrefix(*name({u"db", u"s", u"t", u"x"}), *name({u"db", u"s", u"t"})), 3);
    EXPECT_EQ(provider.MatchObjectPrefix(*name({u"s", u"t", u"x"}), *name({u"s", u"t"})), 2);
    EXPECT_EQ(provider.MatchObjectPrefix(*name({u"s", u"t"}), *name({u"s", u"t"})), -1);
    EXPECT_EQ(provider.MatchObjectPrefix(*name({u"x"}), *name({u"t"})), -1);
    EXPECT_EQ(provider.MatchObjectPrefix(*name({u"r", u"t", u"x"}), *name({u"s", u"t"})), -1);
}

struct ParsedCase {
    std::string Name;
    std::u16string Text;
    std::u16string Written;
};

// Uses the fixture of the tree tests, but lets the parser build the tree from text.
class ParsedStatementTest : public FixupTreeTest, public ::testing::WithParamInterface<ParsedCase> {};

// A bound name writes its qualifier through the FROM source it is bound to; an unbound one as it was written.
TEST_P(ParsedStatementTest, IsWrittenThroughItsBindings) {
    TastNodeHandle statement = context.ParseSelectStatement(GetParam().Text);
    statement->PrepareAndFixup({}, {});
    TSQLBuilderFast builder;
    EXPECT_EQ(NodeCast<TastNode>(*statement).GetSQLText(builder), GetParam().Written);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ParsedStatementTest,
    ::testing::Values(ParsedCase{"alias", u"select a.x from t a", u"Select a.x From t a"},
                      ParsedCase{"table name of an aliased table", u"select t.x from t a", u"Select a.x From t a"},
                      ParsedCase{"unqualified in another case", u"select X from t", u"Select t.x From t"},
                      ParsedCase{"ambiguous", u"select x from t, u", u"Select u.x From t, u"},
                      ParsedCase{"unknown", u"select nope, q.x from t", u"Select nope, q.x From t"},
                      ParsedCase{"schema prefixes", u"select s.w.w1, w.w1, w1 from s.w",
                                 u"Select s.w.w1, s.w.w1, s.w.w1 From s.w"},
                      ParsedCase{"outer source in a sub-query", u"select y from u where u.x in (select y from v)",
                                 u"Select u.y From u Where u.x In (Select u.y From v)"},
                      ParsedCase{"derived table", u"select d.y2 from (select x as y2 from t) d",
                                 u"Select d.y2 From (Select t.x As y2 From t) d"},
                      ParsedCase{"date part named as a column", u"select datediff(x, x, id) from t",
                                 u"Select datediff(x, t.x, t.id) From t"}),
    CaseName<ParsedCase>);

} // namespace
} // namespace velmar::test
