import { describe, expect, it } from 'vitest';
import { fakePlatform } from './fakePlatform';
import * as interview from './interview';
import { readArtifactDocument } from './interviewArtifact';
import * as loops from './loops';
import * as memory from './memory';
import * as paths from './standardPaths';
import * as workspace from './workspace';

// Method, path, and body as sent, for every wrapper of the interview, memory, standard-path,
// workspace and loop families.
describe('request building', () => {
  it.each([
    [
      'createInterviewSession',
      () => interview.createInterviewSession(),
      'POST',
      '/api/v1/vra/interview/session',
      undefined,
    ],
    [
      'postInterviewTurn',
      () => interview.postInterviewTurn('s/1', '做个门户'),
      'POST',
      '/api/v1/vra/interview/turn',
      '{"session_id":"s/1","text":"做个门户","modality":"text"}',
    ],
    [
      'postInterviewTurn with experiences',
      () => interview.postInterviewTurn('s1', '做个门户', [{}, {}]),
      'POST',
      '/api/v1/vra/interview/turn',
      '{"session_id":"s1","text":"（参考2条企业经验）做个门户","modality":"text"}',
    ],
    [
      'postInterviewTurn with no experiences',
      () => interview.postInterviewTurn('s1', 'x', []),
      'POST',
      '/api/v1/vra/interview/turn',
      '{"session_id":"s1","text":"x","modality":"text"}',
    ],
    [
      'getInterviewArtifact',
      () => interview.getInterviewArtifact('s/1', 'task_list'),
      'GET',
      '/api/v1/vra/interview/s%2F1/artifacts/task_list',
      undefined,
    ],
    [
      'generateInterviewArtifacts',
      () => interview.generateInterviewArtifacts('s/1'),
      'POST',
      '/api/v1/vra/interview/s%2F1/artifacts',
      undefined,
    ],
    [
      'postArtifactDecision',
      () => interview.postArtifactDecision('s 1', 'solution', 'reject', '太贵'),
      'POST',
      '/api/v1/vra/interview/s%201/artifacts/decision',
      '{"kind":"solution","decision":"reject","reason":"太贵"}',
    ],
    ['getMemoryStats', () => memory.getMemoryStats(), 'GET', '/api/v1/vra/memory/stats', undefined],
    [
      'listMemoryCandidates',
      () => memory.listMemoryCandidates(),
      'GET',
      '/api/v1/vra/memory/candidates?status=pending',
      undefined,
    ],
    [
      'listMemoryCandidates unencoded',
      () => memory.listMemoryCandidates('a b'),
      'GET',
      '/api/v1/vra/memory/candidates?status=a b',
      undefined,
    ],
    ['listExperiences', () => memory.listExperiences(), 'GET', '/api/v1/vra/memory/experiences', undefined],
    [
      'proposeMemory',
      () =>
        memory.proposeMemory({ situation: 's', action: 'a', outcome: '', source_ref: 'interview:unknown' }),
      'POST',
      '/api/v1/vra/memory/propose',
      '{"situation":"s","action":"a","outcome":"","source_ref":"interview:unknown"}',
    ],
    [
      'reviewMemoryCandidate',
      () => memory.reviewMemoryCandidate('c1', 'approved', '好'),
      'POST',
      '/api/v1/vra/memory/review',
      '{"candidate_id":"c1","decision":"approved","note":"好"}',
    ],
    [
      'recallMemory',
      () => memory.recallMemory('导出'),
      'POST',
      '/api/v1/vra/memory/recall',
      '{"query":"导出","k":5}',
    ],
    [
      'freezeStandardPath',
      () => paths.freezeStandardPath({ task_key: 't', goal: 'g' }),
      'POST',
      '/api/v1/vra/standard-paths/freeze',
      '{"task_key":"t","goal":"g"}',
    ],
    [
      'matchStandardPaths',
      () => paths.matchStandardPaths('导出'),
      'POST',
      '/api/v1/vra/standard-paths/match',
      '{"query":"导出","k":3}',
    ],
    [
      'recordStandardPathUse',
      () => paths.recordStandardPathUse('p1'),
      'POST',
      '/api/v1/vra/standard-paths/use',
      '{"path_id":"p1"}',
    ],
    [
      'addWorkspaceEntry',
      () => workspace.addWorkspaceEntry('s1', '目标'),
      'POST',
      '/api/v1/vra/workspace',
      '{"session_id":"s1","goal":"目标"}',
    ],
    [
      'listWorkspaceEntries',
      () => workspace.listWorkspaceEntries(),
      'GET',
      '/api/v1/vra/workspace?limit=5',
      undefined,
    ],
    [
      'markWorkspaceImplemented',
      () => workspace.markWorkspaceImplemented('s/1', 'p1'),
      'POST',
      '/api/v1/vra/workspace/s%2F1/implemented',
      '{"pid":"p1"}',
    ],
    [
      'archiveLoop',
      () => loops.archiveLoop({ b: 1, a: 2 }),
      'POST',
      '/api/v1/vra/loops/archive',
      '{"b":1,"a":2}',
    ],
    ['listLoops', () => loops.listLoops(), 'GET', '/api/v1/vra/loops', undefined],
    ['getLoopCurve', () => loops.getLoopCurve(), 'GET', '/api/v1/vra/loops/curve', undefined],
    ['getLoopNetwork', () => loops.getLoopNetwork(), 'GET', '/api/v1/vra/loops/network', undefined],
  ])('%s', async (_name, call, method, url, body) => {
    const { sent } = fakePlatform({ status: 200, body: { ok: true, session_id: 's1' } });
    // what is sent, whatever the answer makes of it
    await call().catch(() => undefined);
    expect(sent()).toMatchObject({ method, url, body });
  });
});

describe('interview answers', () => {
  it.each([
    [
      { ok: true, session_id: 's1', reply: '你好' },
      { ok: true, session_id: 's1', reply: '你好' },
    ],
    [{ ok: true }, '访谈会话创建失败'],
    [{ session_id: 's1' }, '访谈会话创建失败'],
    [{ ok: true, session_id: '' }, '访谈会话创建失败'],
    // odd answers: only a text id from a confirmed session is ever stored and sent
    [{ ok: true, session_id: { id: 's1' } }, '访谈会话创建失败'],
    [{ ok: true, session_id: ['s1'] }, '访谈会话创建失败'],
    [{ ok: 'true', session_id: 's1' }, '访谈会话创建失败'],
    [null, '访谈会话创建失败'],
    [['s1'], '访谈会话创建失败'],
    ['s1', '访谈会话创建失败'],
    // an id that cannot serve as one is refused here, before it is stored and sent in paths
    [{ ok: true, session_id: `<html>${'<p>长文</p>'.repeat(10_000)}</html>` }, '访谈会话创建失败'],
    [{ ok: true, session_id: '[object Object]' }, '访谈会话创建失败'],
    [{ ok: true, session_id: 'iv 1\n' }, '访谈会话创建失败'],
    [{ ok: true, session_id: 2 ** 60 }, '访谈会话创建失败'],
    [
      { ok: true, session_id: 42 },
      { ok: true, session_id: '42' },
    ],
    [
      { ok: true, session_id: 's1', reply: { text: '你好' } },
      { ok: true, session_id: 's1' },
    ],
  ])('session answer %j', async (body, expected) => {
    fakePlatform({ status: 200, body });
    const answer = interview.createInterviewSession();
    if (typeof expected === 'string') await expect(answer).rejects.toThrow(expected);
    else await expect(answer).resolves.toEqual(expected);
  });

  it.each([
    [{ ok: true, reply: '回复', text: '文本' }, { text: '回复' }],
    [{ text: '文本' }, { text: '文本' }],
    // a turn answered without a reply failed: no empty line reaches the chat
    [{}, '访谈回复失败，请重试'],
    [{ ok: true, reply: '' }, '访谈回复失败，请重试'],
    [{ ok: false }, '访谈回复失败，请重试'],
    [{ ok: false, reason: '会话已关闭' }, '会话已关闭'],
    // odd answers: the reply reaches the chat as text only
    [{ ok: true, reply: { text: '回复' } }, '访谈回复失败，请重试'],
    [{ reply: ['回复'], text: '文本' }, { text: '文本' }],
    [{ reply: 42 }, { text: '42' }],
    [{ ok: false, reason: { code: 'closed' } }, '访谈回复失败，请重试'],
    [{ ok: 'false', reply: '回复' }, { text: '回复' }],
    [null, '访谈回复失败，请重试'],
  ])('turn answer %j', async (body, expected) => {
    fakePlatform({ status: 200, body });
    const answer = interview.postInterviewTurn('s1', 'x');
    if (typeof expected === 'string') await expect(answer).rejects.toThrow(expected);
    else await expect(answer).resolves.toEqual(expected);
  });

  it('raises the request failure of a refused turn', async () => {
    fakePlatform({ status: 502 });
    await expect(interview.postInterviewTurn('s1', 'x')).rejects.toThrow('HTTP 502');
  });

  it('raises for a session answered with a page that is no JSON', async () => {
    const { fetchMock } = fakePlatform();
    fetchMock.mockResolvedValue(new Response('<html>502</html>', { status: 200 }));
    await expect(interview.createInterviewSession()).rejects.toThrow('平台应答无法读取（HTTP 200）');
  });

  it.each([
    [{ status: 404 }, { ok: false, artifact: null }],
    ['network' as const, { ok: false, artifact: null }],
    [
      { status: 200, body: { artifact: { goal: 'g' } } },
      { ok: false, artifact: readArtifactDocument({ goal: 'g' }) },
    ],
    [
      { status: 200, body: { ok: true } },
      { ok: true, artifact: null },
    ],
    [
      { status: 200, body: { ok: true, artifact: '文档' } },
      { ok: true, artifact: null },
    ],
    [
      { status: 200, body: { ok: true, artifact: [{ goal: 'g' }] } },
      { ok: true, artifact: null },
    ],
    [
      { status: 200, body: { ok: 'true', artifact: { goal: 'g' } } },
      { ok: false, artifact: readArtifactDocument({ goal: 'g' }) },
    ],
  ])('artifact answer %j', async (answer, expected) => {
    fakePlatform(answer);
    await expect(interview.getInterviewArtifact('s1', 'solution')).resolves.toEqual(expected);
  });

  it.each([
    [{}, false],
    [{ ok: true }, true],
    [{ ok: 'false' }, false],
    [{ ok: 1 }, true],
    [[], false],
  ])('artifact generation and decision are ok only for a true flag: %j', async (body, ok) => {
    fakePlatform({ status: 200, body }, { status: 200, body });
    expect(await interview.generateInterviewArtifacts('s1')).toEqual({ ok });
    expect(await interview.postArtifactDecision('s1', 'solution', 'accept', '')).toEqual({ ok });
  });
});

describe('list answers of memory, paths, workspace and loops', () => {
  it('answers the body items of a recall', async () => {
    fakePlatform({ status: 200, body: { items: [{ id: 'e1' }] } });
    expect(await memory.recallMemory('q', 2)).toEqual([expect.objectContaining({ id: 'e1', action: '' })]);
  });

  it.each([
    [{ status: 200, body: { items: [{ session_id: 's1', goal: 'g' }] } }, [{ session_id: 's1', goal: 'g' }]],
    [{ status: 200, body: {} }, []],
    [{ status: 500 }, []],
    ['network' as const, []],
  ])('workspace list %j', async (answer, expected) => {
    fakePlatform(answer);
    await expect(workspace.listWorkspaceEntries(2)).resolves.toEqual(expected);
  });

  it('lets the throwing wrappers raise the request failure', async () => {
    fakePlatform({ status: 500, body: { detail: '坏了' } }, { status: 403 });
    await expect(memory.listExperiences()).rejects.toThrow('坏了');
    await expect(loops.archiveLoop({})).rejects.toThrow('HTTP 403');
  });
});

describe('standard-path answers', () => {
  const path = {
    id: 'sp-1',
    task_key: '报表导出',
    goal: '导出月报',
    success_criteria: '一次通过',
    priority: 'high',
    cycle: 2,
    first_pass_rate: 0.856,
    avg_reuse: 3,
    score: 0.5,
  };

  it.each([
    ['a well-formed match', { items: [path] }, [path]],
    [
      'null items and fields of the wrong type',
      { items: [null, 'sp-2', { id: 7, task_key: {}, goal: ['g'], cycle: '2', score: 'high' }] },
      [
        {
          id: '7',
          task_key: '',
          goal: '',
          success_criteria: '',
          priority: '',
          cycle: undefined,
          first_pass_rate: undefined,
          avg_reuse: undefined,
          score: undefined,
        },
      ],
    ],
  ])('reads %s', async (_case, body, matches) => {
    fakePlatform({ status: 200, body });
    expect(await paths.matchStandardPaths('q')).toEqual(matches);
  });

  it.each([
    ['a body without items', {}],
    ['items that are no list', { items: { 0: path } }],
  ])('raises for %s: no matches were had', async (_case, body) => {
    fakePlatform({ status: 200, body });
    await expect(paths.matchStandardPaths('q')).rejects.toThrow('平台应答缺少数据');
  });

  it.each([
    [
      { ok: true, reason: '', path: { id: 'sp-1' } },
      { ok: true, reason: '', path: { id: 'sp-1' } },
    ],
    [
      { ok: true, path: { id: {} } },
      { ok: true, reason: '' },
    ],
    [
      { ok: 'true', reason: { code: 'quality_gate' }, path: 'sp-1' },
      { ok: false, reason: '' },
    ],
  ])('reads the freeze answer %j', async (body, result) => {
    fakePlatform({ status: 200, body });
    expect(await paths.freezeStandardPath({})).toEqual(result);
  });
});
