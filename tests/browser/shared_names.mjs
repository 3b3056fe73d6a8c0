// The names the page and the program share are still there in the program's minified script.
// The script goes through a minifier that renames every property name the browser does not
// define; a name the page's own script and the program share (Module's pageFiles, window's
// twinpathFirstFrameMs), one the tests call (Module's twinpathState) or a browser interface the
// minifier does not know (navigator.locks) survives only when the program writes it quoted. So
// every name the program's own scripts (its EM_JS and EM_ASM code, and the scripts added to it)
// reach on Module, window, navigator or document, and every name the page gives Module, must
// still be in the built twinpath.js of both pages.
// Usage: node shared_names.mjs SOURCE_DIR WEB_BUILD_DIR
import fs from 'node:fs';
import path from 'node:path';

const [src, web] = process.argv.slice(2);
const ROOTS = /\b(Module|window|navigator|document)((?:\s*\.\s*[A-Za-z_$][\w$]*|\s*\[\s*(["'])[A-Za-z_$][\w$]*\3\s*\])+)/g;
const LINK = /\.\s*([A-Za-z_$][\w$]*)|\[\s*["']([A-Za-z_$][\w$]*)["']\s*\]/g;

// The names reached on the roots in a piece of JavaScript, comments left out.
function namesIn(js, into, where) {
  const code = js.replace(/\/\*[\s\S]*?\*\//g, '').replace(/(^|[^:\\])\/\/.*$/gm, '$1');
  for (const chain of code.matchAll(ROOTS)) {
    for (const link of chain[2].matchAll(LINK)) {
      const name = link[1] || link[2];
      if (!into.has(name)) into.set(name, `${where}: ${chain[1]}${chain[2].replace(/\s+/g, '')}`);
    }
  }
}

// The bodies of the EM_JS functions and EM_ASM blocks of a C++ file.
function embeddedScripts(text) {
  const bodies = [];
  for (const start of text.matchAll(/\bEM_(?:JS|ASM\w*)\s*\(/g)) {
    const open = text.indexOf('{', start.index);
    let depth = 0;
    for (let i = open; i < text.length; ++i) {
      if (text[i] === '{') ++depth;
      else if (text[i] === '}' && --depth === 0) {
        bodies.push(text.slice(open + 1, i));
        break;
      }
    }
  }
  return bodies;
}

// Every C++ source and added script under `dir`, build folders left out.
function sources(dir, out = []) {
  for (const entry of fs.readdirSync(dir, {withFileTypes: true})) {
    const file = path.join(dir, entry.name);
    if (entry.isDirectory()) {
      if (!/^(\.|build|node_modules$)/.test(entry.name)) sources(file, out);
    } else if (/\.(cpp|h|js)$/.test(entry.name)) {
      out.push(file);
    }
  }
  return out;
}

// The program's names: the game's sources (every folder but the tests, the benchmarks and the
// tools), and for the test page its queries too.
const gameFolders = fs.readdirSync(src, {withFileTypes: true})
  .filter((e) => e.isDirectory() && !/^(\.|build|tests$|bench$|tools$|web$)/.test(e.name))
  .map((e) => path.join(src, e.name));
function programNames(folders) {
  const names = new Map();
  for (const file of folders.flatMap((f) => sources(f))) {
    const text = fs.readFileSync(file, 'utf8');
    const where = path.relative(src, file);
    if (file.endsWith('.js')) namesIn(text, names, where);
    else for (const body of embeddedScripts(text)) namesIn(body, names, where);
  }
  return names;
}

// What the page's own script gives Module: the keys of its Module object and what it sets on it.
function pageNames() {
  const html = fs.readFileSync(path.join(src, 'web/index.html.in'), 'utf8');
  const names = new Map();
  const literal = /var Module = \{([\s\S]*?)\n {2}\};/.exec(html);
  if (literal) {
    for (const key of literal[1].matchAll(/^ {4}([A-Za-z_$][\w$]*)\s*:/gm))
      names.set(key[1], `web/index.html.in: Module's ${key[1]}`);
  }
  for (const set of html.matchAll(/\bModule\s*\.\s*([A-Za-z_$][\w$]*)/g))
    if (!names.has(set[1])) names.set(set[1], `web/index.html.in: Module.${set[1]}`);
  return names;
}

const failures = [];
const page = pageNames();
if (page.size < 3) failures.push(`found ${page.size} names of Module in web/index.html.in`);
for (const [site, folders] of [['site', gameFolders], ['site-test', [...gameFolders, path.join(src, 'tests/browser/page')]]]) {
  const names = programNames(folders);
  if (names.size < 10) failures.push(`found only ${names.size} names in the program's own scripts`);
  for (const [name, where] of page) if (!names.has(name)) names.set(name, where);
  const script = fs.readFileSync(path.join(web, site, 'twinpath.js'), 'utf8');
  const kept = new Set([...script.matchAll(/\.\s*([A-Za-z_$][\w$]*)|(["'])([A-Za-z_$][\w$]*)\2/g)]
    .map((m) => m[1] || m[3]));
  const lost = [...names].filter(([name]) => !kept.has(name));
  for (const [name, where] of lost)
    failures.push(`${site}/twinpath.js has lost "${name}" (${where}): write it quoted, ["${name}"], ` +
      'or, for a name the page hands emscripten, add it to -sINCOMING_MODULE_JS_API (app/web/CMakeLists.txt)');
  if (!lost.length) console.log(`${site}/twinpath.js keeps the ${names.size} names the page, the tests and the browser share with it`);
}
if (failures.length) {
  for (const f of failures) console.log(`FAILED: ${f}`);
  process.exit(1);
}
