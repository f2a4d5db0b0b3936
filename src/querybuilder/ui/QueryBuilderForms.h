#pragma once

namespace velmar {

class UserDialogs;

// Registers the properties dialogs of links and datasources under the form names the syntax providers
// answer with; their refusals are shown through dialogs, which must outlive the registration. The program
// registers them once at start-up.
void RegisterQueryBuilderForms(UserDialogs& dialogs);
void UnregisterQueryBuilderForms();

} // namespace velmar
