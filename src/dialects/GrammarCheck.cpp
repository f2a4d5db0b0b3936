// Checks the grammar of every registered dialect against the dialect's tokens; used by the build.
#include "dialects/DialectRegistry.h"
#include "sql/engine/Grammar.h"

#include <iostream>
#include <string>

// Builds each registered dialect's grammar with that dialect's vocabulary and prints the problems
// to the error stream. A grammar that throws is reported and the loop goes on, so one run covers
// the rest too. Exits with 0 without problems, 1 with some and 2 for stray arguments.
int main(int argc, char**) {
    using namespace velmar;
    if (argc != 1) {
        std::cerr << "usage: velmar_grammar_check (checks every registered dialect's grammar)\n";
        return 2;
    }
    bool sound = true;
    for (const TacDialect* dialect : RegisteredDialects()) {
        const std::string file = std::string(dialect->Name()) + ".grammar";
        try {
            TacGrammar grammar(dialect->GrammarText(), dialect->Vocabulary());
            for (const std::string& problem : grammar.Problems()) std::cerr << file << ": " << problem << "\n";
            sound = sound && grammar.Problems().empty();
        } catch (const Exception& e) {
            std::cerr << file << ": " << e.what() << "\n";
            sound = false;
        }
    }
    return sound ? 0 : 1;
}
