#pragma once

#include <atomic>
#include <memory>
#include <type_traits>
#include <utility>

namespace velmar {

class TastNodeBase;
class TacBaseSQLContext;
struct TastFieldsTable;

// Frees a node. A node freed while another node is being freed on the same thread waits in a queue that the
// outermost call empties, so that freeing a tree of any depth never nests more than one destructor deep.
struct TastNodeDeleter {
    void operator()(TastNodeBase* node) const noexcept;
};

// The owner of a syntax-tree node or extender. Every owning reference of the tree is one of these.
template <class T>
using TastPtr = std::unique_ptr<T, TastNodeDeleter>;

// What the tree knows of a node or extender class at run time: its name, its parent class and how to make
// one in a context. Every node and extender class has exactly one, so classes compare by address.
struct TastNodeClass {
    // Null for abstract classes and for classes made only with other arguments.
    using Factory = TastPtr<TastNodeBase> (*)(TacBaseSQLContext& context);

    const char* Name;
    const TastNodeClass* Parent;
    Factory Create;
    // The child-field table of this class's objects once they have registered their first field of this class,
    // which follows the same table of registered fields in every object (those of the parent classes). Set on
    // the first such object of the program.
    mutable std::atomic<const TastFieldsTable*> FirstFields{nullptr};

    // The number of parent steps from this class to ancestor (0 for the class itself), or -1 when ancestor
    // is not among them.
    int DistanceTo(const TastNodeClass& ancestor) const {
        int distance = 0;
        for (const TastNodeClass* c = this; c != nullptr; c = c->Parent, ++distance)
            if (c == &ancestor) return distance;
        return -1;
    }
    bool InheritsFrom(const TastNodeClass& ancestor) const { return DistanceTo(ancestor) >= 0; }
};

// Makes nodes. A node is complete only after AfterConstruction, which chooses its extender with the virtual
// class of the whole object, so nodes are never made with new or make_unique: use NewNode (or a class's
// Create through TastNodeClass). Node classes may keep their constructors protected: the class macro makes
// this class their friend.
class TastNodeFactory {
public:
    template <class T, class... Args>
    static TastPtr<T> New(TacBaseSQLContext& context, Args&&... args);

    template <class T>
    static constexpr TastNodeClass::Factory FactoryOf() {
        if constexpr (!std::is_abstract_v<T> && requires(TacBaseSQLContext & context) { new T(context); })
            return [](TacBaseSQLContext& context) -> TastPtr<TastNodeBase> { return New<T>(context); };
        else
            return nullptr;
    }
};

template <class T, class... Args>
TastPtr<T> NewNode(TacBaseSQLContext& context, Args&&... args) {
    return TastNodeFactory::New<T>(context, std::forward<Args>(args)...);
}

// Declares the run-time class of a node or extender class; put it first in the class body. Members after
// it are public.
#define VELMAR_NODE_CLASS(ClassName, ParentClass)                                                                      \
public:                                                                                                                \
    using Inherited = ParentClass;                                                                                     \
    static const ::velmar::TastNodeClass& StaticClass() {                                                              \
        static const ::velmar::TastNodeClass nodeClass{#ClassName, &ParentClass::StaticClass(),                        \
                                                       ::velmar::TastNodeFactory::FactoryOf<ClassName>()};             \
        return nodeClass;                                                                                              \
    }                                                                                                                  \
    const ::velmar::TastNodeClass& ClassType() const override { return StaticClass(); }                                \
    friend class ::velmar::TastNodeFactory;

} // namespace velmar
