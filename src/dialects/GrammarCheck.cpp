// Checks a dialect's grammar file against the dialect's tokens; used by the build.
#include "dialects/sql92/SQL92Scanner.h"
#include "dialects/sqlite/SQLiteScanner.h"
#include "sql/Grammar.h"

#include <fstream>
#include <iostream>
#include <sstream>

int main(int argc, char** argv)
{
    using namespace velmar;
    if (argc != 3) {
        std::cerr << "usage: velmar_grammar_check sql92|sqlite GRAMMAR-FILE\n";
        return 2;
    }
    std::string dialect = argv[1];
    const TacTokenVocabulary* vocabulary = dialect == "sql92"    ? &SQL92Scanner::Vocabulary()
                                           : dialect == "sqlite" ? &SQLiteScanner::Vocabulary()
                                                                 : nullptr;
    if (!vocabulary) {
        std::cerr << "unknown dialect " << dialect << "\n";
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
        TacGrammar grammar(text.str(), *vocabulary);
        for (const std::string& problem : grammar.Problems())
            std::cerr << argv[2] << ": " << problem << "\n";
        return grammar.Problems().empty() ? 0 : 1;
    } catch (const EacGrammarError& e) {
        std::cerr << argv[2] << ": " << e.what() << "\n";
        return 1;
    }
}
