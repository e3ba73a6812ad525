import { beforeEach, describe, expect, it, vi } from 'vitest';
import { archiveLoop } from '../../api/loops';
import { SESSION_ID_KEY } from '../../state/appState';
import { workflowOf } from '../../state/workflowFixture';
import { ARCHIVE_REF_KEY, archiveCurrentLoop, getArchiveRef } from './AcceptanceLoopArchive';
import { EMPTY_DECISION_CARD } from './decisionCard';
import { ADOPTED_PATH_KEY } from './StandardPathAdoption';

vi.mock('../../api/loops', () => ({ archiveLoop: vi.fn() }));

interface Settle {
  resolve: (value: undefined) => void;
  reject: (error: Error) => void;
}

beforeEach(() => {
  vi.mocked(archiveLoop).mockReset().mockResolvedValue(undefined);
});

describe('the loop reference', () => {
  it('is made once from the session id and the time in base 36, then reused', () => {
    localStorage.setItem(SESSION_ID_KEY, 'iv-7');
    expect(getArchiveRef(1_700_000_000_000)).toBe('iv-7-loyw3v28');
    expect(getArchiveRef(1_800_000_000_000)).toBe('iv-7-loyw3v28');
    expect(localStorage.getItem(ARCHIVE_REF_KEY)).toBe('iv-7-loyw3v28');
  });

  it('names a loop without session "vra-local"', () => {
    expect(getArchiveRef(35)).toBe('vra-local-z');
  });
});

describe('the archive', () => {
  it.each([
    ['no adopted path', null, null],
    ['an adopted path', '12', 12],
    ['a zero id', '0', null],
    ['a non-numeric id', 'sp-x', null],
    // an id is never rounded to another path's: past 2^53 it goes as its digits
    ['an id past 2^53', '12345678901234567890', '12345678901234567890'],
    ['an id just past 2^53', '9007199254740993', '9007199254740993'],
    ['a hexadecimal text', '0x10', null],
    ['an exponent', '1e3', null],
  ])('carries %s', (_case, stored, expected) => {
    if (stored !== null) localStorage.setItem(ADOPTED_PATH_KEY, stored);
    archiveCurrentLoop({ workflow: workflowOf(6, 1), chat: [], card: EMPTY_DECISION_CARD });
    expect(vi.mocked(archiveLoop).mock.calls[0][0]).toMatchObject({
      task_key: '未命名任务',
      goal: '未命名任务',
      priority: 'medium',
      standard_path_id: expected,
    });
  });

  it.each([
    ['answered', (settle: Settle) => settle.resolve(undefined)],
    ['refused', (settle: Settle) => settle.reject(new Error('HTTP 500'))],
  ])('sends the freeze archive only once the acceptance archive was %s', async (_case, settleFirst) => {
    const first = {} as Settle;
    vi.mocked(archiveLoop).mockReturnValueOnce(
      new Promise((resolve, reject) => Object.assign(first, { resolve, reject })),
    );
    const loop = { workflow: workflowOf(6, 1), chat: [], card: EMPTY_DECISION_CARD };
    archiveCurrentLoop(loop);
    archiveCurrentLoop({ ...loop, standardPathId: 'sp-1' });
    await new Promise((resolve) => setTimeout(resolve, 0));
    expect(archiveLoop).toHaveBeenCalledTimes(1);
    settleFirst(first);
    await vi.waitFor(() => expect(archiveLoop).toHaveBeenCalledTimes(2));
    const sent = vi
      .mocked(archiveLoop)
      .mock.calls.map(([payload]) => payload as { standard_path_id: unknown });
    expect(sent.map((payload) => payload.standard_path_id)).toEqual([null, 'sp-1']);
  });

  it('prefers the path a freeze just created, and ignores a failed request', async () => {
    localStorage.setItem(ADOPTED_PATH_KEY, '12');
    vi.mocked(archiveLoop).mockRejectedValue(new Error('HTTP 500'));
    archiveCurrentLoop({
      workflow: workflowOf(6, 1),
      chat: [],
      card: { priority: 'low', goal: '客户自助查询', success: '' },
      standardPathId: 'sp-3',
    });
    expect(vi.mocked(archiveLoop).mock.calls[0][0]).toMatchObject({
      task_key: '客户自助查询',
      goal: '客户自助查询',
      priority: 'low',
      standard_path_id: 'sp-3',
    });
    await Promise.resolve();
  });
});
