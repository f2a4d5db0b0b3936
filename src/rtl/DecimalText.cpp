/*
 * Checks a text in a single pass, giving up at the first character that does not fit.
 */
#include "rtl/DecimalText.h"

namespace velmar {

bool IsDecimalText(std::string_view text) {
    std::size_t i = !text.empty() && text[0] == '-' ? 1 : 0;
    bool digits = false, point = false;
    for (; i < text.size(); ++i) {
        if (text[i] >= '0' && text[i] <= '9')
            digits = true;
        else if (text[i] == '.' && !point)
            point = true;
        else
            return false;
    }
    // False for "", "-" and ".", which pass the loop without a digit.
    return digits;
}

} // namespace velmar
