// The stub platform and the built web application, served for the browser benchmarks. The stub runs
// in this process so that a benchmark can sign in, script large answers and push a project's live
// events at a chosen rate itself.
import { createServer } from 'node:http';
import { preview } from 'vite';
import { setCors } from '../../stub-platform/http.mjs';
import { createStubPlatform } from '../../stub-platform/server.mjs';
import { printedSmsCodes } from '../../stub-platform/sms.mjs';
import { STUB_PORT, WEB_PORT } from '../../e2e/ports.mjs';
import { withDeadline } from './deadline.mjs';
import { webBuildFor } from './webBuild.mjs';

const EVENTS_PATH = /^\/api\/v1\/vra\/execution\/([^/]+)\/events$/;

const frame = (event, data) => `event: ${event}\ndata: ${JSON.stringify(data)}\n\n`;

/**
 * One open event stream of a project: frames written by the benchmark, and a heartbeat every 10 s as
 * the platform sends, so that the page keeps the stream while the benchmark waits.
 */
function openStream(res) {
  res.writeHead(200, { 'Content-Type': 'text/event-stream; charset=utf-8', 'Cache-Control': 'no-store' });
  res.write(frame('heartbeat', {}));
  const heartbeat = setInterval(() => res.write(frame('heartbeat', {})), 10_000);
  res.on('close', () => clearInterval(heartbeat));
  return {
    /** Writes the events in one chunk. */
    send: (events) => res.write(events.map((e) => `id: ${e.seq}\n${frame('execution', e)}`).join('')),
  };
}

export async function startServers() {
  const outDir = webBuildFor(STUB_PORT);
  const codes = new Map();
  const stub = createStubPlatform({
    print: (line) => {
      for (const { phone, code } of printedSmsCodes(line)) codes.set(phone, code);
    },
  });
  const streams = new Map();
  const waiting = new Map();
  // GET paths answered afresh at every request by the benchmark, as a live platform does, each
  // answer read when its request arrives and sent as `bend` says (a network's round trip); a path is
  // a text or a pattern.
  const live = new Map();
  // How each live answer is bent: by the path and its count, its delay (Infinity: never sent) and status.
  let bend = null;
  const liveCounts = new Map();
  // GET paths whose requests are never answered (until the connection closes).
  const held = new Set();
  let lastRequestAt = performance.now();
  /**
   * From now on each answer of a `live` path is bent by `bent(path, nth)` (nth counts that path's
   * requests from 1): sent `delayMs` after its request arrived (Infinity: never), with `status`.
   */
  const bendLive = (bent) => {
    bend = bent;
    liveCounts.clear();
  };
  const liveAnswerOf = (pathname) => {
    for (const [path, answer] of live)
      if (path instanceof RegExp ? path.test(pathname) : path === pathname) return answer;
    return undefined;
  };
  const api = createServer((req, res) => {
    lastRequestAt = performance.now();
    const url = new URL(req.url ?? '/', 'http://stub');
    if (req.method === 'GET' && held.has(url.pathname)) return;
    const answer = req.method === 'GET' && liveAnswerOf(url.pathname);
    if (answer) {
      const text = JSON.stringify(answer(url.searchParams));
      setCors(req, res);
      const nth = (liveCounts.get(url.pathname) ?? 0) + 1;
      liveCounts.set(url.pathname, nth);
      const { delayMs = 0, status = 200 } = bend?.(url.pathname, nth) ?? {};
      if (!Number.isFinite(delayMs)) return undefined;
      const send = () => {
        res.writeHead(status, { 'Content-Type': 'application/json; charset=utf-8' });
        res.end(status === 200 ? text : '{"error":"busy"}');
      };
      if (delayMs > 0) return setTimeout(send, delayMs);
      return send();
    }
    const events = EVENTS_PATH.exec(url.pathname);
    if (req.method !== 'GET' || !events) return stub.server.emit('request', req, res);
    setCors(req, res);
    const pid = decodeURIComponent(events[1]);
    const stream = openStream(res);
    streams.set(pid, stream);
    waiting.get(pid)?.(stream);
  });
  await new Promise((resolve) => api.listen(STUB_PORT, '127.0.0.1', resolve));
  const stubUrl = `http://127.0.0.1:${STUB_PORT}`;
  const web = await preview({
    configFile: 'vite.config.ts',
    build: { outDir },
    logLevel: 'warn',
    preview: { host: '127.0.0.1', port: WEB_PORT, strictPort: true },
  });

  const post = (path, body) =>
    fetch(`${stubUrl}${path}`, {
      method: 'POST',
      headers: { 'Content-Type': 'application/json' },
      body: JSON.stringify(body),
    }).then((res) => res.json());

  return {
    webUrl: `http://127.0.0.1:${WEB_PORT}/`,
    /** Signs `phone` in through the platform API and answers the bearer token. */
    async signIn(phone) {
      await post('/api/v1/vra/sms/send-code', { phone });
      const answer = await post('/api/v1/vra/login', { phone, code: codes.get(phone) });
      if (!answer.token) throw new Error(`sign-in of ${phone} failed: ${JSON.stringify(answer)}`);
      return answer.token;
    },
    /** From now on answers `method path` with `body` (until `reset`). */
    script: (method, path, body) => post('/__stub/script', { method, path, body, times: 1e9 }),
    /**
     * From now on answers a GET of `path` (a text, or a pattern of paths) with what `answer(query)`
     * gives at that moment (until `reset`).
     */
    live: (path, answer) => live.set(path, answer),
    /** From now on leaves every GET of `path` without an answer (until `reset`). */
    hold: (path) => held.add(path),
    /** From now on the answers of `live` paths are sent `ms` after their requests arrived (until `reset`). */
    delayLive: (ms) => bendLive(() => ({ delayMs: ms })),
    bendLive,
    reset: () => {
      live.clear();
      held.clear();
      bend = null;
      return post('/__stub/reset', {});
    },
    /** The event stream of `pid` once the page has opened it. */
    stream: (pid) =>
      streams.get(pid) ??
      withDeadline(
        new Promise((resolve) => waiting.set(pid, resolve)),
        `the page to open the event stream of ${pid}`,
      ),
    forget: (pid) => streams.delete(pid),
    /** Waits (at most 120 s) until no request has reached the platform for `quietMs`. */
    async waitQuiet(quietMs = 1000) {
      for (const start = performance.now(); performance.now() - start < 120_000;) {
        const quietFor = performance.now() - lastRequestAt;
        if (quietFor >= quietMs) return;
        await new Promise((resolve) => setTimeout(resolve, quietMs - quietFor));
      }
      console.log('(the page kept requesting for 120 s)');
    },
    async close() {
      await web.close();
      api.closeAllConnections();
      await new Promise((resolve) => api.close(resolve));
    },
  };
}
