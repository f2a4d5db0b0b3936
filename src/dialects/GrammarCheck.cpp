// Checks a dialect's grammar file against the dialect's tokens; used by the build.
#include "dialects/DialectRegistry.h"
#include "sql/Grammar.h"

#include <fstream>
#include <iostream>
#include <sstream>

int main(int argc, char** argv) {
    using namespace velmar;
    if (argc != 3) {
        std::cerr << "usage: velmar_grammar_check DIALECT GRAMMAR-FILE\n";
        return 2;
    }
    std::ifstream file(argv[2]);
    if (!file) {
        std::cerr << "cannot read " << argv[2] << "\n";
        return 2;
    }
    std::stringstream text;
    text << file.rdbuf();
    try {
        const TacDialect* dialect = FindDialect(argv[1]);
        if (!dialect) {
            std::cerr << "no registered dialect is named " << argv[1] << "\n";
            return 2;
        }
        TacGrammar grammar(text.str(), dialect->Vocabulary());
        for (const std::string& problem : grammar.Problems()) std::cerr << argv[2] << ": " << problem << "\n";
        return grammar.Problems().empty() ? 0 : 1;
    } catch (const Exception& e) {
        std::cerr << argv[2] << ": " << e.what() << "\n";
        return 1;
    }
}
