#pragma once

#include "dialects/sql92/SQL92SyntaxProvider.h"
#include "querybuilder/Controls.h"
#include "querybuilder/QueryBuilder.h"
#include "querybuilder/QueryBuilderControlOwner.h"
#include "querybuilder/QueryBuilderViews.h"
#include "sql/tree/SelectItem.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace velmar::test {

// A model object that writes what happens to it into a shared log: "<name>.revalidate", "<name>.after" and
// "<name>.event" for each delivery.
class LoggingObject : public TacQueryBuilderControlOwner {
public:
    LoggingObject(TacQueryBuilderControlOwner& owner, TacQueryBuilder& queryBuilder, std::string name,
                  std::vector<std::string>& log)
        : TacQueryBuilderControlOwner(&owner, &owner, queryBuilder), name_(std::move(name)), log_(log) {
        // The handler captures this, so the object has to stay where it was built.
        ChangeEvent().Add([this](TacQueryBuilderControlOwner*) { log_.push_back(name_ + ".event"); });
    }

    // Hooks that let a test act in the middle of a delivery. Each runs after its own log entry, so
    // whatever it triggers is logged later; an empty hook is skipped.
    std::function<void()> OnRevalidate;
    std::function<void()> OnAfterChange;
    int Controls = 0;

    void Revalidate() override {
        log_.push_back(name_ + ".revalidate");
        if (OnRevalidate) OnRevalidate();
    }
    void AfterChange() override {
        // Logged before the base call, so an ".event" entry raised by that call comes after
        // ".after" in the log.
        log_.push_back(name_ + ".after");
        TacQueryBuilderControlOwner::AfterChange();
        if (OnAfterChange) OnAfterChange();
    }
    int GetControlCount() override { return Controls; }
    const std::string& Name() const { return name_; }
    TastPtr<TastNode> BuildNode() override {
        ++Builds;
        return NewNode<TSQLSelectItemAllColumns>(SQLContext());
    }
    // Counts the calls of BuildNode, so a test can tell a fresh build from a reused result.
    int Builds = 0;

private:
    std::string name_;
    std::vector<std::string>& log_;
};

// A control that records what the model asked of it.
class FakeControl : public TControl, public IacControl, public IacPersistentControl, public IacUnionOperatorControl {
public:
    explicit FakeControl(std::vector<std::string>& log, std::string name) : log_(log), name_(std::move(name)) {}
    // Freeing is logged too, so a test can check that it comes after steps such as ".unparented";
    // the log must still exist at that point.
    ~FakeControl() override { log_.push_back(name_ + ".freed"); }
    void SetVisible(bool visible) override { log_.push_back(name_ + (visible ? ".shown" : ".hidden")); }
    void RemoveFromParent() override { log_.push_back(name_ + ".unparented"); }
    void MarkDestroying() override { log_.push_back(name_ + ".destroying"); }
    void UpdateControl(TacQueryBuilderControlOwner&) override { log_.push_back(name_ + ".updated"); }
    void StoreState(TacQueryBuilderControlOwner&) override { log_.push_back(name_ + ".stored"); }
    void RestoreState(TacQueryBuilderControlOwner&) override { log_.push_back(name_ + ".restored"); }
    void SetOperatorText(const std::u16string& text) override {
        // Each UTF-16 unit is cut to one char, which keeps ASCII operator texts intact but not
        // other characters.
        log_.push_back(name_ + ".operator " + std::string(text.begin(), text.end()));
    }
    void SetAll(bool all) override { log_.push_back(name_ + (all ? ".all" : ".not all")); }

private:
    std::vector<std::string>& log_;
    std::string name_;
};

// Views that make FakeControls named "<object>.c<index>" ("model" for objects other than LoggingObjects)
// and count the posts of the builder.
class FakeViews : public IacQueryBuilderViews {
public:
    explicit FakeViews(std::vector<std::string>& log) : log_(log) {}
    std::unique_ptr<TControl> CreateControl(TacQueryBuilderControlOwner& object, int index) override {
        // The cast gives null for a model object that is not a LoggingObject, and "model" is used
        // then; the first control of an object named "q" is "q.c0".
        const auto* logging = dynamic_cast<LoggingObject*>(&object);
        return std::make_unique<FakeControl>(log_, (logging != nullptr ? logging->Name() : std::string("model")) +
                                                       ".c" + std::to_string(index));
    }
    void MessagesPosted() override { ++Posts; }
    int Posts = 0;

private:
    std::vector<std::string>& log_;
};

// Counts the builder's OnSQLUpdated.
struct UpdateCounter {
    // The callback captures this, so a counter must not be copied or moved once it is attached. It
    // also takes the place of a handler set on OnSQLUpdated before.
    explicit UpdateCounter(TacQueryBuilder& builder) {
        builder.OnSQLUpdated = [this](TacQueryBuilder&) { ++Count; };
    }
    int Count = 0;
};

// A builder whose notifications are counted from the last text loaded. It reads SQL-92, the dialect of the
// texts the tests load.
class BuilderTest : public ::testing::Test {
protected:
    BuilderTest() {
        builder.SetSyntaxProvider(&sql92);
        // Setting the provider may itself notify, so the count starts again from zero.
        updates.Count = 0;
    }
    ~BuilderTest() override { builder.SetSyntaxProvider(nullptr); }

    // Declared before the builder, so it is destroyed after the builder that points to it. The
    // counter comes last because its initializer needs a constructed builder.
    TacSQL92SyntaxProvider sql92;
    TacQueryBuilder builder;
    UpdateCounter updates{builder};

    void Load(const std::u16string& text) {
        builder.SetQueryText(text);
        updates.Count = 0;
    }
};

} // namespace velmar::test
