/*
 * Keeps the registered provider classes sorted by rank and picks one for a live connection.
 * Detection walks the shared list, creates a short-lived provider from each class and lets it
 * question the server. The list's order therefore decides between dialects that are equally
 * unsure.
 */
#include "sql/SyntaxProvidersList.h"

#include "rtl/Exception.h"
#include "rtl/Format.h"
#include "sql/SyntaxProvider.h"
#include "sql/metadata/MetadataProvider.h"

#include <algorithm>

namespace velmar {

namespace {

constexpr int kPossiblyThisServer = 1;
constexpr int kCertainlyThisServer = 2;

} // namespace

void TacSyntaxProvidersList::Register(const TacSyntaxProviderClass& providerClass) {
    // The search finds the first greater rank: among ranks 10, 20, 20, 30 a new 20 goes in at
    // index 3.
    const auto after = std::ranges::upper_bound(classes_, providerClass.Rank, {}, &TacSyntaxProviderClass::Rank);
    // Only the address is kept, so the class object must live as long as the list.
    classes_.insert(after, &providerClass);
}

const TacSyntaxProviderClass& TacSyntaxProvidersList::GetItem(int index) const {
    if (index < 0 || index >= GetCount()) throw EListError(Format("List index out of bounds (%d)", {index}));
    return *classes_[static_cast<std::size_t>(index)];
}

const TacSyntaxProviderClass*
TacSyntaxProvidersList::FindClassForConnection(TacBaseMetadataProvider& metadataProvider) const {
    if (!metadataProvider.CanExecSQL()) return nullptr;
    // The providers that think the server possibly theirs live until the end, as the first of them answers.
    std::vector<std::unique_ptr<TacBaseSyntaxProvider>> candidates;
    const TacSyntaxProviderClass* firstCandidate = nullptr;
    for (const TacSyntaxProviderClass* providerClass : classes_) {
        std::unique_ptr<TacBaseSyntaxProvider> provider = providerClass->Create(nullptr);
        const int answer = provider->DetectServer(metadataProvider);
        // Certainty beats an earlier possible match: with answers 1, 0, 2 the third class is
        // returned, not the first.
        if (answer == kCertainlyThisServer) return providerClass;
        if (answer == kPossiblyThisServer) {
            if (firstCandidate == nullptr) firstCandidate = providerClass;
            candidates.push_back(std::move(provider));
        }
    }
    return firstCandidate;
}

TacSyntaxProvidersList& GetSyntaxProvidersList() {
    // Built on the first call, so a registration made during static initialisation finds the list
    // ready whichever source file is initialised first.
    static TacSyntaxProvidersList list;
    return list;
}

const TacSyntaxProviderClass* FindSyntaxProviderClassForConnection(TacBaseMetadataProvider& metadataProvider) {
    return GetSyntaxProvidersList().FindClassForConnection(metadataProvider);
}

} // namespace velmar
