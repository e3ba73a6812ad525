// Chaos mode: while switched on, every answer of the platform's routes is bent in one chosen way
// before it is sent, so that tests can see how the client copes with answers that are not quite the
// shape it expects. Each mutation is deterministic for its seed and the request's method and path.
import { jsonAnswer as json } from './http.mjs';
import { seededRandom } from './seededRandom.mjs';

/** The sign-in routes keep their true answers, so that a session can still begin, unless chaos is
 * switched on with `sessions`. */
const SESSION_PATHS = new Set([
  '/api/v1/vra/sms/send-code',
  '/api/v1/vra/login',
  '/api/v1/vra/register',
  '/api/v1/vra/logout',
]);

const PROTOTYPE_NAMES = ['constructor', '__proto__', 'toString', 'valueOf', 'hasOwnProperty'];

/** Markup that would run if rendered as HTML, and right-to-left and isolate controls around it. */
const HOSTILE = '<img src=x onerror="window.__chaosMarkupRan=1"><b>粗体</b>\u202e\u2067反向\u2069\u202c';
const LONG_LENGTH = 100_000;
const LONG_EVERY = 5;
const LONG_PER_ANSWER = 20;

const ERROR_PAGE =
  '<!DOCTYPE html><html><head><title>502 Bad Gateway</title></head>' +
  '<body><h1>502 Bad Gateway</h1><hr><p>nginx</p></body></html>';

function hashText(text) {
  let hash = 2166136261;
  for (const char of text) hash = Math.imul(hash ^ char.codePointAt(0), 16777619);
  return hash >>> 0;
}

const pick = (random, list) => list[Math.floor(random() * list.length)];
const isObject = (value) => value !== null && typeof value === 'object' && !Array.isArray(value);

/**
 * Rebuilds a JSON value bottom-up: `leaf` maps every scalar, `list` every array (items already
 * rebuilt) and `record` every object (entries already rebuilt). The root itself goes through
 * `list` or `record` only when `root` is true.
 */
function rebuild(value, { leaf = (v) => v, list = (v) => v, record = Object.fromEntries, root = true }) {
  const visit = (node, isRoot) => {
    if (Array.isArray(node)) {
      const items = node.map((item) => visit(item, false));
      return isRoot && !root ? items : list(items);
    }
    if (isObject(node)) {
      const entries = Object.entries(node).map(([key, item]) => [key, visit(item, false)]);
      return isRoot && !root ? Object.fromEntries(entries) : record(entries);
    }
    return isRoot && !root ? node : leaf(node);
  };
  return visit(value, true);
}

/** An object from entries, keeping keys like "__proto__" as its own, as JSON.parse does. */
function ownObject(entries) {
  const object = {};
  for (const [key, value] of entries) {
    Object.defineProperty(object, key, { value, enumerable: true, writable: true, configurable: true });
  }
  return object;
}

/** Values of another type for each kind of scalar; objects and arrays stand in for texts too. */
const WRONG_TYPES = {
  string: [0, -1, 3.5, true, false, {}, { text: '对象' }, ['列表']],
  number: ['12', 'abc', '', true, {}, []],
  boolean: ['true', 'no', 1, 0, {}],
  object: ['', 0, false, {}, []],
};

/** Every mutation: (status, body, random) -> what is sent. */
export const MUTATIONS = {
  /** A null before every item of every list; an empty list holds a null alone. */
  'null-items': (status, body) =>
    json(
      status,
      rebuild(body, { list: (items) => (items.length ? items.flatMap((item) => [null, item]) : [null]) }),
    ),

  /** Every scalar below the top, `ok` included, turned into a value of another type. */
  'wrong-types': (status, body, random) =>
    json(
      status,
      rebuild(body, {
        leaf: (value) => pick(random, WRONG_TYPES[typeof value]),
      }),
    ),

  /** Lists below the top turned into objects keyed by position, objects into lists of their values. */
  'swapped-containers': (status, body) =>
    json(
      status,
      rebuild(body, {
        list: (items) => Object.fromEntries(items.map((item, i) => [String(i), item])),
        record: (entries) => entries.map(([, value]) => value),
        root: false,
      }),
    ),

  /** About half of the fields of every object, at every depth, left out. */
  'missing-fields': (status, body, random) =>
    json(
      status,
      rebuild(body, { record: (entries) => Object.fromEntries(entries.filter(() => random() < 0.5)) }),
    ),

  'empty-body': (status) => json(status, undefined),

  'html-200': () => ({ status: 200, type: 'text/html; charset=utf-8', text: ERROR_PAGE }),

  'status-500': () => json(500, { error: 'Internal Server Error' }),

  /** Every text wrapped in markup and direction controls; every fifth, up to 20, 100,000 long. */
  'long-strings': (status, body) => {
    let seen = 0;
    const hostile = (text) => {
      seen += 1;
      const wrapped = `${HOSTILE}${text}${HOSTILE}`;
      if (seen % LONG_EVERY !== 0 || seen / LONG_EVERY > LONG_PER_ANSWER) return wrapped;
      return wrapped.repeat(Math.ceil(LONG_LENGTH / wrapped.length)).slice(0, LONG_LENGTH);
    };
    return json(
      status,
      rebuild(body, {
        leaf: (value) => (typeof value === 'string' ? hostile(value) : value),
      }),
    );
  },

  /** Every object also carries "constructor", "__proto__", "toString" and the like as texts. */
  'prototype-keys': (status, body) =>
    json(
      status,
      rebuild(body, {
        record: (entries) => ownObject([...entries, ...PROTOTYPE_NAMES.map((name) => [name, name])]),
      }),
    ),

  /** Every text replaced by one of those names, in turn: ids, statuses and kinds included. */
  'prototype-values': (status, body) => {
    let next = 0;
    return json(
      status,
      rebuild(body, {
        leaf: (value) =>
          typeof value === 'string' ? PROTOTYPE_NAMES[next++ % PROTOTYPE_NAMES.length] : value,
      }),
    );
  },
};

/** The mutations whose answers no client can read: under them, no request is carried out. */
export const REFUSING = ['empty-body', 'html-200', 'status-500'];

/** The chaos switch of a stub: off until `set` names a mutation. */
export function createChaos() {
  let active = null;
  return {
    /**
     * Switches to `mutation` (null: off), bending the sign-in routes too when `sessions` is true,
     * and only the answers to actions (every method but GET) when `actionsOnly` is true; answers
     * false for a name not in the table.
     */
    set(mutation, seed = 1, { sessions = false, actionsOnly = false } = {}) {
      if (mutation === null) active = null;
      else if (Object.hasOwn(MUTATIONS, mutation))
        active = {
          mutation,
          seed: Number(seed) || 0,
          sessions: sessions === true,
          actionsOnly: actionsOnly === true,
        };
      else return false;
      return true;
    },
    /** What to send for a route's answer: mutated while chaos is on, else the answer as JSON. */
    answer(method, path, [status, body]) {
      const straight =
        !active || (!active.sessions && SESSION_PATHS.has(path)) || (active.actionsOnly && method === 'GET');
      if (straight) return json(status, body);
      const random = seededRandom(hashText(`${active.seed} ${method} ${path}`));
      return MUTATIONS[active.mutation](status, body, random);
    },
  };
}
