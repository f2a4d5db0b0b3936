#pragma once

#include <functional>
#include <optional>
#include <string>

namespace velmar {

class TADOConnection;

// The connection editor of the ADO provider, without its form: the connection string and the login prompt
// of the bound connection. Any change closes the connection first.
class TacADOConnectionEdit {
public:
    // The dialog that edits a connection string: the new string, or nothing when the user cancels.
    using TConnectionStringDialog = std::function<std::optional<std::string>(const std::string& start)>;

    TADOConnection* Connection() const { return connection_; }
    // Shows the connection's string and login prompt; nothing for the bound one.
    void SetConnection(TADOConnection* connection);

    const std::string& ConnectionStringText() const { return connectionString_; }
    bool LoginPrompt() const { return loginPrompt_; }

    // The memo's change: the connection takes the text.
    void ConnectionStringChanged(const std::string& text);
    // The check box's click: the connection takes its state.
    void LoginPromptClicked(bool checked);
    // The "Edit..." button: the dialog edits the current string; a cancelled dialog keeps it.
    void EditConnectionString(const TConnectionStringDialog& dialog);

private:
    TADOConnection* connection_ = nullptr;
    std::string connectionString_;
    bool loginPrompt_ = false;
};

} // namespace velmar
