// Reads texts, each ended by a NUL character, from stdin and prints one line per text, in their order:
//   node judge.mjs syntax   "ok" when the PL/SQL grammar's parser reads the whole text as one query (a SELECT
//                          statement, a ';' after it allowed), else "error" with the line and column of the token
//                          it stopped at, and that token. The parser does not recover: the first error ends its
//                          reading of the text, so one verdict stands for the whole text.
import fs from 'node:fs';
import { createRequire } from 'node:module';
import v8 from 'node:v8';

const require = createRequire(import.meta.url);

// The generated parser's rules for names switch over some two thousand keywords; the optimising compiler spends
// tens of seconds and gigabytes on each of them once they run hot, far more than it ever gives back, so functions
// that large are left to the interpreter.
v8.setFlagsFromString('--max-optimized-bytecode-size=16384');

function oneLine(text) {
  return String(text).replace(/\s+/g, ' ').trim();
}

function syntaxJudge() {
  // The package's index loads the grammars of four dialects; only PL/SQL's is needed.
  const { ANTLRInputStream, BailErrorStrategy, CommonTokenStream } = require('antlr4ts');
  const { PredictionMode } = require('antlr4ts/atn/PredictionMode');
  const { ParseCancellationException } = require('antlr4ts/misc/ParseCancellationException');
  const { CaseChangingStream } = require('antlr4ts-sql/dist/src/models/CaseChangingStream');
  const { PlSqlLexer } = require('antlr4ts-sql/dist/src/grammar-output/plsql/PlSqlLexer');
  const { PlSqlParser } = require('antlr4ts-sql/dist/src/grammar-output/plsql/PlSqlParser');

  // The scanner folds the letter case, so a token's text is taken from the text itself.
  const at = (text, token) => {
    if (!token) return 'at the end';
    const written = token.type === PlSqlParser.EOF ? '<EOF>' : text.slice(token.startIndex, token.stopIndex + 1);
    return `${token.line}:${token.charPositionInLine} at ${JSON.stringify(written)}`;
  };
  const isQuery = (unit) => {
    const statement = unit.children && unit.children[0];
    const query = statement && statement.children && statement.children[0];
    return statement?.ruleIndex === PlSqlParser.RULE_data_manipulation_language_statements &&
      query?.ruleIndex === PlSqlParser.RULE_select_statement;
  };

  // One reading of the text with the prediction mode: the tree, or none when the parser stopped. Complaints as
  // [line, column, text]; the scanner's come from its listener, the parser's first error ends the reading.
  const read = (text, mode, complaints) => {
    const scannerListener = {
      syntaxError: (_recognizer, _symbol, line, column) => {
        const rest = text.split('\n')[line - 1].slice(column);
        complaints.push([line, column, `${line}:${column} unreadable from ${JSON.stringify(rest.slice(0, 20))}`]);
      },
    };
    // The package's own reader folds the letter case of the text the same way for the scanner.
    const scanner = new PlSqlLexer(new CaseChangingStream(new ANTLRInputStream(text), true));
    scanner.removeErrorListeners();
    scanner.addErrorListener(scannerListener);
    const parser = new PlSqlParser(new CommonTokenStream(scanner));
    parser.removeErrorListeners();
    parser.errorHandler = new BailErrorStrategy();
    parser.interpreter.setPredictionMode(mode);
    try {
      return parser.sql_script();
    } catch (thrown) {
      if (!(thrown instanceof ParseCancellationException)) throw thrown;
      const token = thrown.getCause().getOffendingToken();
      complaints.push([token ? token.line : Infinity, token ? token.charPositionInLine : 0, at(text, token)]);
      return undefined;
    }
  };

  return (text) => {
    // SLL prediction, which never looks past the rule it predicts in, is much cheaper than full LL and reads
    // nearly every text full LL reads, to the same tree. Where it stops need not be where full LL stops, so a text
    // it does not read is read again with full LL, whose stop is the verdict's.
    let complaints = [];
    let script = read(text, PredictionMode.SLL, complaints);
    if (complaints.length > 0) {
      complaints = [];
      script = read(text, PredictionMode.LL, complaints);
    }
    // The scanner reads ahead of the parser: the complaint that stands first in the text is the verdict's.
    if (complaints.length > 0) {
      complaints.sort((a, b) => a[0] - b[0] || a[1] - b[1]);
      return `error ${oneLine(complaints[0][2]).slice(0, 200)}`;
    }
    const units = script.children.filter((child) => child.ruleIndex === PlSqlParser.RULE_unit_statement);
    if (units.length === 0) return `error ${at(text, script.start)}`;
    // A second statement begins where the query could not go on.
    if (units.length > 1) return `error ${at(text, units[1].start)}`;
    if (!isQuery(units[0])) return `error ${at(text, units[0].start)} not a query`;
    return 'ok';
  };
}

const judges = { syntax: syntaxJudge };
const kind = process.argv[2];
if (!judges[kind]) {
  process.stderr.write('usage: node judge.mjs syntax < texts, each ended by NUL\n');
  process.exit(2);
}
const judge = judges[kind]();
const texts = fs.readFileSync(0, 'utf8').split('\0');
// What follows the last NUL is no text.
texts.pop();
process.stdout.write(texts.map((text) => judge(text) + '\n').join(''));
