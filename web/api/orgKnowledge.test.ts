import { describe, expect, it } from 'vitest';
import { fakePlatform } from './fakePlatform';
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
    await call();
    expect(sent()).toMatchObject({ method, url, body });
  });

  it('sends the telemetry with one JSON content type', async () => {
    const { fetchMock } = fakePlatform({ status: 200, body: { ok: false, reason: 'mock_no_write' } });
    await expect(org.sendFeedbackTelemetry(PAYLOAD)).resolves.toEqual({ ok: false, reason: 'mock_no_write' });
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
  ])('%s falls back to null, and answers {} for an empty 2xx body', async (_name, call) => {
    fakePlatform({ status: 500 }, 'network', { status: 200 });
    await expect(call()).resolves.toBeNull();
    await expect(call()).resolves.toBeNull();
    await expect(call()).resolves.toEqual({});
  });

  it('answers the list wrappers with the body items', async () => {
    const items = [{ id: 'c1', text: '审批', source_ref: 'a.md#1', score: 0.8 }];
    fakePlatform({ status: 200, body: { ok: true, items } }, { status: 200, body: { items } });
    expect(await knowledge.recallKnowledge('审批', 3)).toEqual(items);
    expect(await knowledge.listKnowledgeChunks('kd-1')).toEqual(items);
  });

  it('encodes a large file whole, byte for byte', async () => {
    const bytes = new Uint8Array(200_000).map((_, i) => (i * 7) % 256);
    const { sent } = fakePlatform({ status: 200, body: { ok: true, summary: '已研究' } });
    await knowledge.uploadKnowledgeDoc('big.pdf', bytes);
    const { content_base64 } = JSON.parse(sent().body!) as { content_base64: string };
    expect(content_base64).toBe(Buffer.from(bytes).toString('base64'));
  });
});
