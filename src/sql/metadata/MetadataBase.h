#pragma once

#include "rtl/WeakRef.h"
#include "sql/UpdatablePersistent.h"

#include <memory>
#include <string>

namespace velmar {

class TacBaseSQLContext;
class TastTokenIdentifier;
class TSQLQualifiedName;

// The root of the metadata model: every object, list and item lives in one SQL context, in which all its
// names are made, and passes its changes on to its owner.
class TacMetadataBase : public TacUpdatablePersistent, public TacWeakTarget {
public:
    TacMetadataBase(TacUpdatablePersistent* owner, TacBaseSQLContext& context)
        : TacUpdatablePersistent(owner), context_(context) {}
    ~TacMetadataBase() override { ReleaseWeakRefs(); }
    std::string ClassName() const override { return "TacMetadataBase"; }

    TacBaseSQLContext& Context() const { return context_; }
    // Copied by Assign; the model does not read it.
    int Tag = 0;

    // From another metadata item: the Tag. Any other source raises EConvertError.
    void Assign(const TacUpdatablePersistent& source) override;
    // A new, empty instance of this item's class with that owner and context.
    virtual std::unique_ptr<TacMetadataBase> CreateNew(TacUpdatablePersistent* owner,
                                                       TacBaseSQLContext& context) const = 0;

private:
    TacBaseSQLContext& context_;
};

// A copy of the item made by its class's CreateNew with that owner and context; the caller owns it.
std::unique_ptr<TacMetadataBase> CloneMetadataItem(const TacMetadataBase& source, TacUpdatablePersistent* owner,
                                                   TacBaseSQLContext& context);

// The target copies the source; a null source empties it.
void AssignIdentifier(TastTokenIdentifier& target, const TastTokenIdentifier* source);
void AssignQualifiedName(TSQLQualifiedName& target, const TSQLQualifiedName* source);
// The full name of an object: the database's parts, the schema when it is not empty, then the name.
void BuildFullName(TSQLQualifiedName& fullName, const TSQLQualifiedName& database, const TastTokenIdentifier& schema,
                   const TastTokenIdentifier& name);

// CreateNew of a class made by a constructor (owner, context).
#define VELMAR_METADATA_CLASS(Class)                                                                                   \
    std::string ClassName() const override { return #Class; }                                                          \
    std::unique_ptr<TacMetadataBase> CreateNew(TacUpdatablePersistent* owner, TacBaseSQLContext& context)              \
        const override {                                                                                               \
        return std::make_unique<Class>(owner, context);                                                                \
    }

} // namespace velmar
