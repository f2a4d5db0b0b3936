#pragma once

#include "data/ClientDataSet.h"
#include "data/DataSource.h"
#include "data/Field.h"
#include "ui/TestApplication.h"

#include <exception>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace velmar::test {

// Opens table with one string field "name" (required or not) holding the names in order, on the first row.
inline void FillNameTable(TClientDataSet& table, std::initializer_list<const char*> names, bool required) {
    table.FieldDefs().Add("name", ftString, 20, required);
    table.CreateDataSet();
    for (const char* name : names) {
        table.Append();
        table.FieldByName("name")->SetAsString(name);
        table.Post();
    }
    table.First();
}

// A table of names behind a data source, for widgets over data sources, and the errors they report.
class NameTableFixture {
protected:
    NameTableFixture(std::initializer_list<const char*> names, bool required) {
        TestApplication();
        FillNameTable(table, names, required);
        source.SetDataSet(&table);
    }

    std::function<void(const std::exception&)> RecordErrors() {
        return [this](const std::exception& error) { errors.push_back(error.what()); };
    }

    TClientDataSet table;
    TDataSource source;
    std::vector<std::string> errors;
};

} // namespace velmar::test
