#include "layering/IncludeRules.h"

#include <algorithm>
#include <regex>
#include <set>

namespace velmar::test {

namespace {

struct Layer {
    std::string_view Name;
    std::vector<std::string_view> Uses; // the layers directly below; what they use is open as well
    bool Qt;
};

// Only the layers that draw include Qt; the dialects' query-properties dialogs stand on their dialect's model
// and the query model, the benchmarks on every library that builds without Qt, and the benchmarks of the whole
// program in bench/program on the program and the tests' support, which answers its dialogs. The query model
// knows no dialect: its owner hands a builder the provider it starts with, and the dialects' query-properties
// models stand on it. The shared Qt pieces read their texts through the SQL core's language manager.
const std::vector<Layer>& Layers() {
    static const std::vector<Layer> layers = {
        {"rtl", {}, false},
        {"data", {"rtl"}, false},
        {"drivers", {"data"}, false},
        {"export", {"data"}, false},
        {"export/db", {"export", "drivers"}, false},
        {"sql", {"data"}, false},
        {"sql/providers", {"sql", "drivers"}, false},
        {"querybuilder", {"sql"}, false},
        {"dialects", {"sql", "querybuilder"}, false},
        {"ui", {"export", "sql"}, true},
        {"querybuilder/ui", {"querybuilder", "ui"}, true},
        {"dialects/*/ui", {"dialects", "querybuilder", "ui"}, true},
        {"app/session", {"querybuilder", "dialects", "sql/providers"}, false},
        {"app", {"app/session", "export/db", "querybuilder/ui", "dialects/*/ui"}, true},
        {"bench", {"export/db", "dialects", "sql/providers"}, false},
        {"support", {"drivers"}, false},
        {"bench/program", {"app", "bench", "support"}, true},
    };
    return layers;
}

const Layer* FindLayer(std::string_view name) {
    const auto& layers = Layers();
    const auto at = std::find_if(layers.begin(), layers.end(), [&](const Layer& l) { return l.Name == name; });
    return at == layers.end() ? nullptr : &*at;
}

void AddReachable(std::string_view name, std::set<std::string_view>& reached) {
    if (!reached.insert(name).second) return;
    for (std::string_view below : FindLayer(name)->Uses) AddReachable(below, reached);
}

bool MayUse(std::string_view layer, std::string_view target) {
    std::set<std::string_view> reached;
    AddReachable(layer, reached);
    return reached.contains(target);
}

std::string_view FirstComponent(std::string_view path) { return path.substr(0, path.find('/')); }

bool IsQtHeader(std::string_view header) { return header.starts_with('Q'); }

} // namespace

std::string LayerOfFolder(std::string_view folder) {
    const std::string_view top = FirstComponent(folder);
    if (top == "bench") return folder == "bench/program" ? "bench/program" : "bench";
    if (top == "dialects")
        return folder.ends_with("/ui") && std::count(folder.begin(), folder.end(), '/') == 2 ? "dialects/*/ui"
                                                                                             : "dialects";
    if (top == "export" && (folder == "export/db" || folder.starts_with("export/db/"))) return "export/db";
    // The SQL core's folders by concern are one layer: the engine, the syntax tree, the metadata, the catalogue
    // routines and the language manager.
    for (std::string_view part : {"sql/engine", "sql/tree", "sql/metadata", "sql/catalog", "sql/language"})
        if (folder == part) return "sql";
    if (folder == "sql/providers") return "sql/providers";
    if (folder == "app/session") return "app/session";
    if (top == "querybuilder" && (folder == "querybuilder/ui" || folder.starts_with("querybuilder/ui/")))
        return "querybuilder/ui";
    if (FindLayer(top) && folder.find('/') == std::string_view::npos) return std::string(top);
    return "";
}

std::vector<IncludeOffence> CheckIncludes(std::string_view folder, std::string_view text) {
    static const std::regex includeLine(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    const std::string layer = LayerOfFolder(folder);
    const Layer* own = FindLayer(layer);
    std::vector<IncludeOffence> offences;
    int lineNumber = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string line(text.substr(start, end - start));
        start = end + 1;
        ++lineNumber;
        std::smatch match;
        if (!std::regex_search(line, match, includeLine)) continue;
        const bool quoted = match[1] == "\"";
        const std::string header = match[2];
        const std::string written = quoted ? "\"" + header + "\"" : "<" + header + ">";
        if (!own) {
            offences.push_back({lineNumber, written, "the folder " + std::string(folder) + " belongs to no layer"});
            break;
        }
        if (!quoted) {
            if (IsQtHeader(header) && !own->Qt)
                offences.push_back({lineNumber, written, layer + " may not include Qt"});
            continue;
        }
        const std::size_t slash = header.rfind('/');
        if (slash == std::string::npos) continue; // a header beside the file
        const std::string target = LayerOfFolder(std::string_view(header).substr(0, slash));
        if (target.empty())
            offences.push_back({lineNumber, written, "the header is in no layer"});
        else if (!MayUse(layer, target))
            offences.push_back({lineNumber, written, layer + " may not include " + target});
    }
    return offences;
}

} // namespace velmar::test
