// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { register as changelog } from './changelog.mjs';
import { register as feedback } from './feedback.mjs';
import { stubWith } from './stubCall';

const PNG = { mime: 'image/png', data_base64: Buffer.from('png-bytes').toString('base64') };

function platform() {
  return stubWith(
    {
      ann: { user_id: 'u1', display_name: '安', enterprise: { id: 'e1' }, role: 'member' },
      bob: { user_id: 'u2', enterprise: { id: 'e1' }, role: 'member' },
      boss: { user_id: 'u3', enterprise: { id: 'e1' }, role: 'tenant_admin' },
      other: { user_id: 'u4', enterprise: { id: 'e2' }, role: 'tenant_admin' },
    },
    feedback,
    changelog,
  );
}

describe('stub feedback', () => {
  it('keeps a report with its screenshot for its author and the enterprise administrators', async () => {
    const { call } = platform();
    const [status, created] = await call('ann', 'POST', '/api/v1/vra/feedback', {
      content: ' 导出失败 ',
      category: 'bug',
      images: [PNG],
    });
    expect(status).toBe(200);
    expect(created.feedback).toMatchObject({
      id: 'fb-1',
      status: 'pending',
      content: '导出失败',
      user_name: '安',
      attachments: [{ id: 'fb-1-a1', mime: 'image/png', size: 9 }],
    });
    for (const [who, seen] of [
      ['ann', 1],
      ['boss', 1],
      ['bob', 0],
      ['other', 0],
    ] as const) {
      expect((await call(who, 'GET', '/api/v1/vra/feedback'))[1]).toMatchObject({ count: seen });
    }
    expect(await call('bob', 'GET', '/api/v1/vra/feedback/fb-1')).toEqual([
      404,
      { ok: false, error: '反馈不存在' },
    ]);
    expect((await call('boss', 'GET', '/api/v1/vra/feedback/fb-1/attachments/fb-1-a1'))[1]).toEqual({
      ok: true,
      attachment: PNG,
    });
    expect((await call('ann', 'GET', '/api/v1/vra/feedback/overview'))[1]).toEqual({
      ok: true,
      stats: { pending: 1, processing: 0, replied: 0 },
      overdue_count: 0,
    });
  });

  it('lets only administrators answer', async () => {
    const { call } = platform();
    await call('ann', 'POST', '/api/v1/vra/feedback', { content: '慢' });
    expect((await call('ann', 'PATCH', '/api/v1/vra/feedback/fb-1', { status: 'replied' }))[0]).toBe(403);
    expect((await call('boss', 'PATCH', '/api/v1/vra/feedback/fb-1', { status: 'closed' }))[0]).toBe(400);
    const [, answered] = await call('boss', 'PATCH', '/api/v1/vra/feedback/fb-1', {
      status: 'replied',
      reply: ' 已修复 ',
    });
    expect(answered.feedback).toMatchObject({ status: 'replied', reply: '已修复' });
  });

  it.each([
    [{ content: '  ' }, '请填写反馈内容'],
    [{ content: 'x', images: [PNG, PNG, PNG, PNG] }, '最多上传 3 张图片'],
    [{ content: 'x', images: [{ ...PNG, mime: 'image/bmp' }] }, '仅支持 png / jpeg / webp / gif 图片'],
    [
      {
        content: 'x',
        images: [{ mime: 'image/png', data_base64: Buffer.alloc(2097153).toString('base64') }],
      },
      '单张图片不能超过 2MB',
    ],
  ])('refuses %#', async (report, error) => {
    const { call } = platform();
    expect(await call('ann', 'POST', '/api/v1/vra/feedback', report)).toEqual([400, { ok: false, error }]);
  });

  it('refuses callers who are not signed in', async () => {
    const { call } = platform();
    expect((await call('', 'GET', '/api/v1/vra/feedback'))[0]).toBe(401);
  });
});

describe('stub changelog', () => {
  it('answers the first releases up to the limit, with the total, without a token', async () => {
    const { call } = platform();
    const [, first] = await call('', 'GET', '/api/v1/vra/changelog?limit=20');
    expect(first).toMatchObject({ count: 25, current: '0.2.15' });
    expect((first.entries as unknown[]).length).toBe(20);
    const [, all] = await call('', 'GET', '/api/v1/vra/changelog?limit=40');
    expect((all.entries as { version: string }[]).map((e) => e.version).slice(0, 2)).toEqual([
      'desktop-0.2.5',
      '1.2.4',
    ]);
    expect((all.entries as unknown[]).length).toBe(25);
  });
});
