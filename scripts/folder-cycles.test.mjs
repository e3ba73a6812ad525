// @vitest-environment node
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { afterEach, describe, expect, it } from 'vitest';
import { folderCycles, folderGraph } from './folder-cycles.mjs';

const roots = [];
afterEach(() => roots.splice(0).forEach((root) => rmSync(root, { recursive: true, force: true })));

/** A folder of files, each given as path → text. */
function tree(files) {
  const root = mkdtempSync(join(tmpdir(), 'folder-cycles-'));
  roots.push(root);
  for (const [path, text] of Object.entries(files)) {
    mkdirSync(dirname(join(root, path)), { recursive: true });
    writeFileSync(join(root, path), text);
  }
  return root;
}

const ONE_WAY = {
  'main.tsx': "import { Root } from './app/Root';\nimport './kit/theme.css';",
  'kit/theme.css': '',
  'app/Root.tsx': "export { Page } from '../pages/demands/Page';\nimport { icon } from '../kit/Icons';",
  'app/Lazy.tsx': "export const load = () => import('../pages/board/Board');",
  'pages/demands/Page.tsx':
    "import { icon } from '../../kit/Icons';\nimport { key } from '../handover/keys';",
  'pages/board/Board.tsx': "import { key } from '../handover/keys';\nimport React from 'react';",
  'pages/handover/keys.ts': "import { textOf } from '../../lib/readers';\nexport const key = 'k';",
  'kit/Icons.tsx': "import { textOf } from '../lib/readers';\nimport Worker from './worker?worker&inline';",
  'kit/worker.ts': '',
  'lib/readers.ts': 'export const textOf = String;',
};

describe('folder circles in web/', () => {
  it('finds none where imports run one way, dynamic ones and queries included', () => {
    const graph = folderGraph(tree(ONE_WAY));
    expect(folderCycles(graph)).toEqual([]);
    expect([...graph.get('app').keys()].sort()).toEqual(['kit', 'pages/board', 'pages/demands']);
  });

  it('names each step of a circle with one import that makes it', () => {
    const root = tree({
      ...ONE_WAY,
      'kit/Icons.tsx': "import { load } from '../app/Lazy';",
    });
    expect(folderCycles(folderGraph(root))).toEqual([
      ['app', "kit   (app/Root.tsx imports '../kit/Icons')", "app   (kit/Icons.tsx imports '../app/Lazy')"],
    ]);
  });
});
