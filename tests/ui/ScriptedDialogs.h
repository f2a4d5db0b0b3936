#pragma once

#include "ui/UserDialogs.h"

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace velmar::test {

// User dialogs answered by the test: message boxes take the next scripted answer (the default button
// when none is left), input boxes the next scripted text, file dialogs the next scripted file name and
// folder dialogs the next scripted folder (nothing, or none left, means the user cancelled). Every box and
// dialog shown is recorded.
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
    std::deque<std::optional<std::string>> FileAnswers;
    std::deque<std::optional<std::string>> FolderAnswers;
    std::vector<FileDialogSettings> FileDialogs;
    std::vector<std::string> FolderDialogs;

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
        return Answer(InputAnswers, value);
    }

    bool OpenFileDialog(const FileDialogSettings& settings, std::string& fileName) override {
        FileDialogs.push_back(settings);
        return Answer(FileAnswers, fileName);
    }

    bool SaveFileDialog(const FileDialogSettings& settings, std::string& fileName) override {
        FileDialogs.push_back(settings);
        return Answer(FileAnswers, fileName);
    }

    bool SelectFolder(const std::string& caption, std::string& folder) override {
        FolderDialogs.push_back(caption);
        return Answer(FolderAnswers, folder);
    }

private:
    static bool Answer(std::deque<std::optional<std::string>>& answers, std::string& value) {
        std::optional<std::string> answer;
        if (!answers.empty()) {
            answer = answers.front();
            answers.pop_front();
        }
        if (!answer) return false;
        value = *answer;
        return true;
    }
};

} // namespace velmar::test
