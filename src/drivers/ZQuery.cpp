#include "drivers/ZQuery.h"

#include "drivers/ZConnection.h"
#include "rtl/Exception.h"

namespace velmar {

TZQuery::TZQuery(TZConnection* connection) { SetConnection(connection); }

TZQuery::~TZQuery()
{
    Close();
    SetConnection(nullptr);
}

void TZQuery::SetConnection(TZConnection* connection)
{
    if (connection == connection_) return;
    Close();
    statement_.reset();
    if (connection_) connection_->RemoveQuery(this);
    connection_ = connection;
    if (connection_) connection_->AddQuery(this);
}

void TZQuery::SetSQL(const std::string& sql)
{
    Close();
    statement_.reset();
    sql_ = sql;
    TParams previous = params_;
    params_.Clear();
    parsed_ = params_.ParseSQL(sql_, true);
    for (int i = 0; i < params_.Count(); ++i)
        if (const TParam* old = previous.FindParam(params_[i].Name())) params_[i].Assign(*old);
}

void TZQuery::ExecSQL()
{
    CheckInactive();
    ZStatement& statement = Prepared();
    statement.Execute(BoundValues());
    rowsAffected_ = statement.RowsAffected();
}

void TZQuery::InternalInitFieldDefs()
{
    for (const ZColumnInfo& column : Prepared().Describe()) {
        std::string name = column.Name;
        for (int suffix = 1; FieldDefs().IndexOf(name) >= 0; ++suffix)
            name = column.Name + "_" + std::to_string(suffix);
        TFieldDef& def = FieldDefs().Add(name, column.DataType, column.Size, column.Required);
        def.SetPrecision(column.Precision);
        def.SetReadOnly(readOnly_ || column.ReadOnly);
    }
}

void TZQuery::InternalOpen() { Prepared().Execute(BoundValues()); }

bool TZQuery::InternalFetch(std::vector<Value>& row) { return statement_ && statement_->Fetch(row); }

void TZQuery::InternalClose() { statement_.reset(); }

void TZQuery::Disconnecting()
{
    Close();
    statement_.reset();
}

ZStatement& TZQuery::Prepared()
{
    if (!connection_) throw EDatabaseError("The query has no connection");
    if (!statement_) {
        connection_->Connect();
        statement_ = connection_->Driver().Prepare(parsed_.SQL, parsed_.Markers);
    }
    return *statement_;
}

std::vector<ZParamValue> TZQuery::BoundValues() const
{
    std::vector<ZParamValue> values;
    values.reserve(parsed_.Names.size());
    for (const std::string& name : parsed_.Names) {
        const TParam& param = params_.ParamByName(name);
        values.push_back({param.Value(), param.DataType()});
    }
    return values;
}

} // namespace velmar
