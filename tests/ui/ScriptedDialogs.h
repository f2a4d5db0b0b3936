#pragma once

#include "ui/UserDialogs.h"

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace velmar::test {

// User dialogs answered by the test: message boxes take the next scripted answer (the default button
// when none is left), input boxes the next scripted text, file dialogs the next scripted file name and
// folder dialogs the next scripted folder and connection-string dialogs the next scripted string (nothing,
// or none left, means the user cancelled). Every box and dialog shown is recorded.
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
    // Called as each message is shown, for a test that looks at the screen at that moment.
    std::function<void(const Shown&)> OnMessage;
    std::vector<Shown> Inputs;
    std::deque<std::optional<std::string>> FileAnswers;
    std::deque<std::optional<std::string>> FolderAnswers;
    std::vector<FileDialogSettings> FileDialogs;
    std::vector<std::string> FolderDialogs;
    std::deque<std::optional<std::string>> ConnectionStringAnswers;
    // The data sources each connection-string dialog offered.
    std::vector<std::vector<std::string>> ConnectionStringDialogs;

    MessageResult MessageBox(const std::string& text, const std::string& caption, MessageIcon icon,
                             MessageButtons buttons, MessageResult defaultButton) override {
        Messages.push_back({text, caption, icon, buttons});
        if (OnMessage) OnMessage(Messages.back());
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

    bool EditOdbcConnectionString(const std::vector<std::string>& dataSources, std::string& connectionString) override {
        ConnectionStringDialogs.push_back(dataSources);
        return Answer(ConnectionStringAnswers, connectionString);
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
