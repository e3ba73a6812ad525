// Calls the routes of stub endpoint families directly, as signed-in users given by their token.
import { createRouter } from '../router.mjs';

export type Answer = [number, Record<string, unknown>];
type Register = (router: ReturnType<typeof createRouter>, context: unknown) => void;

export function stubWith(users: Record<string, Record<string, unknown>>, ...families: Register[]) {
  const router = createRouter();
  const sessions = new Map(Object.entries(users));
  const context = { sessions, print: () => {} };
  for (const register of families) register(router, context);
  const call = async (token: string, method: string, url: string, body: unknown = {}): Promise<Answer> => {
    const { pathname, searchParams } = new URL(url, 'http://stub');
    const route = router.match(method, pathname);
    if (!route) throw new Error(`no route ${method} ${pathname}`);
    return route.handler({ body, params: route.params, query: searchParams, token });
  };
  return { call, sessions };
}
