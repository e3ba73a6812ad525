// @vitest-environment node
import { ESLint } from 'eslint';
import { beforeAll, describe, expect, it } from 'vitest';

const eslint = new ESLint({ cwd: process.cwd() });

async function layerProblems(file: string, specifier: string): Promise<string[]> {
  const [result] = await eslint.lintText(`export * from '${specifier}';\n`, { filePath: file });
  return result.messages
    .filter((message) => message.ruleId === 'no-restricted-imports')
    .map((message) => message.message);
}

describe('imports run one way: lib, api, state, kit, pages, app', () => {
  // The first lint loads the whole configuration and its plugins, which a busy machine can take
  // longer than a test's limit to do: it is done once here, under a limit of its own.
  beforeAll(() => eslint.lintText('', { filePath: 'web/lib/x.ts' }), 120_000);

  it.each([
    ['web/kit/Icons.tsx', '../app/AppFrame', 'The kit imports neither the app nor the pages.'],
    ['web/kit/useX.ts', '../pages/handover/handOver', 'The kit imports neither the app nor the pages.'],
    ['web/pages/demands/x.ts', '../../app/AppFrameNavigation', 'never the app above it'],
    ['web/pages/board/x.ts', '../demands/DemandRow', 'only through the shared homes'],
    ['web/state/x.ts', '../kit/Icons', 'web/state imports nothing from the kit, the app or the pages.'],
    ['web/state/x.ts', '../app/Root', 'web/state imports nothing from the kit, the app or the pages.'],
    ['web/api/x.ts', '../kit/version', 'web/api imports only web/api and web/lib.'],
    ['web/lib/x.ts', '../kit/Icons', 'web/lib imports only web/lib.'],
  ])('refuses %s importing %s', async (file, specifier, message) => {
    expect(await layerProblems(file, specifier)).toEqual([expect.stringContaining(message)]);
  });

  it.each([
    ['web/app/AppFramePages.tsx', '../pages/board/TaskListPage'],
    ['web/app/AppFrame.tsx', '../kit/Icons'],
    ['web/pages/demands/x.ts', '../../kit/Icons'],
    ['web/pages/demands/x.ts', '../handover/stageRequest'],
    ['web/kit/VoiceInputUpload.ts', '../api/transcribe'],
    ['web/kit/x.ts', '../lib/readers'],
  ])('lets %s import %s', async (file, specifier) => {
    expect(await layerProblems(file, specifier)).toEqual([]);
  });
});
