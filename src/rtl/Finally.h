#pragma once

namespace velmar {

// Runs action, then finish, also when action raises (the error then passes on after finish). Unlike a guard
// object's destructor, finish may raise itself.
template <class Action, class Finish>
void Finally(Action&& action, Finish&& finish) {
    try {
        action();
    } catch (...) {
        finish();
        throw;
    }
    finish();
}

} // namespace velmar
