#pragma once

#include "rtl/Exception.h"

#include <string>
#include <type_traits>

namespace velmar::test {

// The message of the error of class E that the action raises; "no error", or the message marked as
// raised by another class, otherwise. One comparison checks both the class and the text.
template <typename E, typename Action>
std::string RaisedBy(Action action) {
    try {
        action();
    } catch (const Exception& e) {
        if constexpr (std::is_same_v<E, Exception>)
            return e.Message();
        else
            return dynamic_cast<const E*>(&e) ? e.Message() : "another class: " + e.Message();
    }
    return "no error";
}

// The message of whatever error the action raises, or "no error".
template <typename Action>
std::string ErrorOf(Action action) {
    return RaisedBy<Exception>(action);
}

} // namespace velmar::test
