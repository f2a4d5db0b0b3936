#pragma once

#include <string>
#include <vector>

namespace velmar {

// The data compiled into the program in place of the resources of a program file.

// The bytes of the resource of that name and type (names and types compare without regard to ASCII case),
// or nullptr when there is none.
const std::string* FindResource(const std::string& name, const std::string& type);

// A built-in user-interface language, held as a resource of type "LANGUAGE".
struct TacBuiltInLanguage {
    std::string DisplayName;
    std::string ResourceName;
};
// The built-in languages in the order they are registered.
const std::vector<TacBuiltInLanguage>& BuiltInLanguages();

} // namespace velmar
