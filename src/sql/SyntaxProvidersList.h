#pragma once

#include <memory>
#include <vector>

namespace velmar {

class TacBaseMetadataProvider;
class TacBaseSyntaxProvider;
class TacUpdatablePersistent;

// A syntax-provider class as the registry knows it: its name, its virtual constructor and its rank, the
// place of its dialect in automatic detection (its dialect's rank: lower ranks are asked first).
struct TacSyntaxProviderClass {
    using Constructor = std::unique_ptr<TacBaseSyntaxProvider> (*)(TacUpdatablePersistent* owner);

    const char* Name;
    Constructor Create;
    int Rank;

    template <class Provider>
    static std::unique_ptr<TacBaseSyntaxProvider> Construct(TacUpdatablePersistent* owner) {
        return std::make_unique<Provider>(owner);
    }
};

// The syntax-provider classes of the program by rank, which is the order in which automatic detection asks
// them whether the connected server is theirs. Classes of one rank keep the order of their registration.
class TacSyntaxProvidersList {
public:
    // Places the class after every class of its rank or a lower one, so that the order does not depend on the
    // order the dialects happen to register in; a class registered twice is asked twice.
    void Register(const TacSyntaxProviderClass& providerClass);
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
