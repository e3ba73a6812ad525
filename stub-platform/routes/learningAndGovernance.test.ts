// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { register as brain } from './brain.mjs';
import { register as governance } from './governance.mjs';
import { register as org } from './org.mjs';
import { stubWith } from './stubCall';

const TELEMETRY = {
  org_iq: 62.5,
  loop_improvement: 0,
  adoption_rate: 0.6,
  experiences: 24,
  standard_paths: 4,
  total_reuse: 38,
  loop_count: 1,
  window: '7d',
};

function platform() {
  return stubWith(
    {
      member: { user_id: 'u1', enterprise: { id: 'e1' }, role: 'member' },
      boss: { user_id: 'u2', enterprise: { id: 'e1' }, role: 'tenant_admin' },
      other: { user_id: 'u3', enterprise: { id: 'e2' }, role: 'tenant_admin' },
    },
    org,
    governance,
    brain,
  );
}

describe('stub organisation metrics', () => {
  it('receipts aggregate telemetry and refuses anything else', async () => {
    const { call } = platform();
    expect(await call('member', 'POST', '/api/v1/vra/feedback-telemetry', TELEMETRY)).toEqual([
      200,
      { ok: true, experience_id: 'exp-1', sent: { window: '7d' } },
    ]);
    expect(
      (await call('member', 'POST', '/api/v1/vra/feedback-telemetry', { ...TELEMETRY, raw: 'x' }))[0],
    ).toBe(400);
    expect(
      (await call('member', 'POST', '/api/v1/vra/feedback-telemetry', { ...TELEMETRY, org_iq: '62' }))[0],
    ).toBe(400);
    expect((await call('', 'GET', '/api/v1/vra/orgmetrics'))[0]).toBe(401);
  });
});

describe('stub governance', () => {
  it('lets administrators set and remove the cap of their own enterprise, which can block', async () => {
    const { call } = platform();
    expect(await call('member', 'PUT', '/api/v1/vra/budget', { limit_tokens: 1 })).toEqual([
      403,
      { ok: false, error: '只有企业管理员能设置上限' },
    ]);
    expect((await call('boss', 'PUT', '/api/v1/vra/budget', { limit_tokens: 1.5 }))[0]).toBe(400);
    expect((await call('boss', 'PUT', '/api/v1/vra/budget', { limit_tokens: 1000 }))[0]).toBe(200);

    const [, capped] = await call('member', 'GET', '/api/v1/vra/budget');
    expect(capped).toMatchObject({ budget: { limit_tokens: 1000 }, check_budget: { blocked: true } });
    expect((await call('other', 'GET', '/api/v1/vra/budget'))[1]).toMatchObject({
      budget: { limit_tokens: null, limit_cost_cny: null },
      check_budget: { blocked: false },
    });

    await call('boss', 'PUT', '/api/v1/vra/budget', { limit_tokens: null });
    expect((await call('member', 'GET', '/api/v1/vra/budget'))[1]).toMatchObject({
      budget: { limit_tokens: null },
    });
  });
});

describe('stub brain', () => {
  it('opens only manifest tools to the desktop, and counts forced refreshes', async () => {
    const { call } = platform();
    const [, manifest] = await call('member', 'GET', '/api/v1/vra/brain/manifest?force=true');
    const [, allowed] = await call('member', 'GET', '/api/v1/vra/brain/capabilities');
    const names = (manifest.tools as { name: string }[]).map((tool) => tool.name);
    expect(manifest).toMatchObject({ ok: true, count: names.length, syncs: 1 });
    for (const tool of allowed.tools as { name: string }[]) expect(names).toContain(tool.name);
    expect((await call('member', 'GET', '/api/v1/vra/brain/manifest?force=false'))[1].syncs).toBe(1);
  });
});
