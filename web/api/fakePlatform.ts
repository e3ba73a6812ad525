// Test double for the platform in unit tests: answers each request in turn and records what was sent.
import { vi } from 'vitest';

export type FakeAnswer = { status: number; body?: unknown } | 'network';

export interface SentRequest {
  url: string;
  method: string;
  body: string | undefined;
  authorization: string | null;
}

export function fakePlatform(...answers: FakeAnswer[]) {
  const fetchMock = vi.fn(async (_url: string, _init?: RequestInit) => {
    const answer = answers.shift() ?? { status: 200, body: {} };
    if (answer === 'network') throw new TypeError('Failed to fetch');
    const text = answer.body === undefined ? null : JSON.stringify(answer.body);
    return new Response(text, { status: answer.status });
  });
  vi.stubGlobal('fetch', fetchMock);
  const sent = (i = 0): SentRequest => {
    const [url, init = {}] = fetchMock.mock.calls[i];
    return {
      url,
      method: init.method ?? 'GET',
      body: init.body as string | undefined,
      authorization: new Headers(init.headers).get('authorization'),
    };
  };
  return { fetchMock, sent };
}

/** Answers every request with `text` as the body, byte for byte: HTML pages, "__proto__" keys. */
export const fakePlatformText = (text: string, status = 200) =>
  vi.stubGlobal('fetch', async () => new Response(text, { status }));

/** An error page as a proxy in front of the platform answers it, with the status 200. */
export const HTML_ERROR_PAGE = '<!DOCTYPE html><html><body>502 Bad Gateway</body></html>';
