import { describe, expect, it } from 'vitest';
import * as brain from './brain';
import { fakePlatform, fakePlatformText } from './fakePlatform';
import * as zaq from './zaqProject';

const ZAQ = '/api/v1/vra/brain/zaq';

describe('brain and ZAQ project requests', () => {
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
    [
      'previewBrainGoal',
      () => zaq.previewBrainGoal('s1', '做个门户'),
      'POST',
      `${ZAQ}/goals/preview`,
      '{"session_id":"s1","goal":"做个门户","max_tasks":4,"engine_hint":""}',
    ],
    [
      'submitBrainGoal',
      () => zaq.submitBrainGoal('s1', 'g', 6, 'engine_a_lowcode'),
      'POST',
      `${ZAQ}/goals`,
      '{"session_id":"s1","goal":"g","max_tasks":6,"engine_hint":"engine_a_lowcode"}',
    ],
    ['listProjectFiles', () => zaq.listProjectFiles('p/1'), 'GET', `${ZAQ}/projects/p%2F1/files`, undefined],
    [
      'getProjectFile',
      () => zaq.getProjectFile('p1', 'src/app main.ts'),
      'GET',
      `${ZAQ}/projects/p1/file?path=src%2Fapp%20main.ts`,
      undefined,
    ],
    [
      'getProjectFile with a query in the path',
      () => zaq.getProjectFile('p?1', 'a&b=c#d'),
      'GET',
      `${ZAQ}/projects/p%3F1/file?path=a%26b%3Dc%23d`,
      undefined,
    ],
    [
      'getProjectUiQuality',
      () => zaq.getProjectUiQuality('p 1'),
      'GET',
      `${ZAQ}/projects/p%201/ui-quality`,
      undefined,
    ],
    ['getProjectReport', () => zaq.getProjectReport('p1'), 'GET', `${ZAQ}/projects/p1/report`, undefined],
    ['getBrainAudit', () => zaq.getBrainAudit(), 'GET', `${ZAQ}/audit?limit=50`, undefined],
    ['getBrainAudit with a limit', () => zaq.getBrainAudit(10), 'GET', `${ZAQ}/audit?limit=10`, undefined],
    [
      'proposeBrainExperience',
      () => zaq.proposeBrainExperience('p1', '导出慢', '加索引'),
      'POST',
      `${ZAQ}/experiences/propose`,
      '{"pid":"p1","situation":"导出慢","action":"加索引"}',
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
    ['listBrainCapabilities', () => brain.listBrainCapabilities(), { ok: false, tools: [] }],
    [
      'previewBrainGoal',
      () => zaq.previewBrainGoal('s', 'g'),
      { ok: false, reason: '预览失败：请检查后端连接' },
    ],
    [
      'submitBrainGoal',
      () => zaq.submitBrainGoal('s', 'g'),
      { ok: false, reason: '提交失败：请检查会话与后端连接' },
    ],
    [
      'listProjectFiles',
      () => zaq.listProjectFiles('p1'),
      { ok: false, pid: 'p1', files: [], reason: '产物清单暂不可用' },
    ],
    ['getProjectFile', () => zaq.getProjectFile('p1', 'a'), { ok: false, content: '', reason: '读取失败' }],
    [
      'getProjectUiQuality',
      () => zaq.getProjectUiQuality('p1'),
      { ok: false, reason: 'UI 质量验收暂不可用' },
    ],
    [
      'getProjectReport',
      () => zaq.getProjectReport('p1'),
      { ok: false, pid: 'p1', pass: null, checks: [], honesty: '', reason: '报告暂不可用' },
    ],
    ['getBrainAudit', () => zaq.getBrainAudit(), { ok: false, entries: [], reason: '审计暂不可用' }],
    [
      'proposeBrainExperience',
      () => zaq.proposeBrainExperience('p', 's', 'a'),
      { ok: false, reason: '候选生成失败' },
    ],
  ])('%s falls back on a refusal and on no answer', async (_name, call, fallback) => {
    fakePlatform({ status: 500, body: { error: '坏了' } }, 'network');
    await expect(call()).resolves.toEqual(fallback);
    await expect(call()).resolves.toEqual(fallback);
  });

  it('passes a 2xx body through unchanged, also when it reports its own failure', async () => {
    const refused = { ok: false, reason: '引擎暂不接单', submittable: false, extra: 1 };
    fakePlatform({ status: 200, body: refused }, { status: 200, body: { ok: true, pass: null, checks: [] } });
    await expect(zaq.previewBrainGoal('s', 'g')).resolves.toEqual(refused);
    await expect(zaq.getProjectReport('p1')).resolves.toEqual({ ok: true, pass: null, checks: [] });
  });

  const tool = (name: string) => ({ name, description: '', when_to_use: '', scope: '' });

  it.each([
    [
      'its tools',
      { tools: [{ name: 'kb.search', scope: 'read' }] },
      [{ ...tool('kb.search'), scope: 'read' }],
    ],
    ['no list', { ok: true }, []],
    ['a text for the list', { tools: 'none' }, []],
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
    [
      'a manifest',
      { ok: true, count: 1, tools: [{ name: 'kb.search' }] },
      { ok: true, count: 1, tools: [tool('kb.search')], reason: undefined },
    ],
    [
      'an ok that is the text "true" and a count that is a text',
      { ok: 'true', count: '4', tools: {}, reason: { code: 'x' } },
      { ok: false, count: undefined, tools: [], reason: undefined },
    ],
    ['an empty body', undefined, { ok: false, count: undefined, tools: [], reason: undefined }],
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
