/*
 * Probes a server with a statement, compares database names and scans numbers out of text. The
 * helpers keep no state: the provider or context comes from the caller, and a caller reads
 * successive numbers by passing one 1-based position through SkipNonDigits and then ReadDigits.
 */
#include "sql/catalog/CatalogRoutines.h"

#include "sql/SQLContext.h"
#include "sql/metadata/MetadataProvider.h"
#include "sql/tree/QualifiedName.h"

#include <climits>

namespace velmar {

int DetectByStatement(TacBaseMetadataProvider& provider, const std::u16string& sql, int answer) {
    if (!provider.CanExecSQL()) return daCannotTell;
    try {
        provider.ExecSQLChecked(sql);
        return answer;
    } catch (const std::exception&) {
        return daNotThisServer;
    }
}

bool CanRunCatalogSQL(const TacBaseSQLContext& context) {
    return context.MetadataProvider() != nullptr && context.MetadataProvider()->CanExecSQL();
}

bool IsOtherDatabase(const TacBaseSQLContext& context, const TSQLQualifiedName* database,
                     const TastNodeHandle& current) {
    if (database == nullptr || database->IsEmpty()) return false;
    const auto* currentName = current ? NodeAs<TSQLQualifiedName>(current.get()) : nullptr;
    // A current name that is missing or of another node type counts as no difference, so the
    // caller stays with the current database.
    if (currentName == nullptr) return false;
    const TacQualifiedNameParts asked = database->NameParts();
    const TacQualifiedNameParts known = currentName->NameParts();
    return !context.SameQualifiedName(&asked, &known);
}

int SkipNonDigits(const std::u16string& text, int pos) {
    const int length = static_cast<int>(text.size());
    while (pos <= length &&
           (text[static_cast<std::size_t>(pos - 1)] < u'0' || text[static_cast<std::size_t>(pos - 1)] > u'9'))
        ++pos;
    return pos;
}

int ReadDigits(const std::u16string& text, int& pos) {
    const int length = static_cast<int>(text.size());
    long long value = 0;
    while (pos <= length && text[static_cast<std::size_t>(pos - 1)] >= u'0' &&
           text[static_cast<std::size_t>(pos - 1)] <= u'9') {
        // Growth stops once the value reaches INT_MAX, which keeps the product within long long,
        // yet the digits are still consumed: 99999999999 ends as INT_MAX with pos past its last
        // digit.
        if (value < INT_MAX) value = value * 10 + (text[static_cast<std::size_t>(pos - 1)] - u'0');
        ++pos;
    }
    return value > INT_MAX ? INT_MAX : static_cast<int>(value);
}

} // namespace velmar
