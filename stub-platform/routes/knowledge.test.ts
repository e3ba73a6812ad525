// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { chunkText, register } from './knowledge.mjs';
import { stubWith } from './stubCall';

const K = '/api/v1/vra/knowledge';
const b64 = (text: string) => Buffer.from(text, 'utf8').toString('base64');
const DOC = '# 审批流\n\n审批流需求先梳理角色与节点。\n\n## 导出\n\n导出报表按月汇总。';

function library() {
  return stubWith(
    {
      a: { user_id: 'u1', enterprise: { id: 'e1' } },
      b: { user_id: 'u2', enterprise: { id: 'e1' } },
      foreign: { user_id: 'u9', enterprise: { id: 'e2' } },
    },
    register,
  );
}

describe('stub knowledge base', () => {
  it('cuts a text by heading and paragraph, and long paragraphs into pieces', () => {
    expect(chunkText(DOC)).toEqual([
      { heading: '审批流', text: '审批流需求先梳理角色与节点。' },
      { heading: '导出', text: '导出报表按月汇总。' },
    ]);
    expect(chunkText('x'.repeat(900)).map((c) => c.text.length)).toEqual([400, 400, 100]);
    expect(chunkText('  \n\n# 只有标题\n')).toEqual([]);
  });

  it('learns an upload, lists it for the enterprise only, and recalls with sources', async () => {
    const { call } = library();
    const [, uploaded] = await call('a', 'POST', `${K}/upload`, {
      filename: '需求.md',
      content_base64: b64(DOC),
      auto_distill: true,
    });
    expect(uploaded).toMatchObject({ ok: true, summary: '「需求.md」切成 2 个知识片段，提炼 2 条经验候选' });

    const [, docs] = await call('b', 'GET', `${K}/docs`);
    expect(docs.items).toEqual([
      {
        id: 'kd-1',
        filename: '需求.md',
        kind: 'md',
        size_chars: DOC.length,
        chunk_count: 2,
        created_at: '2026-03-07T01:01:00.000Z',
      },
    ]);
    expect((await call('foreign', 'GET', `${K}/docs`))[1].items).toEqual([]);
    expect((await call('foreign', 'GET', `${K}/docs/kd-1/chunks`))[0]).toBe(404);

    const [, recalled] = await call('b', 'POST', `${K}/recall`, { query: '审批流怎么梳理？', k: 5 });
    expect(recalled.items).toEqual([
      { id: 'kd-1-c1', text: '审批流需求先梳理角色与节点。', source_ref: '需求.md#1', score: 0.43 },
    ]);
    expect((await call('a', 'GET', `${K}/stats`))[1]).toEqual({
      ok: true,
      docs: 1,
      chunks: 2,
      used_chunks: 1,
    });
    const [, chunks] = await call('a', 'GET', `${K}/docs/kd-1/chunks`);
    expect(chunks.items).toContainEqual(expect.objectContaining({ id: 'kd-1-c1', use_count: 1 }));
  });

  it.each([
    [{ filename: '', content_base64: '' }, 400, { ok: false, error: '缺少文件名' }],
    [{ filename: 'a.md', content_base64: 'a=b' }, 400, { ok: false, error: '文件内容不是有效的 Base64' }],
    [{ filename: 'a.md', content_base64: b64('\n\n') }, 200, { ok: false, reason: '文件没有可研究的正文' }],
    [
      { filename: 'deck.pptx', content_base64: b64('x') },
      200,
      { ok: false, reason: '暂不支持解析 .pptx 文件（可上传 .md 或 .txt）' },
    ],
  ])('refuses the upload %j', async (body, status, answer) => {
    const { call } = library();
    expect(await call('a', 'POST', `${K}/upload`, body)).toEqual([status, answer]);
  });

  it('needs a signed-in user and a question', async () => {
    const { call } = library();
    expect((await call('', 'GET', `${K}/stats`))[0]).toBe(401);
    expect((await call('a', 'POST', `${K}/recall`, { query: '  ' }))[0]).toBe(400);
    expect((await call('a', 'POST', `${K}/recall`, { query: '审批', k: 0 }))[0]).toBe(400);
  });
});
