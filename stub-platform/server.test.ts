// @vitest-environment node
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { MUTATIONS } from './chaos.mjs';
import { createStubPlatform } from './server.mjs';

let stub: ReturnType<typeof createStubPlatform>;
let base = '';

beforeEach(async () => {
  stub = createStubPlatform({ print: () => {} });
  base = await stub.listen(0);
});
afterEach(() => stub.close());

const control = (path: string, body?: unknown) =>
  fetch(base + path, { method: body === undefined ? 'GET' : 'POST', body: JSON.stringify(body) }).then((r) =>
    r.json(),
  );

describe('stub platform', () => {
  it('answers preflights for the shell and browsers with the platform headers', async () => {
    const res = await fetch(`${base}/api/v1/vra/anything`, {
      method: 'OPTIONS',
      headers: { Origin: 'null', 'Access-Control-Request-Headers': 'authorization,content-type' },
    });
    expect(res.status).toBe(204);
    expect(res.headers.get('access-control-allow-origin')).toBe('null');
    expect(res.headers.get('access-control-allow-headers')).toMatch(/Authorization, Content-Type/);
  });

  it('logs requests and answers unknown endpoints with a 404 error text', async () => {
    const res = await fetch(`${base}/api/v1/vra/nowhere?x=1`, {
      method: 'POST',
      headers: { Authorization: 'Bearer t1', 'Content-Type': 'application/json' },
      body: '{"a":1}',
    });
    expect(res.status).toBe(404);
    expect(await res.json()).toEqual({ error: '未知接口 POST /api/v1/vra/nowhere' });
    expect(await control('/__stub/requests')).toEqual([
      {
        method: 'POST',
        path: '/api/v1/vra/nowhere',
        query: { x: '1' },
        headers: { authorization: 'Bearer t1', 'content-type': 'application/json' },
        body: '{"a":1}',
      },
    ]);
  });

  it('plays a scripted answer once, with its delay, then the usual one', async () => {
    await control('/__stub/script', {
      method: 'GET',
      path: '/api/v1/vra/x',
      status: 503,
      body: { detail: '维护中' },
      delayMs: 50,
    });
    const started = Date.now();
    const first = await fetch(`${base}/api/v1/vra/x`);
    expect(Date.now() - started).toBeGreaterThanOrEqual(45);
    expect([first.status, await first.json()]).toEqual([503, { detail: '维护中' }]);
    expect((await fetch(`${base}/api/v1/vra/x`)).status).toBe(404);
  });

  it('drops the connection when scripted to', async () => {
    await control('/__stub/script', { method: 'GET', path: '/api/v1/vra/x', drop: true });
    await expect(fetch(`${base}/api/v1/vra/x`)).rejects.toThrow();
  });

  it('bends the answers of its routes while chaos is on, until switched off or reset', async () => {
    const changelogStatus = () => fetch(`${base}/api/v1/vra/changelog`).then((res) => res.status);
    expect(await control('/__stub/chaos', { mutation: 'status-500' })).toEqual({
      ok: true,
      mutation: 'status-500',
    });
    expect(await changelogStatus()).toBe(500);
    await control('/__stub/chaos', { mutation: null });
    expect(await changelogStatus()).toBe(200);

    await control('/__stub/chaos', { mutation: 'status-500' });
    await control('/__stub/reset', {});
    expect(await changelogStatus()).toBe(200);

    const refused = await control('/__stub/chaos', { mutation: 'toString' });
    expect(refused.mutations).toEqual(Object.keys(MUTATIONS));
    expect(await changelogStatus()).toBe(200);
  });
});
