#pragma once

#include <string>

namespace velmar {

// A message of the SQL core: its key in the section "Query Builder" and the text shown while no language
// is current.
struct TacQBMessage {
    const char16_t* Key;
    const char16_t* DefaultText;
};

inline constexpr TacQBMessage acQBNoSyntaxProvider{u"acQBNoSyntaxProvider", u"Syntax provider is not specified"};
inline constexpr TacQBMessage acQBNoMetadataProvider{u"acQBNoMetadataProvider", u"Metadata provider is not specified"};
inline constexpr TacQBMessage acQBNoConnectionObject{
    u"acQBNoConnectionObject", u"Connection object is not specified (property %s is not assigned)"};
inline constexpr TacQBMessage acQBBadObjectName{u"acQBBadObjectName", u"Invalid object name"};
inline constexpr TacQBMessage acQBBadSelectStatement{u"acQBBadSelectStatement", u"Invalid SELECT statement."};
inline constexpr TacQBMessage acQBBadFromObjectExpression{u"acQBBadFromObjectExpression",
                                                          u"Invalid FROM object expression"};
inline constexpr TacQBMessage acQBUnexpectedToken{u"acQBUnexpectedToken", u" Unexpected token \"%s\""};
inline constexpr TacQBMessage acQBUnexpectedTokenAt{u"acQBUnexpectedTokenAt",
                                                    u" Unexpected token \"%0:s\" at line %1:d, pos %2:d"};
inline constexpr TacQBMessage acQBNestingTooDeep{u"acQBNestingTooDeep", u"The statement is nested too deeply at %s."};

// The message's text through the SQL core's localizer, as UTF-8 (a Format pattern where the text has
// directives).
std::string QBMessageText(const TacQBMessage& message);

} // namespace velmar
