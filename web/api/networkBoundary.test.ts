// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { lintMessages, loadLintConfigurationFirst } from '../lint/lintText';

const networkProblems = (code: string, file: string) =>
  lintMessages(code, file, ['no-restricted-globals', 'no-restricted-syntax']);

describe('only web/api reaches the network', () => {
  loadLintConfigurationFirst();

  it.each([
    ['web/pages/board/x.ts', "export const get = () => fetch('/api/v1/vra/x');"],
    ['web/kit/x.ts', "export const get = () => window.fetch('/api/v1/vra/x');"],
    ['web/state/x.ts', "export const get = () => globalThis.fetch('/api/v1/vra/x');"],
    ['web/pages/signin/x.ts', 'export const has = typeof fetch === "function";'],
    ['web/pages/learning/x.ts', 'export const open = () => new XMLHttpRequest();'],
    ['web/desktop/x.ts', "export const listen = () => new EventSource('/x');"],
  ])('refuses a request made in %s', async (file, code) => {
    expect(await networkProblems(code, file)).toEqual([
      expect.stringContaining('Requests to the platform go through web/api'),
    ]);
  });

  it.each([
    ['web/api/x.ts', "export const get = () => fetch('/api/v1/vra/x');"],
    ['web/pages/learning/x.ts', 'export const load = (fetch: () => void) => fetch();'],
    ['web/pages/board/x.test.ts', "import { vi } from 'vitest';\nvi.stubGlobal('fetch', vi.fn());"],
  ])('lets %s pass', async (file, code) => {
    expect(await networkProblems(code, file)).toEqual([]);
  });
});
