// The language-model usage of an interview session: fixed figures for any session, zero without one.
import { NOT_SIGNED_IN, signedInUser } from './signedIn.mjs';

const SESSION_USAGE = {
  total_calls: 8,
  total_prompt_tokens: 9600,
  total_completion_tokens: 3200,
  total_tokens: 12800,
  total_cached_tokens: 2400,
  total_est_cost_cny: 0.12345,
  by_model: { 'zaq-large': { calls: 8, total_tokens: 12800, est_cost_cny: 0.12345 } },
};

const NO_USAGE = {
  ...Object.fromEntries(Object.keys(SESSION_USAGE).map((name) => [name, 0])),
  by_model: {},
};

export function register(router, context) {
  router.add('GET', '/api/v1/vra/llm/usage', ({ token, query }) => {
    if (!signedInUser(context, token)) return NOT_SIGNED_IN;
    const usage = String(query.get('session_id') ?? '').trim() ? SESSION_USAGE : NO_USAGE;
    return [200, { ok: true, ...usage }];
  });
}
