import { describe, expect, it } from 'vitest';
import { HTML_ERROR_PAGE, fakePlatform, fakePlatformText } from './fakePlatform';
import { setToken } from './tokenStore';
import { getInterviewTurns, normalizeInterviewTurn } from './interviewTurns';

describe('interview turn history', () => {
  it('requests the turns of the encoded session with the platform headers', async () => {
    setToken('t-1');
    const { sent } = fakePlatform({ status: 200, body: { turns: [] } });
    await getInterviewTurns(' s/1 ');
    expect(sent()).toMatchObject({
      url: '/api/v1/vra/interview/s%2F1/turns',
      method: 'GET',
      authorization: 'Bearer t-1',
    });
    setToken('');
  });

  it('asks nothing for an empty session id', async () => {
    const { fetchMock } = fakePlatform();
    expect(await getInterviewTurns('   ')).toEqual([]);
    expect(fetchMock).not.toHaveBeenCalled();
  });

  it('sorts by seq, keeps equal seqs in order, drops cancelled turns and numbers turns without seq by position', async () => {
    fakePlatform({
      status: 200,
      body: {
        turns: [
          { seq: 3, role: 'assistant', content: 'c' },
          { seq: 1, role: 'user', content: 'a', state: 'ok' },
          { seq: 2, role: 'user', content: 'x', state: 'cancelled' },
          { role: 'user', content: 'pos3' },
          { seq: 2, content: 'b' },
        ],
      },
    });
    const turns = await getInterviewTurns('s1');
    expect(turns.map((t) => `${t.seq}:${t.content}`)).toEqual(['1:a', '2:b', '3:c', '3:pos3']);
  });

  it.each([
    [{ status: 200, body: { ok: false, error: '会话不存在' } }, '会话不存在'],
    [{ status: 403, body: { detail: '无权查看' } }, '无权查看'],
    [{ status: 500 }, 'HTTP 500'],
  ])('throws the failure text of %j', async (answer, text) => {
    fakePlatform(answer);
    await expect(getInterviewTurns('s1')).rejects.toThrow(text);
  });

  it('normalises raw turns', () => {
    expect(
      normalizeInterviewTurn({ seq: '4', role: 7, content: 12, state: 1, modality: 'voice' }, 2),
    ).toEqual({
      seq: 2,
      role: 'assistant',
      content: '12',
      modality: 'voice',
    });
    expect(normalizeInterviewTurn(null, 0)).toEqual({ seq: 0, role: 'assistant', content: '' });
    expect(normalizeInterviewTurn({ content: { text: '对象' } }, 1).content).toBe('');
  });

  it('fails on a 200 answer that is not JSON, not an empty history', async () => {
    fakePlatformText(HTML_ERROR_PAGE);
    await expect(getInterviewTurns('s1')).rejects.toThrow('平台应答无法读取（HTTP 200）');
    fakePlatform({ status: 200 });
    await expect(getInterviewTurns('s1')).resolves.toEqual([]);
  });

  it.each([
    ['null items', [null, { content: 'a' }, null, { seq: 0, content: 'b' }], ['0:b', '1:a']],
    ['items that are no records', ['a', 7, [{ content: 'x' }], { seq: 9, content: 'c' }], ['9:c']],
    ['turns as an object', { 0: { seq: 1, content: 'a' } }, []],
  ])('reads the history from %s', async (_case, turns, shown) => {
    fakePlatform({ status: 200, body: { turns } });
    const history = await getInterviewTurns('s1');
    expect(history.map((t) => `${t.seq}:${t.content}`)).toEqual(shown);
  });
});
