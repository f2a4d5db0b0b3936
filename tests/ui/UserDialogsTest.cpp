#include "ui/Application.h"
#include "ui/QtUserDialogs.h"
#include "ui/ScriptedDialogs.h"
#include "ui/TestApplication.h"

#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <stdexcept>

namespace velmar {
namespace {

struct InputBoxCase {
    const char* Name;
    // No value means the user cancelled, which differs from confirming an empty text: nullopt
    // gives the default "ConsultResult", an empty string gives "".
    std::optional<std::string> Answer;
    std::string Expected;
};

class InputBoxTest : public testing::TestWithParam<InputBoxCase> {};

TEST_P(InputBoxTest, GivesTheConfirmedTextOrTheDefault) {
    test::ScriptedDialogs dialogs;
    dialogs.InputAnswers.push_back(GetParam().Answer);
    EXPECT_EQ(dialogs.InputBox("Enter the name of the table to create", "Please type ", "ConsultResult"),
              GetParam().Expected);
    // Stops the test here if nothing was recorded, so that the index below stays in range.
    ASSERT_EQ(dialogs.Inputs.size(), 1u);
    EXPECT_EQ(dialogs.Inputs[0].Caption, "Enter the name of the table to create");
}

INSTANTIATE_TEST_SUITE_P(Answers, InputBoxTest,
                         testing::Values(InputBoxCase{"Confirmed", std::string("Orders"), "Orders"},
                                         InputBoxCase{"ConfirmedEmpty", std::string(), ""},
                                         InputBoxCase{"Cancelled", std::nullopt, "ConsultResult"}),
                         [](const auto& test) { return std::string(test.param.Name); });

TEST(UserDialogsTest, AnErrorThatEndsAHandlerIsShownWithTheApplicationTitle) {
    test::ScriptedDialogs dialogs;
    dialogs.ShowException(std::runtime_error("Cannot open file \"a.sql\""));
    ASSERT_EQ(dialogs.Messages.size(), 1u);
    EXPECT_EQ(dialogs.Messages[0].Text, "Cannot open file \"a.sql\"");
    EXPECT_EQ(dialogs.Messages[0].Caption, ApplicationTitle);
    EXPECT_EQ(dialogs.Messages[0].Icon, MessageIcon::Error);
}

struct KeyCase {
    const char* Name;
    MessageResult DefaultButton;
    Qt::Key Key;
    MessageResult Expected;
};

class QtMessageBoxKeyTest : public testing::TestWithParam<KeyCase> {};

// The real box, answered from the keyboard: Enter presses the default button, Escape means No.
TEST_P(QtMessageBoxKeyTest, KeyboardAnswersTheQuestion) {
    // Qt needs the application object before any widget is made; later cases get the same object
    // back.
    test::TestApplication();
    QtUserDialogs dialogs;
    const Qt::Key key = GetParam().Key;
    // The zero delay timer fires only when events are processed, so inside the box's own loop,
    // when the box is the active modal widget.
    QTimer::singleShot(0, [key] {
        QWidget* box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        QTest::keyClick(box, key);
    });
    EXPECT_EQ(dialogs.MessageBox("Include the table structure in the file?", "Yes or No", MessageIcon::Question,
                                 MessageButtons::YesNo, GetParam().DefaultButton),
              GetParam().Expected);
}

// The Escape case makes Yes the default, so its No can't come from the default button.
INSTANTIATE_TEST_SUITE_P(
    Keys, QtMessageBoxKeyTest,
    testing::Values(KeyCase{"EnterWithDefaultNo", MessageResult::No, Qt::Key_Return, MessageResult::No},
                    KeyCase{"EnterWithDefaultYes", MessageResult::Yes, Qt::Key_Return, MessageResult::Yes},
                    KeyCase{"Escape", MessageResult::Yes, Qt::Key_Escape, MessageResult::No}),
    [](const auto& test) { return std::string(test.param.Name); });

} // namespace
} // namespace velmar
