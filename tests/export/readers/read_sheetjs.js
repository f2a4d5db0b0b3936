// Prints every non-empty cell of a spreadsheet file as SheetJS reads it, in the form of
// read_spreadsheet.py; SheetJS shows no date of these formats as a date.
// usage: node read_sheetjs.js MODULE FILE CODEPAGE
const XLSX = require(process.argv[2]);
const book = XLSX.readFile(process.argv[3], {codepage: Number(process.argv[4])});
const sheet = book.Sheets[book.SheetNames[0]];
const cells = [];
for (const address of Object.keys(sheet)) {
  if (address[0] === '!') continue;
  const {r, c} = XLSX.utils.decode_cell(address);
  const cell = sheet[address];
  if (cell.t === 'n') cells.push([r, c, 'n', String(cell.v)]);
  else if (cell.t === 's' && cell.v !== '') cells.push([r, c, 's', JSON.stringify(cell.v.replace(/\r\n?/g, '\n'))]);
}
cells.sort((a, b) => a[0] - b[0] || a[1] - b[1]);
for (const cell of cells) console.log(cell.join('\t'));
