// Test double of the platform for the workbench tests: answers by method and path, records requests,
// and can bend every answer the way the stub platform's chaos mode does.
import { vi } from 'vitest';
import { createChaos } from '../../../stub-platform/chaos.mjs';

export type RouteAnswer = unknown | ((body: Record<string, unknown>) => unknown);

export interface Sent {
  method: string;
  path: string;
  body: Record<string, unknown>;
}

const VRA = '/api/v1/vra';

/**
 * Routes keyed "METHOD /path" (the path after "/api/v1/vra"); a route answers 200 with its body,
 * an Error value makes the request fail, an unknown route answers 404. With a chaos `mutation`
 * every routed answer is bent by it before it is sent.
 */
export function routePlatform(routes: Record<string, RouteAnswer>, mutation: string | null = null) {
  const chaos = createChaos();
  chaos.set(mutation);
  const sent: Sent[] = [];
  const fetchMock = vi.fn(async (url: string, init: RequestInit = {}) => {
    const path = new URL(url, 'http://local').pathname.replace(VRA, '');
    const method = init.method ?? 'GET';
    const body = init.body ? (JSON.parse(String(init.body)) as Record<string, unknown>) : {};
    sent.push({ method, path, body });
    const key = `${method} ${path}`;
    if (!Object.hasOwn(routes, key))
      return new Response(JSON.stringify({ error: 'not found' }), { status: 404 });
    const route = routes[key];
    const answer = typeof route === 'function' ? await route(body) : route;
    if (answer instanceof Error) throw answer;
    const { status, text } = chaos.answer(method, VRA + path, [200, answer]);
    return new Response(text || null, { status });
  });
  vi.stubGlobal('fetch', fetchMock);
  return { sent, requests: (key: string) => sent.filter((s) => `${s.method} ${s.path}` === key) };
}
