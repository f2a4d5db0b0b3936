#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velmar::test {

// The direction of the project's layers, read off the #include lines of a source file.
struct IncludeOffence {
    int Line;
    std::string Include; // as written, with its quotes or angle brackets
    std::string Reason;
};

// The layer a folder belongs to ("export/db", "dialects/*/ui", "bench", ...): the folder is relative to src/,
// or "bench" and below for the benchmarks. Empty for a folder outside every layer.
std::string LayerOfFolder(std::string_view folder);

// Every #include of the text that points against the layers: a project header of a layer the file's layer may
// not use, or a Qt header outside the layers that draw. The folder is the file's, as for LayerOfFolder.
std::vector<IncludeOffence> CheckIncludes(std::string_view folder, std::string_view text);

} // namespace velmar::test
