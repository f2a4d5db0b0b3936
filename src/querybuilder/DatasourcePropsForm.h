#pragma once

#include "sql/QBPropertiesForm.h"

#include <string>

namespace velmar {

class TacDatasource;
class TacDataSourceObject;
class TacQueryBuilderControlOwner;

// The model of the "Datasource Properties" dialog: the alias of one FROM datasource and, for a reference to a
// common table expression, the expression's name. The view shows the control fields below, passes every edit
// back and implements ShowModal; nothing changes unless the dialog closes with OK and both entries are usable.
class TacDatasourcePropsForm : public TacQBPropertiesForm {
public:
    // Whether the form edits the object: every datasource.
    static bool Edits(TacQueryBuilderControlOwner& object);

    std::u16string eObj;
    // Only the name of a common table expression can be edited.
    bool eObjReadOnly = true;
    std::u16string eAlias;

    TacDatasource* Datasource() const { return datasource_; }

protected:
    void LoadProperties() override;
    void SaveProperties() override;
    // Raises for an alias that another datasource of the SELECT uses or for an expression name in use; an
    // entry that does not parse raises the parser's error.
    void ValidateProperties() override;

private:
    TacDatasource* datasource_ = nullptr;
    TacDataSourceObject* objectDatasource_ = nullptr;
    std::u16string loadedObj_;
    std::u16string loadedAlias_;
};

} // namespace velmar
