// The metadata XML reader: any text either raises and leaves the container holding what it held, or
// replaces its objects; what was read writes a text that reads back and writes the same text again.

#include "dialects/sql92/SQL92SyntaxProvider.h"
#include "rtl/Exception.h"
#include "rtl/Unicode.h"
#include "sql/SQLContext.h"
#include "sql/metadata/MetadataContainer.h"
#include "sql/metadata/MetadataObject.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

using namespace velmar;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TacSQL92SyntaxProvider syntax;
    TacBaseSQLContext context;
    context.SetSyntaxProvider(&syntax);
    TacMetadataContainer container(nullptr, context);
    container.SetOffline(true);
    container.ReplaceFromXMLText(u"<metadata><table><name name=\"KEPT\" case_sens=\"0\"/><fields><field><name>"
                                 u"<item name=\"ID\" case_sens=\"0\"/></name></field></fields></table></metadata>");
    const std::u16string before = container.GetXMLText();

    try {
        container.ReplaceFromXMLText(Utf8ToUtf16(std::string_view(reinterpret_cast<const char*>(data), size)));
    } catch (const Exception&) {
        if (container.GetXMLText() != before) std::abort();
        return 0;
    }
    const std::u16string written = container.GetXMLText();
    TacMetadataContainer back(nullptr, context);
    back.SetOffline(true);
    back.ReplaceFromXMLText(written);
    if (back.GetXMLText() != written) std::abort();
    return 0;
}
