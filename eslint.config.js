import js from '@eslint/js';
import tseslint from 'typescript-eslint';
import reactHooks from 'eslint-plugin-react-hooks';
import globals from 'globals';
import { readdirSync } from 'node:fs';

// Layering, from the bottom: lib reads values and imports nothing of ours; api talks to the
// platform; state keeps the store; the kit holds the widgets, hooks and styles several pages share;
// a page family sees those, its own files, and the two homes the pages share (hand-over records,
// stage navigator); the app on top (gate, frame, navigation, page table) may import the pages.
const SHARED_PAGE_HOMES = ['handover', 'stagenav'];
const pageFamilies = readdirSync('web/pages', { withFileTypes: true })
  .filter((entry) => entry.isDirectory())
  .map((entry) => entry.name);

const forbid = (files, ...patterns) => ({
  files,
  rules: {
    'no-restricted-imports': [
      'error',
      { patterns: patterns.map(([regex, message]) => ({ regex, message })) },
    ],
  },
});

const PAGES_IMPORT_NO_APP = [
  '^\\.\\./\\.\\./app(/|$)',
  'A page imports the kit below it, never the app above it.',
];

const layerRules = [
  forbid(['web/lib/**'], ['^\\.\\./', 'web/lib imports only web/lib.']),
  forbid(
    ['web/api/**'],
    ['^\\.\\./(state|kit|app|pages|desktop)(/|$)', 'web/api imports only web/api and web/lib.'],
  ),
  forbid(
    ['web/state/**'],
    ['^\\.\\./(kit|app|pages|desktop)(/|$)', 'web/state imports nothing from the kit, the app or the pages.'],
  ),
  forbid(['web/kit/**'], ['^\\.\\./(app|pages)(/|$)', 'The kit imports neither the app nor the pages.']),
  ...pageFamilies.map((family) =>
    forbid(
      [`web/pages/${family}/**`],
      [
        `^\\.\\./(?!(${[family, ...SHARED_PAGE_HOMES].join('|')})/)[^./]`,
        'A page family imports another only through the shared homes (handover, stagenav).',
      ],
      PAGES_IMPORT_NO_APP,
    ),
  ),
];

// Every request to the platform goes through web/api: no other part of the page may reach the network
// itself, by the global name or through the window object.
const NETWORK_GLOBALS = ['fetch', 'XMLHttpRequest', 'EventSource', 'WebSocket'];
const NETWORK_MESSAGE = 'Requests to the platform go through web/api.';
const networkRule = {
  files: ['web/**'],
  ignores: ['web/api/**'],
  rules: {
    'no-restricted-globals': [
      'error',
      ...NETWORK_GLOBALS.map((name) => ({ name, message: NETWORK_MESSAGE })),
    ],
    'no-restricted-syntax': [
      'error',
      {
        selector: `MemberExpression[object.name=/^(window|globalThis|self)$/][property.name=/^(${NETWORK_GLOBALS.join('|')})$/]`,
        message: NETWORK_MESSAGE,
      },
    ],
  },
};

export default tseslint.config(
  { ignores: ['**/build/', 'node_modules/', 'desktop/', 'config/', 'shell/', 'update/'] },
  js.configs.recommended,
  ...tseslint.configs.recommended,
  {
    files: ['**/*.{ts,tsx,js,mjs}'],
    languageOptions: { globals: { ...globals.browser, ...globals.node } },
    plugins: { 'react-hooks': reactHooks },
    rules: {
      'react-hooks/rules-of-hooks': 'error',
      'react-hooks/exhaustive-deps': 'error',
      '@typescript-eslint/no-unused-vars': ['error', { argsIgnorePattern: '^_' }],
    },
  },
  ...layerRules,
  networkRule,
);
