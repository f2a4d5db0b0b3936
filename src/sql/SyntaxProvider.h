#pragma once

#include "sql/UpdatablePersistent.h"
#include "sql/tree/NodeClass.h"

#include <cstdint>
#include <string>
#include <vector>

namespace velmar {

enum class TacIdentCaseSensitivity : std::uint8_t { icsNonSensitive, icsSensitiveUpperCase, icsSensitiveLowerCase };

// One SQL dialect as the SQL core sees it: its quotes and case rule, its answers to the builders, and the
// extender classes it attaches to syntax-tree nodes. Contexts listen to its change and destroy notifications.
class TacBaseSyntaxProvider : public TacUpdatablePersistent {
public:
    explicit TacBaseSyntaxProvider(TacUpdatablePersistent* owner = nullptr);
    std::string ClassName() const override { return "TacBaseSyntaxProvider"; }

    // Raises Exception "Extender for "<node class>" already registered!" when the node class has one.
    void RegisterExtender(const TastNodeClass& nodeClass, const TastNodeClass& extenderClass);
    // The extender registered for exactly this class; with inherited, else the one registered for the
    // nearest ancestor (the first registered among equally near ones); else null.
    virtual const TastNodeClass* FindExtenderClass(const TastNodeClass& nodeClass, bool inherited) const;

    virtual TacIdentCaseSensitivity GetIdentCaseSens() const { return identCaseSens_; }
    virtual void SetIdentCaseSens(TacIdentCaseSensitivity value);
    bool IdentCaseSensitive() const { return GetIdentCaseSens() != TacIdentCaseSensitivity::icsNonSensitive; }
    bool IdentFoldsToUpper() const { return GetIdentCaseSens() == TacIdentCaseSensitivity::icsSensitiveUpperCase; }

    virtual std::u16string GetOpeningQuote() const { return u"\""; }
    virtual std::u16string GetClosingQuote() const { return u"\""; }
    // The last word on whether a name the grammar reads as an identifier may be written without quotes.
    virtual bool AcceptsPlainIdentifier(const std::u16string& /*text*/) const { return true; }

private:
    struct ExtenderEntry {
        const TastNodeClass* NodeClass;
        const TastNodeClass* ExtenderClass;
    };
    std::vector<ExtenderEntry> extenders_;
    TacIdentCaseSensitivity identCaseSens_ = TacIdentCaseSensitivity::icsSensitiveUpperCase;
};

} // namespace velmar
