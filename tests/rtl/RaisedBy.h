#pragma once

#include "rtl/Exception.h"

#include <string>

namespace velmar::test {

// The message of the error of class E that the action raises; "no error", or the message marked as
// raised by another class, otherwise. One comparison checks both the class and the text.
template <typename E, typename Action>
std::string RaisedBy(Action action)
{
    try {
        action();
    } catch (const E& e) {
        return e.Message();
    } catch (const Exception& e) {
        return "another class: " + e.Message();
    }
    return "no error";
}

} // namespace velmar::test
