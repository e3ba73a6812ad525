import { describe, expect, it } from 'vitest';
import { appendTranscript } from './chatInput';
import { appendCitation, isCardReady } from './decisionCard';
import { implementationHint } from './implementationHint';
import { intelReasonText, platformName } from './intelTexts';
import { artifactFieldLabel } from './stageArtifacts';

describe('workbench texts', () => {
  it.each([
    ['', '你好', '你好'],
    ['做个门户。', '给经销商用', '做个门户。给经销商用'],
    ['做个门户 ', '给经销商用', '做个门户 给经销商用'],
    ['做个门户', '给经销商用', '做个门户 给经销商用'],
  ])('a transcript joins %j as %j', (input, transcript, expected) => {
    expect(appendTranscript(input, transcript)).toBe(expected);
  });

  const implemented = (count: number) =>
    JSON.stringify({
      pid: 'proj-abcdefghijk',
      status: 'implemented',
      artifacts: Array.from({ length: count }, (_, i) => ({ path: `src/f${i + 1}.ts` })),
    });
  it.each([
    [null, 'p-123456789abcde', ''],
    ['iv-1', null, ''],
    ['iv-1', '{"status":"implemented"}', ''],
    [
      'iv-1',
      'p-123456789abcde',
      '该需求已提交云端实现（项目 p-12345678…），可在「需求实现」查看进度与产物。',
    ],
    ['iv-1', implemented(0), '该需求已实现并可查看产物（项目 proj-abcde…），可在「需求实现」查看。'],
    [
      'iv-1',
      implemented(2),
      '该需求已实现并可查看产物（项目 proj-abcde…，共 2 个产物：src/f1.ts、src/f2.ts），可在「需求实现」查看。',
    ],
    [
      'iv-1',
      implemented(5),
      '该需求已实现并可查看产物（项目 proj-abcde…，共 5 个产物：src/f1.ts、src/f2.ts、src/f3.ts…），可在「需求实现」查看。',
    ],
  ])('the hint of session %j with record %j', (sessionId, record, expected) => {
    expect(implementationHint(sessionId, record)).toBe(expected);
  });

  it('is ready only with a goal and success criteria that hold a non-blank character', () => {
    expect(isCardReady({ priority: '', goal: '快', success: '稳' })).toBe(true);
    expect(isCardReady({ priority: 'high', goal: '  ', success: '稳' })).toBe(false);
    expect(isCardReady({ priority: 'high', goal: '快', success: '\n' })).toBe(false);
  });

  it('appends a citation on its own line with the first 120 characters of the excerpt', () => {
    const excerpt = '摘'.repeat(300);
    expect(appendCitation('', 'https://a.example/', '短')).toBe(
      '外部参考（人审确认，来源 https://a.example/）：短',
    );
    expect(appendCitation('一次通过', 'https://a.example/', excerpt)).toBe(
      `一次通过\n外部参考（人审确认，来源 https://a.example/）：${'摘'.repeat(120)}`,
    );
  });

  it.each([
    ['injection', '内容含指令注入，已被安全门禁拦截'],
    ['fetch_timeout', '抓取失败（来源不可达或超时）'],
    ['fetch_dns', '抓取失败（来源不可达或超时）'],
    ['credential_missing', '本租户尚未配置该平台账号，请先在下方“我的平台账号”添加'],
    ['toString', ''],
    ['other', ''],
    [undefined, ''],
  ])('the rejection code %j reads %j', (code, text) => {
    expect(intelReasonText(code)).toBe(text);
  });

  it('names known platforms and fields, and shows other keys as they are', () => {
    expect([platformName('bilibili'), platformName('zhihu'), platformName('constructor')]).toEqual([
      'B站',
      'zhihu',
      'constructor',
    ]);
    expect([artifactFieldLabel('job_story'), artifactFieldLabel('owner')]).toEqual(['用户任务故事', 'owner']);
  });
});
