// @vitest-environment node
import { ESLint } from 'eslint';
import { describe, expect, it } from 'vitest';

const eslint = new ESLint({ cwd: process.cwd() });

async function networkProblems(code: string, file: string): Promise<string[]> {
  const [result] = await eslint.lintText(code, { filePath: file });
  return result.messages
    .filter(
      (message) => message.ruleId === 'no-restricted-globals' || message.ruleId === 'no-restricted-syntax',
    )
    .map((message) => message.message);
}

describe('only web/api reaches the network', () => {
  it.each([
    ['web/pages/board/x.ts', "export const get = () => fetch('/api/v1/vra/x');"],
    ['web/frame/x.ts', "export const get = () => window.fetch('/api/v1/vra/x');"],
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
