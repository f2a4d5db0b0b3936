#pragma once

#include <optional>
#include <string>

namespace velmar::test {

// Puts back an environment variable's value, or its absence, when the object goes.
class EnvironmentVariable {
public:
    explicit EnvironmentVariable(std::string name);
    ~EnvironmentVariable();
    EnvironmentVariable(const EnvironmentVariable&) = delete;
    EnvironmentVariable& operator=(const EnvironmentVariable&) = delete;

    void Set(const std::string& value) const;

private:
    std::string name_;
    std::optional<std::string> saved_;
};

// The variable's value, empty when it is not set.
std::string EnvironmentValue(const std::string& name);

} // namespace velmar::test
