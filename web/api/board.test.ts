import { afterEach, describe, expect, it, vi } from 'vitest';
import { fakePlatform } from './fakePlatform';
import { setToken } from './tokenStore';
import * as board from './board';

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
    const { fetchMock, sent } = fakePlatform({ status: 200, body: { items: [] } });
    await expect(call()).resolves.toEqual([]);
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
    ['items keyed by position', { status: 200, body: { items: { 0: { name: 'a' } } } }],
    ['a bare list', { status: 200, body: [{ name: 'a' }] }],
    ['an empty body', { status: 200 }],
    ['a refusal', { status: 401, body: { items: [{ name: 'a' }] } }],
    ['no answer', 'network' as const],
  ])('gives an empty list for %s, and the board counts it as failed', async (_case, answer) => {
    fakePlatform(answer, answer);
    await expect(board.listBoardAgents('p-failed')).resolves.toEqual([]);
    expect((await board.loadBoardData('p-failed')).failed).toContain('activity');
  });

  it('gives an empty list for a body that is no JSON, and without any fetch at all', async () => {
    answerText('<html>');
    await expect(board.listBoardDecisions('p1')).resolves.toEqual([]);
    vi.stubGlobal('fetch', undefined);
    await expect(board.listBoardDecisions('p1')).resolves.toEqual([]);
    expect((await board.loadBoardData('p1')).failed).toHaveLength(5);
  });

  it('loads the five lists in their order; one failing list leaves the others', async () => {
    fakePlatform(
      { status: 200, body: { items: [{ action: 'a' }] } },
      { status: 500, body: {} },
      { status: 200, body: { items: [{ from: 'x' }] } },
      { status: 200, body: { items: [] } },
      { status: 200, body: { items: [{ id: 'd1' }] } },
    );
    const data = await board.loadBoardData('p1');
    expect(data).toMatchObject({
      activity: [{ action: 'a', actor: '' }],
      agents: [],
      assignments: [{ from: 'x', to: '' }],
      messages: [],
      decisions: [{ id: 'd1', status: '' }],
    });
    expect(data.failed).toEqual(['agents']);
  });
});

describe('board records, read where they enter', () => {
  const load = async (list: string, items: unknown[]) => {
    fakePlatform(
      ...['activity', 'agents', 'assignments', 'messages', 'decisions'].map((name) => ({
        status: 200,
        body: { items: name === list ? items : [] },
      })),
    );
    return (await board.loadBoardData(`p-read-${list}`)) as unknown as Record<string, unknown[]>;
  };

  it.each([
    [
      'null, text and list items skipped',
      'agents',
      [null, 'a', ['b'], 7, { name: '甲', status: 'working' }],
      [{ name: '甲', status: 'working' }],
    ],
    [
      'fields of the wrong type read as empty, numbers as texts',
      'activity',
      [{ ts: { at: 1 }, type: true, action: { text: '对象' }, actor: ['甲'], owner: 3, evidence_id: 9 }],
      [{ ts: undefined, type: '', action: '', actor: '', owner: '3', detail: '', evidence_id: '9' }],
    ],
    [
      'choices: texts and numbers only, a single choice beside a choices field that is no list',
      'decisions',
      [
        { id: 1, choices: [null, 'A', { label: 'B' }, 2, ''], choice: 'X' },
        { choices: 'A', choice: { label: 'B' } },
        { choices: { 0: 'A' }, choice: 'C' },
      ],
      [
        { id: '1', choices: ['A', '2'], choice: 'X' },
        { id: '', choices: undefined, choice: '' },
        { id: '', choices: undefined, choice: 'C' },
      ],
    ],
    [
      'mentions as a list of texts or one text',
      'messages',
      [
        { mentions_json: ['甲', null, { n: 1 }], created_at: '2026-03-07' },
        { mentions_json: { n: 1 }, created_at: [1] },
      ],
      [
        { mentions_json: ['甲'], created_at: '2026-03-07' },
        { mentions_json: '', created_at: undefined },
      ],
    ],
    [
      'own fields only: prototype names find nothing',
      'assignments',
      [JSON.parse('{"__proto__":"p","constructor":"c","toString":"t","from":"甲"}')],
      [{ from: '甲', to: '', action: '' }],
    ],
  ])('%s', async (_case, list, items, expected) => {
    const read = await load(list, items);
    expect(read[list]).toMatchObject(expected);
    expect(read[list]).toHaveLength(expected.length);
  });
});

describe('repeated answers', () => {
  it('an answer that repeats the last one gives the very same list; a changed one a new list', async () => {
    const agents = { status: 200, body: { items: [{ name: 'a' }] } };
    fakePlatform(agents, agents, { status: 200, body: { items: [{ name: 'b' }] } });
    const first = await board.listBoardAgents('p-same');
    expect(await board.listBoardAgents('p-same')).toBe(first);
    expect(await board.listBoardAgents('p-same')).toEqual([{ name: 'b', status: '' }]);
  });

  it('keeps the records of the items a changed answer repeats, reading only the new ones', async () => {
    const activity = (n: number) => ({ action: `step ${n}`, evidence_id: `ev-${n}` });
    fakePlatform(
      { status: 200, body: { items: [1, 2, 3].map(activity) } },
      { status: 200, body: { items: [2, 3, 4].map(activity) } },
    );
    const first = await board.listBoardActivity('p-slide');
    const second = await board.listBoardActivity('p-slide');
    expect(second.slice(0, 2)).toEqual(first.slice(1));
    second.slice(0, 2).forEach((record, i) => expect(record).toBe(first[i + 1]));
    expect(second[2]).toMatchObject({ action: 'step 4' });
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
