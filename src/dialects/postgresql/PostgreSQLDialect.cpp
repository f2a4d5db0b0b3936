/*
 * Joins the PostgreSQL grammar text, scanner and vocabulary into one dialect constant, along with
 * the set-up function that fills a parser's comparison-operator list.
 */
#include "dialects/postgresql/PostgreSQLDialect.h"

#include "dialects/postgresql/PGSQLScanner.h"
#include "sql/engine/BaseParser.h"

namespace velmar {

namespace grammar_text {
extern const char postgresql[];
} // namespace grammar_text

const std::vector<std::u16string>& DefaultPGSQLComparisonOperators() {
    // Built on the first call; later calls return the same vector.
    static const std::vector<std::u16string> operators{u"=",   u">",   u"<",    u">=", u"<=", u"<>", u"!=", u"~~",
                                                       u"~~*", u"!~~", u"!~~*", u"~",  u"~*", u"!~", u"!~*"};
    return operators;
}

namespace {

void ConfigurePGSQLParser(TacBaseParser& parser) {
    parser.SetTextList(kPGSQLComparisonOperatorsList, DefaultPGSQLComparisonOperators());
}

} // namespace

// constinit makes this ready before dynamic initialisation, so other static objects may use it.
constinit const TacDialect kPostgreSQLDialect("postgresql", 6, grammar_text::postgresql, &PGSQLScanner::Vocabulary,
                                              &TacDialect::MakeScanner<PGSQLScanner>, &ConfigurePGSQLParser);

} // namespace velmar
