/*
 * Builds an ODBC connection string from a chosen data source, a user and a password. A new current
 * row in the list, or typing in either field, runs Rebuild, which replaces the whole string field,
 * text written by hand included. ConnectionString returns what that field holds at the time of the
 * call.
 */
#include "ui/OdbcConnectionDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QVBoxLayout>

namespace velmar {

namespace {

// Braces keep a semicolon inside a value from ending it early. A closing brace within is doubled,
// since a single one would end the quoted value: a;b} becomes {a;b}}}. Blanks in the middle need
// no braces.
std::string OdbcValue(const std::string& value) {
    const bool needsBraces = value.find_first_of(";{}") != std::string::npos ||
                             (!value.empty() && (value.front() == ' ' || value.back() == ' '));
    if (!needsBraces) return value;
    std::string braced = "{";
    for (char c : value) {
        braced += c;
        if (c == '}') braced += '}';
    }
    return braced + "}";
}

} // namespace

std::string OdbcDataSourceString(const std::string& dataSource, const std::string& user, const std::string& password) {
    std::string text;
    const auto add = [&text](const char* key, const std::string& value) {
        if (value.empty()) return;
        // The separator depends on the text so far, not on the key, so skipped parts leave no
        // stray semicolon: "sales", "" and "x" give DSN=sales;PWD=x.
        if (!text.empty()) text += ';';
        text += key;
        text += '=';
        text += OdbcValue(value);
    };
    add("DSN", dataSource);
    add("UID", user);
    add("PWD", password);
    return text;
}

OdbcConnectionDialog::OdbcConnectionDialog(const std::vector<std::string>& dataSources,
                                           const std::string& connectionString, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("OdbcConnectionDialog"));
    setWindowTitle(QStringLiteral("ODBC Connection"));
    // The widgets are created without a parent; adding them to the dialog's layout makes the
    // dialog their owner.
    dataSources_ = new QListWidget;
    dataSources_->setObjectName(QStringLiteral("dataSources"));
    for (const std::string& name : dataSources) dataSources_->addItem(QString::fromStdString(name));
    user_ = new QLineEdit;
    user_->setObjectName(QStringLiteral("user"));
    password_ = new QLineEdit;
    password_->setObjectName(QStringLiteral("password"));
    password_->setEchoMode(QLineEdit::Password);
    connectionString_ = new QLineEdit(QString::fromStdString(connectionString));
    connectionString_->setObjectName(QStringLiteral("connectionString"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("User :"), user_);
    form->addRow(QStringLiteral("Password :"), password_);
    form->addRow(QStringLiteral("Connection string :"), connectionString_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("ODBC data sources :")));
    layout->addWidget(dataSources_, 1);
    layout->addLayout(form);
    layout->addWidget(buttons);

    // Connected last, so filling the list and setting the initial string cannot run Rebuild.
    connect(dataSources_, &QListWidget::currentRowChanged, this, [this] { Rebuild(); });
    // textEdited fires for the user's typing only, not for setText.
    connect(user_, &QLineEdit::textEdited, this, [this] { Rebuild(); });
    connect(password_, &QLineEdit::textEdited, this, [this] { Rebuild(); });
}

std::string OdbcConnectionDialog::ConnectionString() const { return connectionString_->text().toStdString(); }

void OdbcConnectionDialog::Rebuild() {
    const QListWidgetItem* chosen = dataSources_->currentItem();
    // Without a chosen data source, typing a user or password leaves the string as it is.
    if (chosen == nullptr) return;
    connectionString_->setText(QString::fromStdString(OdbcDataSourceString(
        chosen->text().toStdString(), user_->text().toStdString(), password_->text().toStdString())));
}

} // namespace velmar
