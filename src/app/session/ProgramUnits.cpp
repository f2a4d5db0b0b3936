#include "app/session/ProgramUnits.h"

#include "dialects/auto/SyntaxProviderRegistration.h"
#include "sql/providers/ADOMetadataProvider.h"

namespace velmar {

void InitializeProgramUnits() {
    RegisterSyntaxProviders();
    RegisterADOMetadataProvider();
}

} // namespace velmar
