// Writes the header of names a dialect's grammar file gives its constructs, elements and branches; used by the
// build, which makes one for each dialect before its builders compile.
#include "sql/engine/Grammar.h"

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

namespace {

const char* TypeOf(velmar::TacGrammarLabel::Kind kind) {
    switch (kind) {
    case velmar::TacGrammarLabel::Kind::Construct: return "TacConstructLabel";
    case velmar::TacGrammarLabel::Kind::Item: return "TacItemLabel";
    case velmar::TacGrammarLabel::Kind::Branch: break;
    }
    return "int";
}

} // namespace

int main(int argc, char** argv) {
    using namespace velmar;
    if (argc != 4) {
        std::cerr << "usage: velmar_grammar_names GRAMMAR-FILE DIALECT HEADER\n";
        return 2;
    }
    const std::string file = argv[1];
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (!in) {
        std::cerr << file << ": cannot be read\n";
        return 1;
    }
    std::ostringstream out;
    out << "// Made by the build from " << file.substr(file.find_last_of('/') + 1)
        << ": the names the grammar gives what its builders read.\n"
        << "#pragma once\n\n#include \"sql/engine/GrammarLabel.h\"\n\nnamespace velmar::grammar {\n\nstruct " << argv[2]
        << " {\n";
    try {
        for (const TacProduction& production : TacGrammar::RulesOf(text.str())) {
            if (production.Labels.empty()) continue;
            out << "    struct " << production.Name << " {\n";
            for (const TacGrammarLabel& label : production.Labels)
                out << "        static constexpr " << TypeOf(label.LabelKind) << " " << label.Name
                    << (label.LabelKind == TacGrammarLabel::Kind::Branch ? " = " : "{") << label.Value
                    << (label.LabelKind == TacGrammarLabel::Kind::Branch ? ";\n" : "};\n");
            out << "    };\n";
        }
    } catch (const Exception& e) {
        std::cerr << file << ": " << e.what() << "\n";
        return 1;
    }
    out << "};\n\n} // namespace velmar::grammar\n";
    // An unchanged header keeps its time, so that a rebuilt tool recompiles no builder.
    std::ifstream old(argv[3], std::ios::binary);
    std::stringstream written;
    written << old.rdbuf();
    if (!old || written.str() != out.str()) std::ofstream(argv[3], std::ios::binary) << out.str();
    return 0;
}
