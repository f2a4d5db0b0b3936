#pragma once

#include "rtl/Exception.h"
#include "sql/engine/Token.h"
#include "sql/language/QBMessages.h"

#include <string>

namespace velmar {

// A syntax error. With a token, the message ends with the line naming that token and its place, in the
// current language (acQBUnexpectedTokenAt; acQBUnexpectedToken without a place).
class EacSQLError : public Exception {
public:
    EacSQLError(const std::string& message, const TacToken& token);
    // The statement's message in the current language, then the token's line.
    EacSQLError(const TacQBMessage& statementMessage, const TacToken& token);
    // Names no token: Pos and Col -1, Line 0, the message as given.
    explicit EacSQLError(const std::string& message);
    static EacSQLError CreateWithText(const std::string& message, const std::u16string& tokenText);
    // The message as given, naming the token's place.
    static EacSQLError AtToken(const std::string& fullMessage, const TacToken& token);

    int Pos = -1;
    int Col = -1;
    int Line = 0;
    std::u16string TokenText;

private:
    EacSQLError(const std::string& fullMessage, int pos, int col, int line, std::u16string text);
};

} // namespace velmar
