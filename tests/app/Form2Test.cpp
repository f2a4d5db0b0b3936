/*
 * Drives the about box offscreen through its real widgets, found by object name. Each test gets a
 * temporary folder in which it may write a settings file, and a form that reads its style from
 * there when shown. Links go to a callback that records the target instead of opening it, so the
 * tests can compare what a click would have opened.
 */
#include "app/Form2.h"
#include "rtl/Exception.h"
#include "ui/TestApplication.h"

#include <QLabel>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <vector>

namespace velmar {
namespace {

class Form2Test : public testing::Test {
protected:
    // Qt needs the application object before the first widget is created, so the fixture's
    // constructor asks for it ahead of any form.
    Form2Test() { test::TestApplication(); }

    // The slash at the end is needed because the settings file's name is appended directly.
    std::string Folder() const { return dir.path().toStdString() + "/"; }

    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // form reads it. Opening it again truncates, so a second call replaces the earlier settings.
    void WriteSettings(const std::string& text) const { std::ofstream(Folder() + "VelmarmailX.ini") << text; }

    std::unique_ptr<TForm2> MakeForm() {
        // The callback holds a pointer to the fixture, so the form must not outlive the test that
        // made it.
        return std::make_unique<TForm2>(Folder(), [this](const std::string& target) { opened.push_back(target); });
    }

    QTemporaryDir dir;
    std::vector<std::string> opened;
};

struct SettingsCase {
    const char* Name;
    const char* Settings; // nullptr: no settings file
    TToolBarStyle Expected;
};

// Adds the parameter to the plain fixture by a second base, so that the TEST_F tests can go on
// using Form2Test without one.
class Form2StyleTest : public Form2Test, public testing::WithParamInterface<SettingsCase> {};

TEST_P(Form2StyleTest, ShowReadsTheStyleFromTheSettingsFile) {
    if (GetParam().Settings) WriteSettings(GetParam().Settings);
    auto form = MakeForm();
    form->show();
    EXPECT_EQ(form->Styler().Style(), GetParam().Expected);
    // Comparing the pager's sheet with that of a fresh styler shows that the style reached the
    // widget and was not just stored.
    EXPECT_EQ(form->findChild<QTabWidget*>("AdvToolBarPager1")->styleSheet(),
              ToolBarStyler(GetParam().Expected).PagerStyleSheet());
}

// The key counts only inside its own section: in WindowsXP the earlier Window under [other] is
// passed over. Section and key names ignore case, but the value does not, so "psoffice2003olive"
// gives Luna.
INSTANTIATE_TEST_SUITE_P(
    Files, Form2StyleTest,
    testing::Values(SettingsCase{"Luna", "[styler]\r\nWindow=psOffice2007Luna\r\n", bsOffice2007Luna},
                    SettingsCase{"Obsidian", "[styler]\nWindow=psOffice2007Obsidian\n", bsOffice2007Obsidian},
                    SettingsCase{"WindowsXP", "[other]\nWindow=psOffice2003Blue\n[styler]\nWindow=psWindowsXP\n",
                                 bsWindowsXP},
                    SettingsCase{"NamesIgnoreCase", "[Styler]\nWINDOW=psOffice2003Olive\n", bsOffice2003Olive},
                    SettingsCase{"SpacesAroundValue", "[styler]\nWindow = psOffice2007Silver \n", bsOffice2007Silver},
                    SettingsCase{"NoFile", nullptr, bsOffice2007Luna},
                    SettingsCase{"NoKey", "[styler]\nColour=psWindowsXP\n", bsOffice2007Luna},
                    SettingsCase{"OtherSection", "[style]\nWindow=psWindowsXP\n", bsOffice2007Luna},
                    SettingsCase{"WrongCase", "[styler]\nWindow=psoffice2003olive\n", bsOffice2007Luna}),
    [](const auto& test) { return std::string(test.param.Name); });

TEST_F(Form2Test, StyleIsReadAgainOnEveryShow) {
    WriteSettings("[styler]\nWindow=psOffice2003Silver\n");
    auto form = MakeForm();
    form->show();
    // Without hiding it first, the second show would find the form already visible and Qt would
    // send no new show event.
    form->hide();
    WriteSettings("[styler]\nWindow=psOffice2003Classic\n");
    form->show();
    EXPECT_EQ(form->Styler().Style(), bsOffice2003Classic);
}

TEST_F(Form2Test, VersionLabelFollowsItsPrefixWithoutASpace) {
    auto form = MakeForm();
    form->show();
    const std::string text = form->findChild<QLabel*>("Label2")->text().toStdString();
    EXPECT_TRUE(std::regex_match(text, std::regex(R"(Ver\. :\d+\.\d+\.\d+\.\d+)"))) << text;
}

TEST_F(Form2Test, LinksOpenMailAndWebPage) {
    auto form = MakeForm();
    form->show();
    QTest::mouseClick(form->findChild<QLabel*>("Label1"), Qt::LeftButton);
    QTest::mouseClick(form->findChild<QLabel*>("Label3"), Qt::LeftButton);
    // Stops the test here if a click was lost, since the next lines index both entries.
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], "mailto:support@velmar.example?subject=Velmar%20mail%20");
    EXPECT_EQ(opened[1], "http://www.velmar.example");
}

// A link that cannot be opened ends only its click: the box reports the error and goes on working.
TEST_F(Form2Test, ALinkThatCannotBeOpenedIsReported) {
    TForm2 form(Folder(), [this](const std::string& target) {
        // Only the mail link throws; the web link clicked after it must still arrive, which shows
        // that the form survived the error.
        if (target.starts_with("mailto:")) throw EInOutError("No mail program is set up");
        opened.push_back(target);
    });
    std::vector<std::string> errors;
    form.OnError = [&errors](const std::exception& error) { errors.push_back(error.what()); };
    form.show();
    QTest::mouseClick(form.findChild<QLabel*>("Label1"), Qt::LeftButton);
    QTest::mouseClick(form.findChild<QLabel*>("Label3"), Qt::LeftButton);
    EXPECT_EQ(errors, std::vector<std::string>{"No mail program is set up"});
    EXPECT_EQ(opened, std::vector<std::string>{"http://www.velmar.example"});
}

TEST_F(Form2Test, OkClosesTheBox) {
    auto form = MakeForm();
    form->show();
    QTest::mouseClick(form->findChild<QToolButton*>("AdvGlowButton3"), Qt::LeftButton);
    EXPECT_FALSE(form->isVisible());
}

TEST_F(Form2Test, PagesAndCaptions) {
    auto form = MakeForm();
    auto* pager = form->findChild<QTabWidget*>("AdvToolBarPager1");
    ASSERT_EQ(pager->count(), 2);
    EXPECT_EQ(pager->tabText(0), "About us");
    EXPECT_EQ(pager->tabText(1), "Support   team");
    // The form is never shown in this test, so its pages and size must be set by the constructor.
    EXPECT_EQ(form->size(), QSize(459, 304));
}

} // namespace
} // namespace velmar
