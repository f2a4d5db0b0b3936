#pragma once

#include <atomic>
#include <cstddef>
#include <type_traits>
#include <utility>

namespace velmar {

// What a target shares with its handles: whether it is still there, and how many of the target and its handles
// hold it. The last holder to let go frees it.
struct TacWeakLifeline {
    std::atomic<bool> Alive{true};
    std::atomic<std::size_t> Holders{1};

    void Hold() noexcept { Holders.fetch_add(1, std::memory_order_relaxed); }
    void Drop() noexcept {
        if (Holders.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
    }
};

// An object that TacWeakRef handles may point to. A copy is a new target: handles to the original do not
// follow it.
class TacWeakTarget {
public:
    TacWeakTarget() = default;
    TacWeakTarget(const TacWeakTarget& /*other*/) noexcept {}
    TacWeakTarget& operator=(const TacWeakTarget& /*other*/) noexcept { return *this; }
    virtual ~TacWeakTarget() { ReleaseWeakRefs(); }

protected:
    // Every handle to this object reads null from now on, before the object is gone.
    void ReleaseWeakRefs() noexcept {
        if (lifeline_ == nullptr) return;
        lifeline_->Alive.store(false, std::memory_order_release);
        std::exchange(lifeline_, nullptr)->Drop();
    }

private:
    template <class T>
    friend class TacWeakRef;

    // Made on the first handle, so objects nobody points to pay nothing but the empty pointer.
    TacWeakLifeline* Lifeline() const {
        if (lifeline_ == nullptr) lifeline_ = new TacWeakLifeline;
        return lifeline_;
    }

    mutable TacWeakLifeline* lifeline_ = nullptr;
};

// A reference that does not own its target and reads null once the target is gone. T may be incomplete
// where the handle is declared, read or copied; it must be complete where a handle is made from a pointer.
template <class T>
class TacWeakRef {
public:
    TacWeakRef() = default;
    TacWeakRef(std::nullptr_t) {}
    TacWeakRef(T* target) : target_(target) {
        if (target != nullptr) {
            lifeline_ = static_cast<const TacWeakTarget*>(target)->Lifeline();
            lifeline_->Hold();
        }
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> TacWeakRef(const TacWeakRef<U>& other)
        : target_(other.target_), lifeline_(other.lifeline_) {
        if (lifeline_ != nullptr) lifeline_->Hold();
    }
    TacWeakRef(const TacWeakRef& other) noexcept : target_(other.target_), lifeline_(other.lifeline_) {
        if (lifeline_ != nullptr) lifeline_->Hold();
    }
    TacWeakRef(TacWeakRef&& other) noexcept
        : target_(std::exchange(other.target_, nullptr)), lifeline_(std::exchange(other.lifeline_, nullptr)) {}
    TacWeakRef& operator=(TacWeakRef other) noexcept {
        std::swap(target_, other.target_);
        std::swap(lifeline_, other.lifeline_);
        return *this;
    }
    ~TacWeakRef() {
        if (lifeline_ != nullptr) lifeline_->Drop();
    }

    T* Get() const {
        return lifeline_ != nullptr && lifeline_->Alive.load(std::memory_order_acquire) ? target_ : nullptr;
    }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Reset() { *this = TacWeakRef(); }

    friend bool operator==(const TacWeakRef& ref, const T* target) { return ref.Get() == target; }
    friend bool operator==(const TacWeakRef& a, const TacWeakRef& b) { return a.Get() == b.Get(); }

private:
    template <class U>
    friend class TacWeakRef;

    T* target_ = nullptr;
    TacWeakLifeline* lifeline_ = nullptr;
};

} // namespace velmar
