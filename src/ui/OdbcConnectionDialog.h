#pragma once

#include <QDialog>

#include <string>
#include <vector>

class QLineEdit;
class QListWidget;

namespace velmar {

// The ODBC connection string of a data source with a user and a password: "DSN=name;UID=user;PWD=password",
// the empty parts left out and a value that holds ";", "{", "}" or blanks at its ends written in braces.
std::string OdbcDataSourceString(const std::string& dataSource, const std::string& user, const std::string& password);

// A small dialog that builds an ODBC connection string: the data sources to choose from, user and password,
// and the string itself, which the user may also write by hand.
class OdbcConnectionDialog : public QDialog {
public:
    OdbcConnectionDialog(const std::vector<std::string>& dataSources, const std::string& connectionString,
                         QWidget* parent = nullptr);

    std::string ConnectionString() const;

private:
    void Rebuild();

    QListWidget* dataSources_ = nullptr;
    QLineEdit* user_ = nullptr;
    QLineEdit* password_ = nullptr;
    QLineEdit* connectionString_ = nullptr;
};

} // namespace velmar
