#pragma once

#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

namespace velmar {

// How a window shows an error that ended one of its event handlers.
using ErrorReport = std::function<void(const std::exception&)>;

// Hands an error to report; one that report cannot show (no report, or the report failing too) is written
// to the standard error.
void ReportError(const ErrorReport& report, const std::exception& error) noexcept;

// Runs an event handler (a slot, a timer's callback, a view's request) so that no error leaves it: an error
// of any kind ends the handler and goes to report, and the program goes on. An exception must not pass
// through Qt's frames, which neither expect nor survive it.
void RunGuarded(const std::function<void()>& handler, const ErrorReport& report) noexcept;

// A handler for connect() that runs guarded. It is given the signal's arguments where it takes them.
template <class Handler>
auto Guarded(ErrorReport report, Handler handler) {
    return [ report = std::move(report), handler = std::move(handler) ](const auto&... arguments) requires(
        std::is_invocable_v<const Handler&, decltype(arguments)...> || std::is_invocable_v<const Handler&>) {
        RunGuarded(
            [&] {
                if constexpr (std::is_invocable_v<const Handler&, decltype(arguments)...>)
                    handler(arguments...);
                else
                    handler();
            },
            report);
    };
}

} // namespace velmar
