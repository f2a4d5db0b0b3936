/*
 * Gives the provider's field loading its default path: each Load method checks CanExecSQL and then
 * calls the matching Do step, which a connection kind can override. Without SQL the object is left
 * untouched.
 */
#include "sql/MetadataProvider.h"

#include "data/TDataSet.h"
#include "rtl/Exception.h"
#include "sql/MetadataObject.h"

namespace velmar {

std::unique_ptr<TDataSet> TacBaseMetadataProvider::OpenSQL(const std::u16string&) {
    throw EInvalidOperation(ClassName() + " has no connection to run SQL on");
}

void TacBaseMetadataProvider::LoadTableFields(TacBaseSQLContext& context, TacMetadataObject& table) {
    if (CanExecSQL()) DoLoadTableFields(context, table);
}

void TacBaseMetadataProvider::LoadViewFields(TacBaseSQLContext& context, TacMetadataObject& view) {
    if (CanExecSQL()) DoLoadViewFields(context, view);
}

void TacBaseMetadataProvider::LoadProcedureMetadata(TacBaseSQLContext& context, TacMetadataProcedure& procedure) {
    if (!CanExecSQL()) return;
    // Parameters and then fields are loaded inside one WithinUpdate call.
    procedure.WithinUpdate([&] {
        DoLoadProcedureParameters(context, procedure);
        DoLoadProcedureFields(context, procedure);
    });
}

void TacBaseMetadataProvider::LoadSynonymFields(TacBaseSQLContext& context, TacMetadataObject& synonym) {
    if (CanExecSQL()) DoLoadSynonymFields(context, synonym);
}

// Defined here because passing a procedure as a TacMetadataObject needs the full class, which the
// header only declares.
void TacBaseMetadataProvider::DoLoadProcedureFields(TacBaseSQLContext& context, TacMetadataProcedure& procedure) {
    LoadFieldsByProbe(context, procedure);
}

} // namespace velmar
