// Lanes of the stub platform for tours that run side by side: each lane is a platform of its own,
// with fresh data and its own chaos switch, for the pages served under one origin. A lane's origin is
// a name under localhost on the web port, which the browser takes to the same web server.
import { inject } from 'vitest';
import { isEventStream } from './pageHealth';
import { WEB_PORT } from './ports.mjs';

export interface Lane {
  name: string;
  /** The origin of the lane's pages, by which the stub tells the lane's requests apart. */
  origin: string;
  /** The web application served under that origin. */
  webUrl: string;
}

/**
 * A request as the stub logged it, with the status, content type, length in bytes and `ok` field of
 * its answer once sent.
 */
export interface LoggedRequest {
  method: string;
  path: string;
  query: Record<string, string>;
  body: string;
  status?: number;
  type?: string;
  bytes?: number;
  ok?: unknown;
}

const control = (path: string, body?: unknown) =>
  fetch(`${inject('stubUrl')}/__stub/${path}`, {
    method: body === undefined ? 'GET' : 'POST',
    body: body === undefined ? undefined : JSON.stringify(body),
  }).then(async (res) => {
    if (!res.ok) throw new Error(`stub control ${path} answered ${res.status}: ${await res.text()}`);
    return res.json();
  });

/**
 * Opens a lane on fresh data, whose execution projects run one step every `runStepMs` and whose
 * answers to GETs are held back `answerDelayMs`, when given; `name` must be fit for a host name.
 */
export async function openLane(
  name: string,
  { runStepMs, answerDelayMs }: { runStepMs?: number; answerDelayMs?: number } = {},
): Promise<Lane> {
  const origin = `http://${name}.localhost:${WEB_PORT}`;
  await control('lanes', { origin, runStepMs, answerDelayMs });
  return { name, origin, webUrl: `${origin}/` };
}

/**
 * Bends the answers of the lane with `mutation` (null: straight answers again): every answer but
 * those of the sign-in routes, which `sessions` bends too, or with `actionsOnly` the answers to
 * actions alone (every method but GET).
 */
export const setLaneChaos = (
  lane: Lane,
  mutation: string | null,
  { sessions = false, actionsOnly = false } = {},
) => control('chaos', { mutation, origin: lane.origin, sessions, actionsOnly });

/** Every request of the lane so far, oldest first. */
export const laneRequests = (lane: Lane): Promise<LoggedRequest[]> =>
  control(`requests?origin=${encodeURIComponent(lane.origin)}`);

/** Calls the lane's platform as its pages would, with `token` as the bearer; with a `body`, a POST. */
export const callLane = (lane: Lane, path: string, token: string, body?: unknown) =>
  fetch(`${inject('stubUrl')}${path}`, {
    method: body === undefined ? 'GET' : 'POST',
    headers: {
      Origin: lane.origin,
      Authorization: `Bearer ${token}`,
      ...(body !== undefined && { 'Content-Type': 'application/json' }),
    },
    body: body === undefined ? undefined : JSON.stringify(body),
  }).then((res) => res.json());

/** A request as a line of a tour's report: "METHOD /path". */
export const requestLine = (request: LoggedRequest) => `${request.method} ${request.path}`;

/**
 * An answered request the platform did not carry out, as far as the client can tell: a failure
 * status, an answer that says `ok: false`, or a body that is no JSON. An empty 2xx body says
 * nothing was done either, since the client takes an action as done only when the platform says
 * so; unless `emptyAnswers`, for an action whose answer's fields all have defaults.
 */
export const refused = (request: LoggedRequest, emptyAnswers = false) =>
  request.status !== undefined &&
  (request.status >= 400 ||
    request.ok === false ||
    (request.bytes === 0 ? !emptyAnswers : !request.type?.includes('json')));

/** The loads among `requests` for which `holds`, once each, as "GET /path " and what `tag` says. */
const loadLines = (
  requests: LoggedRequest[],
  holds: (request: LoggedRequest) => boolean,
  tag: (request: LoggedRequest) => string,
) => [
  ...new Set(
    requests.filter((r) => r.method === 'GET' && holds(r)).map((r) => `${requestLine(r)} ${tag(r)}`),
  ),
];

/** The loads among `requests` still waiting for their answer, event streams aside, as "GET /path open". */
export const openLoads = (requests: LoggedRequest[]) =>
  loadLines(
    requests,
    (r) => r.status === undefined && !isEventStream(r.path),
    () => 'open',
  );

/** The loads among `requests`, event streams aside, as "GET /path" and its status or "open". */
export const loadsSeen = (requests: LoggedRequest[]) =>
  loadLines(
    requests,
    (r) => !isEventStream(r.path),
    (r) => String(r.status ?? 'open'),
  );

/** The failed loads among `requests`, once each and sorted (they run side by side), as "GET /path status". */
export const failedLoads = (requests: LoggedRequest[]) =>
  loadLines(
    requests,
    (r) => refused(r),
    (r) => String(r.status),
  ).sort();
