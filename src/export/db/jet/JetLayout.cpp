/*
 * Keeps one constant table of offsets and sizes per format, built on first use and shared by
 * reference.
 */
#include "export/db/jet/JetLayout.h"

namespace velmar {

const TJetLayout& TJetLayout::Of(TJetFormat format) {
    static const TJetLayout jet3{TJetFormat::Jet3, 2048, 8, 12, 20, 43, 18, 8, 1, 133};
    static const TJetLayout jet4{TJetFormat::Jet4, 4096, 12, 16, 40, 63, 25, 12, 2, 69};
    return format == TJetFormat::Jet3 ? jet3 : jet4;
}

} // namespace velmar
