#pragma once

#include <memory>
#include <vector>

namespace velmar {

class TacBaseMetadataProvider;
class TacBaseSyntaxProvider;
class TacUpdatablePersistent;

// A syntax-provider class as the registry knows it: its name and its virtual constructor.
struct TacSyntaxProviderClass {
    using Constructor = std::unique_ptr<TacBaseSyntaxProvider> (*)(TacUpdatablePersistent* owner);

    const char* Name;
    Constructor Create;

    template <class Provider>
    static std::unique_ptr<TacBaseSyntaxProvider> Construct(TacUpdatablePersistent* owner) {
        return std::make_unique<Provider>(owner);
    }
};

// The syntax-provider classes of the program in order of registration, which is the order in which
// automatic detection asks them whether the connected server is theirs.
class TacSyntaxProvidersList {
public:
    // Appends the class; a class registered twice is asked twice.
    void Register(const TacSyntaxProviderClass& providerClass) { classes_.push_back(&providerClass); }
    int GetCount() const { return static_cast<int>(classes_.size()); }
    // Raises EListError outside the list.
    const TacSyntaxProviderClass& GetItem(int index) const;

    // Asks a new provider of each class in order whether the metadata provider's server is its dialect: the
    // first that is certain wins at once, else the first that thinks it possible, else none. Nothing is
    // asked of a connection that cannot run SQL. An error of a provider's detection passes on.
    const TacSyntaxProviderClass* FindClassForConnection(TacBaseMetadataProvider& metadataProvider) const;

private:
    std::vector<const TacSyntaxProviderClass*> classes_;
};

// The program's registry, which the dialects fill at start-up.
TacSyntaxProvidersList& GetSyntaxProvidersList();

// FindClassForConnection on the program's registry.
const TacSyntaxProviderClass* FindSyntaxProviderClassForConnection(TacBaseMetadataProvider& metadataProvider);

} // namespace velmar
