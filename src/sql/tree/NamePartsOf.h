#pragma once

#include "sql/NameParts.h"

namespace velmar {

class TastToken;
class TSQLQualifiedName;

// A tree name as the context's name rules read it.
TacNamePart NamePartOf(const TastToken& token);
TacQualifiedNameParts NamePartsOf(const TSQLQualifiedName& name);

} // namespace velmar
