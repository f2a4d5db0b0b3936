/*
 * Walks a catalogue's tables and then its procedures with one running index. An index below the
 * table count is a table; past it, the count is subtracted to reach the procedure.
 */
#include "sql/providers/MetadataObjectFetcherFromADOX.h"

#include "sql/providers/AccessCatalogue.h"
#include "sql/tree/Token.h"

namespace velmar {

std::size_t TacMetadataObjectFetcherFromADOX::RowCount() const {
    return Catalog->Tables.size() + (Catalog->ProceduresAvailable ? Catalog->Procedures.size() : 0);
}

bool TacMetadataObjectFetcherFromADOX::OnTable() const { return rowIndex_ < Catalog->Tables.size(); }

void TacMetadataObjectFetcherFromADOX::First() { rowIndex_ = 0; }

bool TacMetadataObjectFetcherFromADOX::Eof() { return rowIndex_ >= RowCount(); }

void TacMetadataObjectFetcherFromADOX::Next() { ++rowIndex_; }

void TacMetadataObjectFetcherFromADOX::GetSchemaAndName(TastTokenIdentifier& /*schema*/, TastTokenIdentifier& name) {
    // With 3 tables, index 4 is Procedures[1]. The index must be below RowCount, so Eof has to be
    // asked before each read.
    name.SetText(OnTable() ? Catalog->Tables[rowIndex_].Name : Catalog->Procedures[rowIndex_ - Catalog->Tables.size()]);
    name.CaseSensitive = IdentCaseSensitive();
}

Value TacMetadataObjectFetcherFromADOX::GetTypeValue() {
    return OnTable() ? Value(Catalog->Tables[rowIndex_].Type) : Value("procedure");
}

} // namespace velmar
