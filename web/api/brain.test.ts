import { describe, expect, it } from 'vitest';
import * as brain from './brain';
import { fakePlatform, fakePlatformText } from './fakePlatform';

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
      { ok: false, tools: [], reason: '主脑能力清单暂不可用' },
    ],
    ['listBrainCapabilities', () => brain.listBrainCapabilities(), { ok: false, tools: [] }],
  ])('%s falls back on a refusal and on no answer', async (_name, call, fallback) => {
    fakePlatform({ status: 500, body: { error: '坏了' } }, 'network');
    await expect(call()).resolves.toEqual(fallback);
    await expect(call()).resolves.toEqual(fallback);
  });

  const tool = (name: string) => ({ name, description: '', when_to_use: '', scope: '' });

  it.each([
    [
      'its tools',
      { tools: [{ name: 'kb.search', scope: 'read' }] },
      [{ ...tool('kb.search'), scope: 'read' }],
    ],
    ['null items and a swapped container', { tools: [null, { 0: 'kb' }, ['kb']] }, [tool('')]],
    [
      'fields of other types',
      { tools: [{ name: { text: 'kb' }, scope: ['read'], description: 3 }] },
      [{ ...tool(''), description: '3' }],
    ],
  ])('lists capabilities from %s', async (_case, body, tools) => {
    fakePlatform({ status: 200, body });
    await expect(brain.listBrainCapabilities()).resolves.toEqual({ ok: true, tools });
  });

  it.each([
    ['no list', { ok: true }],
    ['a text for the list', { tools: 'none' }],
  ])('says the allow-list failed from %s', async (_case, body) => {
    fakePlatform({ status: 200, body });
    await expect(brain.listBrainCapabilities()).resolves.toEqual({ ok: false, tools: [] });
  });

  it.each([
    [
      'a manifest',
      { ok: true, count: 1, tools: [{ name: 'kb.search' }] },
      { ok: true, tools: [tool('kb.search')], reason: undefined },
    ],
    [
      'an ok that is the text "true" and a list that is a record',
      { ok: 'true', count: '4', tools: {}, reason: { code: 'x' } },
      { ok: false, tools: [], reason: undefined },
    ],
    ['an empty body', undefined, { ok: false, tools: [], reason: undefined }],
  ])('reads %s', async (_case, body, manifest) => {
    fakePlatform({ status: 200, body });
    await expect(brain.getBrainManifest()).resolves.toEqual(manifest);
  });

  it('falls back on an HTML page answered with 200', async () => {
    fakePlatformText('<!DOCTYPE html><p>502</p>');
    await expect(brain.getBrainManifest()).resolves.toMatchObject({
      ok: false,
      reason: '主脑能力清单暂不可用',
    });
    await expect(brain.listBrainCapabilities()).resolves.toEqual({ ok: false, tools: [] });
  });
});
