#pragma once

#include "ui/UserDialogs.h"

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace velmar::test {

// User dialogs answered by the test: message boxes take the next scripted answer (the default button
// when none is left), input boxes the next scripted text (nothing means the user cancelled). Every box
// shown is recorded.
class ScriptedDialogs : public UserDialogs {
public:
    struct Shown {
        std::string Text;
        std::string Caption;
        MessageIcon Icon;
        MessageButtons Buttons;
    };

    std::deque<MessageResult> MessageAnswers;
    std::deque<std::optional<std::string>> InputAnswers;
    std::vector<Shown> Messages;
    std::vector<Shown> Inputs;

    MessageResult MessageBox(const std::string& text, const std::string& caption, MessageIcon icon,
                             MessageButtons buttons, MessageResult defaultButton) override {
        Messages.push_back({text, caption, icon, buttons});
        if (MessageAnswers.empty()) return defaultButton;
        const MessageResult answer = MessageAnswers.front();
        MessageAnswers.pop_front();
        return answer;
    }

    bool InputQuery(const std::string& caption, const std::string& prompt, std::string& value) override {
        Inputs.push_back({prompt, caption, MessageIcon::None, MessageButtons::Ok});
        std::optional<std::string> answer;
        if (!InputAnswers.empty()) {
            answer = InputAnswers.front();
            InputAnswers.pop_front();
        }
        if (!answer) return false;
        value = *answer;
        return true;
    }
};

} // namespace velmar::test
