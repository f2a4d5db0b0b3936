#pragma once

namespace velmar {

class TacBaseMetadataProvider;

// Whether the connection is an Access database, by its date literal: 0 no, 1 possibly (the literal parses
// but gives no value), 2 certainly, 3 cannot tell. Its objects come from the generic metadata provider.
int MSAccessDetectServer(TacBaseMetadataProvider& provider);

} // namespace velmar
