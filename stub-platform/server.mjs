// The stub platform: plays the platform's HTTP API in memory on loopback for `make run` and the
// end-to-end tests. Control endpoints under /__stub/ let tests read the request log, script answers,
// switch the chaos mode that bends every answer of the routes (chaos.mjs) and open lanes: a lane is
// a platform of its own, with fresh data, its own chaos switch and, if asked, a quicker pace of its
// execution runs or slower answers, for the requests of one page origin, so that tests running side
// by side neither see nor bend each other's answers.
import { createServer } from 'node:http';
import { createChaos, MUTATIONS } from './chaos.mjs';
import { bearerToken, jsonAnswer, parseJson, readBody, send, sendJson, setCors } from './http.mjs';
import { createRouter } from './router.mjs';
import { routeModules } from './routes/index.mjs';
import { createSmsOutbox } from './sms.mjs';

const delay = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

/**
 * Every endpoint family on fresh data, with its chaos switch off; execution projects run one step
 * every `runStepMs` when given, and every answer to a GET is held back `answerDelayMs` when given.
 */
function createPlatform(print, runStepMs, answerDelayMs = 0) {
  const router = createRouter();
  // Shared by the endpoint families: the SMS outbox and the signed-in sessions (token -> user).
  const context = { sms: createSmsOutbox(print), sessions: new Map(), print, runStepMs };
  for (const register of routeModules) register(router, context);
  return { router, chaos: createChaos(), answerDelayMs };
}

/** The `ok` field of an answer that is a JSON object holding one, by which the platform says no. */
function okFieldOf(text) {
  try {
    const body = JSON.parse(text);
    return body !== null && typeof body === 'object' && Object.hasOwn(body, 'ok') ? body.ok : undefined;
  } catch {
    return undefined;
  }
}

/** What a lane's printed lines end with. */
export const laneMark = (origin) => `[lane ${origin}]`;

const isOrigin = (value) => typeof value === 'string' && /^https?:\/\/[^/]+$/.test(value);

function createControl(state, print) {
  /** The platform a control request names by its `origin`: a lane's, or the main one without it. */
  const platformNamed = (origin) => (origin === undefined ? state.main : state.lanes.get(origin));
  return {
    // The main platform's requests, or with `origin` those of that origin's lane.
    'GET /__stub/requests': (_body, query) => {
      const origin = query.get('origin') ?? undefined;
      return [200, state.requests.filter((r) => r.origin === origin)];
    },
    'POST /__stub/script': (body) => {
      state.scripts.push({ times: 1, status: 200, ...body });
      return [200, { ok: true }];
    },
    'POST /__stub/chaos': (body) => {
      const mutation = body.mutation ?? null;
      const platform = platformNamed(body.origin);
      if (!platform) return [400, { ok: false, error: `no lane for ${body.origin}` }];
      if (
        platform.chaos.set(mutation, body.seed, { sessions: body.sessions, actionsOnly: body.actionsOnly })
      ) {
        return [200, { ok: true, mutation }];
      }
      return [400, { ok: false, error: `unknown mutation ${mutation}`, mutations: Object.keys(MUTATIONS) }];
    },
    'POST /__stub/lanes': (body) => {
      if (!isOrigin(body.origin)) return [400, { ok: false, error: 'origin must be scheme://host[:port]' }];
      const { runStepMs, answerDelayMs } = body;
      for (const [name, ms] of Object.entries({ runStepMs, answerDelayMs })) {
        if (ms !== undefined && !(Number.isInteger(ms) && ms > 0)) {
          return [400, { ok: false, error: `${name} must be a whole number of milliseconds` }];
        }
      }
      // A lane's lines name it, so that a test reads the SMS code of its own lane.
      const printOfLane = (line) => print(`${line} ${laneMark(body.origin)}`);
      state.lanes.set(body.origin, createPlatform(printOfLane, runStepMs, answerDelayMs));
      return [200, { ok: true, origin: body.origin }];
    },
    'POST /__stub/reset': () => {
      state.requests.length = 0;
      state.scripts.length = 0;
      state.main.chaos.set(null);
      state.lanes.clear();
      return [200, { ok: true }];
    },
  };
}

/** Answers a scripted endpoint, if a test scripted this one; true when it did. */
async function answerScripted(state, req, res, path) {
  const index = state.scripts.findIndex((s) => s.method === req.method && s.path === path);
  if (index < 0) return false;
  const script = state.scripts[index];
  if (--script.times <= 0) state.scripts.splice(index, 1);
  if (script.delayMs) await delay(script.delayMs);
  if (script.drop) {
    req.socket.destroy();
    return true;
  }
  sendJson(res, script.status, script.body);
  return true;
}

export function createStubPlatform({ print = console.log } = {}) {
  const state = { requests: [], scripts: [], main: createPlatform(print), lanes: new Map() };
  const control = createControl(state, print);

  const server = createServer(async (req, res) => {
    setCors(req, res);
    if (req.method === 'OPTIONS') {
      res.writeHead(204).end();
      return;
    }
    const url = new URL(req.url ?? '/', 'http://stub');
    const text = await readBody(req);
    const body = parseJson(text);

    const controlAction = control[`${req.method} ${url.pathname}`];
    if (controlAction) {
      const [status, answer] = controlAction(body, url.searchParams);
      sendJson(res, status, answer);
      return;
    }

    const lane = state.lanes.get(req.headers.origin);
    const logged = {
      method: req.method,
      path: url.pathname,
      query: Object.fromEntries(url.searchParams),
      headers: {
        authorization: req.headers.authorization ?? '',
        'content-type': req.headers['content-type'] ?? '',
      },
      body: text,
      ...(lane && { origin: req.headers.origin }),
    };
    state.requests.push(logged);
    /** Sends an answer and notes in the log its status, content type, length and `ok` field. */
    const answer = (sent) => {
      send(res, sent);
      const ok = okFieldOf(sent.text);
      Object.assign(logged, {
        status: sent.status,
        type: sent.type,
        bytes: Buffer.byteLength(sent.text),
        ...(ok !== undefined && { ok }),
      });
    };
    // Scripted answers stand in for the main platform only; a lane keeps to its own data.
    if (!lane && (await answerScripted(state, req, res, url.pathname))) return;

    const { router, chaos, answerDelayMs } = lane ?? state.main;
    const route = router.match(req.method, url.pathname);
    if (!route) {
      answer(jsonAnswer(404, { error: `未知接口 ${req.method} ${url.pathname}` }));
      return;
    }
    try {
      const result = await route.handler({
        req,
        body,
        params: route.params,
        query: url.searchParams,
        token: bearerToken(req),
      });
      // A streamed answer is a function that writes the response itself.
      if (typeof result === 'function') result(req, res);
      else {
        if (answerDelayMs && req.method === 'GET') await delay(answerDelayMs);
        answer(chaos.answer(req.method, url.pathname, result));
      }
    } catch (error) {
      answer(jsonAnswer(500, { error: String(error?.message ?? error) }));
    }
  });

  return {
    server,
    listen(port = 0) {
      return new Promise((resolve, reject) => {
        server.once('error', reject);
        server.listen(port, '127.0.0.1', () => resolve(`http://127.0.0.1:${server.address().port}`));
      });
    },
    close: () => new Promise((resolve) => server.close(() => resolve())),
  };
}
