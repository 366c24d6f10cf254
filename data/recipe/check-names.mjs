// Checks the three name tables against the shape the game relies on.
// Needs no packages, so it can run on any checkout:
//   node data/recipe/check-names.mjs [data-folder]
// Exits non-zero with every broken rule listed.

import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

export const TABLES = {
  male: {
    file: 'male_first_names.txt',
    size: 4650,
    head: ['aaron', 'ab', 'abba'],
    tail: ['zorro', 'zyack'],
  },
  female: {
    file: 'female_first_names.txt',
    size: 7055,
    head: ['aaren', 'aarika'],
    tail: ['zulma', 'zuzana'],
  },
  surnames: {
    file: 'surnames.txt',
    size: 1276,
    head: ['aaron', 'abdi', 'adams'],
    tail: ['zochowski', 'zverev'],
  },
};

export const LONGEST = 14;

// Words a player should never hear as an opponent's name, even where some
// source list carries them as real names. Matched against whole entries and
// against each word of an entry, in lower case.
export const UNWANTED = new Set([
  'anal',
  'bhooshit',
  'bhushit',
  'butt',
  'dick',
  'dickie',
  'dicky',
  'fanny',
  'gay',
  'gypsy',
  'ho',
  'kunt',
  'niggeler',
  'pansy',
  'willy',
]);

const FIRST_NAME = /^[a-z]+$/;
// A capital may only open a surname; spaces and hyphens only join words.
const SURNAME = /^[A-Za-z][a-z]*(?:[ -][a-z]+)*$/;

const fold = (s) => s.toLowerCase();
const byCodeUnit = (a, b) => (a < b ? -1 : a > b ? 1 : 0);

function readTable(dir, file, problems) {
  const bytes = fs.readFileSync(path.join(dir, file));
  if (bytes.some((b) => b > 0x7f)) problems.push(`${file}: not plain ASCII`);
  const text = bytes.toString('utf8');
  if (text.includes('\r')) problems.push(`${file}: carriage return found`);
  if (!text.endsWith('\n') || text.endsWith('\n\n')) {
    problems.push(`${file}: must end with exactly one line feed`);
  }
  const lines = text.replace(/\n$/, '').split('\n');
  if (lines.some((l) => l === '')) problems.push(`${file}: blank line found`);
  return lines;
}

function checkCommon(name, rule, lines, problems) {
  const where = rule.file;
  if (lines.length !== rule.size) {
    problems.push(`${where}: ${lines.length} entries, expected ${rule.size}`);
  }
  const head = lines.slice(0, rule.head.length);
  const tail = lines.slice(-rule.tail.length);
  if (head.join() !== rule.head.join()) {
    problems.push(`${where}: starts ${head.join(', ')}, expected ${rule.head.join(', ')}`);
  }
  if (tail.join() !== rule.tail.join()) {
    problems.push(`${where}: ends ${tail.join(', ')}, expected ${rule.tail.join(', ')}`);
  }
  const seen = new Set();
  for (const entry of lines) {
    const key = fold(entry);
    if (seen.has(key)) problems.push(`${where}: duplicate "${entry}"`);
    seen.add(key);
    const words = [key, ...key.split(/[ -]/)];
    if (words.some((w) => UNWANTED.has(w))) problems.push(`${where}: unwanted "${entry}"`);
  }
}

function descents(lines, key = (s) => s) {
  const at = [];
  for (let i = 1; i < lines.length; i++) {
    if (byCodeUnit(key(lines[i - 1]), key(lines[i])) >= 0) at.push(i);
  }
  return at;
}

function checkMale(lines, problems) {
  const where = TABLES.male.file;
  for (const e of lines) if (!FIRST_NAME.test(e)) problems.push(`${where}: bad entry "${e}"`);
  // Exactly two entries sit one place from where sorting would put them:
  // two separate neighbour swaps, each undone by swapping back.
  const breaks = descents(lines);
  if (breaks.length !== 2) {
    problems.push(`${where}: ${breaks.length} places out of order, expected 2`);
    return;
  }
  if (breaks[1] - breaks[0] < 2) problems.push(`${where}: the two misplaced entries touch`);
  const repaired = [...lines];
  for (const i of breaks) [repaired[i - 1], repaired[i]] = [repaired[i], repaired[i - 1]];
  if (descents(repaired).length !== 0) {
    problems.push(`${where}: misplaced entries are more than one place out`);
  }
}

function checkFemale(lines, problems) {
  const where = TABLES.female.file;
  for (const e of lines) if (!FIRST_NAME.test(e)) problems.push(`${where}: bad entry "${e}"`);
  const breaks = descents(lines);
  if (breaks.length !== 0) problems.push(`${where}: out of order at line ${breaks[0] + 1}`);
}

function expectCount(where, what, found, count, mustHave, problems) {
  if (found.length !== count) {
    problems.push(`${where}: ${found.length} entries ${what}, expected ${count}`);
  }
  if (mustHave && !found.includes(mustHave)) {
    problems.push(`${where}: "${mustHave}" missing among entries ${what}`);
  }
}

function checkSurnames(lines, problems) {
  const where = TABLES.surnames.file;
  for (const e of lines) if (!SURNAME.test(e)) problems.push(`${where}: bad entry "${e}"`);
  // Alphabetical when capitals are read as small letters; only the three
  // capitalised entries break plain byte order.
  const breaks = descents(lines, fold);
  if (breaks.length !== 0) problems.push(`${where}: out of order at line ${breaks[0] + 1}`);
  const capitalised = lines.filter((e) => /^[A-Z]/.test(e));
  expectCount(where, 'with a capital', capitalised, 3, null, problems);
  expectCount(where, 'with a space', lines.filter((e) => e.includes(' ')), 3, 'van pelt', problems);
  expectCount(where, 'with a hyphen', lines.filter((e) => e.includes('-')), 4, 'al-haddad', problems);
}

export function checkTables(dir) {
  const problems = [];
  const tables = {};
  for (const [name, rule] of Object.entries(TABLES)) {
    tables[name] = readTable(dir, rule.file, problems);
    checkCommon(name, rule, tables[name], problems);
  }
  checkMale(tables.male, problems);
  checkFemale(tables.female, problems);
  checkSurnames(tables.surnames, problems);
  const all = Object.values(tables).flat();
  const longest = Math.max(...all.map((e) => e.length));
  if (longest !== LONGEST) problems.push(`longest entry has ${longest} characters, expected ${LONGEST}`);
  return { problems, tables };
}

function main() {
  const here = path.dirname(fileURLToPath(import.meta.url));
  const dir = process.argv[2] ?? path.join(here, '..');
  const { problems } = checkTables(dir);
  if (problems.length > 0) {
    for (const p of problems) console.error(`FAIL ${p}`);
    process.exit(1);
  }
  console.log(`name tables in ${dir}: all checks passed`);
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) main();
