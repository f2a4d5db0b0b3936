/*
 * Keeps an environment variable's earlier state for its destructor to restore, and reads variables
 * with an unset one taken as empty.
 */
#include "support/EnvironmentVariable.h"

#include <stdlib.h>

namespace velmar::test {

EnvironmentVariable::EnvironmentVariable(std::string name) : name_(std::move(name)) {
    // Left without a value when the variable is unset, which differs from set but empty.
    if (const char* value = ::getenv(name_.c_str())) saved_ = value;
}

EnvironmentVariable::~EnvironmentVariable() {
    if (saved_)
        ::setenv(name_.c_str(), saved_->c_str(), 1);
    else
        ::unsetenv(name_.c_str());
}

void EnvironmentVariable::Set(const std::string& value) const { ::setenv(name_.c_str(), value.c_str(), 1); }

std::string EnvironmentValue(const std::string& name) {
    const char* value = ::getenv(name.c_str());
    return value ? value : "";
}

} // namespace velmar::test
