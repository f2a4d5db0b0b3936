/*
 * Runs the MySQL query properties form without widgets and checks both directions: what it loads
 * from a SELECT, and what text the builder gives after OK, a refusal or Cancel. A case loads a
 * text, puts into the tree the MySQL clauses the SQL-92 grammar cannot read, runs the form on one
 * block of the query and compares the text. The order matters, since loading replaces the tree and
 * with it the clauses put in before. The user's actions are functions that the scripted form calls
 * once it has loaded its fields.
 */
#include "MySQLTrees.h"
#include "querybuilder/ModelFixture.h"
#include "querybuilder/ScriptedForm.h"

#include "dialects/auto/AutoSyntaxProvider.h"
#include "dialects/mysql/MySQLExtenders.h"
#include "dialects/mysql/MySQLSelectIntoFile.h"
#include "dialects/mysql/QueryPropsMYForm.h"
#include "querybuilder/UnionSubQuery.h"
#include "rtl/Exception.h"
#include "rtl/Unicode.h"
#include "sql/tree/SubQuerySelectExpression.h"
#include "sql/tree/SubQuerySelectMode.h"
#include "sql/tree/Token.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace velmar::test {
namespace {

using Form = TacQueryPropsMYForm;
using TOption = TMYSQLSelectOption;

// The user's part: looks at what the dialog loaded, makes the edits and presses OK.
class UserForm : public ScriptedForm<Form> {
public:
    // Changes the fields as a user would before OK. Left empty, it stands for a user who presses
    // OK at once, which shows whether loading and saving alone keep the query.
    std::function<void(Form&)> Edit;
    // Gets the form as const, so it can look but not edit, and runs before Edit so that it sees
    // the values as loaded.
    std::function<void(const Form&)> SeeLoaded;

    // The functions are looked up when Enter runs, not here, so a test can assign them after
    // making the form. The lambda keeps a pointer to this very object, so a copy of the form would
    // still call the functions of the first one. The two checks are needed because calling an
    // empty std::function throws.
    UserForm() {
        Enter = [this](Form& f) {
            if (SeeLoaded) SeeLoaded(f);
            if (Edit) Edit(f);
        };
    }
};

// GoogleTest makes a new fixture object for each test, so a server version or a denied INTO set on
// the provider in one test does not reach the next. Cases in a loop share one object, which is why
// each of them calls Load again.
class MySQLQueryProps : public BuilderTest {
protected:
    MySQLOverSQL92Provider provider;

    void SetUp() override {
        // With detection off, the version is taken from what a test sets, such as 4.0 in the
        // found-rows test, and no server has to be asked.
        provider.SetDetectServerVersion(false);
        builder.SetSyntaxProvider(&provider);
    }

    // The text read afresh: the stand-in grammar cannot read what the dialog writes, so every case starts
    // from a text of its own.
    void Load(const std::u16string& text) {
        // Another query goes in first so that the second call brings a text different from the one
        // the builder holds. The loops load the same SELECT a FROM t several times, and the flags
        // or clauses put into the previous tree have to be gone each time.
        BuilderTest::Load(u"SELECT z FROM zz");
        BuilderTest::Load(text);
    }
    // The cast is to a reference, so a block of another type ends the test with std::bad_cast
    // instead of giving a null pointer.
    TacUnionSubQuery& Block(int index = 0) {
        return dynamic_cast<TacUnionSubQuery&>(builder.Query().GetUnionSubQuery(index));
    }
    // Looked up in the current tree at each call. Call it again after a Load instead of keeping
    // the reference, as the tree it came from has been replaced.
    TMYSQLSubQuerySelectExpressionExtender& Extender(int index = 0) {
        return NodeCast<TMYSQLSubQuerySelectExpressionExtender>(*Block(index).SelectExpression()->Extender);
    }
    // The text is the token as written in SQL, with its outer quotes and with inner quotes
    // doubled. The form shows it decoded: '/tmp/o''k.txt' here appears as /tmp/o'k.txt in the
    // entry.
    TastPtr<TastTokenString> String(const char16_t* text) {
        return NewToken<TastTokenString>(builder.SQLContext(), text);
    }
    // The first block of the text with an OUTFILE clause holding the given options.
    void LoadOutfile(const char16_t* text, const std::function<void(TMYSQLSelectIntoOutfile&)>& options) {
        // Loading has to come first, because the clause is hung on the extender of the tree that
        // this call creates.
        Load(text);
        TastPtr<TMYSQLSelectIntoOutfile> outfile = NewNode<TMYSQLSelectIntoOutfile>(builder.SQLContext());
        outfile->FileName.Reset(String(u"'/tmp/o''k.txt'"));
        // The options are filled in while the node is still owned here; the move on the next line
        // hands it to the extender and leaves this pointer empty.
        options(*outfile);
        Extender().IntoClause.Reset(std::move(outfile));
    }
    // True means the edits were accepted and saved. Both a cancelled form and an OK refused for a
    // bad entry give false.
    bool Run(UserForm& form, int block = 0) { return form.Execute(Block(block), builder.SQLContext()); }
};

// The entries hold texts even when the SELECT has no such clause, and the ticks alone decide what
// is saved. Pressing OK here adds neither LIMIT 0 nor a file named filename.dat.
TEST_F(MySQLQueryProps, ASelectWithoutClausesLoadsTheDesignTexts) {
    Load(u"SELECT a FROM t");
    UserForm form;
    form.SeeLoaded = [](const Form& f) {
        EXPECT_EQ(f.SelectType, Form::TSelectType::rbNone);
        EXPECT_FALSE(f.cbLimit || f.cbOffset || f.cbLock || f.cbInto || f.cbCacheOp || f.cbGroupByWithRollup);
        EXPECT_EQ(f.eLimit, "0");
        EXPECT_EQ(f.eFileName, "filename.dat");
        // These are the characters as typed in SQL, not control characters: a backslash followed
        // by t here, two backslashes for the escape entry and a backslash followed by n for the
        // line end.
        EXPECT_EQ(f.eFTerm, "\\t");
        EXPECT_EQ(f.eFEsc, "\\\\");
        EXPECT_EQ(f.eRTerm, "\\n");
        EXPECT_TRUE(f.tsSelectIntoShown);
        EXPECT_TRUE(f.cbCalcFoundRowsEnabled());
        // The entries depend on their ticks: without LIMIT there is no count to type, and without
        // INTO neither its kind nor the OUTFILE options can be chosen.
        EXPECT_FALSE(f.eLimitEnabled() || f.IntoTypeEnabled() || f.OutfileOptionsEnabled());
    };
    EXPECT_TRUE(Run(form));
    EXPECT_EQ(builder.QueryText(), u"Select a From t");
}

TEST_F(MySQLQueryProps, DistinctRowOpensAsDistinctAndIsWrittenAsDistinct) {
    Load(u"SELECT DISTINCT a FROM t");
    // The mode is set in the tree by hand, replacing the plain DISTINCT that was read. Pressing OK
    // without any edit then changes the query, because saving works from the loaded choice
    // rbDistinct, which no longer tells the two modes apart.
    Block().SelectExpression()->SelectMode.Reset(NewNode<TSQLSubQuerySelectModeDistinctRow>(builder.SQLContext()));
    UserForm form;
    form.SeeLoaded = [](const Form& f) { EXPECT_EQ(f.SelectType, Form::TSelectType::rbDistinct); };
    EXPECT_TRUE(Run(form));
    EXPECT_EQ(builder.QueryText(), u"Select Distinct a From t");
}

// One round of loading and saving the option flags: the flags put into the tree, the user's edit
// and the text expected after OK.
struct OptionsCase {
    std::vector<TOption> Set;
    // A nullptr in the table makes an empty function, which UserForm skips, so that case tests
    // loading and saving without an edit.
    std::function<void(Form&)> Edit;
    const char16_t* Built;
};

TEST_F(MySQLQueryProps, OptionsLoadAndSave) {
    for (const OptionsCase& c : std::vector<OptionsCase>{
             {{TOption::HighPriority, TOption::Cache}, nullptr, u"Select High_Priority SQL_Cache a From t"},
             // Unticking the cache option clears both cache flags.
             {{TOption::Cache, TOption::NoCache}, [](Form& f) { f.cbCacheOp = false; }, u"Select a From t"},
             {{TOption::NoCache},
              [](Form& f) {
                  // The check can stand in the edit because Edit runs after loading and before
                  // saving; it has to precede any change to the cache choice.
                  EXPECT_EQ(f.CacheType, Form::TCacheType::rbNoCache);
                  // The five flags join the SQL_No_Cache that came from the tree. In the expected
                  // text that one stands between SQL_Buffer_Result and SQL_Calc_Found_Rows, so the
                  // order of the options does not depend on which were there first.
                  f.cbStraightJoin = f.cbSmallResult = f.cbBigResult = f.cbBufferResult = f.cbCalcFoundRows = true;
              },
              u"Select Straight_Join SQL_Small_Result SQL_Big_Result SQL_Buffer_Result SQL_No_Cache "
              u"SQL_Calc_Found_Rows a From t"},
         }) {
        Load(u"SELECT a FROM t");
        // The flags go in after Load, which would otherwise throw them away, and before Run, which
        // reads them into the ticks.
        for (TOption option : c.Set) Extender().SetOption(option, true);
        UserForm form;
        form.Edit = c.Edit;
        EXPECT_TRUE(Run(form));
        EXPECT_EQ(builder.QueryText(), c.Built);
    }
}

// SQL_CALC_FOUND_ROWS needs a server above 4.0.0 behind the context; a flag the SELECT has stays.
TEST_F(MySQLQueryProps, FoundRowsIsDisabledForOldServersAndKept) {
    // 4.0 is not above the 4.0.0 limit, so the box is disabled. The first test sets no version and
    // finds the same box enabled.
    provider.SetServerVersion(u"4.0");
    Load(u"SELECT a FROM t");
    Extender().SetOption(TOption::CalcFoundRows, true);
    UserForm form;
    form.SeeLoaded = [](const Form& f) {
        // Being disabled stops the user from changing the box but not the form from loading it.
        // The tick still follows the tree, and saving writes it back.
        EXPECT_FALSE(f.cbCalcFoundRowsEnabled());
        EXPECT_TRUE(f.cbCalcFoundRows);
    };
    EXPECT_TRUE(Run(form));
    EXPECT_EQ(builder.QueryText(), u"Select SQL_Calc_Found_Rows a From t");
}

// Checks the provider lookup alone, without running a form: the builder's context yields the
// fixture's MySQL provider, while a context on the automatic provider, with no server detected,
// yields null.
TEST_F(MySQLQueryProps, WithoutAMySQLServerDetectedFoundRowsIsDisabled) {
    TacAutoSyntaxProvider automatic;
    EXPECT_EQ(TacQueryPropsMYForm::FindProvider(builder.SQLContext()), &provider);
    TacBaseSQLContext context;
    context.SetSyntaxProvider(&automatic);
    EXPECT_EQ(TacQueryPropsMYForm::FindProvider(context), nullptr);
    context.SetSyntaxProvider(nullptr);
}

// The text has to be one the SQL-92 grammar can read, so the MySQL clauses in Built come from the
// edit and not from loading.
struct LimitCase {
    const char16_t* Text;
    std::function<void(Form&)> Edit;
    const char16_t* Built;
};

TEST_F(MySQLQueryProps, LimitOffsetAndLock) {
    for (const LimitCase& c : std::vector<LimitCase>{
             {u"SELECT a FROM t",
              [](Form& f) {
                  // The entries are texts, and the tick is what brings the clause into the query,
                  // so both are set.
                  f.cbLimit = true;
                  f.eLimit = "5";
                  f.cbLock = true;
                  f.LockType = Form::TLockType::rbLockInShareMode;
              },
              u"Select a From t Limit 5 Lock In Share Mode"},
             // Ticking OFFSET on a plain LIMIT gives LIMIT n OFFSET m.
             {u"SELECT a FROM t",
              [](Form& f) {
                  // LockType is left as it opened, and the lock comes out as For Update; the case
                  // above had to choose the share mode explicitly.
                  f.cbLimit = f.cbOffset = f.cbLock = true;
                  f.eLimit = "5";
                  f.eOffset = "7";
              },
              u"Select a From t Limit 5 Offset 7 For Update"},
             {u"SELECT a, count(*) FROM t GROUP BY a", [](Form& f) { f.cbGroupByWithRollup = true; },
              u"Select a, count(*) From t Group By a With Rollup"},
         }) {
        Load(c.Text);
        UserForm form;
        form.Edit = c.Edit;
        EXPECT_TRUE(Run(form));
        EXPECT_EQ(builder.QueryText(), c.Built);
    }
}

// LIMIT 10, 5 opens as LIMIT 5 OFFSET 10 and keeps its form; without OFFSET it becomes a plain LIMIT.
TEST_F(MySQLQueryProps, TheOffsetFirstFormIsKept) {
    // A function because the tree is needed twice in the same state: the first run saves into it,
    // so the second has to start from a new one.
    const auto loadOffsetFirst = [this] {
        Load(u"SELECT a FROM t");
        // The node keeps count and offset apart and is written offset first: RowCount 5 and Offset
        // 10 give Limit 10, 5. The form shows them in the entries for LIMIT and OFFSET, so 5 and
        // 10 must not be swapped when loading.
        TastPtr<TSQLOffsetLimit> limit = NewNode<TSQLOffsetLimit>(builder.SQLContext());
        limit->RowCount = 5;
        limit->Offset = 10;
        Extender().LimitClause.Reset(std::move(limit));
        Extender().LockMode = TMYSQLLockMode::LockInShareMode;
    };
    loadOffsetFirst();
    UserForm form;
    form.SeeLoaded = [](const Form& f) {
        EXPECT_TRUE(f.cbLimit && f.cbOffset && f.cbLock);
        EXPECT_EQ(f.eLimit, "5");
        EXPECT_EQ(f.eOffset, "10");
        EXPECT_EQ(f.LockType, Form::TLockType::rbLockInShareMode);
    };
    EXPECT_TRUE(Run(form));
    EXPECT_EQ(builder.QueryText(), u"Select a From t Limit 10, 5 Lock In Share Mode");
    loadOffsetFirst();
    UserForm plain;
    // Unticking OFFSET drops the 10 and keeps the count, so Limit 10, 5 becomes Limit 5 and not
    // Limit 10. The lock is untouched.
    plain.Edit = [](Form& f) { f.cbOffset = false; };
    EXPECT_TRUE(Run(plain));
    EXPECT_EQ(builder.QueryText(), u"Select a From t Limit 5 Lock In Share Mode");
}

// What the user types and the one message expected. Offset tells whether OFFSET is ticked; where
// it is not, the offset text is a valid 0 and the message can only concern LIMIT.
struct RefusedCase {
    const char* Limit;
    bool Offset;
    const char* OffsetText;
    const char* Message;
};

// The query starts as DISTINCT and the edit also switches it to ALL. If the form saved the select
// type before checking the numbers, the word Distinct would be missing from the text, so the test
// shows that a refused OK saves nothing at all.
TEST_F(MySQLQueryProps, BadOrNegativeLimitsAreRefusedAndTheQueryStays) {
    for (const RefusedCase& c : std::vector<RefusedCase>{
             {"", false, "0", "'' is not a valid integer value"},
             {"5", true, "abc", "'abc' is not a valid integer value"},
             {"-1", false, "0", "LIMIT must not be negative"},
             {"5", true, "-20", "OFFSET must not be negative"},
         }) {
        Load(u"SELECT DISTINCT a FROM t");
        UserForm form;
        form.Edit = [&](Form& f) {
            f.SelectType = Form::TSelectType::rbAll;
            f.cbLimit = true;
            f.eLimit = c.Limit;
            f.cbOffset = c.Offset;
            f.eOffset = c.OffsetText;
        };
        EXPECT_FALSE(Run(form));
        // Comparing the whole list also proves that exactly one message was shown for the refused
        // entry.
        EXPECT_EQ(form.Shown, std::vector<std::string>{c.Message});
        EXPECT_EQ(builder.QueryText(), u"Select Distinct a From t");
    }
}

TEST_F(MySQLQueryProps, AnOutfileLoadsItsOptionsAndIsWrittenBack) {
    LoadOutfile(u"SELECT a FROM t", [&](TMYSQLSelectIntoOutfile& outfile) {
        // The token is a double quote between single quotes; the form has to strip the outer pair
        // and show the one character.
        outfile.FieldsEnclosedBy.Reset(String(u"'\"'"));
        // OPTIONALLY qualifies ENCLOSED BY and is written just before it, so it is set together
        // with an enclosing string.
        outfile.Optionally = true;
        outfile.LinesStartingBy.Reset(String(u"'>'"));
    });
    UserForm form;
    form.SeeLoaded = [](const Form& f) {
        EXPECT_TRUE(f.cbInto && f.cbFEnclosed && f.cbFEnclosedOpt && f.cbRStarting);
        EXPECT_FALSE(f.cbFTerminated || f.cbFEscaped || f.cbRTerminated);
        EXPECT_EQ(f.IntoType, Form::TIntoType::rbOutFile);
        EXPECT_EQ(f.eFileName, "/tmp/o'k.txt");
        EXPECT_EQ(f.eFEnc, "\"");
        EXPECT_EQ(f.eRStart, ">");
        // Absent options: empty entries, but two backslashes for ESCAPED BY.
        EXPECT_EQ(f.eFTerm, "");
        EXPECT_EQ(f.eRTerm, "");
        EXPECT_EQ(f.eFEsc, "\\\\");
        EXPECT_TRUE(f.OutfileOptionsEnabled() && f.eFEncEnabled() && f.cbFEnclosedOptEnabled());
        // The OUTFILE options as a group are enabled, yet this entry waits for its own tick, which
        // the clause did not set.
        EXPECT_FALSE(f.eFTermEnabled());
    };
    // The escape entry shows two backslashes although the clause has no ESCAPED BY. As its box is
    // not ticked, saving must leave that option out, and the text comes back with the three
    // original settings.
    EXPECT_TRUE(Run(form));
    EXPECT_EQ(builder.QueryText(),
              u"Select a Into Outfile '/tmp/o''k.txt' Fields Optionally Enclosed By '\"' Lines Starting By '>' From t");
}

TEST_F(MySQLQueryProps, IntoEntriesAreSavedAsStringsWithTheirQuotesDoubled) {
    Load(u"SELECT a FROM t");
    UserForm form;
    form.Edit = [](Form& f) {
        // The line terminator is ticked but its entry is left alone, so the design text, a
        // backslash and n, is saved as it stands. Only the quote needs doubling: it's.csv becomes
        // 'it''s.csv'.
        f.cbInto = f.cbFTerminated = f.cbRTerminated = true;
        f.eFileName = "it's.csv";
        f.eFTerm = ",";
    };
    EXPECT_TRUE(Run(form));
    EXPECT_EQ(builder.QueryText(), u"Select a Into Outfile 'it''s.csv' Fields Terminated By ',' Lines Terminated By "
                                   u"'\\n' From t");
}

TEST_F(MySQLQueryProps, TheIntoKindChangesAndTheClauseGoesWhenUnticked) {
    LoadOutfile(u"SELECT a FROM t", [](TMYSQLSelectIntoOutfile&) {});
    UserForm dump;
    dump.SeeLoaded = [](const Form& f) { EXPECT_EQ(f.eFileName, "/tmp/o'k.txt"); };
    // Only the kind is changed. The file name has to move from the OUTFILE clause to the new
    // DUMPFILE clause, with its quote doubled again.
    dump.Edit = [](Form& f) { f.IntoType = Form::TIntoType::rbDumpFile; };
    EXPECT_TRUE(Run(dump));
    EXPECT_EQ(builder.QueryText(), u"Select a Into Dumpfile '/tmp/o''k.txt' From t");
    Load(u"SELECT a FROM t");
    // The second half starts from a DUMPFILE clause put into the tree directly, so loading that
    // kind is tested apart from switching to it.
    TastPtr<TMYSQLSelectIntoDumpFile> file = NewNode<TMYSQLSelectIntoDumpFile>(builder.SQLContext());
    file->FileName.Reset(String(u"'d'"));
    Extender().IntoClause.Reset(std::move(file));
    UserForm none;
    none.SeeLoaded = [](const Form& f) {
        EXPECT_EQ(f.IntoType, Form::TIntoType::rbDumpFile);
        EXPECT_FALSE(f.OutfileOptionsEnabled());
    };
    // Unticking INTO removes the whole clause, file name included, whatever kind was loaded.
    none.Edit = [](Form& f) { f.cbInto = false; };
    EXPECT_TRUE(Run(none));
    EXPECT_EQ(builder.QueryText(), u"Select a From t");
}

// With INTO denied the page is absent, and the clause the SELECT had is kept, as the user could not see it.
TEST_F(MySQLQueryProps, AHiddenIntoClauseIsKept) {
    LoadOutfile(u"SELECT a FROM t", [](TMYSQLSelectIntoOutfile&) {});
    provider.SetDenyIntoClause(true);
    UserForm form;
    form.SeeLoaded = [](const Form& f) {
        EXPECT_FALSE(f.tsSelectIntoShown);
        // The tick is off although the SELECT has the clause. Saving must not take this for a wish
        // to remove INTO, which is what an unticked box means while the page is shown.
        EXPECT_FALSE(f.cbInto);
    };
    EXPECT_TRUE(Run(form));
    EXPECT_EQ(builder.QueryText(), u"Select a Into Outfile '/tmp/o''k.txt' From t");
}

TEST_F(MySQLQueryProps, CancelLeavesTheQueryAsItWas) {
    Load(u"SELECT a FROM t");
    // Replaces the scripted ShowModal, so it edits the fields itself and then answers Cancel. The
    // edits are real changes, so an unchanged text proves that they stayed in the form.
    class Cancelling : public UserForm {
        TModalResult ShowModal() override {
            SelectType = TSelectType::rbAll;
            cbLimit = true;
            return TModalResult::mrCancel;
        }
    } form;
    EXPECT_FALSE(Run(form));
    EXPECT_EQ(builder.QueryText(), u"Select a From t");
}

} // namespace
} // namespace velmar::test
