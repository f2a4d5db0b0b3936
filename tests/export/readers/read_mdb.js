// Prints an Access database as mdb-reader reads it, as lines of JSON: for every user table a line with its
// name, row count and columns (name, type, size, precision, scale, nullable), then a line per row with its
// values: binary values as {"hex": ...}, dates as {"date": ISO text in UTC}, infinities and NaN as
// {"number": "Infinity"}, other numbers, texts and Booleans as they are. A file the package refuses prints
// the package's message and exits with 1.
// usage: node read_mdb.js MODULE FILE [PASSWORD]   (MODULE: the package's folder)
const fs = require('fs');
const path = require('path');
const {pathToFileURL} = require('url');

const typed = (value) => {
  if (value === null || value === undefined) return null;
  if (Buffer.isBuffer(value)) return {hex: value.toString('hex')};
  if (value instanceof Date) return {date: value.toISOString()};
  if (typeof value === 'bigint') return String(value);
  // JSON has no infinities or NaN: they come as the text JavaScript writes for them.
  if (typeof value === 'number' && !Number.isFinite(value)) return {number: String(value)};
  return value;
};

// The package is an ES module, so it is imported by its entry file.
const main = JSON.parse(fs.readFileSync(path.join(process.argv[2], 'package.json'))).main;
import(pathToFileURL(path.join(process.argv[2], main)).href).then(({default: MDBReader}) => {
  try {
    const reader = new MDBReader(fs.readFileSync(process.argv[3]), {password: process.argv[4]});
    for (const name of reader.getTableNames()) {
      const table = reader.getTable(name);
      const columns = table.getColumns();
      console.log(JSON.stringify({
        table: name,
        rowCount: table.rowCount,
        columns: columns.map((c) => ({
          name: c.name, type: c.type, size: c.size, precision: c.precision, scale: c.scale, nullable: c.nullable,
        })),
      }));
      for (const row of table.getData()) console.log(JSON.stringify(columns.map((c) => typed(row[c.name]))));
    }
  } catch (e) {
    console.log(e.message);
    process.exit(1);
  }
});
