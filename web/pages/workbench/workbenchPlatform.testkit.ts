// Test double of the platform for the workbench tests: answers by method and path, records requests.
import { vi } from 'vitest';

export type RouteAnswer = unknown | ((body: Record<string, unknown>) => unknown);

export interface Sent {
  method: string;
  path: string;
  body: Record<string, unknown>;
}

/**
 * Routes keyed "METHOD /path" (the path after "/api/v1/vra"); a route answers 200 with its body,
 * an Error value makes the request fail, an unknown route answers 404.
 */
export function routePlatform(routes: Record<string, RouteAnswer>) {
  const sent: Sent[] = [];
  const fetchMock = vi.fn(async (url: string, init: RequestInit = {}) => {
    const path = new URL(url, 'http://local').pathname.replace('/api/v1/vra', '');
    const method = init.method ?? 'GET';
    const body = init.body ? (JSON.parse(String(init.body)) as Record<string, unknown>) : {};
    sent.push({ method, path, body });
    const key = `${method} ${path}`;
    if (!Object.hasOwn(routes, key))
      return new Response(JSON.stringify({ error: 'not found' }), { status: 404 });
    const route = routes[key];
    const answer = typeof route === 'function' ? await route(body) : route;
    if (answer instanceof Error) throw answer;
    return new Response(JSON.stringify(answer), { status: 200 });
  });
  vi.stubGlobal('fetch', fetchMock);
  return { sent, requests: (key: string) => sent.filter((s) => `${s.method} ${s.path}` === key) };
}
