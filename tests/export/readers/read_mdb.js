// Prints an Access database as mdb-reader reads it, as JSON: every user table with its columns (name, type,
// size, precision, scale, nullable) and its rows, binary values as lower-case hex, dates as ISO text (UTC).
// usage: node read_mdb.js MODULE FILE [PASSWORD]
// MODULE is the package's folder; the package is an ES module, so it is imported by its entry file.
const fs = require('fs');
const path = require('path');
const {pathToFileURL} = require('url');
const main = JSON.parse(fs.readFileSync(path.join(process.argv[2], 'package.json'))).main;
import(pathToFileURL(path.join(process.argv[2], main)).href).then(({default: MDBReader}) => {
const reader = new MDBReader(fs.readFileSync(process.argv[3]), {password: process.argv[4]});
const typed = (value) => {
  if (value === null || value === undefined) return null;
  if (Buffer.isBuffer(value)) return {hex: value.toString('hex')};
  if (value instanceof Date) return {date: value.toISOString()};
  if (typeof value === 'bigint') return String(value);
  return value;
};
const tables = reader.getTableNames().map((name) => {
  const table = reader.getTable(name);
  return {
    name,
    rowCount: table.rowCount,
    columns: table.getColumns().map((c) => ({
      name: c.name, type: c.type, size: c.size, precision: c.precision, scale: c.scale, nullable: c.nullable,
    })),
    rows: table.getData().map((row) => table.getColumnNames().map((c) => typed(row[c]))),
  };
});
console.log(JSON.stringify({tables}));
});
