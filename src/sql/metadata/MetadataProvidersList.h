#pragma once

#include <memory>
#include <vector>

namespace velmar {

class TacBaseMetadataProvider;
class TacUpdatablePersistent;

// A metadata-provider class as the registry knows it: its name and its virtual constructor.
struct TacMetadataProviderClass {
    using Constructor = std::unique_ptr<TacBaseMetadataProvider> (*)(TacUpdatablePersistent* owner);

    const char* Name;
    Constructor Create;

    template <class Provider>
    static std::unique_ptr<TacBaseMetadataProvider> Construct(TacUpdatablePersistent* owner) {
        return std::make_unique<Provider>(owner);
    }
};

// The metadata-provider classes that offer themselves to a connection editor, in order of registration.
class TacMetadataProvidersList {
public:
    void Register(const TacMetadataProviderClass& providerClass) { classes_.push_back(&providerClass); }
    int GetCount() const { return static_cast<int>(classes_.size()); }
    // Raises EListError outside the list.
    const TacMetadataProviderClass& GetItem(int index) const;

private:
    std::vector<const TacMetadataProviderClass*> classes_;
};

TacMetadataProvidersList& GetMetadataProvidersList();

} // namespace velmar
