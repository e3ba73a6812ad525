// Looks for circles among the folders of web/: each top folder (lib, api, state, kit, app, desktop)
// and each page family is one node, and a file's relative import of a file in another folder is an
// edge. Prints every circle with one import that makes each of its steps, and exits non-zero when
// there is one; run by `make test`. Usage: node scripts/folder-cycles.mjs [root, default web]
import { existsSync, readFileSync, readdirSync, statSync } from 'node:fs';
import { dirname, join, relative, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';
import ts from 'typescript';

const SOURCE = /\.(ts|tsx|js|mjs)$/;
const RESOLVED_ENDINGS = ['', '.ts', '.tsx', '.js', '.mjs', '/index.ts', '/index.tsx'];

function sourceFiles(folder) {
  return readdirSync(folder, { withFileTypes: true })
    .sort((a, b) => a.name.localeCompare(b.name))
    .flatMap((entry) => {
      const path = join(folder, entry.name);
      if (entry.isDirectory()) return sourceFiles(path);
      return SOURCE.test(entry.name) ? [path] : [];
    });
}

/** The folder a file belongs to: its page family under pages/, else its top folder, else the root. */
export function folderOf(root, file) {
  const parts = relative(root, file).split(sep);
  if (parts.length === 1) return '.';
  if (parts[0] === 'pages' && parts.length > 2) return `pages/${parts[1]}`;
  return parts[0];
}

/** The file a relative import names, or null when it names none (a package, or a missing file). */
function resolvedImport(file, specifier) {
  if (!specifier.startsWith('.')) return null;
  const base = resolve(dirname(file), specifier.split('?')[0]);
  for (const ending of RESOLVED_ENDINGS) {
    const candidate = base + ending;
    if (existsSync(candidate) && statSync(candidate).isFile()) return candidate;
  }
  return null;
}

/** The folder graph: for each folder, the folders it imports, each with one import that shows it. */
export function folderGraph(root) {
  const graph = new Map();
  for (const file of sourceFiles(root)) {
    const from = folderOf(root, file);
    if (!graph.has(from)) graph.set(from, new Map());
    const { importedFiles } = ts.preProcessFile(readFileSync(file, 'utf8'), true, true);
    for (const { fileName } of importedFiles) {
      const target = resolvedImport(file, fileName);
      if (!target || relative(root, target).startsWith('..')) continue;
      const to = folderOf(root, target);
      if (to !== from && !graph.get(from).has(to)) {
        graph.get(from).set(to, `${relative(root, file)} imports '${fileName}'`);
      }
    }
  }
  return graph;
}

/** The graph's circles: each strongly connected set of two or more folders, as one closed path. */
export function folderCycles(graph) {
  const index = new Map();
  const low = new Map();
  const stack = [];
  const onStack = new Set();
  const components = [];
  let next = 0;
  const visit = (node) => {
    index.set(node, next);
    low.set(node, next++);
    stack.push(node);
    onStack.add(node);
    for (const to of graph.get(node)?.keys() ?? []) {
      if (!index.has(to)) {
        visit(to);
        low.set(node, Math.min(low.get(node), low.get(to)));
      } else if (onStack.has(to)) low.set(node, Math.min(low.get(node), index.get(to)));
    }
    if (low.get(node) !== index.get(node)) return;
    const component = [];
    let member;
    do {
      member = stack.pop();
      onStack.delete(member);
      component.push(member);
    } while (member !== node);
    if (component.length > 1) components.push(new Set(component));
  };
  for (const node of [...graph.keys()].sort()) if (!index.has(node)) visit(node);
  return components.map((component) => closedPath(graph, component));
}

/** A path from the set's first folder back to itself, through the set only (breadth first). */
function closedPath(graph, component) {
  const start = [...component].sort()[0];
  const cameFrom = new Map();
  const queue = [start];
  while (queue.length > 0) {
    const node = queue.shift();
    for (const to of graph.get(node).keys()) {
      if (!component.has(to) || cameFrom.has(to)) continue;
      cameFrom.set(to, node);
      if (to === start) queue.length = 0;
      else queue.push(to);
    }
  }
  const path = [start];
  for (let node = cameFrom.get(start); node !== start; node = cameFrom.get(node)) path.unshift(node);
  return [start, ...path].map((node, at, all) =>
    at === 0 ? node : `${node}   (${graph.get(all[at - 1]).get(node)})`,
  );
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const root = resolve(process.argv[2] ?? 'web');
  const graph = folderGraph(root);
  const cycles = folderCycles(graph);
  for (const cycle of cycles) console.log(`folder circle:\n  ${cycle.join('\n  -> ')}`);
  console.log(
    cycles.length === 0
      ? `no folder circle among the ${graph.size} folders of ${relative('.', root) || '.'}`
      : `${cycles.length} folder circle(s)`,
  );
  process.exit(cycles.length === 0 ? 0 : 1);
}
