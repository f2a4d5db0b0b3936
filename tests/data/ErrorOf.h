#pragma once

#include "rtl/Exception.h"

#include <string>

namespace velmar::test {

// The message of the error the action raises, or "no error".
template <typename Action> std::string ErrorOf(Action action) {
    try {
        action();
    } catch (const Exception& e) {
        return e.Message();
    }
    return "no error";
}

} // namespace velmar::test
