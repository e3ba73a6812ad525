import { describe, expect, it } from 'vitest';
import * as brain from './brain';
import { fakePlatform } from './fakePlatform';

describe('brain requests', () => {
  it.each([
    [
      'getBrainManifest',
      () => brain.getBrainManifest(),
      'GET',
      '/api/v1/vra/brain/manifest?force=false',
      undefined,
    ],
    [
      'getBrainManifest forced',
      () => brain.getBrainManifest(true),
      'GET',
      '/api/v1/vra/brain/manifest?force=true',
      undefined,
    ],
    [
      'listBrainCapabilities',
      () => brain.listBrainCapabilities(),
      'GET',
      '/api/v1/vra/brain/capabilities',
      undefined,
    ],
  ])('%s', async (_name, call, method, url, body) => {
    const { sent } = fakePlatform({ status: 200, body: { ok: true } });
    await call();
    expect(sent()).toMatchObject({ method, url, body });
  });

  it.each([
    [
      'getBrainManifest',
      () => brain.getBrainManifest(),
      { ok: false, tools: [], count: 0, reason: '主脑能力清单暂不可用' },
    ],
    ['listBrainCapabilities', () => brain.listBrainCapabilities(), []],
  ])('%s falls back on a refusal and on no answer', async (_name, call, fallback) => {
    fakePlatform({ status: 500, body: { error: '坏了' } }, 'network');
    await expect(call()).resolves.toEqual(fallback);
    await expect(call()).resolves.toEqual(fallback);
  });

  it.each([
    [{ tools: [{ name: 'kb.search' }] }, [{ name: 'kb.search' }]],
    [{ ok: true }, []],
    [{ tools: 'none' }, []],
  ])('lists capabilities from %j', async (body, expected) => {
    fakePlatform({ status: 200, body });
    await expect(brain.listBrainCapabilities()).resolves.toEqual(expected);
  });
});
