#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace velmar {

// Names one handler of a MulticastEvent; tokens are never reused. 0 is never issued.
using EventToken = std::uint64_t;

// When a handler added while the event is raised is first called: in that same raise, or from the next one on.
enum class MulticastEventOrder { CallsHandlersFromNextRaise, CallsHandlersAddedWhileRaising };

// An event with any number of handlers, called in the order they were added. Handlers may add and
// remove handlers (themselves included) and raise the event again while it runs: a handler removed
// meanwhile is not called any more, one added meanwhile is called as the event's order says. The event
// must outlive every call of it. Arguments are passed to each handler as they were received, so a
// reference argument (a "cancel" flag) is shared by all of them.
template <typename... Args>
class MulticastEvent {
public:
    using Handler = std::function<void(Args...)>;

    explicit MulticastEvent(MulticastEventOrder order = MulticastEventOrder::CallsHandlersFromNextRaise)
        : callsAddedWhileRaising_(order == MulticastEventOrder::CallsHandlersAddedWhileRaising) {}
    MulticastEvent(const MulticastEvent&) = delete;
    MulticastEvent& operator=(const MulticastEvent&) = delete;
    MulticastEvent(MulticastEvent&&) = default;
    MulticastEvent& operator=(MulticastEvent&&) = default;

    EventToken Add(Handler handler) {
        entries_.push_back(Entry{++lastToken_, std::make_shared<Handler>(std::move(handler))});
        return lastToken_;
    }

    // Removing a token that names no handler does nothing. Entries are in token order, so finding one takes
    // a binary search.
    void Remove(EventToken token) {
        const auto entry = std::lower_bound(entries_.begin(), entries_.end(), token,
                                            [](const Entry& e, EventToken t) { return e.Token < t; });
        if (entry != entries_.end() && entry->Token == token && entry->Call) {
            entry->Call.reset();
            ++removed_;
        }
        Compact();
    }

    void Clear() {
        for (Entry& entry : entries_) entry.Call.reset();
        removed_ = entries_.size();
        Compact();
    }

    int Count() const {
        return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.Call; }));
    }

    void operator()(Args... args) {
        const std::size_t count = entries_.size();
        ++depth_;
        const RaiseGuard guard{*this};
        for (std::size_t i = 0; i < (callsAddedWhileRaising_ ? entries_.size() : count); ++i) {
            // The copy keeps a handler alive while it removes itself.
            const std::shared_ptr<Handler> call = entries_[i].Call;
            if (call) (*call)(args...);
        }
    }

private:
    struct Entry {
        EventToken Token;
        std::shared_ptr<Handler> Call;
    };

    struct RaiseGuard {
        MulticastEvent& Event;
        ~RaiseGuard() {
            --Event.depth_;
            Event.Compact();
        }
    };

    // Entries are dropped only when no raise is running, so running raises keep their positions; and only
    // when at least half of them are removed ones, so that removing handlers one by one stays linear.
    void Compact() {
        if (depth_ != 0 || removed_ * 2 < entries_.size()) return;
        std::erase_if(entries_, [](const Entry& entry) { return !entry.Call; });
        removed_ = 0;
    }

    std::vector<Entry> entries_;
    std::size_t removed_ = 0;
    EventToken lastToken_ = 0;
    int depth_ = 0;
    bool callsAddedWhileRaising_;
};

} // namespace velmar
