// Reads texts, each ended by a NUL character, from stdin and prints one line per text, in their order:
//   node judge.mjs syntax   "ok", or "error" with the first complaint of the T-SQL grammar's parser;
//   node judge.mjs meaning  the T-SQL tree of the text as one line of JSON, with the source positions, the
//                          quoting, the letter case of names and the optional words ASC, INNER and OUTER taken
//                          out; or "error" with the reason.
import fs from 'node:fs';
import { createRequire } from 'node:module';
import v8 from 'node:v8';

const require = createRequire(import.meta.url);

function oneLine(text) {
  return String(text).replace(/\s+/g, ' ').trim();
}

function syntaxJudge() {
  // The package's index loads the grammars of four dialects; only T-SQL's is needed.
  const { ANTLRInputStream, BailErrorStrategy, CommonTokenStream } = require('antlr4ts');
  const { PredictionMode } = require('antlr4ts/atn/PredictionMode');
  const { ParseCancellationException } = require('antlr4ts/misc/ParseCancellationException');
  const { CaseChangingStream } = require('antlr4ts-sql/dist/src/models/CaseChangingStream');
  const { TSqlLexer } = require('antlr4ts-sql/dist/src/grammar-output/tsql/TSqlLexer');
  const { TSqlParser } = require('antlr4ts-sql/dist/src/grammar-output/tsql/TSqlParser');
  // A parser of the text with the listeners, over the scanner the package's own reader makes: one that folds the
  // letter case of the text.
  const parserOf = (text, scannerListeners, parserListeners) => {
    const scanner = new TSqlLexer(new CaseChangingStream(new ANTLRInputStream(text), true));
    scanner.removeErrorListeners();
    for (const listener of scannerListeners) scanner.addErrorListener(listener);
    const parser = new TSqlParser(new CommonTokenStream(scanner));
    parser.removeErrorListeners();
    for (const listener of parserListeners) parser.addErrorListener(listener);
    return parser;
  };
  // Whether SLL prediction, which never looks past the rule it predicts in and is much cheaper than full LL, reads
  // the whole text without a complaint; full LL reads such a text without one too.
  const readsFast = (text) => {
    let scannerComplained = false;
    const scannerListener = { syntaxError: () => { scannerComplained = true; } };
    const parser = parserOf(text, [scannerListener], []);
    parser.errorHandler = new BailErrorStrategy();
    parser.interpreter.setPredictionMode(PredictionMode.SLL);
    try {
      parser.tsql_file();
    } catch (thrown) {
      if (!(thrown instanceof ParseCancellationException)) throw thrown;
      return false;
    }
    return !scannerComplained;
  };
  return (text) => {
    if (readsFast(text)) return 'ok';
    // Where SLL stops need not be where full LL stops: the complaint is full LL's, recovering as it goes.
    const complaints = [];
    const listener = {
      syntaxError: (_recognizer, _symbol, line, column, message) => complaints.push(`${line}:${column} ${message}`),
    };
    parserOf(text, [listener], [listener]).tsql_file();
    return complaints.length === 0 ? 'ok' : `error ${oneLine(complaints[0]).slice(0, 200)}`;
  };
}

// Keys that say where or how a name was written (a built-in's spelling included), or whether a word that changes
// nothing stood in the text (ASC, INNER, OUTER), not what the query means.
const kWritingKeys = new Set([
  'span', 'trailing_comments', 'leading_comments', 'quoted', 'explicit_asc', 'use_inner_keyword', 'use_outer_keyword',
  'original_name',
]);

function normalised(node, key) {
  if (Array.isArray(node)) return node.map((item) => normalised(item, key));
  if (node !== null && typeof node === 'object') {
    const result = {};
    for (const [name, value] of Object.entries(node)) {
      if (!kWritingKeys.has(name)) result[name] = normalised(value, name);
    }
    return result;
  }
  return typeof node === 'string' && key === 'name' ? node.toLowerCase() : node;
}

// The package's WebAssembly loads only through its ES module.
async function meaningJudge() {
  // The baseline compiler's code reads the texts of a run in a fraction of the time the optimising compiler takes
  // to compile the whole WebAssembly module.
  v8.setFlagsFromString('--liftoff-only');
  const { parse, Dialect } = await import('@polyglot-sql/sdk');
  return (text) => {
    try {
      const result = parse(text, Dialect.TSQL);
      if (!result.success) return `error ${oneLine(result.error).slice(0, 200)}`;
      return JSON.stringify(normalised(result.ast, ''));
    } catch (thrown) {
      return `error ${oneLine(thrown && thrown.message ? thrown.message : thrown).slice(0, 200)}`;
    }
  };
}

const judges = { syntax: syntaxJudge, meaning: meaningJudge };
const kind = process.argv[2];
if (!judges[kind]) {
  process.stderr.write('usage: node judge.mjs syntax|meaning < texts, each ended by NUL\n');
  process.exit(2);
}
const judge = await judges[kind]();
const texts = fs.readFileSync(0, 'utf8').split('\0');
// What follows the last NUL is no text.
texts.pop();
process.stdout.write(texts.map((text) => judge(text) + '\n').join(''));
