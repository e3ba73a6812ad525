import { describe, expect, it } from 'vitest';
import { HTML_ERROR_PAGE, fakePlatform, fakePlatformText } from './fakePlatform';
import * as zaq from './zaqProject';

const ZAQ = '/api/v1/vra/brain/zaq';

describe('ZAQ project requests', () => {
  it.each([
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
    ['previewBrainGoal', () => zaq.previewBrainGoal('s', 'g'), '预览失败：请检查后端连接'],
    ['submitBrainGoal', () => zaq.submitBrainGoal('s', 'g'), '提交失败：请检查会话与后端连接'],
    ['listProjectFiles', () => zaq.listProjectFiles('p1'), '产物清单暂不可用'],
    ['getProjectFile', () => zaq.getProjectFile('p1', 'a'), '读取失败'],
    ['getProjectUiQuality', () => zaq.getProjectUiQuality('p1'), 'UI 质量验收暂不可用'],
    ['getProjectReport', () => zaq.getProjectReport('p1'), '报告暂不可用'],
    ['getBrainAudit', () => zaq.getBrainAudit(), '审计暂不可用'],
    ['proposeBrainExperience', () => zaq.proposeBrainExperience('p', 's', 'a'), '候选生成失败'],
  ])(
    '%s falls back with its reason on a refusal, on no answer and on an HTML page',
    async (_name, call, reason) => {
      fakePlatform({ status: 500, body: { error: '坏了' } }, 'network');
      await expect(call()).resolves.toMatchObject({ ok: false, reason });
      await expect(call()).resolves.toMatchObject({ ok: false, reason });
      fakePlatformText(HTML_ERROR_PAGE);
      await expect(call()).resolves.toMatchObject({ ok: false, reason });
    },
  );

  it('gives the fallbacks their empty lists and the project they were asked about', async () => {
    fakePlatform('network', 'network', 'network');
    expect(await zaq.listProjectFiles('p1')).toEqual({
      ok: false,
      pid: 'p1',
      files: [],
      reason: '产物清单暂不可用',
    });
    expect(await zaq.getProjectReport('p1')).toEqual({
      ok: false,
      pid: 'p1',
      pass: null,
      checks: [],
      honesty: '',
      reason: '报告暂不可用',
    });
    expect(await zaq.getProjectFile('p1', 'a')).toEqual({ ok: false, content: '', reason: '读取失败' });
  });

  it('reads a 2xx body that reports its own failure, with its own reason', async () => {
    fakePlatform(
      { status: 200, body: { ok: false, reason: '引擎暂不接单', submittable: false, extra: 1 } },
      { status: 200, body: { ok: true, pass: null, checks: [] } },
    );
    await expect(zaq.previewBrainGoal('s', 'g')).resolves.toMatchObject({
      ok: false,
      reason: '引擎暂不接单',
      submittable: false,
    });
    await expect(zaq.getProjectReport('p1')).resolves.toMatchObject({ ok: true, pass: null, checks: [] });
  });
});

describe('ZAQ answers that are odd', () => {
  it.each([
    [{ ok: 'true', pid: 'zaqp-1' }, ''],
    [{ ok: true, pid: { id: 'zaqp-1' } }, ''],
    [{ ok: true, pid: ['zaqp-1'] }, ''],
    [{ ok: true, pid: 'zaqp-1' }, 'zaqp-1'],
  ])('takes a project id from a submission %j only when it is one', async (body, pid) => {
    fakePlatform({ status: 200, body });
    const answer = await zaq.submitBrainGoal('s', 'g');
    expect(answer.ok ? answer.pid : '').toBe(pid);
  });

  it('reads a preview whose lists hold nulls and whose fields have other types', async () => {
    fakePlatform({
      status: 200,
      body: {
        ok: true,
        engine: 7,
        classification: ['x'],
        steps: [null, '拆解', { text: '对象' }],
        acceptance: { 0: '可导出' },
        files: [null, { path: 'a.ts', action: {}, reason: 3 }],
        token_budget: { estimated_tokens: '1200', max_tokens: true, note: null },
        submittable: 'no',
      },
    });
    expect(await zaq.previewBrainGoal('s', 'g')).toEqual({
      ok: true,
      reason: '',
      engine: '7',
      classification: null,
      steps: ['拆解'],
      acceptance: [],
      files: [{ path: 'a.ts', action: '', reason: '3' }],
      token_budget: { estimated_tokens: 1200, max_tokens: undefined, note: '' },
      honesty: '',
      submittable: true,
    });
  });

  it.each([
    [{ ok: true, content: { text: 'x' } }, false],
    [{ ok: true }, false],
    [{ ok: 'true', content: 'x' }, false],
    [{ ok: true, content: '' }, true],
  ])('counts a file answer %j as readable: %s', async (body, ok) => {
    fakePlatform({ status: 200, body });
    expect((await zaq.getProjectFile('p1', 'a')).ok).toBe(ok);
  });

  it('reads checks of report and UI quality that hold nulls and odd verdicts', async () => {
    fakePlatform(
      { status: 200, body: { ok: true, pass: 'true', checks: [null, { criterion: '可导出', ok: 'true' }] } },
      {
        status: 200,
        body: {
          ok: true,
          applicable: 'yes',
          determinate: '3',
          checks: [null, { criterion: {}, ok: 1, evidence: ['e'] }],
        },
      },
    );
    expect(await zaq.getProjectReport('p1')).toMatchObject({
      pass: null,
      checks: [{ criterion: '可导出', ok: false }],
    });
    expect(await zaq.getProjectUiQuality('p1')).toMatchObject({
      applicable: null,
      determinate: 0,
      checks: [{ criterion: '', ok: null, evidence: '' }],
    });
  });

  it('reads audit entries with their times and skips null ones', async () => {
    fakePlatform({
      status: 200,
      body: {
        ok: true,
        entries: [
          null,
          { created_at: '42', action: 'goal.submit', resource: {}, detail: 5 },
          { created_at: '1772845260abc' },
          { created_at: '2026-03-07T09:05:00Z' },
        ],
      },
    });
    const { entries } = await zaq.getBrainAudit();
    expect(entries.map((entry) => entry.created_at)).toEqual([
      '42',
      '1772845260abc',
      new Date('2026-03-07T09:05:00Z').toLocaleString(),
    ]);
    expect(entries[0]).toEqual({ created_at: '42', action: 'goal.submit', resource: '', detail: '5' });
  });

  it('cuts the texts it only shows and keeps paths whole', async () => {
    const long = 'x'.repeat(100_000);
    fakePlatform({ status: 200, body: { ok: true, reason: long, files: [long] } });
    const answer = await zaq.listProjectFiles('p1');
    expect(answer.reason).toHaveLength(2001);
    expect(answer.files[0]).toBe(long);
  });
});
