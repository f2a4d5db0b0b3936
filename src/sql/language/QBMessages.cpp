/*
 * Turns a message into UTF-8 text in the current language, or its own default.
 */
#include "sql/language/QBMessages.h"

#include "sql/language/QBLocalizer.h"

#include "rtl/Unicode.h"

namespace velmar {

std::string QBMessageText(const TacQBMessage& message) {
    return Utf16ToUtf8(GetQBLocalizer().Localize(message.Key, message.DefaultText));
}

} // namespace velmar
