/*
 * Pins down the shared dataset behaviour through a list-backed test dataset that counts its open,
 * fetch, close and definition calls. Rows come from the source as the cursor needs them and are
 * kept for scrolling back, unless the dataset is unidirectional, which holds one row and refuses
 * to go back. Changes run from Edit, Insert or Append through the fields to Post or Cancel. A data
 * source passes notifications on to data links, which the tests record as short strings and
 * compare in order.
 */
#include "support/ListDataSet.h"
#include "support/RaisedBy.h"

#include "data/DataSource.h"
#include "data/TDataSet.h"
#include "rtl/Exception.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace velmar {
namespace {

using test::ErrorOf;
using test::ListDataSet;

// Ids start at 1, so in an unchanged dataset a row's Id equals its RecNo; the navigation checks
// rely on that.
ListDataSet::Rows NumberedRows(int count) {
    ListDataSet::Rows rows;
    for (int i = 1; i <= count; ++i) rows.push_back({Value(std::int32_t{i}), Value("row " + std::to_string(i))});
    return rows;
}

std::unique_ptr<ListDataSet> Numbered(int count) {
    return std::make_unique<ListDataSet>(std::vector<ListDataSet::Column>{{"Id", ftInteger}, {"Name", ftString, 20}},
                                         NumberedRows(count));
}

enum Move { First, Next, Prior, Last, Back2, Ahead10 };

struct NavigationCase {
    const char* Name;
    int Rows;
    std::vector<Move> Moves;
    // Expected position after the moves, counted from 1; 0 means there is no row.
    int RecNo;
    bool Bof;
    bool Eof;
    int LastMoved; // the result of the last MoveBy
};

TEST(DataSetNavigation, MovesAndTheEndFlags) {
    // The flags tell of a move that ran out of rows, not of the position alone: a Next that lands
    // on row 5 leaves Eof false, and the following one sets it, whereas Last sets it at once.
    // MoveBy returns the rows really passed, so 10 ahead from row 3 of 5 gives 2, and 2 back from
    // row 2 gives -1.
    const NavigationCase cases[] = {
        {"just opened", 5, {}, 1, true, false, 0},
        {"one step", 5, {Next}, 2, false, false, 1},
        {"past the last row", 5, {Next, Next, Next, Next, Next}, 5, false, true, 0},
        {"back from the end", 5, {Next, Next, Next, Next, Next, Prior}, 4, false, false, -1},
        {"before the first row", 5, {Next, Prior, Prior}, 1, true, false, 0},
        {"last", 5, {Last}, 5, false, true, 0},
        {"first after last", 5, {Last, First}, 1, true, false, 0},
        {"MoveBy back", 5, {Last, Back2}, 3, false, false, -2},
        {"MoveBy beyond the end", 5, {Next, Next, Ahead10}, 5, false, true, 2},
        {"MoveBy back beyond the start", 5, {Next, Back2}, 1, true, false, -1},
        {"empty", 0, {}, 0, true, true, 0},
        {"empty after moves", 0, {Next, Prior, Last, First}, 0, true, true, 0},
        {"single row", 1, {Next}, 1, false, true, 0},
        {"single row back", 1, {Next, Prior}, 1, true, false, 0},
    };
    for (const NavigationCase& c : cases) {
        SCOPED_TRACE(c.Name);
        auto dataSet = Numbered(c.Rows);
        dataSet->Open();
        // First and Last leave this alone, so a case without a MoveBy expects 0, and otherwise the
        // latest MoveBy counts.
        int moved = 0;
        for (Move move : c.Moves) {
            switch (move) {
            case First: dataSet->First(); break;
            case Next: moved = dataSet->MoveBy(1); break;
            case Prior: moved = dataSet->MoveBy(-1); break;
            case Last: dataSet->Last(); break;
            case Back2: moved = dataSet->MoveBy(-2); break;
            case Ahead10: moved = dataSet->MoveBy(10); break;
            }
        }
        EXPECT_EQ(dataSet->RecNo(), c.RecNo);
        EXPECT_EQ(dataSet->Bof(), c.Bof);
        EXPECT_EQ(dataSet->Eof(), c.Eof);
        EXPECT_EQ(moved, c.LastMoved);
        EXPECT_EQ(dataSet->IsEmpty(), c.Rows == 0);
        // On an empty dataset the fields still exist and read as null. The lower-case id also
        // relies on the lookup ignoring case.
        if (c.RecNo > 0)
            EXPECT_EQ(dataSet->FieldByName("id")->AsInteger(), c.RecNo);
        else
            EXPECT_TRUE(dataSet->FieldByName("Id")->IsNull());
    }
}

TEST(DataSetNavigation, WhileNotEofVisitsEveryRowOnce) {
    auto dataSet = Numbered(4);
    dataSet->Open();
    std::vector<std::string> seen;
    while (!dataSet->Eof()) {
        seen.push_back(dataSet->FieldByName("Name")->AsString());
        // From row 4 this finds nothing, keeps row 4 current and sets Eof, so the loop ends
        // without reading that row twice.
        dataSet->Next();
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"row 1", "row 2", "row 3", "row 4"}));
}

TEST(DataSetFetching, RowsAreFetchedOnDemandAndKeptForScrollingBack) {
    auto dataSet = Numbered(1000);
    dataSet->Open();
    // Open fetches the first row itself; the nine steps that follow need nine more, which makes
    // ten fetch calls.
    EXPECT_EQ(dataSet->StoredRowCount(), 1u);
    dataSet->MoveBy(9);
    EXPECT_EQ(dataSet->StoredRowCount(), 10u);
    EXPECT_EQ(dataSet->FetchCalls, 10);
    // Counting has to read to the end of the source, yet the cursor stays on row 10.
    EXPECT_EQ(dataSet->RecordCount(), 1000);
    EXPECT_EQ(dataSet->StoredRowCount(), 1000u);
    EXPECT_EQ(dataSet->RecNo(), 10);
    dataSet->Last();
    // From row 1000 this goes back to row 2, which is served from the stored rows.
    dataSet->MoveBy(-998);
    EXPECT_EQ(dataSet->FieldByName("Name")->AsString(), "row 2");
    dataSet->SetRecNo(500);
    EXPECT_EQ(dataSet->FieldByName("Id")->AsInteger(), 500);
    // 1000 calls brought a row and one more found the end; going back and SetRecNo added none.
    EXPECT_EQ(dataSet->FetchCalls, 1001);
}

// The known count is either exact or -1. It becomes known once a fetch has met the end of the
// source, or when the source tells how many rows it has left; a unidirectional dataset answers -1
// in both situations.
TEST(DataSetFetching, KnownRecordCountFetchesNoRow) {
    enum Step { Forward, ToLast, Count, AppendRow, DeleteRow };
    const struct {
        const char* Name;
        int Rows;
        bool UniDirectional;
        // Lets the source say how many rows are still to come. After two steps three rows are
        // stored and two are left, which makes 5 without a fetch.
        bool TellsRowsLeft;
        std::vector<Step> Steps;
        int Known;
    } cases[] = {
        {"just opened", 5, false, false, {}, -1},
        {"partway", 5, false, false, {Forward, Forward}, -1},
        {"on the last row, its end not seen yet", 5, false, false, {Forward, Forward, Forward, Forward}, -1},
        {"moved past the last row", 5, false, false, {Forward, Forward, Forward, Forward, Forward}, 5},
        {"after Last", 5, false, false, {ToLast}, 5},
        {"after RecordCount", 5, false, false, {Count}, 5},
        {"empty", 0, false, false, {}, 0},
        {"a row appended", 5, false, false, {AppendRow}, 6},
        {"the source tells the rows left", 5, false, true, {}, 5},
        {"the source tells, partway", 5, false, true, {Forward, Forward}, 5},
        {"the source tells, a row deleted", 5, false, true, {DeleteRow}, 4},
        {"unidirectional", 5, true, false, {}, -1},
        {"unidirectional past the last row", 5, true, false, {Forward, Forward, Forward, Forward, Forward}, -1},
        {"unidirectional, the source tells", 5, true, true, {}, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        auto dataSet = Numbered(c.Rows);
        dataSet->Modifiable = true;
        dataSet->TellsRowsLeft = c.TellsRowsLeft;
        dataSet->SetUniDirectional(c.UniDirectional);
        dataSet->Open();
        for (Step step : c.Steps) {
            switch (step) {
            case Forward: dataSet->Next(); break;
            case ToLast: dataSet->Last(); break;
            case Count: dataSet->RecordCount(); break;
            case AppendRow:
                // An append goes behind the last row, so the rows still at the source are brought
                // in first. That is why the count is known afterwards: 5 fetched and 1 new make 6.
                dataSet->Append();
                dataSet->FieldByName("Id")->SetAsInteger(6);
                dataSet->Post();
                break;
            case DeleteRow: dataSet->Delete(); break;
            }
        }
        // Taken before the question is asked, so that the checks after it show that asking neither
        // fetched nor stored a row.
        const std::int64_t fetches = dataSet->FetchCalls;
        const std::size_t stored = dataSet->StoredRowCount();
        EXPECT_EQ(dataSet->KnownRecordCount(), c.Known);
        EXPECT_EQ(dataSet->FetchCalls, fetches);
        EXPECT_EQ(dataSet->StoredRowCount(), stored);
        // A count that is given must agree with RecordCount. This runs last because RecordCount
        // may fetch, which would spoil the two checks above.
        if (c.Known >= 0) {
            EXPECT_EQ(dataSet->RecordCount(), c.Known);
        }
    }
}

// A row just fetched is shown without unpacking it from the store again: whichever way the dataset
// reaches a row, it must show that row's own values, never those of another fetch.
TEST(DataSetFetching, TheCurrentRowShowsItsOwnValuesHoweverItWasReached) {
    enum Step { Forward, Ahead3, Back, ToLast, Count, ToRecNo4, DeleteRow, AppendThenCancel, EditName };
    const struct {
        const char* Name;
        std::vector<Step> Steps;
        int Id;
        const char* Text;
    } cases[] = {
        {"just opened", {}, 1, "row 1"},
        {"stepped onto a row as it is fetched", {Forward, Forward}, 3, "row 3"},
        {"several rows fetched in one move", {Ahead3}, 4, "row 4"},
        {"every row counted, then the last", {Count, ToLast}, 5, "row 5"},
        {"the last row, then back", {ToLast, Back}, 4, "row 4"},
        {"fetched up to a position", {ToRecNo4}, 4, "row 4"},
        {"the row after a deleted one, fetched by the delete", {Forward, DeleteRow}, 3, "row 3"},
        {"an append canceled after fetching every row", {Forward, AppendThenCancel}, 2, "row 2"},
        {"a row edited as fetched, left and reached again", {Forward, EditName, Forward, Back}, 2, "edited"},
        {"past the last row", {Ahead3, Forward, Forward}, 5, "row 5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        auto dataSet = Numbered(5);
        dataSet->Modifiable = true;
        dataSet->Open();
        for (Step step : c.Steps) {
            switch (step) {
            // In the case that goes past the last row, the final step fetches nothing and row 5
            // has to stay on show.
            case Forward: dataSet->Next(); break;
            case Ahead3: dataSet->MoveBy(3); break;
            case Back: dataSet->Prior(); break;
            case ToLast: dataSet->Last(); break;
            case Count: dataSet->RecordCount(); break;
            case ToRecNo4: dataSet->SetRecNo(4); break;
            // Row 2 is deleted before row 3 was asked for, so the delete itself has to fetch the
            // row that becomes current.
            case DeleteRow: dataSet->Delete(); break;
            case AppendThenCancel:
                // The append fetches rows 3 to 5 while row 2 is current. After the cancel row 2
                // must show again, and not row 5, which was fetched last.
                dataSet->Append();
                dataSet->FieldByName("Id")->SetAsInteger(6);
                dataSet->Cancel();
                break;
            case EditName:
                // The post changes the stored row, so coming back to row 2 must show the edited
                // name and not the one that was fetched.
                dataSet->Edit();
                dataSet->FieldByName("Name")->SetAsString("edited");
                dataSet->Post();
                break;
            }
        }
        EXPECT_EQ(dataSet->FieldByName("Id")->AsInteger(), c.Id);
        EXPECT_EQ(dataSet->FieldByName("Name")->AsString(), c.Text);
    }
}

TEST(DataSetFetching, FieldDefsUpdateReadsTheSourceWithoutOpeningOrFetching) {
    auto dataSet = Numbered(3);
    dataSet->FieldDefs().Update();
    ASSERT_EQ(dataSet->FieldDefs().Count(), 2);
    EXPECT_EQ(dataSet->FieldDefs()[0].Name(), "Id");
    EXPECT_EQ(dataSet->FieldDefs().Find("NAME").DataType(), ftString);
    EXPECT_EQ(dataSet->FieldDefs().Find("Name").Size(), 20);
    EXPECT_EQ(dataSet->OpenCalls, 0);
    EXPECT_EQ(dataSet->FetchCalls, 0);
    EXPECT_FALSE(dataSet->Active());
    dataSet->FieldDefs().Update();
    EXPECT_EQ(dataSet->FieldDefs().Count(), 2); // refreshed, not appended to
    dataSet->Open();
    // Once the dataset is open, Update leaves the definitions as they are and does not ask the
    // source again, so the count of calls must stand still.
    const int calls = dataSet->InitDefsCalls;
    dataSet->FieldDefs().Update();
    EXPECT_EQ(dataSet->InitDefsCalls, calls);
    EXPECT_EQ(ErrorOf([&] { dataSet->FieldDefs().Find("Nope"); }), "Field 'Nope' not found");
}

TEST(DataSetFieldDefs, NamesAreUniqueAndCopiesAreIndependent) {
    TFieldDefs defs;
    TFieldDef& price = defs.Add("Price", ftBCD, 2, true);
    price.SetPrecision(12);
    defs.Add("Name", ftString, 40);
    // Names clash whatever their case, and the message repeats the spelling of the refused name,
    // not that of the existing one.
    EXPECT_EQ(ErrorOf([&] { defs.Add("PRICE", ftInteger); }), "Duplicate field name 'PRICE'");
    EXPECT_EQ(ErrorOf([&] { defs.Items(2); }), "List index out of bounds (2)");
    EXPECT_EQ(defs.IndexOf("name"), 1);
    EXPECT_EQ(defs[1].Index(), 1);
    // FindDef answers a missing name with null, where Find raises an error.
    EXPECT_EQ(defs.FindDef("none"), nullptr);

    TFieldDefs copy;
    // Assign copies the definitions themselves, so clearing the first list afterwards must not
    // reach the second.
    copy.Assign(defs);
    defs.Clear();
    ASSERT_EQ(copy.Count(), 2);
    EXPECT_EQ(copy[0].Name(), "Price");
    EXPECT_EQ(copy[0].DataType(), ftBCD);
    EXPECT_EQ(copy[0].Size(), 2);
    EXPECT_EQ(copy[0].Precision(), 12);
    EXPECT_TRUE(copy[0].Required());
    EXPECT_EQ(defs.Count(), 0);
}

TEST(DataSetFetching, CloseReleasesTheSourceAndReopenStartsOver) {
    auto dataSet = Numbered(3);
    dataSet->Open();
    dataSet->Last();
    dataSet->Close();
    EXPECT_EQ(dataSet->CloseCalls, 1);
    // Close drops the stored rows and the fields with them, so a field has to be looked up again
    // after the next Open.
    EXPECT_EQ(dataSet->StoredRowCount(), 0u);
    EXPECT_EQ(dataSet->FieldCount(), 0);
    dataSet->Open();
    EXPECT_EQ(dataSet->RecNo(), 1);
    EXPECT_EQ(dataSet->RecordCount(), 3);
}

TEST(DataSetFields, LookupIgnoresCaseAndNamesTheMissingField) {
    auto dataSet = Numbered(1);
    dataSet->Open();
    EXPECT_EQ(dataSet->FieldCount(), 2);
    EXPECT_EQ(dataSet->FindField("NAME"), dataSet->Fields()[1]);
    // FindField answers a missing name with null, so its caller has to test the result;
    // FieldByName raises an error that names the field.
    EXPECT_EQ(dataSet->FindField("Missing"), nullptr);
    EXPECT_EQ(dataSet->Fields()[1]->Index(), 1);
    EXPECT_EQ(dataSet->Fields()[1]->DataSet(), dataSet.get());
    EXPECT_EQ(ErrorOf([&] { dataSet->FieldByName("Missing"); }), "Field 'Missing' not found");
    EXPECT_EQ(ErrorOf([&] { dataSet->Fields()[2]; }), "List index out of bounds (2)");
}

TEST(DataSetBookmarks, ReturnToTheMarkedRow) {
    auto dataSet = Numbered(6);
    dataSet->Modifiable = true;
    dataSet->Open();
    dataSet->MoveBy(2);
    TBookmark mark = dataSet->GetBookmark();
    // The comma operator moves on to row 4 first and marks that row.
    TBookmark other = (dataSet->Next(), dataSet->GetBookmark());
    dataSet->Last();
    EXPECT_TRUE(dataSet->BookmarkValid(mark));
    dataSet->GotoBookmark(mark);
    EXPECT_EQ(dataSet->RecNo(), 3);
    EXPECT_EQ(dataSet->FieldByName("Id")->AsInteger(), 3);
    // Last had set Eof; going to the bookmark has to clear it, or a loop started from here would
    // end at once.
    EXPECT_FALSE(dataSet->Eof());

    dataSet->Delete(); // row 3 goes; row 4 becomes current
    // A bookmark belongs to its row, not to a position. The mark of the deleted row turns invalid,
    // while the other one still leads to Id 4, although that row now stands third.
    EXPECT_FALSE(dataSet->BookmarkValid(mark));
    EXPECT_EQ(ErrorOf([&] { dataSet->GotoBookmark(mark); }), "Record not found");
    dataSet->First();
    dataSet->GotoBookmark(other);
    EXPECT_EQ(dataSet->FieldByName("Id")->AsInteger(), 4);
    dataSet->FreeBookmark(mark);
    // FreeBookmark resets the caller's own variable to 0, the value that stands for no row.
    EXPECT_EQ(mark, TBookmark{0});
    EXPECT_FALSE(dataSet->BookmarkValid(mark));
    dataSet->Close();
    EXPECT_FALSE(dataSet->BookmarkValid(other));
}

TEST(DataSetErrors, ClosedDataSetRefusesEveryRowOperation) {
    auto dataSet = Numbered(2);
    // Changes are allowed here, so that Edit, Append, Insert and Delete are refused for the closed
    // state and not for being read-only.
    dataSet->Modifiable = true;
    const std::pair<const char*, std::function<void()>> operations[] = {
        {"First", [&] { dataSet->First(); }},
        {"Next", [&] { dataSet->Next(); }},
        {"Prior", [&] { dataSet->Prior(); }},
        {"Last", [&] { dataSet->Last(); }},
        {"MoveBy", [&] { dataSet->MoveBy(3); }},
        {"RecordCount", [&] { dataSet->RecordCount(); }},
        {"KnownRecordCount", [&] { dataSet->KnownRecordCount(); }},
        {"Edit", [&] { dataSet->Edit(); }},
        {"Append", [&] { dataSet->Append(); }},
        {"Insert", [&] { dataSet->Insert(); }},
        {"Post", [&] { dataSet->Post(); }},
        {"Cancel", [&] { dataSet->Cancel(); }},
        {"Delete", [&] { dataSet->Delete(); }},
        {"GotoBookmark", [&] { dataSet->GotoBookmark(1); }},
    };
    for (const auto& [name, operation] : operations) {
        SCOPED_TRACE(name);
        EXPECT_EQ(ErrorOf(operation), "Cannot perform this operation on a closed dataset");
    }
    // These three do not raise an error on a closed dataset but answer as if there were no row.
    EXPECT_EQ(dataSet->GetBookmark(), TBookmark{0});
    EXPECT_EQ(dataSet->RecNo(), 0);
    EXPECT_TRUE(dataSet->IsEmpty());
}

TEST(DataSetErrors, ReadOnlyDataSetRefusesChanges) {
    auto dataSet = Numbered(2);
    dataSet->Open();
    const std::pair<const char*, std::function<void()>> operations[] = {
        {"Edit", [&] { dataSet->Edit(); }},
        {"Append", [&] { dataSet->Append(); }},
        {"Insert", [&] { dataSet->Insert(); }},
        {"Delete", [&] { dataSet->Delete(); }},
    };
    for (const auto& [name, operation] : operations) {
        SCOPED_TRACE(name);
        EXPECT_EQ(ErrorOf(operation), "Cannot modify a read-only dataset");
        // The refusal has to come before the state changes; otherwise a dataset that cannot be
        // modified would be left in edit or insert mode.
        EXPECT_EQ(dataSet->State(), dsBrowse);
    }
    EXPECT_EQ(ErrorOf([&] { dataSet->Post(); }), "Dataset not in edit or insert mode");
    // The direction has to be chosen before Open, since it decides whether fetched rows are kept.
    EXPECT_EQ(ErrorOf([&] { dataSet->SetUniDirectional(true); }), "Cannot perform this operation on an open dataset");
}

TEST(DataSetEditing, PostCancelDeleteAndRequiredFields) {
    // The fourth value makes Id a required field, which Post checks further down.
    ListDataSet dataSet({{"Id", ftInteger, 0, true}, {"Name", ftString, 10}}, NumberedRows(3));
    dataSet.Modifiable = true;
    dataSet.Open();
    dataSet.Next();
    dataSet.Edit();
    EXPECT_EQ(dataSet.State(), dsEdit);
    dataSet.FieldByName("Name")->SetAsString("changed");
    // Cancel brings back the value the row had before Edit.
    dataSet.Cancel();
    EXPECT_EQ(dataSet.FieldByName("Name")->AsString(), "row 2");

    dataSet.Insert();
    EXPECT_EQ(dataSet.State(), dsInsert);
    EXPECT_EQ(dataSet.RecNo(), 2);
    EXPECT_TRUE(dataSet.FieldByName("Name")->IsNull());
    dataSet.FieldByName("Name")->SetAsString("new");
    EXPECT_EQ(ErrorOf([&] { dataSet.Post(); }), "Field 'Id' must have a value");
    // The failed Post left the dataset in insert mode with the name still set, so filling in Id is
    // enough for the next Post to succeed.
    dataSet.FieldByName("Id")->SetAsInteger(9);
    dataSet.Post();
    EXPECT_EQ(dataSet.RecNo(), 2); // inserted before the row that was current
    EXPECT_EQ(dataSet.RecordCount(), 4);

    dataSet.Edit();
    dataSet.FieldByName("Name")->SetAsString("moved on");
    dataSet.Next(); // posts the change
    EXPECT_EQ(dataSet.State(), dsBrowse);
    dataSet.Prior();
    EXPECT_EQ(dataSet.FieldByName("Name")->AsString(), "moved on");

    dataSet.Append();
    // Four rows exist by now, and the appended one counts as the fifth even before it is posted.
    EXPECT_EQ(dataSet.RecNo(), 5);
    dataSet.FieldByName("Id")->SetAsInteger(10);
    dataSet.Post();
    EXPECT_EQ(dataSet.RecNo(), 5);
    dataSet.Delete();
    EXPECT_EQ(dataSet.RecordCount(), 4);
    EXPECT_EQ(dataSet.FieldByName("Id")->AsInteger(), 3); // the new last row
    std::vector<int> ids;
    for (dataSet.First(); !dataSet.Eof(); dataSet.Next()) ids.push_back(dataSet.FieldByName("Id")->AsInteger());
    // 9 stands before 2, where Insert put it, and 10 is gone with the delete.
    EXPECT_EQ(ids, (std::vector<int>{1, 9, 2, 3}));
}

TEST(DataSetUniDirectional, WalksAMillionRowsHoldingOnlyTheCurrentOne) {
    constexpr std::int64_t kRows = 1'000'000;
    ListDataSet dataSet({{"N", ftLargeint}, {"Text", ftString, 30}, {"X", ftFloat}},
                        [](std::int64_t n, std::vector<Value>& row) {
                            // False marks the end of the source, so the rows delivered carry the
                            // numbers 0 to kRows - 1.
                            if (n >= kRows) return false;
                            row[0] = Value(n);
                            row[1] = Value("value number " + std::to_string(n));
                            row[2] = Value(static_cast<double>(n) / 4);
                            return true;
                        });
    dataSet.SetUniDirectional(true);
    dataSet.Open();
    std::int64_t visited = 0;
    std::size_t mostStored = 0;
    // The numbers add up to 499999500000, more than 32 bits can hold, hence the 64-bit sum and
    // AsLargeInt.
    std::int64_t sum = 0;
    while (!dataSet.Eof()) {
        mostStored = std::max(mostStored, dataSet.StoredRowCount());
        sum += dataSet.Fields()[0]->AsLargeInt();
        ++visited;
        dataSet.Next();
    }
    EXPECT_EQ(visited, kRows);
    // Guards against a skipped row made up for by a repeated one, which the number of visits would
    // not show.
    EXPECT_EQ(sum, kRows * (kRows - 1) / 2);
    EXPECT_EQ(mostStored, 1u);
    // Even after a full walk a unidirectional dataset gives no count.
    EXPECT_EQ(dataSet.RecordCount(), -1);
    EXPECT_EQ(dataSet.Fields()[1]->AsString(), "value number 999999"); // the last row stays current
}

TEST(DataSetUniDirectional, RefusesToMoveBack) {
    auto dataSet = Numbered(5);
    dataSet->SetUniDirectional(true);
    dataSet->Open();
    dataSet->First(); // still on the first row: allowed
    EXPECT_EQ(dataSet->RecNo(), 1);
    dataSet->Next();
    // Last is refused although it leads forward. GotoBookmark is refused for a real bookmark such
    // as 1; the zero bookmark further down is the exception.
    const std::pair<const char*, std::function<void()>> operations[] = {
        {"Prior", [&] { dataSet->Prior(); }},        {"First", [&] { dataSet->First(); }},
        {"Last", [&] { dataSet->Last(); }},          {"MoveBy back", [&] { dataSet->MoveBy(-1); }},
        {"SetRecNo", [&] { dataSet->SetRecNo(1); }}, {"GotoBookmark", [&] { dataSet->GotoBookmark(1); }},
    };
    for (const auto& [name, operation] : operations) {
        SCOPED_TRACE(name);
        EXPECT_EQ(ErrorOf(operation), "Operation not allowed on a unidirectional dataset");
    }
    EXPECT_EQ(dataSet->RecNo(), 2);
    EXPECT_EQ(dataSet->FieldByName("Id")->AsInteger(), 2);
    // An export brackets its walk with a bookmark; a unidirectional dataset has none to give.
    const TBookmark none = dataSet->GetBookmark();
    EXPECT_EQ(none, TBookmark{0});
    // The zero bookmark is accepted and moves nothing, so code that saves its place and returns to
    // it can run on a unidirectional dataset too.
    dataSet->GotoBookmark(none);
    EXPECT_EQ(dataSet->RecNo(), 2);
    // Allowing changes is not enough: a unidirectional dataset stays read-only all the same.
    dataSet->Modifiable = true;
    EXPECT_EQ(ErrorOf([&] { dataSet->Edit(); }), "Cannot modify a read-only dataset");
}

// Records what a data link is told.
class RecordingLink : public TDataLink {
public:
    // In order of arrival. A test clears it after its set-up to see just what its own steps cause.
    std::vector<std::string> Calls;

protected:
    void ActiveChanged() override { Calls.push_back(std::string("active ") + (Active() ? "on" : "off")); }
    void EditingChanged() override { Calls.push_back("editing"); }
    void DataSetChanged() override { Calls.push_back("changed"); }
    // A null field stands for the record as a whole and is recorded as a star.
    void RecordChanged(const TField* field) override {
        Calls.push_back("record " + (field != nullptr ? field->FieldName() : std::string("*")));
    }
    void DataSetScrolled(int distance) override { Calls.push_back("scrolled " + std::to_string(distance)); }
};

struct LinkCase {
    const char* Name;
    // Gets the source as well as the dataset, because one case switches off the source itself.
    std::function<void(ListDataSet&, TDataSource&)> Act;
    std::vector<std::string> Calls;
};

TEST(DataLinks, NotificationsPerOperation) {
    using Calls = std::vector<std::string>;
    const LinkCase cases[] = {
        {"scroll", [](ListDataSet& d, TDataSource&) { d.Next(); }, Calls{"scrolled 1"}},
        {"move by", [](ListDataSet& d, TDataSource&) { d.MoveBy(2); }, Calls{"scrolled 2"}},
        {"no move at the end",
         [](ListDataSet& d, TDataSource&) {
             // Last is reported as a general change and not as a scroll; the Next after it moves
             // no row and so reports nothing.
             d.Last();
             d.Next();
         },
         Calls{"changed"}},
        {"edit and post",
         [](ListDataSet& d, TDataSource&) {
             // Edit and Post are each reported as a change of state, with the field's own change
             // between them; the post ends with a general change.
             d.Edit();
             d.FieldByName("Name")->SetAsString("x");
             d.Post();
         },
         Calls{"editing", "record Name", "editing", "changed"}},
        {"close", [](ListDataSet& d, TDataSource&) { d.Close(); }, Calls{"active off"}},
        {"disabled controls send one refresh at the end",
         [](ListDataSet& d, TDataSource&) {
             // Disabling nests: after two calls the first EnableControls leaves the controls
             // disabled, and the second sends the one refresh that stands for both moves and the
             // edit.
             d.DisableControls();
             d.DisableControls();
             d.Next();
             d.Edit();
             d.FieldByName("Name")->SetAsString("x");
             d.Post();
             d.EnableControls();
             EXPECT_TRUE(d.ControlsDisabled());
             d.Next();
             d.EnableControls();
             EXPECT_FALSE(d.ControlsDisabled());
         },
         Calls{"changed"}},
        {"state change while disabled is reported after",
         [](ListDataSet& d, TDataSource&) {
             d.DisableControls();
             // The dataset is still in edit mode when the controls come back, so the change of
             // state is reported before the refresh. In the case above the post had already ended
             // the edit, and no change of state was left to report.
             d.Edit();
             d.EnableControls();
         },
         Calls{"editing", "changed"}},
        {"disabled source",
         [](ListDataSet& d, TDataSource& s) {
             // To its links a disabled source looks like a closed dataset, so the move that
             // follows is not reported.
             s.SetEnabled(false);
             d.Next();
         },
         Calls{"active off"}},
    };
    for (const LinkCase& c : cases) {
        SCOPED_TRACE(c.Name);
        auto dataSet = Numbered(5);
        dataSet->Modifiable = true;
        TDataSource source;
        source.SetDataSet(dataSet.get());
        RecordingLink link;
        link.SetDataSource(&source);
        dataSet->Open();
        // Attaching the link reports the dataset that is still closed, and Open reports the second
        // change; both are cleared so that a case lists its own effects alone.
        ASSERT_EQ(link.Calls, (Calls{"active off", "active on"}));
        link.Calls.clear();
        c.Act(*dataSet, source);
        EXPECT_EQ(link.Calls, c.Calls);
    }
}

TEST(DataLinks, DataSourceEventsAndLifetimes) {
    auto dataSet = Numbered(3);
    auto source = std::make_unique<TDataSource>();
    std::vector<std::string> events;
    source->OnStateChange = [&](TDataSource& s) { events.push_back("state " + std::to_string(s.State())); };
    source->OnDataChange = [&](TDataSource&, const TField* field) {
        events.push_back(field != nullptr ? "data " + field->FieldName() : "data");
    };
    source->SetDataSet(dataSet.get());
    dataSet->Open();
    dataSet->Next();
    // 1 is the number of dsBrowse, the state after Open. Open sends one data event and Next the
    // other.
    EXPECT_EQ(events, (std::vector<std::string>{"state 1", "data", "data"}));

    RecordingLink link;
    link.SetDataSource(source.get());
    EXPECT_EQ(link.DataSet(), dataSet.get());
    EXPECT_TRUE(link.Active());

    auto other = Numbered(2);
    other->Open();
    link.Calls.clear();
    source->SetDataSet(other.get());
    source->SetDataSet(dataSet.get());
    // Both datasets are open, so a swap is reported as active on, with no active off in between.
    EXPECT_EQ(link.Calls, (std::vector<std::string>{"active on", "active on"}));
    other->Next();
    EXPECT_EQ(link.Calls.size(), 2u) << "the dataset that was replaced still notifies";
    // Owners may go in either order: the dataset's end has to clear the source's pointer, and the
    // source's end the link's, or they would point at destroyed objects.
    dataSet.reset();
    EXPECT_EQ(source->DataSet(), nullptr);
    EXPECT_EQ(link.Calls.back(), "active off");
    source.reset();
    EXPECT_EQ(link.DataSource(), nullptr);
}

// Refresh reads the rows again; the current row stays where an equal row is still there, nearest its old
// place, and otherwise the row now at its place (or the last row) becomes current.
TEST(DataSetRefresh, KeepsTheCurrentRowOrTakesTheOneNowInItsPlace) {
    using Rows = ListDataSet::Rows;
    const auto row = [](std::int32_t id, const char* name) {
        return std::vector<Value>{Value(id), Value(std::string(name))};
    };
    const Rows before = {row(1, "a"), row(2, "b"), row(3, "c"), row(4, "d")};
    const struct {
        const char* Name;
        Rows Before;
        int RecNo;
        Rows After;
        // In the case of equal rows the same row stands at 1, 3 and 6 after the refresh. Seen from
        // its old place, 5, the one at 6 is nearest.
        int ExpectedRecNo;
        // Equality covers the whole row: with its name changed from c to C, row 3 no longer has an
        // equal and is found again by its place alone. When row 3 is deleted, the same rule gives
        // Id 4, which has moved up.
        std::int32_t ExpectedId;
        const char* ExpectedName;
    } cases[] = {
        {"unchanged", before, 3, before, 3, 3, "c"},
        {"a row before it deleted", before, 3, {row(1, "a"), row(3, "c"), row(4, "d")}, 2, 3, "c"},
        {"a row added before it", before, 3, {row(0, "z"), row(1, "a"), row(2, "b"), row(3, "c")}, 4, 3, "c"},
        {"another row changed", before, 3, {row(1, "a"), row(2, "B"), row(3, "c"), row(4, "d")}, 3, 3, "c"},
        {"itself changed", before, 3, {row(1, "a"), row(2, "b"), row(3, "C"), row(4, "d")}, 3, 3, "C"},
        {"itself deleted", before, 3, {row(1, "a"), row(2, "b"), row(4, "d")}, 3, 4, "d"},
        {"the last row deleted", before, 4, {row(1, "a"), row(2, "b"), row(3, "c")}, 3, 3, "c"},
        {"equal rows: the nearest",
         {row(1, "a"), row(2, "b"), row(1, "a"), row(3, "c"), row(1, "a")},
         5,
         {row(1, "a"), row(2, "b"), row(1, "a"), row(3, "c"), row(4, "d"), row(1, "a")},
         6,
         1,
         "a"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        ListDataSet dataSet({{"Id", ftInteger}, {"Name", ftString, 20}}, c.Before);
        dataSet.Refreshable = true;
        dataSet.Open();
        dataSet.SetRecNo(c.RecNo);
        // New source rows do not touch what the dataset has already fetched; Refresh has to run
        // the source again, which is the second open counted below.
        dataSet.SourceRows() = c.After;
        dataSet.Refresh();
        EXPECT_EQ(dataSet.OpenCalls, 2);
        EXPECT_EQ(dataSet.RecNo(), c.ExpectedRecNo);
        EXPECT_EQ(dataSet.FieldByName("Id")->AsInteger(), c.ExpectedId);
        EXPECT_EQ(dataSet.FieldByName("Name")->AsString(), c.ExpectedName);
    }
}

TEST(DataSetRefresh, AnEmptiedSourceAndDatasetsThatCannotRunAgain) {
    ListDataSet emptied({{"Id", ftInteger}}, ListDataSet::Rows{{Value(std::int32_t{1})}});
    emptied.Refreshable = true;
    emptied.Open();
    emptied.SourceRows().clear();
    emptied.Refresh();
    EXPECT_TRUE(emptied.IsEmpty());

    // This dataset is not marked as refreshable, so it stands for one whose source cannot be run
    // again.
    auto inMemory = Numbered(2);
    inMemory->Open();
    EXPECT_EQ(ErrorOf([&] { inMemory->Refresh(); }), "Cannot refresh this dataset");
    ListDataSet once({{"Id", ftInteger}}, ListDataSet::Rows{{Value(std::int32_t{1})}});
    // Marked as refreshable, like the closed dataset below, so that the refusals come from the
    // direction and from the closed state.
    once.Refreshable = true;
    once.SetUniDirectional(true);
    once.Open();
    EXPECT_EQ(ErrorOf([&] { once.Refresh(); }), "Operation not allowed on a unidirectional dataset");
    ListDataSet closed({{"Id", ftInteger}}, ListDataSet::Rows{});
    closed.Refreshable = true;
    EXPECT_EQ(ErrorOf([&] { closed.Refresh(); }), "Cannot perform this operation on a closed dataset");
}

} // namespace
} // namespace velmar
