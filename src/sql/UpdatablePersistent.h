#pragma once

#include "rtl/Event.h"
#include "rtl/Finally.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace velmar {

class TacUpdatablePersistent;

using TacNotificationEvent = MulticastEvent<TacUpdatablePersistent*>;

// One stored option: a value option has Name and Value; an object option has Name and the nested options
// that differ from their defaults.
struct TacStoredProperty {
    std::string Name;
    std::string Value;
    std::vector<TacStoredProperty> Properties;
    bool operator==(const TacStoredProperty&) const = default;
};
using TacStoredProperties = std::vector<TacStoredProperty>;

// How one published option is read and written as text. Object options set Object and leave the rest empty.
struct TacPublishedProperty {
    std::string Name;
    std::function<std::string()> Get;
    std::function<void(const std::string&)> Set;
    std::string DefaultValue;
    TacUpdatablePersistent* Object = nullptr;
};

// Text forms of option values as they are stored.
std::string BoolPropertyText(bool value);
bool BoolFromPropertyText(const std::string& text);
int IntFromPropertyText(const std::string& text);
std::size_t EnumIndexFromPropertyText(const std::string& text, const char* const* names, std::size_t count);

// A settings object with nested BeginUpdate/EndUpdate: changes made while updating are collected into one
// notification at the end of the outermost update. Every notification also reaches the owner.
class TacUpdatablePersistent {
public:
    using TNotifyEvent = std::function<void(TacUpdatablePersistent* sender)>;

    explicit TacUpdatablePersistent(TacUpdatablePersistent* owner);
    // Fires DestroyEvent; the owner is not told.
    virtual ~TacUpdatablePersistent();
    TacUpdatablePersistent(const TacUpdatablePersistent&) = delete;
    TacUpdatablePersistent& operator=(const TacUpdatablePersistent&) = delete;

    virtual std::string ClassName() const { return "TacUpdatablePersistent"; }
    // Copies the options of a source of the same class; any other source raises EConvertError.
    virtual void Assign(const TacUpdatablePersistent& source);

    TacUpdatablePersistent* Owner() const { return owner_; }
    void BeginUpdate();
    void EndUpdate();
    bool IsUpdating() const { return updateCount_ > 0; }
    // Records a change: notifies at once when idle, else at the end of the outermost update.
    void Changed();
    // Runs action between BeginUpdate and EndUpdate; the update also ends when action raises.
    template <class Action>
    void WithinUpdate(Action action) {
        BeginUpdate();
        Finally(action, [this] { EndUpdate(); });
    }

    TNotifyEvent OnChange;
    EventToken AddChangeHandler(TNotifyEvent handler) { return changeEvent_.Add(std::move(handler)); }
    void RemoveChangeHandler(EventToken token) { changeEvent_.Remove(token); }
    EventToken AddDestroyHandler(TNotifyEvent handler) { return destroyEvent_.Add(std::move(handler)); }
    void RemoveDestroyHandler(EventToken token) { destroyEvent_.Remove(token); }

    // The published options in published order (empty for a class without options).
    virtual std::vector<TacPublishedProperty> PublishedProperties() { return {}; }
    // The options that differ from their class defaults, or from the values the object was created with
    // where its owner creates it with others; object options as nested lists, left out when empty.
    TacStoredProperties WriteProperties();
    // Records the present values, nested objects included, as the values the object was created with.
    void RecordCreatedValues();
    // Applies stored options inside one update. An unknown name or a bad value raises EReadError and
    // leaves every option as it was.
    void ReadProperties(const TacStoredProperties& properties);

protected:
    // For an owner that hands its item to another owner.
    void SetOwner(TacUpdatablePersistent* owner) { owner_ = owner; }
    virtual void DoChange();

    template <class T>
    void SetOption(T& field, const T& value) {
        if (field != value) {
            field = value;
            Changed();
        }
    }

    TacPublishedProperty BoolProperty(std::string name, bool& field, bool defaultValue);
    TacPublishedProperty IntProperty(std::string name, int& field, int defaultValue);
    TacPublishedProperty StringProperty(std::string name, std::u16string& field, const std::u16string& defaultValue);
    TacPublishedProperty ObjectProperty(std::string name, TacUpdatablePersistent& object);
    // Enumerations are stored by the names of their values, in declaration order.
    template <class E, std::size_t N>
    TacPublishedProperty EnumProperty(std::string name, E& field, E defaultValue,
                                      const std::array<const char*, N>& names) {
        return {std::move(name), [&field, &names] { return std::string(names[static_cast<std::size_t>(field)]); },
                [this, &field, &names](const std::string& text) {
                    SetOption(field, static_cast<E>(EnumIndexFromPropertyText(text, names.data(), N)));
                },
                names[static_cast<std::size_t>(defaultValue)], nullptr};
    }

private:
    // With all set, every option; else those WriteProperties keeps.
    TacStoredProperties StoreProperties(bool all);
    void ApplyProperties(const TacStoredProperties& properties);

    TacUpdatablePersistent* owner_;
    std::vector<std::pair<std::string, std::string>> createdValues_;
    int updateCount_ = 0;
    bool changePending_ = false;
    TacNotificationEvent changeEvent_{MulticastEventOrder::CallsHandlersAddedWhileRaising};
    TacNotificationEvent destroyEvent_{MulticastEventOrder::CallsHandlersAddedWhileRaising};
};

// The Assign pattern of the option classes: when source is a Target, runs copy inside one update of
// target (so a whole copy notifies at most once); any other source goes to the base Assign, which raises.
template <class Target, class Copy>
void AssignOptions(Target& target, const TacUpdatablePersistent& source, Copy copy) {
    const auto* from = dynamic_cast<const Target*>(&source);
    if (from == nullptr) {
        target.TacUpdatablePersistent::Assign(source);
        return;
    }
    target.WithinUpdate([&] { copy(*from); });
}

} // namespace velmar
