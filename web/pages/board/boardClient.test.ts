import { afterEach, describe, expect, it, vi } from 'vitest';
import { fakePlatform } from '../../api/fakePlatform';
import { setToken } from '../../api/tokenStore';
import * as board from './boardClient';

afterEach(() => setToken(''));

const answerText = (text: string, status = 200) =>
  vi.stubGlobal(
    'fetch',
    vi.fn(async () => new Response(text, { status })),
  );

describe('board lists', () => {
  it.each([
    [
      'listBoardActivity',
      () => board.listBoardActivity('p 1/x'),
      '/api/v1/vra/board/activity?pid=p%201%2Fx&limit=200',
    ],
    [
      'listBoardActivity with a limit',
      () => board.listBoardActivity('p1', 5),
      '/api/v1/vra/board/activity?pid=p1&limit=5',
    ],
    ['listBoardAgents', () => board.listBoardAgents('p&1'), '/api/v1/vra/board/agents?pid=p%261'],
    ['listBoardAssignments', () => board.listBoardAssignments('p1'), '/api/v1/vra/board/assignments?pid=p1'],
    [
      'listBoardMessages',
      () => board.listBoardMessages('p?1'),
      '/api/v1/vra/board/messages?pid=p%3F1&limit=100',
    ],
    ['listBoardDecisions', () => board.listBoardDecisions('p1'), '/api/v1/vra/board/decisions?pid=p1'],
  ])('%s', async (_name, call, url) => {
    const { fetchMock, sent } = fakePlatform({ status: 200, body: { items: [{ name: 'a' }] } });
    await expect(call()).resolves.toEqual([{ name: 'a' }]);
    expect(sent()).toMatchObject({ method: 'GET', url, body: undefined, authorization: null });
    const headers = new Headers((fetchMock.mock.calls[0] as [string, RequestInit])[1].headers);
    expect([...headers.keys()]).toEqual(['content-type']);
  });

  it('sends the stored token', async () => {
    setToken('tk');
    const { sent } = fakePlatform();
    await board.listBoardAgents('p1');
    expect(sent().authorization).toBe('Bearer tk');
  });

  it.each([
    ['items null', { status: 200, body: { items: null } }],
    ['a bare list', { status: 200, body: [{ name: 'a' }] }],
    ['a refusal', { status: 401, body: { items: [{ name: 'a' }] } }],
    ['no answer', 'network' as const],
  ])('gives an empty list for %s', async (_case, answer) => {
    fakePlatform(answer);
    await expect(board.listBoardAgents('p1')).resolves.toEqual([]);
  });

  it('gives an empty list for a body that is no JSON, and without any fetch at all', async () => {
    answerText('<html>');
    await expect(board.listBoardDecisions('p1')).resolves.toEqual([]);
    vi.stubGlobal('fetch', undefined);
    await expect(board.listBoardDecisions('p1')).resolves.toEqual([]);
  });

  it('loads the five lists in their order; one failing list leaves the others', async () => {
    fakePlatform(
      { status: 200, body: { items: [{ action: 'a' }] } },
      { status: 500, body: {} },
      { status: 200, body: { items: [{ from: 'x' }] } },
      { status: 200, body: { items: [] } },
      { status: 200, body: { items: [{ id: 'd1' }] } },
    );
    await expect(board.loadBoardData('p1')).resolves.toEqual({
      activity: [{ action: 'a' }],
      agents: [],
      assignments: [{ from: 'x' }],
      messages: [],
      decisions: [{ id: 'd1' }],
    });
  });
});

describe('repeated answers', () => {
  it('an answer that repeats the last one gives the very same list; a changed one a new list', async () => {
    const agents = { status: 200, body: { items: [{ name: 'a' }] } };
    fakePlatform(agents, agents, { status: 200, body: { items: [{ name: 'b' }] } });
    const first = await board.listBoardAgents('p-same');
    expect(await board.listBoardAgents('p-same')).toBe(first);
    expect(await board.listBoardAgents('p-same')).toEqual([{ name: 'b' }]);
  });

  it('keeps the lists of the last few boards only, the least recently used going first', async () => {
    fakePlatform(...Array.from({ length: 24 }, () => ({ status: 200, body: { items: [{ name: 'a' }] } })));
    const kept = await board.listBoardAgents('p-kept');
    const dropped = await board.listBoardAgents('p-dropped');
    for (let project = 0; project < 19; project += 1) {
      await board.listBoardAgents(`p-${project}`);
      if (project === 9) expect(await board.listBoardAgents('p-kept')).toBe(kept); // used again
    }
    expect(await board.listBoardAgents('p-kept')).toBe(kept);
    expect(await board.listBoardAgents('p-dropped')).not.toBe(dropped);
  });
});

describe('postBoardDecision', () => {
  it('posts the decision in its key order, leaving out a missing choice', async () => {
    const { sent } = fakePlatform({ status: 200, body: { ok: true } }, { status: 200, body: { ok: true } });
    const request = { content: '', decision_type: 'choice', pid: 'p1', choice: 'A' };
    await board.postBoardDecision(request);
    await board.postBoardDecision({ ...request, choice: undefined });
    expect(sent(0)).toMatchObject({
      method: 'POST',
      url: '/api/v1/vra/board/decisions',
      body: '{"pid":"p1","decision_type":"choice","choice":"A","content":""}',
    });
    expect(sent(1).body).toBe('{"pid":"p1","decision_type":"choice","content":""}');
  });

  it.each([
    ['{"ok":true}', 200, true],
    ['{"id":"d1"}', 201, true],
    ['{"ok":false}', 200, false],
    ['', 200, false],
    ['not json', 200, false],
    ['null', 200, false],
    ['{"ok":true}', 409, false],
  ])('answers %j with status %d as %s', async (text, status, expected) => {
    answerText(text, status);
    await expect(
      board.postBoardDecision({ pid: 'p1', decision_type: 'reject', content: '不行' }),
    ).resolves.toBe(expected);
  });

  it('answers false without an answer', async () => {
    fakePlatform('network');
    await expect(board.postBoardDecision({ pid: 'p1', decision_type: 'choice', content: '' })).resolves.toBe(
      false,
    );
  });
});
