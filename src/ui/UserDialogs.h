#pragma once

#include "ui/HandlerGuard.h"

#include <exception>
#include <string>
#include <vector>

namespace velmar {

enum class MessageIcon { None, Error, Exclamation, Question, Information };
enum class MessageButtons { Ok, YesNo };
enum class MessageResult { Ok, Yes, No };

// A file dialog's settings. Filter pairs captions with patterns, "|" between them, as in
// "File TXT (*.txt)|*.txt|All files (*.*)|*.*"; DefaultExt (no dot) is added to a chosen name that has no
// extension.
struct FileDialogSettings {
    std::string Title;
    std::string Filter;
    std::string DefaultExt;
};

// The message boxes and input boxes the windows show. Windows talk to this interface only, so tests answer
// the boxes in place of a user. Texts are UTF-8; "\r\n" in a text is a line break.
class UserDialogs {
public:
    virtual ~UserDialogs() = default;

    // Shows a modal message box and returns the button the user chose; defaultButton is the button that
    // Enter presses.
    virtual MessageResult MessageBox(const std::string& text, const std::string& caption, MessageIcon icon,
                                     MessageButtons buttons = MessageButtons::Ok,
                                     MessageResult defaultButton = MessageResult::Ok) = 0;

    // Asks for one line of text, starting from value. True with the new text in value when the user
    // confirmed; false with value untouched when the user cancelled.
    virtual bool InputQuery(const std::string& caption, const std::string& prompt, std::string& value) = 0;

    // Asks for a file to open or to save, starting from fileName. True with the chosen name in fileName when
    // the user confirmed; false with fileName untouched when the user cancelled.
    virtual bool OpenFileDialog(const FileDialogSettings& settings, std::string& fileName) = 0;
    virtual bool SaveFileDialog(const FileDialogSettings& settings, std::string& fileName) = 0;

    // Asks for a folder, starting from folder. True with the chosen folder in folder when the user
    // confirmed; false with folder untouched when the user cancelled.
    virtual bool SelectFolder(const std::string& caption, std::string& folder) = 0;

    // Edits an ODBC connection string, offering the data sources given. True with the new string in
    // connectionString when the user confirmed; false with it untouched when the user cancelled.
    virtual bool EditOdbcConnectionString(const std::vector<std::string>& dataSources,
                                          std::string& connectionString) = 0;

    // The confirmed text, or defaultValue when the user cancelled.
    std::string InputBox(const std::string& caption, const std::string& prompt, const std::string& defaultValue);

    // What the application does with an error that ends an event handler: it shows the error's message
    // and the program goes on.
    void ShowException(const std::exception& error);
    // ShowException, for the handlers a window runs guarded.
    ErrorReport ExceptionReport() {
        return [this](const std::exception& error) { ShowException(error); };
    }
};

} // namespace velmar
