#pragma once

#include <pthread.h>

#include <cstddef>
#include <exception>
#include <functional>
#include <stdexcept>

namespace velmar::test {

// Runs the action on a new thread whose stack has the given size and waits for it; rethrows what the
// action threw. A recursion that the default 8 MiB stack of the main thread hides overflows here.
inline void RunOnStackOf(std::size_t stackBytes, const std::function<void()>& action) {
    struct Job {
        const std::function<void()>& Action;
        std::exception_ptr Error;
    } job{action, nullptr};
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    const int sized = pthread_attr_setstacksize(&attributes, stackBytes);
    pthread_t thread;
    const int started = sized != 0 ? sized
                                   : pthread_create(
                                         &thread, &attributes,
                                         [](void* argument) -> void* {
                                             auto* running = static_cast<Job*>(argument);
                                             try {
                                                 running->Action();
                                             } catch (...) {
                                                 running->Error = std::current_exception();
                                             }
                                             return nullptr;
                                         },
                                         &job);
    pthread_attr_destroy(&attributes);
    if (started != 0) throw std::runtime_error("No thread with a stack of " + std::to_string(stackBytes) + " bytes");
    pthread_join(thread, nullptr);
    if (job.Error) std::rethrow_exception(job.Error);
}

} // namespace velmar::test
