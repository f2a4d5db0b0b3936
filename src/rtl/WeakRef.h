#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>

namespace velmar {

// An object that TacWeakRef handles may point to. A copy is a new target: handles to the original do not
// follow it.
class TacWeakTarget {
public:
    TacWeakTarget() = default;
    TacWeakTarget(const TacWeakTarget& /*other*/) noexcept {}
    TacWeakTarget& operator=(const TacWeakTarget& /*other*/) noexcept { return *this; }
    virtual ~TacWeakTarget() = default;

protected:
    // Every handle to this object reads null from now on, before the object is gone.
    void ReleaseWeakRefs() noexcept { lifeline_.reset(); }

private:
    template <class T>
    friend class TacWeakRef;

    // Made on the first handle, so objects nobody points to pay nothing but the empty pointer.
    const std::shared_ptr<const void>& Lifeline() const {
        if (!lifeline_) lifeline_ = std::make_shared<char>('\0');
        return lifeline_;
    }

    mutable std::shared_ptr<const void> lifeline_;
};

// A reference that does not own its target and reads null once the target is gone. T may be incomplete
// where the handle is declared, read or copied; it must be complete where a handle is made from a pointer.
template <class T>
class TacWeakRef {
public:
    TacWeakRef() = default;
    TacWeakRef(std::nullptr_t) {}
    TacWeakRef(T* target) : target_(target) {
        if (target != nullptr) lifeline_ = static_cast<const TacWeakTarget*>(target)->Lifeline();
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> TacWeakRef(const TacWeakRef<U>& other)
        : target_(other.target_), lifeline_(other.lifeline_) {}

    T* Get() const { return lifeline_.expired() ? nullptr : target_; }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Reset() {
        target_ = nullptr;
        lifeline_.reset();
    }

    friend bool operator==(const TacWeakRef& ref, const T* target) { return ref.Get() == target; }
    friend bool operator==(const TacWeakRef& a, const TacWeakRef& b) { return a.Get() == b.Get(); }

private:
    template <class U>
    friend class TacWeakRef;

    T* target_ = nullptr;
    std::weak_ptr<const void> lifeline_;
};

} // namespace velmar
