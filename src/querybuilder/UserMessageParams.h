#pragma once

#include <cstdint>
#include <string>

namespace velmar {

// What the builder hands to its user-message handler: which message (0, 1 or 2) and its localized text. The
// builder frees it after the handler returns, so a handler copies what it keeps.
struct TacUserMessageParams {
    std::uint8_t MessageID = 0;
    std::u16string MessageText;
};

} // namespace velmar
