/*
 * Implements settings objects that batch their change notifications and store their options as
 * text. A setter reports through Changed, which either marks a running update or opens a short
 * one, and EndUpdate of the outermost update passes the news to the owner and the handlers.
 * Storing and reading both work from the list that PublishedProperties returns, descending into
 * nested objects. Reading takes a full snapshot first, so that a failure halfway can be undone.
 */
#include "sql/UpdatablePersistent.h"

#include "rtl/Exception.h"
#include "rtl/Format.h"
#include "rtl/StrToNumber.h"
#include "rtl/Unicode.h"

#include <algorithm>

namespace velmar {

TacUpdatablePersistent::TacUpdatablePersistent(TacUpdatablePersistent* owner) : owner_(owner) {}

// Handlers run when the derived parts are already destroyed, so virtual calls on the sender reach
// only this class's versions.
TacUpdatablePersistent::~TacUpdatablePersistent() { destroyEvent_(this); }

void TacUpdatablePersistent::Assign(const TacUpdatablePersistent& source) {
    throw EConvertError(Format("Cannot assign a %s to a %s", {source.ClassName(), ClassName()}));
}

void TacUpdatablePersistent::BeginUpdate() { ++updateCount_; }

// Must pair with BeginUpdate. With two updates open, the first call only lowers the count from 2
// to 1; the second notifies if a change is pending.
void TacUpdatablePersistent::EndUpdate() {
    // The count drops and the mark clears even when a change handler raises; otherwise the object would
    // stay "updating" for good and never notify again.
    struct Leave {
        TacUpdatablePersistent& self;
        bool notify;
        // Runs after DoChange, so the count is still 1 while handlers run. A change a handler
        // makes to this object only sets the mark, which is then cleared: it causes no second
        // round and no endless recursion.
        ~Leave() {
            if (notify) {
                self.changePending_ = false;
            }
            --self.updateCount_;
        }
    } leave{*this, updateCount_ == 1 && changePending_};
    if (leave.notify) {
        DoChange();
    }
}

void TacUpdatablePersistent::Changed() {
    if (IsUpdating()) {
        changePending_ = true;
        return;
    }
    // Going through a short update gives a single change the same protection against re-entry as a
    // batch.
    BeginUpdate();
    changePending_ = true;
    EndUpdate();
}

void TacUpdatablePersistent::DoChange() {
    if (owner_ != nullptr) {
        // An owner that is itself updating only records this, so changes in several nested objects
        // reach its handlers as one notification.
        owner_->Changed();
    }
    changeEvent_(this);
    if (OnChange) {
        OnChange(this);
    }
}

TacStoredProperties TacUpdatablePersistent::WriteProperties() { return StoreProperties(false); }

TacStoredProperties TacUpdatablePersistent::StoreProperties(bool all) {
    TacStoredProperties result;
    for (const auto& property : PublishedProperties()) {
        // Object options have empty Get and Set functions, and calling an empty std::function
        // throws, so this test must come first.
        if (property.Object != nullptr) {
            auto nested = property.Object->StoreProperties(all);
            if (!nested.empty()) {
                result.push_back({property.Name, {}, std::move(nested)});
            }
            continue;
        }
        auto value = property.Get();
        // No entry is found when RecordCreatedValues never ran; then the class default alone
        // decides.
        const auto created = std::find_if(createdValues_.begin(), createdValues_.end(),
                                          [&property](const auto& entry) { return entry.first == property.Name; });
        // A value equal to the class default is still written when the object was created with another
        // value, or reading it back into a new object would lose it.
        const bool differsFromCreated = created != createdValues_.end() && created->second != value;
        // With default "False" and created value "True", a present "False" is written because it
        // differs from the created value, and a present "True" because it differs from the
        // default.
        if (all || value != property.DefaultValue || differsFromCreated) {
            result.push_back({property.Name, std::move(value), {}});
        }
    }
    return result;
}

void TacUpdatablePersistent::RecordCreatedValues() {
    createdValues_.clear();
    for (const auto& property : PublishedProperties()) {
        if (property.Object != nullptr) {
            // A nested object keeps its own record, so createdValues_ holds value options only.
            property.Object->RecordCreatedValues();
        } else {
            createdValues_.emplace_back(property.Name, property.Get());
        }
    }
}

void TacUpdatablePersistent::ReadProperties(const TacStoredProperties& properties) {
    // Values equal to their defaults are included, since the rollback must also reset options that
    // were at their default before the read.
    const TacStoredProperties previous = StoreProperties(true);
    WithinUpdate([&] {
        try {
            ApplyProperties(properties);
        } catch (...) {
            // Still inside the update, so this object's handlers hear at most once about the
            // failed read and its rollback together.
            ApplyProperties(previous);
            throw;
        }
    });
}

void TacUpdatablePersistent::ApplyProperties(const TacStoredProperties& properties) {
    const auto published = PublishedProperties();
    // Options are set in stored order, so a name that occurs twice ends with its last value. Those
    // set before an error stay set until ReadProperties restores them.
    for (const auto& stored : properties) {
        const auto found = std::find_if(published.begin(), published.end(),
                                        [&stored](const auto& property) { return property.Name == stored.Name; });
        if (found == published.end()) {
            throw EReadError(Format("Property %s does not exist", {stored.Name}));
        }
        if (found->Object != nullptr) {
            // The nested object is not put into an update of its own, so its own handlers may fire
            // for each changed option, while an updating owner collects them.
            found->Object->ApplyProperties(stored.Properties);
        } else {
            found->Set(stored.Value);
        }
    }
}

// The closures refer to this object and its field, so the property must not be used after the
// object is gone. Writing goes through SetOption, so an equal value notifies nobody.
TacPublishedProperty TacUpdatablePersistent::BoolProperty(std::string name, bool& field, bool defaultValue) {
    return {std::move(name), [&field] { return BoolPropertyText(field); },
            [this, &field](const std::string& text) { SetOption(field, BoolFromPropertyText(text)); },
            BoolPropertyText(defaultValue), nullptr};
}

TacPublishedProperty TacUpdatablePersistent::IntProperty(std::string name, int& field, int defaultValue) {
    return {std::move(name), [&field] { return IntToStr(field); },
            [this, &field](const std::string& text) { SetOption(field, IntFromPropertyText(text)); },
            IntToStr(defaultValue), nullptr};
}

TacPublishedProperty TacUpdatablePersistent::StringProperty(std::string name, std::u16string& field,
                                                            const std::u16string& defaultValue) {
    return {std::move(name), [&field] { return Utf16ToUtf8(field); },
            [this, &field](const std::string& text) { SetOption(field, Utf8ToUtf16(text)); }, Utf16ToUtf8(defaultValue),
            nullptr};
}

TacPublishedProperty TacUpdatablePersistent::ObjectProperty(std::string name, TacUpdatablePersistent& object) {
    return {std::move(name), {}, {}, {}, &object};
}

std::string BoolPropertyText(bool value) { return value ? "True" : "False"; }

// Exact match only: "true" or "1" raises.
bool BoolFromPropertyText(const std::string& text) {
    if (text == "True") {
        return true;
    }
    if (text == "False") {
        return false;
    }
    throw EReadError("Invalid property value");
}

int IntFromPropertyText(const std::string& text) {
    std::int32_t value = 0;
    if (!TryStrToInt(text, value)) {
        throw EReadError("Invalid property value");
    }
    return value;
}

// The index is the enumeration value callers cast to, so names must stand in declaration order;
// the second name gives 1.
std::size_t EnumIndexFromPropertyText(const std::string& text, const char* const* names, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        if (text == names[i]) {
            return i;
        }
    }
    throw EReadError("Invalid property value");
}

} // namespace velmar
