#pragma once

#include "sql/tree/NodeBase.h"

#include <cstdint>
#include <string>

namespace velmar {

class TacBaseSQLContext;
class TSQLLimit;

// The LIMIT and OFFSET controls of a query-properties dialog: a tick and a count each. The dialogs' models
// derive from it beside their form base, so that the views reach the controls by these names.
class TacLimitEntries {
public:
    bool cbLimit = false;
    std::string eLimit = "0";
    bool cbOffset = false;
    std::string eOffset = "0";

    // How a dialect writes a LIMIT with an offset that was read in the offset-first form (LIMIT 10, 5).
    enum class OffsetFirst { Rewritten, Kept };

    // A row count or offset entry as a 32-bit integer. Raises EConvertError for text that is not one and for a
    // negative value, which would be written into the query as it stands.
    static std::int32_t NonNegativeEntry(const std::string& text, const char* clause);

protected:
    // LIMIT [OFFSET] held in one clause node: TSQLLimit, or a TSQLOffsetLimit (the offset-first form) or
    // TSQLLimitOffset with the offset. The offset belongs to the LIMIT: without LIMIT it is neither checked nor
    // saved.
    void LoadLimitClause(const TSQLLimit* limit);
    void ValidateLimitClause() const;
    // Both counts are converted before the clause changes, so that a bad entry leaves the query as it was.
    void SaveLimitClause(TastChild<TSQLLimit>& clause, TacBaseSQLContext& context, OffsetFirst offsetFirst) const;
    // LIMIT and OFFSET as clauses of their own, each ticked apart.
    void ValidateSeparateClauses() const;
};

} // namespace velmar
