/*
 * Publishes a dialect's identifier case rule as text by mapping the enumeration's number to a name
 * and back.
 */
#include "sql/SyntaxProviderProperties.h"

#include "sql/SyntaxProvider.h"

#include <array>

namespace velmar {

TacPublishedProperty IdentCaseSensProperty(TacBaseSyntaxProvider& provider) {
    // Indexed by the enumeration's number, so the entries must keep its order.
    static constexpr std::array<const char*, 3> kNames = {"icsNonSensitive", "icsSensitiveUpperCase",
                                                          "icsSensitiveLowerCase"};
    // Both closures hold the provider by reference, so it must outlive the property.
    return {"IdentCaseSens",
            [&provider] { return std::string(kNames[static_cast<std::size_t>(provider.GetIdentCaseSens())]); },
            [&provider](const std::string& text) {
                provider.SetIdentCaseSens(static_cast<TacIdentCaseSensitivity>(
                    EnumIndexFromPropertyText(text, kNames.data(), kNames.size())));
            },
            kNames[0], nullptr};
}

} // namespace velmar
