import { describe, expect, it } from 'vitest';
import { fakePlatform, fakePlatformText } from './fakePlatform';
import * as knowledge from './knowledge';
import * as org from './orgMetrics';

const PAYLOAD: org.TelemetryPayload = {
  org_iq: 61.5,
  loop_improvement: 0.25,
  adoption_rate: 0.5,
  experiences: 3,
  standard_paths: 1,
  total_reuse: 4,
  loop_count: 2,
  window: '7d',
};

describe('organisation metrics and knowledge requests', () => {
  it.each([
    ['getOrgMetrics', () => org.getOrgMetrics(), 'GET', '/api/v1/vra/orgmetrics', undefined],
    ['getOrgMaturity', () => org.getOrgMaturity(), 'GET', '/api/v1/vra/orgmetrics/maturity', undefined],
    ['getOrgPublicMirror', () => org.getOrgPublicMirror(), 'GET', '/api/v1/vra/brain/org-public', undefined],
    [
      'sendFeedbackTelemetry',
      () => org.sendFeedbackTelemetry(PAYLOAD),
      'POST',
      '/api/v1/vra/feedback-telemetry',
      JSON.stringify(PAYLOAD),
    ],
    [
      'listKnowledgeDocs',
      () => knowledge.listKnowledgeDocs(),
      'GET',
      '/api/v1/vra/knowledge/docs',
      undefined,
    ],
    [
      'listKnowledgeChunks',
      () => knowledge.listKnowledgeChunks('kd-1'),
      'GET',
      '/api/v1/vra/knowledge/docs/kd-1/chunks',
      undefined,
    ],
    [
      'listKnowledgeChunks keeps the id inside its path segment',
      () => knowledge.listKnowledgeChunks('../stats?x=1#'),
      'GET',
      '/api/v1/vra/knowledge/docs/..%2Fstats%3Fx%3D1%23/chunks',
      undefined,
    ],
    [
      'uploadKnowledgeDoc',
      () => knowledge.uploadKnowledgeDoc('需求.md', new Uint8Array([0x61, 0x62, 0x63])),
      'POST',
      '/api/v1/vra/knowledge/upload',
      '{"filename":"需求.md","content_base64":"YWJj","auto_distill":true}',
    ],
    [
      'uploadKnowledgeDoc without distilling',
      () => knowledge.uploadKnowledgeDoc('a.txt', new Uint8Array([0xff]).buffer, false),
      'POST',
      '/api/v1/vra/knowledge/upload',
      '{"filename":"a.txt","content_base64":"/w==","auto_distill":false}',
    ],
    [
      'uploadKnowledgeDoc of an empty file',
      () => knowledge.uploadKnowledgeDoc('empty.txt', new Uint8Array()),
      'POST',
      '/api/v1/vra/knowledge/upload',
      '{"filename":"empty.txt","content_base64":"","auto_distill":true}',
    ],
    [
      'recallKnowledge',
      () => knowledge.recallKnowledge('审批流怎么梳理？'),
      'POST',
      '/api/v1/vra/knowledge/recall',
      '{"query":"审批流怎么梳理？","k":5}',
    ],
    [
      'getKnowledgeStats',
      () => knowledge.getKnowledgeStats(),
      'GET',
      '/api/v1/vra/knowledge/stats',
      undefined,
    ],
  ])('%s', async (_name, call, method, url, body) => {
    const { sent } = fakePlatform({ status: 200, body: { ok: true, items: [] } });
    // what is sent, whatever the answer makes of it
    await call().catch(() => undefined);
    expect(sent()).toMatchObject({ method, url, body });
  });

  it('sends the telemetry with one JSON content type', async () => {
    const { fetchMock } = fakePlatform({ status: 200, body: { ok: false, reason: 'mock_no_write' } });
    await expect(org.sendFeedbackTelemetry(PAYLOAD)).resolves.toEqual({
      ok: false,
      experience_id: '',
      sent: { window: '' },
      reason: 'mock_no_write',
    });
    expect(new Headers(fetchMock.mock.calls[0][1]?.headers).get('content-type')).toBe('application/json');
  });

  it.each([
    ['getOrgMetrics', () => org.getOrgMetrics()],
    ['sendFeedbackTelemetry', () => org.sendFeedbackTelemetry(PAYLOAD)],
    ['listKnowledgeDocs', () => knowledge.listKnowledgeDocs()],
    ['listKnowledgeChunks', () => knowledge.listKnowledgeChunks('kd-1')],
    ['uploadKnowledgeDoc', () => knowledge.uploadKnowledgeDoc('a.md', new Uint8Array([1]))],
    ['recallKnowledge', () => knowledge.recallKnowledge('q')],
    ['getKnowledgeStats', () => knowledge.getKnowledgeStats()],
  ])('%s raises the refusal and the network failure', async (_name, call) => {
    fakePlatform({ status: 413, body: { detail: '文件过大' } }, 'network');
    await expect(call()).rejects.toThrow('文件过大');
    await expect(call()).rejects.toThrow('Failed to fetch');
  });

  it.each([
    ['getOrgMaturity', () => org.getOrgMaturity()],
    ['getOrgPublicMirror', () => org.getOrgPublicMirror()],
  ])('%s falls back to null on a refusal and on no answer', async (_name, call) => {
    fakePlatform({ status: 500 }, 'network');
    await expect(call()).resolves.toBeNull();
    await expect(call()).resolves.toBeNull();
  });

  it('reads an empty mirror answer as no mirror, and one that names no level as no maturity', async () => {
    fakePlatform({ status: 200 }, { status: 200 }, { status: 200, body: { honesty: '' } });
    await expect(org.getOrgPublicMirror()).resolves.toBeNull();
    await expect(org.getOrgMaturity()).resolves.toBeNull();
    await expect(org.getOrgPublicMirror()).resolves.toMatchObject({
      daa_scopes: { agents: undefined, seats: undefined, executors: undefined },
      org_skills: undefined,
      honesty: '',
    });
  });

  it('answers the list wrappers with the body items, read', async () => {
    const items = [{ id: 'c1', text: '审批', source_ref: 'a.md#1', score: 0.8, extra: 1 }];
    fakePlatform({ status: 200, body: { ok: true, items } }, { status: 200, body: { items } });
    expect(await knowledge.recallKnowledge('审批', 3)).toEqual([
      { id: 'c1', text: '审批', source_ref: 'a.md#1', score: 0.8 },
    ]);
    expect(await knowledge.listKnowledgeChunks('kd-1')).toEqual([
      { id: 'c1', heading: '', text: '审批', use_count: undefined, source_ref: 'a.md#1' },
    ]);
  });

  it('encodes a large file whole, byte for byte', async () => {
    const bytes = new Uint8Array(200_000).map((_, i) => (i * 7) % 256);
    const { sent } = fakePlatform({ status: 200, body: { ok: true, summary: '已研究' } });
    await knowledge.uploadKnowledgeDoc('big.pdf', bytes);
    const { content_base64 } = JSON.parse(sent().body!) as { content_base64: string };
    expect(content_base64).toBe(Buffer.from(bytes).toString('base64'));
  });
});

describe('organisation metrics and knowledge answers that are not what they should be', () => {
  it.each([
    [
      'null items and fields of other types',
      '{"items":[null,{"id":7,"filename":{},"kind":["md"],"size_chars":"12","chunk_count":true,"created_at":1772845260}]}',
      [
        {
          id: '7',
          filename: '',
          kind: '',
          size_chars: undefined,
          chunk_count: undefined,
          created_at: 1772845260,
        },
      ],
    ],
    [
      'prototype names as keys and values',
      '{"items":[{"id":"__proto__","filename":"constructor","__proto__":"x","constructor":"y"}]}',
      [
        {
          id: '__proto__',
          filename: 'constructor',
          kind: '',
          size_chars: undefined,
          chunk_count: undefined,
          created_at: undefined,
        },
      ],
    ],
  ])('reads documents from %s', async (_case, text, docs) => {
    fakePlatformText(text);
    await expect(knowledge.listKnowledgeDocs()).resolves.toEqual(docs);
  });

  it.each([
    ['a list swapped for an object', '{"items":{"0":{"id":"d1"}}}'],
    ['no items', '{}'],
  ])('raises for documents from %s: the list failed', async (_case, text) => {
    fakePlatformText(text);
    await expect(knowledge.listKnowledgeDocs()).rejects.toThrow('平台应答缺少数据');
  });

  it.each([
    [
      'an ok that is a text',
      '{"ok":"true","summary":{"text":"x"},"reason":["r"]}',
      { ok: false, summary: '', reason: '' },
    ],
    ['an empty body', '', { ok: false, summary: '', reason: '' }],
    ['a refusal', '{"ok":false,"reason":"格式不支持"}', { ok: false, summary: '', reason: '格式不支持' }],
  ])('reads an upload answer with %s', async (_case, text, result) => {
    fakePlatformText(text);
    await expect(knowledge.uploadKnowledgeDoc('a.md', new Uint8Array([1]))).resolves.toEqual(result);
  });

  it.each([
    ['listKnowledgeDocs', () => knowledge.listKnowledgeDocs()],
    ['getKnowledgeStats', () => knowledge.getKnowledgeStats()],
    ['uploadKnowledgeDoc', () => knowledge.uploadKnowledgeDoc('a.md', new Uint8Array([1]))],
    ['getOrgMetrics', () => org.getOrgMetrics()],
    ['sendFeedbackTelemetry', () => org.sendFeedbackTelemetry(PAYLOAD)],
  ])('%s fails on an HTML page answered with 200', async (_name, call) => {
    fakePlatformText('<!DOCTYPE html><h1>502 Bad Gateway</h1>');
    await expect(call()).rejects.toThrow('平台应答无法读取（HTTP 200）');
  });

  it('leaves out statistics and metrics that are no numbers, never 0', async () => {
    fakePlatformText(
      '{"docs":2,"chunks":"3","used_chunks":{},"org_iq":"62","visibility":[1,2,3],"verdict":"稳"}',
    );
    await expect(knowledge.getKnowledgeStats()).resolves.toEqual({
      docs: 2,
      chunks: undefined,
      used_chunks: undefined,
    });
    await expect(org.getOrgMetrics()).resolves.toMatchObject({
      org_iq: undefined,
      visibility: { l1: undefined, l2: undefined, l3: undefined },
      verdict: '稳',
    });
  });

  it('fails on statistics and metrics none of whose fields is of a usable type', async () => {
    fakePlatformText(
      '{"docs":"3","chunks":null,"used_chunks":{},"org_iq":"62","visibility":[1,2,3],"verdict":{}}',
    );
    await expect(knowledge.getKnowledgeStats()).rejects.toThrow('平台应答缺少数据');
    await expect(org.getOrgMetrics()).rejects.toThrow('平台应答缺少数据');
  });

  it.each([
    ['a maturity without a label', '{"level":2}', { level: '2', label: '—', next_hint: '' }],
    ['a maturity whose level is an object', '{"level":{},"label":"可复用"}', null],
  ])('reads %s', async (_case, text, maturity) => {
    fakePlatformText(text);
    await expect(org.getOrgMaturity()).resolves.toEqual(maturity);
  });

  it.each([
    ['a list', '[1,2]', null],
    [
      'a mirror with null executors',
      '{"daa_scopes":{"agents":3,"executors":null}}',
      { agents: 3, seats: undefined, executors: undefined },
    ],
  ])('reads a mirror answer that is %s', async (_case, text, scopes) => {
    fakePlatformText(text);
    const mirror = await org.getOrgPublicMirror();
    expect(mirror && mirror.daa_scopes).toEqual(scopes);
  });

  it('reads a receipt whose fields are of other types', async () => {
    fakePlatformText('{"ok":"true","experience_id":{},"sent":["7d"],"reason":5}');
    await expect(org.sendFeedbackTelemetry(PAYLOAD)).resolves.toEqual({
      ok: false,
      experience_id: '',
      sent: { window: '' },
      reason: '5',
    });
  });
});
