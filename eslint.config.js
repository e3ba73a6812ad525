import js from '@eslint/js';
import tseslint from 'typescript-eslint';
import reactHooks from 'eslint-plugin-react-hooks';
import globals from 'globals';
import { readdirSync } from 'node:fs';

// Layering: lib reads values and imports nothing of ours; api talks to the platform; state keeps
// the store; frame holds the shell of the page and what several pages share; a page family sees
// those, its own files, and the two homes the pages share (hand-over records, stage navigator).
const SHARED_PAGE_HOMES = ['handover', 'stagenav'];
const pageFamilies = readdirSync('web/pages', { withFileTypes: true })
  .filter((entry) => entry.isDirectory())
  .map((entry) => entry.name);

const forbid = (files, regex, message) => ({
  files,
  rules: { 'no-restricted-imports': ['error', { patterns: [{ regex, message }] }] },
});

const layerRules = [
  forbid(['web/lib/**'], '^\\.\\./', 'web/lib imports only web/lib.'),
  forbid(
    ['web/api/**'],
    '^\\.\\./(state|frame|pages|desktop)(/|$)',
    'web/api imports only web/api and web/lib.',
  ),
  forbid(
    ['web/state/**'],
    '^\\.\\./(frame|pages|desktop)(/|$)',
    'web/state imports nothing from the frame or the pages.',
  ),
  ...pageFamilies.map((family) =>
    forbid(
      [`web/pages/${family}/**`],
      `^\\.\\./(?!(${[family, ...SHARED_PAGE_HOMES].join('|')})/)[^./]`,
      'A page family imports another only through the shared homes (handover, stagenav).',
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
