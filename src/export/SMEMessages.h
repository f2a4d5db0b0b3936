#pragma once

#include <string>

namespace velmar {

// Ids of the export messages the engine shows itself; the others name wizard pages and captions.
enum TSMEMessageId {
    SMsgPropertyNotSpecified = 0,
    SMsgUnsupportedGrid = 1,
    SMsgFileGenerated = 2,
    SMsgExportError = 3,
    SMsgExporting = 8,
    SMsgCantCreateProcessDialog = 9,
    SMsgCancel = 12,
    SMsgExportCanceled = 16,
    SMsgValuesNotWritten = 146,
    SMsgProtectedWithoutPassword = 147,
};

constexpr int SMEMessageCount = 148;

// The English text of an export message; empty for an id outside the table.
std::string SMEMessageText(int id);

// Default texts of Boolean values.
extern const char* const SMEBooleanTrue;
extern const char* const SMEBooleanFalse;

} // namespace velmar
