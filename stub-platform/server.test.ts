// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { MUTATIONS } from './chaos.mjs';
import { listeningStub } from './listeningStub';

const stub = listeningStub();

const control = (path: string, body?: unknown) =>
  fetch(stub.base + path, { method: body === undefined ? 'GET' : 'POST', body: JSON.stringify(body) }).then(
    (r) => r.json(),
  );

describe('stub platform', () => {
  it('answers preflights for the shell and browsers with the platform headers', async () => {
    const res = await fetch(`${stub.base}/api/v1/vra/anything`, {
      method: 'OPTIONS',
      headers: { Origin: 'null', 'Access-Control-Request-Headers': 'authorization,content-type' },
    });
    expect(res.status).toBe(204);
    expect(res.headers.get('access-control-allow-origin')).toBe('null');
    expect(res.headers.get('access-control-allow-headers')).toMatch(/Authorization, Content-Type/);
  });

  it('logs requests and answers unknown endpoints with a 404 error text', async () => {
    const res = await fetch(`${stub.base}/api/v1/vra/nowhere?x=1`, {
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
        status: 404,
        type: 'application/json; charset=utf-8',
        bytes: Buffer.byteLength(JSON.stringify({ error: '未知接口 POST /api/v1/vra/nowhere' })),
      },
    ]);
  });

  it("logs what tells a refused or unreadable answer: the length sent and the answer's ok", async () => {
    const sendCode = (phone: string) =>
      fetch(`${stub.base}/api/v1/vra/sms/send-code`, { method: 'POST', body: JSON.stringify({ phone }) });
    await sendCode('13700000001');
    await sendCode('not a phone');
    await control('/__stub/chaos', { mutation: 'empty-body', sessions: true });
    await sendCode('13700000001');
    await control('/__stub/chaos', { mutation: 'html-200', sessions: true });
    await sendCode('13700000001');
    const logged = await control('/__stub/requests');
    expect(logged.map(({ status, bytes, ok }: Record<string, unknown>) => [status, bytes === 0, ok])).toEqual(
      [
        [200, false, true],
        [400, false, false],
        [200, true, undefined],
        [200, false, undefined],
      ],
    );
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
    const first = await fetch(`${stub.base}/api/v1/vra/x`);
    expect(Date.now() - started).toBeGreaterThanOrEqual(45);
    expect([first.status, await first.json()]).toEqual([503, { detail: '维护中' }]);
    expect((await fetch(`${stub.base}/api/v1/vra/x`)).status).toBe(404);
  });

  it('drops the connection when scripted to', async () => {
    await control('/__stub/script', { method: 'GET', path: '/api/v1/vra/x', drop: true });
    await expect(fetch(`${stub.base}/api/v1/vra/x`)).rejects.toThrow();
  });

  it('bends the answers of its routes while chaos is on, until switched off or reset', async () => {
    const changelogStatus = () => fetch(`${stub.base}/api/v1/vra/changelog`).then((res) => res.status);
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

  it('gives a lane its own data, its own chaos switch and its own part of the log', async () => {
    const lane = 'http://tour-a.localhost:4000';
    expect(await control('/__stub/lanes', { origin: lane })).toEqual({ ok: true, origin: lane });
    const sendCode = (origin?: string) =>
      fetch(`${stub.base}/api/v1/vra/sms/send-code`, {
        method: 'POST',
        headers: origin ? { Origin: origin } : {},
        body: JSON.stringify({ phone: '13700000001' }),
      }).then((res) => res.status);
    const changelog = (origin?: string) =>
      fetch(`${stub.base}/api/v1/vra/changelog`, { headers: origin ? { Origin: origin } : {} }).then(
        (res) => res.status,
      );

    await control('/__stub/chaos', { mutation: 'status-500', origin: lane });
    expect([await changelog(lane), await changelog()]).toEqual([500, 200]);
    await control('/__stub/chaos', { mutation: 'status-500' });
    await control('/__stub/chaos', { mutation: null, origin: lane });
    expect([await changelog(lane), await changelog()]).toEqual([200, 500]);

    // The sign-in routes are bent only when the switch says so.
    await control('/__stub/chaos', { mutation: 'status-500', origin: lane });
    expect(await sendCode(lane)).toBe(200);
    await control('/__stub/chaos', { mutation: 'status-500', origin: lane, sessions: true });
    expect(await sendCode(lane)).toBe(500);

    const logged = await control(`/__stub/requests?origin=${encodeURIComponent(lane)}`);
    expect(logged.map((r: { path: string; status: number }) => `${r.path} ${r.status}`)).toEqual([
      '/api/v1/vra/changelog 500',
      '/api/v1/vra/changelog 200',
      '/api/v1/vra/sms/send-code 200',
      '/api/v1/vra/sms/send-code 500',
    ]);
    expect((await control('/__stub/requests')).map((r: { path: string }) => r.path)).toEqual([
      '/api/v1/vra/changelog',
      '/api/v1/vra/changelog',
    ]);
    expect(await control('/__stub/chaos', { mutation: null, origin: 'http://elsewhere:1' })).toMatchObject({
      ok: false,
    });
  });

  const call = (path: string, { origin = '', token = '', body = undefined as unknown } = {}) =>
    fetch(stub.base + path, {
      method: body === undefined ? 'GET' : 'POST',
      headers: { ...(origin && { Origin: origin }), ...(token && { Authorization: `Bearer ${token}` }) },
      body: JSON.stringify(body),
    }).then((res) => res.json());
  const signIn = async (origin: string) => {
    await call('/api/v1/vra/sms/send-code', { origin, body: { phone: '13800000000' } });
    const code = /SMS code for 13800000000: (\d{6})/.exec(stub.printed.at(-1) ?? '')?.[1];
    return (await call('/api/v1/vra/login', { origin, body: { phone: '13800000000', code } })).token;
  };

  it('keeps each lane on data of its own, apart from the main platform', async () => {
    const lane = 'http://tour-b.localhost:4000';
    await control('/__stub/lanes', { origin: lane });
    const demandCount = async (origin: string, token: string) =>
      (await call('/api/v1/vra/demands/', { origin, token })).items.length;

    const mainToken = await signIn('');
    await call('/api/v1/vra/demands/', { token: mainToken, body: { title: '主平台的需求' } });
    const laneToken = await signIn(lane);
    expect([await demandCount('', mainToken), await demandCount(lane, laneToken)]).toEqual([1, 0]);
    // The lane's code line names the lane, so that tests on two lanes tell their codes for one number apart.
    expect(stub.printed.at(-1)).toMatch(
      /^\[stub-platform\] SMS code for 13800000000: \d{6} \[lane http:\/\/tour-b\.localhost:4000\]$/,
    );

    // Opened again, the lane starts afresh.
    await call('/api/v1/vra/demands/', { origin: lane, token: laneToken, body: { title: '巡检' } });
    expect(await demandCount(lane, laneToken)).toBe(1);
    await control('/__stub/lanes', { origin: lane });
    expect(await call('/api/v1/vra/me', { origin: lane, token: laneToken })).toMatchObject({ ok: false });
  });

  it('runs the execution projects of a lane at the pace the lane was opened with', async () => {
    const lane = 'http://tour-c.localhost:4000';
    expect(await control('/__stub/lanes', { origin: lane, runStepMs: 0 })).toMatchObject({ ok: false });
    await control('/__stub/lanes', { origin: lane, runStepMs: 20 });
    const token = await signIn(lane);
    const decisions = async () =>
      (await call('/api/v1/vra/board/decisions?pid=p1', { origin: lane, token })).items.length;
    expect(await decisions()).toBe(0);
    await new Promise((resolve) => setTimeout(resolve, 150));
    expect(await decisions()).toBe(1);
  });

  it('holds back the answers to the GETs of a lane opened slow, and only those', async () => {
    const lane = 'http://tour-d.localhost:4000';
    expect(await control('/__stub/lanes', { origin: lane, answerDelayMs: 1.5 })).toMatchObject({ ok: false });
    await control('/__stub/lanes', { origin: lane, answerDelayMs: 1000 });
    const timed = async (call: () => Promise<unknown>) => {
      const started = Date.now();
      await call();
      return Date.now() - started;
    };
    const token = await timed(() => signIn(lane));
    const read = await timed(() => fetch(`${stub.base}/api/v1/vra/changelog`, { headers: { Origin: lane } }));
    const other = await timed(() => fetch(`${stub.base}/api/v1/vra/changelog`));
    expect([token < 1000, read >= 990, other < 1000]).toEqual([true, true, true]);
  });
});
