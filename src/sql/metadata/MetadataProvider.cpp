/*
 * Runs SQL for the metadata model and completes field lists from the field definitions that a
 * query's dataset reports. The checked calls test the connection object and then reach ExecSQL,
 * CreateDataset and SetDatasetSQL, which a concrete provider overrides; in this base they raise.
 * Field loading goes from a Load method through its Do step to LoadFieldsByProbe, which merges the
 * definitions into the object's list through AssignFieldDefToField. Connect counts the sessions it
 * opens, and ConnectionStamp reports that count.
 */
#include "sql/metadata/MetadataProvider.h"

#include "data/FieldDefs.h"
#include "data/TDataSet.h"
#include "rtl/Exception.h"
#include "rtl/Format.h"
#include "rtl/Unicode.h"
#include "sql/QueryBuilderError.h"
#include "sql/SQLContext.h"
#include "sql/SyntaxProvider.h"
#include "sql/metadata/MetadataField.h"
#include "sql/metadata/MetadataFieldsList.h"
#include "sql/metadata/MetadataObject.h"
#include "sql/tree/NodeWithCollection.h"
#include "sql/tree/QualifiedName.h"
#include "sql/tree/QualifiedNamesList.h"

#include <exception>

namespace velmar {

namespace {

// Runs the step; an error of the connection layer becomes the provider's error naming the SQL text.
template <class Step>
auto WrapQueryErrors(const std::u16string& sql, Step step) {
    try {
        return step();
    } catch (const EacQueryBuilderError&) {
        // Already in the provider's form: wrapping it again would put one "Error executing query"
        // message inside another.
        throw;
    } catch (const Exception& e) {
        throw EacQueryBuilderError(
            Format("Error executing query:\r%0:s\rMessage:\r%1:s", {Utf16ToUtf8(sql), std::string(e.what())}));
    }
}

// A one-part name of the definition's name, taken as it stands.
TastPtr<TSQLQualifiedName> FieldDefName(TacBaseSQLContext& context, const TFieldDef& fieldDef) {
    TastPtr<TSQLQualifiedName> name = NewNode<TSQLQualifiedName>(context);
    const TacBaseSyntaxProvider* syntax = context.SyntaxProvider();
    // Without a syntax provider the name is marked case sensitive.
    name->AddName(Utf8ToUtf16(fieldDef.Name()), syntax == nullptr || syntax->IdentCaseSensitive());
    return name;
}

} // namespace

TacBaseMetadataProvider::TacBaseMetadataProvider(TacUpdatablePersistent* owner) : TacUpdatablePersistent(owner) {}

TacBaseMetadataProvider::~TacBaseMetadataProvider() = default;

void TacBaseMetadataProvider::ExecSQL(const std::u16string&, const TParams*) { RaiseNoConnection(); }

std::unique_ptr<TDataSet> TacBaseMetadataProvider::CreateDataset(bool, bool) { RaiseNoConnection(); }

void TacBaseMetadataProvider::SetDatasetSQL(TDataSet&, const std::u16string&, const TParams*) { RaiseNoConnection(); }

void TacBaseMetadataProvider::RaiseNoConnection() const {
    // ClassName is virtual, so the message names the concrete provider whose step was left to the
    // base.
    throw EInvalidOperation(ClassName() + " has no connection to run SQL on");
}

void TacBaseMetadataProvider::Connect() {
    if (GetConnected()) return;
    if (OnBeforeConnect) OnBeforeConnect(*this);
    DoConnect();
    // Counted after DoConnect has returned, so a failed attempt leaves the stamp as it was, and
    // before OnAfterConnect, so that a handler reading ConnectionStamp already sees the new
    // session.
    ++sessions_;
    if (OnAfterConnect) OnAfterConnect(*this);
}

std::unique_ptr<TDataSet> TacBaseMetadataProvider::OpenSQL(const std::u16string& sql, const TParams* params,
                                                           bool forwardOnly) {
    CheckConnectionObject();
    // Connecting stays outside the wrapper, so a failure to connect is not reported as an error of
    // this SQL text.
    if (!GetConnected()) Connect();
    return WrapQueryErrors(sql, [&] {
        std::unique_ptr<TDataSet> dataSet = CreateDataset(true, true);
        SetDatasetSQL(*dataSet, sql, params);
        // The mode is set while the dataset is still closed. If Open raises, the unique_ptr frees
        // the dataset before the wrapped error reaches the caller.
        if (forwardOnly) dataSet->SetUniDirectional(true);
        dataSet->Open();
        return dataSet;
    });
}

// Checks the connection object but leaves errors of CreateDataset unwrapped, as there is no SQL
// text to name yet.
std::unique_ptr<TDataSet> TacBaseMetadataProvider::CreateCheckedDataset(bool forwardOnly, bool readOnly) {
    CheckConnectionObject();
    return CreateDataset(forwardOnly, readOnly);
}

void TacBaseMetadataProvider::ExecSQLChecked(const std::u16string& sql, const TParams* params) {
    CheckConnectionObject();
    if (!GetConnected()) Connect();
    WrapQueryErrors(sql, [&] { ExecSQL(sql, params); });
}

void TacBaseMetadataProvider::SetDatasetSQLChecked(TDataSet& dataSet, const std::u16string& sql,
                                                   const TParams* params) {
    CheckConnectionObject();
    WrapQueryErrors(sql, [&] { SetDatasetSQL(dataSet, sql, params); });
}

void TacBaseMetadataProvider::LoadDatabaseNames(TacBaseSQLContext&, TSQLQualifiedNamesList& names) { names.Clear(); }

void TacBaseMetadataProvider::LoadSchemaNames(TacBaseSQLContext&, TSQLIdentifiersCollection& schemas,
                                              const TSQLQualifiedName*) {
    schemas.Clear();
}

// Raises in both branches, so a provider that can list objects has to override it. The database is
// named in the message when the caller gave one that is not empty.
void TacBaseMetadataProvider::LoadObjects(TacBaseSQLContext&, TacMetadataContainer&, const TacMetadataFilter*,
                                          const TSQLQualifiedName* database) {
    if (database == nullptr || database->IsEmpty())
        throw Exception("Automatic loading of metadata is not supported by this metadata provider");
    throw Exception(Format("Automatic loading of metadata is not supported for database %s by this metadata provider",
                           {Utf16ToUtf8(const_cast<TSQLQualifiedName*>(database)->GetNameStr())}));
}

void TacBaseMetadataProvider::GetDefaultSchemas(TacBaseSQLContext&, TSQLIdentifiersCollection& schemas) {
    schemas.Clear();
}

// When the connection cannot run SQL, the table keeps the fields it has and no error is raised;
// the view, procedure and synonym loaders follow the same rule.
void TacBaseMetadataProvider::LoadTableFields(TacBaseSQLContext& context, TacMetadataObject& table) {
    if (CanExecSQL()) DoLoadTableFields(context, table);
}

void TacBaseMetadataProvider::LoadViewFields(TacBaseSQLContext& context, TacMetadataObject& view) {
    if (CanExecSQL()) DoLoadViewFields(context, view);
}

void TacBaseMetadataProvider::LoadProcedureMetadata(TacBaseSQLContext& context, TacMetadataProcedure& procedure) {
    if (!CanExecSQL()) return;
    // Both steps share one update. The parameters come first, so they are in place when the
    // default DoLoadProcedureFields asks the procedure for its probe SQL.
    procedure.WithinUpdate([&] {
        DoLoadProcedureParameters(context, procedure);
        DoLoadProcedureFields(context, procedure);
    });
}

void TacBaseMetadataProvider::LoadSynonymFields(TacBaseSQLContext& context, TacMetadataObject& synonym) {
    if (CanExecSQL()) DoLoadSynonymFields(context, synonym);
}

void TacBaseMetadataProvider::DoLoadProcedureFields(TacBaseSQLContext& context, TacMetadataProcedure& procedure) {
    LoadFieldsByProbe(context, procedure);
}

// Merges the probe's definitions into the list by name. If the list holds id and the probe reports
// id and name, id is completed with isNew false and name is added with isNew true. Fields the
// probe does not report stay in the list.
void TacBaseMetadataProvider::LoadFieldsByProbe(TacBaseSQLContext& context, TacMetadataObject& object) {
    // The context's provider runs the probe when there is one, even if the call came to another
    // provider.
    TacBaseMetadataProvider& provider = context.MetadataProvider() != nullptr ? *context.MetadataProvider() : *this;
    TacMetadataFieldsList& fields = object.GetFields();
    const std::u16string probe = object.GetProbeSQL({});
    // An object without probe SQL counts as a failed probe but leaves no probeError, so nothing is
    // rethrown for it at the end.
    bool failed = probe.empty();
    std::exception_ptr probeError;
    if (!failed) {
        std::unique_ptr<TDataSet> dataSet = provider.CreateCheckedDataset(true, true);
        provider.SetDatasetSQLChecked(*dataSet, probe, nullptr);
        try {
            dataSet->FieldDefs().Update();
            const TFieldDefs& defs = dataSet->FieldDefs();
            for (int i = 0; i < defs.Count(); ++i) {
                TastPtr<TSQLQualifiedName> name = FieldDefName(context, defs[i]);
                const int index = fields.IndexOfQualifiedName(*name);
                if (index >= 0) {
                    AssignFieldDefToField(context, defs[i], fields.GetField(index), false);
                } else {
                    TacMetadataField& field = fields.AddField();
                    field.SetName(*name);
                    AssignFieldDefToField(context, defs[i], field, true);
                }
            }
            // Set after the last definition is taken: an error halfway leaves the flag at the
            // value an earlier source gave it, and the fallback below depends on that value.
            fields.Loaded = true;
        } catch (const std::exception&) {
            failed = true;
            probeError = std::current_exception();
        }
    }
    if (failed && fields.Loaded)
        for (int i = 0; i < fields.GetCount(); ++i) ProbeOneField(context, object, fields.GetField(i));
    // An object no source gave fields keeps the probe's error, so that asking for its fields says why.
    if (probeError && fields.GetCount() == 0) std::rethrow_exception(probeError);
}

// Completes one listed field from a probe built for its name. Passing isNew as false keeps the
// field's own name, whatever the server calls the column.
void TacBaseMetadataProvider::ProbeOneField(TacBaseSQLContext& context, TacMetadataObject& object,
                                            TacMetadataField& field) {
    TacBaseMetadataProvider& provider = context.MetadataProvider() != nullptr ? *context.MetadataProvider() : *this;
    const std::u16string probe = object.GetProbeSQL(field.Name().GetRealNameStr());
    if (probe.empty()) return;
    std::unique_ptr<TDataSet> dataSet = provider.CreateCheckedDataset(true, true);
    provider.SetDatasetSQLChecked(*dataSet, probe, nullptr);
    try {
        dataSet->FieldDefs().Update();
    } catch (const std::exception&) {
        // The error is dropped so that one field the server rejects does not stop the loop in
        // LoadFieldsByProbe from probing the rest.
        return;
    }
    if (dataSet->FieldDefs().Count() > 0) AssignFieldDefToField(context, dataSet->FieldDefs()[0], field, false);
}

void TacBaseMetadataProvider::AssignFieldDefToField(TacBaseSQLContext& context, const TFieldDef& fieldDef,
                                                    TacMetadataField& field, bool isNew) const {
    if (isNew) field.SetName(*FieldDefName(context, fieldDef));
    field.FieldType = fieldDef.DataType();
    // A decimal field definition's size is its scale.
    if (fieldDef.DataType() == ftBCD || fieldDef.DataType() == ftFMTBcd) {
        // Zero stands for "not given". A decimal definition of size 4 turns Scale 0 into 4 and
        // leaves a Scale of 2 alone; for other types the same test guards Size.
        if (field.Scale == 0) field.Scale = fieldDef.Size();
    } else if (field.Size == 0) {
        field.Size = fieldDef.Size();
    }
    if (field.Precision == 0) field.Precision = fieldDef.Precision();
    // An existing field that is not nullable stays so, and a nullable one becomes not nullable
    // when the definition is required. ReadOnly works the other way round: once true, it stays
    // true.
    if (isNew || field.Nullable) field.Nullable = !fieldDef.Required();
    if (isNew || !field.ReadOnly) field.ReadOnly = fieldDef.ReadOnly();
}

void TacBaseMetadataProvider::LoadFieldsOfSQL(TacBaseSQLContext& /*context*/, const std::u16string& sql,
                                              TacMetadataFieldsList& fields) {
    fields.WithinUpdate([&] {
        fields.Clear();
        // Leaves the lambda with the list already cleared, so fields of an earlier query text do
        // not remain.
        if (!CanExecSQL() || sql.empty()) return;
        std::unique_ptr<TDataSet> dataSet = CreateCheckedDataset(true, true);
        SetDatasetSQLChecked(*dataSet, sql, nullptr);
        try {
            dataSet->FieldDefs().Update();
            const TFieldDefs& defs = dataSet->FieldDefs();
            for (int i = 0; i < defs.Count(); ++i) fields.AddFieldFrom(defs[i]);
            fields.Loaded = true;
        } catch (const std::exception&) {
            // Definitions added before the error are dropped too, so the caller gets either the
            // full list or an empty one marked as not loaded.
            fields.Clear();
            fields.Loaded = false;
        }
    });
}

} // namespace velmar
