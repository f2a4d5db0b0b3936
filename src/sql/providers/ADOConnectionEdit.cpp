/*
 * Keeps a displayed copy of the bound ADO connection's string and login prompt, and writes edits
 * back to the connection. Binding takes the same path as typed text, so it closes the connection
 * and hands its own string back.
 */
#include "sql/providers/ADOConnectionEdit.h"

#include "drivers/ADOConnection.h"

namespace velmar {

void TacADOConnectionEdit::SetConnection(TADOConnection* connection) {
    if (connection == connection_) return;
    connection_ = connection;
    // Unbinding leaves the last displayed string and prompt in place.
    if (connection_ == nullptr) return;
    loginPrompt_ = connection_->LoginPrompt();
    ConnectionStringChanged(connection_->ConnectionString());
}

void TacADOConnectionEdit::ConnectionStringChanged(const std::string& text) {
    connectionString_ = text;
    if (connection_ == nullptr) return;
    connection_->Close();
    connection_->SetConnectionString(text);
}

void TacADOConnectionEdit::LoginPromptClicked(bool checked) {
    loginPrompt_ = checked;
    if (connection_ != nullptr) connection_->SetLoginPrompt(checked);
}

void TacADOConnectionEdit::EditConnectionString(const TConnectionStringDialog& dialog) {
    if (connection_ == nullptr) return;
    connection_->Close();
    if (std::optional<std::string> edited = dialog(connection_->ConnectionString()))
        connection_->SetConnectionString(*edited);
    // Read back after a cancel too, so the displayed text matches the connection.
    connectionString_ = connection_->ConnectionString();
}

} // namespace velmar
