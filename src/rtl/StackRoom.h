#pragma once

#include <cstddef>
#include <utility>

namespace velmar {

// Deep recursive walks of user-built structures (syntax trees nest as deep as the user makes them) call
// their recursive step through CallWithStackRoom: when the current thread's stack is nearly used up, the
// step runs on a new thread with a fresh stack while this thread waits for it, so the walk goes on instead of
// overflowing. The step's exceptions reach the caller. Thread-local state of the caller is not seen by a step
// that moved to a new thread.

// Bytes of stack a step may need before the next check.
constexpr std::size_t kStackRoomNeeded = 256 * 1024;

// Bytes left below the current frame on this thread's stack.
std::size_t StackRoomLeft();

// The address below which this thread's stack has less than room bytes left, for a walk that compares the
// address of one of its locals with it at every step; null where the stack's bounds are unknown, so that no
// address is below it.
const char* StackFloor(std::size_t room);

// Runs step(context) on a new thread with a large stack and waits for it; rethrows what it threw.
void CallOnNewStack(void (*step)(void* context), void* context);
// As CallOnNewStack; where no thread could be started, the step is not run and the error number comes back,
// else 0.
int TryCallOnNewStack(void (*step)(void* context), void* context);

template <class Step>
void CallWithStackRoom(Step&& step) {
    if (StackRoomLeft() >= kStackRoomNeeded) {
        step();
        return;
    }
    CallOnNewStack([](void* context) { (*static_cast<std::remove_reference_t<Step>*>(context))(); }, &step);
}

} // namespace velmar
