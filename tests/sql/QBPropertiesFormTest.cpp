/*
 * Runs the Execute sequence of TacQBPropertiesForm without a window. NumberForm overrides the
 * load, validate, save and show steps and logs the first three in Calls. The entry passes from
 * Stored to entry_ on load, is overwritten by each scripted step, and returns to Stored only on
 * save. Script must be filled before Execute, because ShowModal plays it from the front.
 */
#include "StandIn.h"

#include "sql/QBPropertiesForm.h"
#include "sql/SQLContext.h"

#include "rtl/Exception.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmar::test {
namespace {

// A dialog with one entry that must be a number. The user's actions are a script of entries and closing
// buttons; the view's part (asking before it closes, showing the error) is played by ShowModal.
class NumberForm : public TacQBPropertiesForm {
public:
    struct Step {
        std::string Entry;
        TModalResult Button;
    };

    std::string Stored = "7";
    std::vector<Step> Script;
    std::vector<std::string> Shown;
    std::vector<std::string> Calls;

protected:
    void LoadProperties() override {
        Calls.push_back("load");
        entry_ = Stored;
    }
    void SaveProperties() override {
        Calls.push_back("save");
        Stored = entry_;
    }
    void ValidateProperties() override {
        Calls.push_back("validate");
        // The empty entry needs its own test, since a search for a non-digit finds nothing in it.
        // A sign is refused too, so "-5" throws.
        if (entry_.empty() || entry_.find_first_not_of("0123456789") != std::string::npos)
            throw EConvertError("'" + entry_ + "' is not a valid integer value");
    }
    TModalResult ShowModal() override {
        for (const Step& step : Script) {
            entry_ = step.Entry;
            try {
                // A refused entry arrives here as an exception: its message is kept and the next
                // step is played, so the button is returned only once the query passes.
                ValidateOnCloseQuery(step.Button);
                return step.Button;
            } catch (const Exception& error) {
                Shown.push_back(error.Message());
            }
        }
        // A script that runs out counts as a cancel, so a test whose entries are all refused still
        // ends.
        return TModalResult::mrCancel;
    }

private:
    std::string entry_;
};

TacQueryBuilderControlOwner& EditedObject() { return StandIn<TacQueryBuilderControlOwner>(); }

TEST(QBPropertiesFormTest, CancelClosesWithoutValidatingOrSaving) {
    TacBaseSQLContext context;
    NumberForm form;
    form.Script = {{"x", TModalResult::mrCancel}};
    EXPECT_FALSE(form.Execute(EditedObject(), context));
    EXPECT_EQ(form.Calls, (std::vector<std::string>{"load"}));
    EXPECT_TRUE(form.Shown.empty());
    EXPECT_EQ(form.Stored, "7");
    EXPECT_EQ(form.SQLContext(), &context);
    EXPECT_EQ(form.EditedObject(), &EditedObject());
}

TEST(QBPropertiesFormTest, AnInvalidEntryKeepsTheDialogOpenUntilCorrected) {
    TacBaseSQLContext context;
    NumberForm form;
    form.Script = {{"x", TModalResult::mrOk}, {"12", TModalResult::mrOk}};
    EXPECT_TRUE(form.Execute(EditedObject(), context));
    EXPECT_EQ(form.Shown, (std::vector<std::string>{"'x' is not a valid integer value"}));
    // The first validate is for "x", which throws, and the second for "12", which alone leads on
    // to the save.
    EXPECT_EQ(form.Calls, (std::vector<std::string>{"load", "validate", "validate", "save"}));
    EXPECT_EQ(form.Stored, "12");
}

} // namespace
} // namespace velmar::test
