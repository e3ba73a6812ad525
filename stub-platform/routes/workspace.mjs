// The workspace of requirements handed to implementation, per signed-in user, newest first; an
// entry is marked with the project that implements it.
import { onlySignedIn, signedInUser } from './signedIn.mjs';

const BASE = '/api/v1/vra/workspace';

export function register(router, context) {
  const signedIn = onlySignedIn(context);
  const entries = new Map();
  const own = (token) => {
    const user = signedInUser(context, token).user_id;
    if (!entries.has(user)) entries.set(user, []);
    return entries.get(user);
  };

  router.add(
    'POST',
    BASE,
    signedIn(({ body, token }) => {
      const sessionId = String(body.session_id ?? '').trim();
      if (!sessionId) return [400, { ok: false, error: '缺少 session_id' }];
      const list = own(token).filter((entry) => entry.session_id !== sessionId);
      list.unshift({ session_id: sessionId, goal: String(body.goal ?? ''), pid: '' });
      entries.set(signedInUser(context, token).user_id, list);
      return [200, { ok: true }];
    }),
  );

  router.add(
    'GET',
    BASE,
    signedIn(({ query, token }) => {
      const limit = Math.max(1, Number(query.get('limit')) || 5);
      return [200, { ok: true, items: own(token).slice(0, limit) }];
    }),
  );

  router.add(
    'POST',
    `${BASE}/:sessionId/implemented`,
    signedIn(({ body, params, token }) => {
      const list = own(token);
      let entry = list.find((item) => item.session_id === params.sessionId);
      if (!entry) {
        entry = { session_id: params.sessionId, goal: '', pid: '' };
        list.unshift(entry);
      }
      entry.pid = String(body.pid ?? '');
      return [200, { ok: true }];
    }),
  );
}
