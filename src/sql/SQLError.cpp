/*
 * Builds the message and place of a syntax error; each public way of making one ends in the
 * private constructor, which fills the fields.
 */
#include "sql/SQLError.h"

#include "rtl/Format.h"
#include "rtl/Unicode.h"

namespace velmar {

EacSQLError::EacSQLError(const std::string& fullMessage, int pos, int col, int line, std::u16string text)
    : Exception(fullMessage), Pos(pos), Col(col), Line(line), TokenText(std::move(text)) {}

// The message shows the line before the column, while the private constructor takes position,
// column, line.
EacSQLError::EacSQLError(const std::string& message, const TacToken& token)
    : EacSQLError(message + "\r\n" +
                      Format(QBMessageText(acQBUnexpectedTokenAt), {Utf16ToUtf8(token.Text), token.Line, token.Col}),
                  token.Pos, token.Col, token.Line, std::u16string(token.Text)) {}

EacSQLError::EacSQLError(const TacQBMessage& statementMessage, const TacToken& token)
    : EacSQLError(QBMessageText(statementMessage), token) {}

EacSQLError::EacSQLError(const std::string& message) : EacSQLError(message, -1, -1, 0, {}) {}

// Adds no token line to the message, so the caller's text must already name the token if it should
// appear.
EacSQLError EacSQLError::AtToken(const std::string& fullMessage, const TacToken& token) {
    return EacSQLError(fullMessage, token.Pos, token.Col, token.Line, std::u16string(token.Text));
}

// Only the token's text is known here, so the place keeps the values that mean none.
EacSQLError EacSQLError::CreateWithText(const std::string& message, const std::u16string& tokenText) {
    return EacSQLError(message + "\r\n" + Format(QBMessageText(acQBUnexpectedToken), {Utf16ToUtf8(tokenText)}), -1, -1,
                       0, tokenText);
}

} // namespace velmar
