// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { lintMessages, loadLintConfigurationFirst } from './lint/lintText';

const layerProblems = (file: string, specifier: string) =>
  lintMessages(`export * from '${specifier}';\n`, file, ['no-restricted-imports']);

describe('imports run one way: lib, api, state, kit, pages, app', () => {
  loadLintConfigurationFirst();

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
