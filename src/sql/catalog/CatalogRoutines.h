#pragma once

#include "sql/NodeHandle.h"

#include <exception>
#include <string>

namespace velmar {

class TacBaseMetadataProvider;
class TacBaseSQLContext;
class TSQLQualifiedName;

// What the per-server catalogue routines share. A detection answers one of these; a loader answers 1 when it
// loaded and 0 when its caller should fall back to the metadata provider's own loading.
enum TacDetectAnswer : int { daNotThisServer = 0, daPossiblyThisServer = 1, daThisServer = 2, daCannotTell = 3 };

// Runs the probe statement: daCannotTell when the provider cannot run SQL (nothing is sent), the answer when
// the statement runs, daNotThisServer when it fails.
int DetectByStatement(TacBaseMetadataProvider& provider, const std::u16string& sql, int answer);

// Opens the fetcher's query; false when it fails (the fetcher keeps no dataset).
template <class Fetcher>
bool TryOpenQuery(Fetcher& fetcher) {
    try {
        fetcher.OpenQuery();
        return true;
    } catch (const std::exception&) {
        fetcher.CloseQuery();
        return false;
    }
}

// Whether the context's provider exists and can run SQL.
bool CanRunCatalogSQL(const TacBaseSQLContext& context);

// Whether the database names one other than the current one (current: a new name or null when it cannot be
// read); an empty or absent database is the current one.
bool IsOtherDatabase(const TacBaseSQLContext& context, const TSQLQualifiedName* database,
                     const TastNodeHandle& current);

// The position of the first digit at or after the 1-based position pos (one past the end when there is
// none), and the number the digits from there make, advancing pos past them; 0 when there are none.
int SkipNonDigits(const std::u16string& text, int pos);
int ReadDigits(const std::u16string& text, int& pos);

} // namespace velmar
