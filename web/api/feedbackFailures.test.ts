// Every failure of an answered request of the feedback and changelog clients is one kind, so that a
// page can tell an expired sign-in or a refusal by it: FeedbackApiError with the answer's status.
import { describe, expect, it, vi } from 'vitest';

async function loadClients() {
  vi.resetModules();
  vi.stubEnv('VITE_API_BASE', 'https://platform.example');
  const { FeedbackApiError } = await import('./feedbackRequest');
  return { FeedbackApiError, feedback: await import('./feedback'), changelog: await import('./changelog') };
}

/** Every request is answered `status` with `body`. */
const answerAlways = (status: number, body: string) =>
  vi.stubGlobal(
    'fetch',
    vi.fn(async () => new Response(body || null, { status })),
  );

type Clients = Awaited<ReturnType<typeof loadClients>>;
const OPERATIONS: [string, (clients: Clients) => Promise<unknown>][] = [
  ['listFeedback', ({ feedback }) => feedback.listFeedback()],
  ['getFeedbackOverview', ({ feedback }) => feedback.getFeedbackOverview()],
  ['getFeedback', ({ feedback }) => feedback.getFeedback('f1')],
  ['submitFeedback', ({ feedback }) => feedback.submitFeedback({ content: '卡住了' })],
  ['updateFeedback', ({ feedback }) => feedback.updateFeedback('f1', { status: 'replied' })],
  ['getFeedbackAttachment', ({ feedback }) => feedback.getFeedbackAttachment('f1', 'a1')],
  ['getChangelog', ({ changelog }) => changelog.getChangelog()],
];

const REFUSALS: [string, number, string, { message: string; code?: string }][] = [
  ['an expired sign-in', 401, '{"error":"token expired"}', { message: 'token expired' }],
  ['a refusal with a code', 403, '{"error":"无权限","code":"E403"}', { message: '无权限', code: 'E403' }],
  ['a 2xx page that is no JSON', 200, '<html>502</html>', { message: '平台应答无法读取（HTTP 200）' }],
  ['a 2xx ok false', 200, '{"ok":false,"error":"内容违规"}', { message: '内容违规' }],
];

describe('failures of the feedback and changelog clients', () => {
  it.each(
    OPERATIONS.flatMap(([operation, call]) =>
      REFUSALS.map(
        ([answer, status, body, fields]) => [operation, answer, call, status, body, fields] as const,
      ),
    ),
  )('%s raises FeedbackApiError on %s', async (_operation, _answer, call, status, body, fields) => {
    const clients = await loadClients();
    answerAlways(status, body);
    const failure = await call(clients).catch((error: unknown) => error);
    expect(failure).toBeInstanceOf(clients.FeedbackApiError);
    expect(failure).toMatchObject({ ...fields, status, unauthorized: status === 401 });
  });

  // A 2xx answer that holds none of what a list load asks for fails as well, with its status.
  it.each([
    ['listFeedback', 'an empty body', 200, '', '平台应答缺少数据'],
    ['listFeedback', 'ok true alone', 200, '{"ok":true}', '平台应答缺少数据'],
    ['listFeedback', 'a list for a body', 203, '[{"id":"1"}]', '平台应答缺少数据'],
    ['listFeedback', 'a reason instead of items', 200, '{"reason":"维护中"}', '维护中'],
    ['getChangelog', 'an empty body', 200, '', '平台应答缺少数据'],
    ['getChangelog', 'entries that are no list', 201, '{"entries":{"0":{}}}', '平台应答缺少数据'],
    ['getChangelog', 'an error instead of entries', 200, '{"error":"维护中"}', '维护中'],
  ])('%s raises FeedbackApiError on %s', async (operation, _answer, status, body, message) => {
    const clients = await loadClients();
    answerAlways(status, body);
    const call = OPERATIONS.find(([name]) => name === operation)![1];
    const failure = await call(clients).catch((error: unknown) => error);
    expect(failure).toBeInstanceOf(clients.FeedbackApiError);
    expect(failure).toMatchObject({ message, status, unauthorized: false });
  });
});
