#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmar {

class TacBaseSQLContext;
class TacMetadataObject;

enum class TacMetadataFilterApplyFor : std::uint8_t { mfTables, mfViews, mfProcedures, mfSynonyms };

class TacMetadataFilterApplyForSet {
public:
    TacMetadataFilterApplyForSet(std::initializer_list<TacMetadataFilterApplyFor> kinds);
    static TacMetadataFilterApplyForSet All();

    bool Contains(TacMetadataFilterApplyFor kind) const { return (bits_ & Bit(kind)) != 0; }
    void Include(TacMetadataFilterApplyFor kind) { bits_ = static_cast<std::uint8_t>(bits_ | Bit(kind)); }
    void Exclude(TacMetadataFilterApplyFor kind) { bits_ = static_cast<std::uint8_t>(bits_ & ~Bit(kind)); }
    bool operator==(const TacMetadataFilterApplyForSet&) const = default;

private:
    static std::uint8_t Bit(TacMetadataFilterApplyFor kind) {
        return static_cast<std::uint8_t>(1U << static_cast<unsigned>(kind));
    }

    std::uint8_t bits_ = 0;
};

// One rule of a metadata filter: objects of the chosen kinds whose schema name matches the schema mask and
// whose name matches the object mask are admitted, or with Exclude removed. Masks take "%" for any run of
// characters and "_" for one character; an empty mask or "%" matches every name.
struct TacMetadataFilterItem {
    TacMetadataFilterApplyForSet ApplyFor = TacMetadataFilterApplyForSet::All();
    std::u16string SchemaMask = u"%";
    bool SchemaMaskCaseSensitive = true;
    std::u16string ObjectMask = u"%";
    bool ObjectMaskCaseSensitive = true;
    bool Exclude = false;

    bool operator==(const TacMetadataFilterItem&) const = default;
};

// A LIKE pattern made from a mask. Where a literal character of the mask is one of the pattern's wildcards,
// it stands behind kLikeEscape and Escaped is set, so that the LIKE needs an ESCAPE clause.
struct TacLikePattern {
    std::u16string Text;
    bool Escaped = false;
};

inline constexpr char16_t kLikeEscape = u'!';

// The mask's wildcards "%" and "_" become the two texts; the characters of a double-quoted or bracketed run
// are literals, without the quotes or brackets.
TacLikePattern MaskToLikePattern(std::u16string_view mask, std::u16string_view anyRun, std::u16string_view oneChar);

// The rules that decide which database objects the metadata loading takes, applied in memory to each new
// object (Accepts) and as a condition of the catalogue queries (BuildSQLCondition); both select the same
// objects. Include rules of a kind are alternatives, and when any exists an object must pass one of them;
// an exclude rule removes the objects that match both of its masks.
class TacMetadataFilter {
public:
    int GetCount() const { return static_cast<int>(items_.size()); }
    // Raises ERangeError "Range check error" for an index outside the rules.
    TacMetadataFilterItem& GetItem(int index) const;
    TacMetadataFilterItem& Add();
    void Clear() { items_.clear(); }

    // An object that is no table, view, procedure or synonym is accepted. A mask that is too long or has
    // more than 30 any-run wildcards raises ERangeError.
    bool Accepts(const TacMetadataObject& object) const;
    // The same rule for a row of the catalogue before an object is made of it: its kind, schema and name as
    // the catalogue gave them.
    bool AcceptsName(TacMetadataFilterApplyFor kind, std::u16string_view schema, std::u16string_view name) const;

    // The condition over the schema and name columns (SQL expressions) that keeps the rows of the kind that
    // Accepts would take, fit to stand after an "and"; empty for no restriction. Case-insensitive masks
    // compare through the dialect's upper-case function (Exception "acQBNoSyntaxProvider" when the context
    // has no syntax provider). Every pattern is written as a quoted string literal.
    std::u16string BuildSQLCondition(const TacBaseSQLContext& context, std::u16string_view schemaColumn,
                                     std::u16string_view nameColumn, TacMetadataFilterApplyFor kind,
                                     std::u16string_view anyRun, std::u16string_view oneChar) const;

private:
    // Items keep their addresses while rules are added.
    std::vector<std::unique_ptr<TacMetadataFilterItem>> items_;
};

} // namespace velmar
