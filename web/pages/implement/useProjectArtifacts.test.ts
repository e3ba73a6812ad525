import { act, renderHook } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { getProjectMembers } from '../../api/projectMembers';
import { getProjectReport, getProjectUiQuality, listProjectFiles } from '../../api/zaqProject';
import { useProjectArtifacts } from './useProjectArtifacts';
import { read } from './zaqAnswers.testkit';

vi.mock('../../api/zaqProject', () => ({
  listProjectFiles: vi.fn(),
  getProjectReport: vi.fn(),
  getProjectUiQuality: vi.fn(),
}));
vi.mock('../../api/projectMembers', async (original) => ({
  ...(await original<object>()),
  getProjectMembers: vi.fn(),
}));

const BURST_EVENTS = 100;
const EVENT_GAP_MS = 20;
const BURST_MS = BURST_EVENTS * EVENT_GAP_MS;
const ANSWER_MS = 100;
const REQUESTS_AT_ONCE = 6;

/**
 * The platform as the page reaches it: the browser sends `REQUESTS_AT_ONCE` requests at once, in the order they were
 * asked; each is answered `answerMs(n)` after it is sent (n counts the requests from 1), with the
 * files written when it was sent.
 */
function platform(answerMs: (n: number) => number) {
  const queue: ((files: number) => void)[] = [];
  let sending = 0;
  let sent = 0;
  let written = 0;
  const sendNext = () => {
    if (sending === REQUESTS_AT_ONCE || queue.length === 0) return;
    sending += 1;
    sent += 1;
    const answer = queue.shift()!;
    const files = written;
    setTimeout(() => {
      sending -= 1;
      answer(files);
      sendNext();
    }, answerMs(sent));
  };
  const ask = <T>(reply: (files: number) => T) =>
    new Promise<T>((resolve) => {
      queue.push((files) => resolve(reply(files)));
      sendNext();
    });
  vi.mocked(listProjectFiles).mockImplementation(() =>
    ask((files) => read.files({ files: [`${files}.ts`] })),
  );
  vi.mocked(getProjectReport).mockImplementation(() => ask(() => read.report({})));
  vi.mocked(getProjectUiQuality).mockImplementation(() => ask(() => read.quality({})));
  vi.mocked(getProjectMembers).mockImplementation(() =>
    ask(() => ({ ok: true as const, project_id: 'p1', count: 0, members: [] })),
  );
  return {
    write: () => {
      written += 1;
    },
  };
}

afterEach(() => vi.useRealTimers());

it.each([
  ['every request answers as fast', () => ANSWER_MS],
  ['the first request answers only after the burst', (n: number) => (n === 1 ? BURST_MS + 500 : ANSWER_MS)],
])('shows newer files during a burst of events and the last files after it, when %s', async (_, answerMs) => {
  vi.useFakeTimers();
  const project = platform(answerMs);
  const { result } = renderHook(() => useProjectArtifacts(vi.fn(), vi.fn()));
  const shownFiles = () => Number.parseInt(result.current.files?.files[0] ?? '0', 10);
  act(() => result.current.reset('p1'));
  for (let event = 1; event <= BURST_EVENTS; event += 1) {
    project.write();
    act(() => result.current.refreshArtifacts('p1'));
    await act(() => vi.advanceTimersByTimeAsync(EVENT_GAP_MS));
  }
  // Refreshes piled up in the browser's queue would still show files of the burst's first half.
  expect(shownFiles()).toBeGreaterThan(BURST_EVENTS / 2);
  await act(() => vi.runAllTimersAsync());
  expect(shownFiles()).toBe(BURST_EVENTS);
});

/** Every request held until the test answers it; `never` lists the endpoints that never answer. */
function heldPlatform() {
  const held: { endpoint: string; signal?: AbortSignal; answer: () => void }[] = [];
  const hold =
    <T>(endpoint: string, reply: (n: number) => T) =>
    (_pid: unknown, signal?: AbortSignal) =>
      new Promise<T>((resolve) => {
        const n = held.filter((request) => request.endpoint === endpoint).length + 1;
        held.push({ endpoint, signal, answer: () => resolve(reply(n)) });
      });
  vi.mocked(listProjectFiles).mockImplementation(
    hold('files', () => read.files({ files: ['a.ts', 'b.ts'] })),
  );
  vi.mocked(getProjectReport).mockImplementation(
    hold('report', () => read.report({ checks: [{ criterion: '页面可打开', ok: true }] })),
  );
  vi.mocked(getProjectUiQuality).mockImplementation(hold('quality', () => read.quality({ determinate: 3 })));
  vi.mocked(getProjectMembers).mockImplementation(
    hold('members', (n) => ({
      ok: true as const,
      project_id: 'p1',
      count: 1,
      members: [{ id: `m${n}`, role: '', state: 'idle' as const, persona: '', career: [], tasks_done: 0 }],
    })),
  );
  const answer = async (endpoint: string, n = 1) => {
    await act(async () => held.filter((request) => request.endpoint === endpoint)[n - 1].answer());
  };
  return { held, answer };
}

describe('each artifact answer', () => {
  it('shows as it arrives, while the members never answer', async () => {
    const platform = heldPlatform();
    const advance = vi.fn();
    const { result } = renderHook(() => useProjectArtifacts(advance, vi.fn()));
    act(() => result.current.reset('p1'));
    act(() => result.current.refreshArtifacts('p1'));
    await platform.answer('files');
    expect(result.current.files?.files).toEqual(['a.ts', 'b.ts']);
    expect(advance).toHaveBeenCalledWith({ action: 'files', detail: '观察到 2 个真实产物' });
    await platform.answer('quality');
    await platform.answer('report');
    expect(result.current.report?.checks).toHaveLength(1);
    expect(result.current.uiQuality?.determinate).toBe(3);
    expect(advance).toHaveBeenLastCalledWith({ action: 'report' });
    expect([result.current.members, result.current.membersLoading]).toEqual([null, true]);
  });

  it('shows the members of the retry when a refresh asked for before answers later', async () => {
    const platform = heldPlatform();
    const { result } = renderHook(() => useProjectArtifacts(vi.fn(), vi.fn()));
    act(() => result.current.reset('p1'));
    act(() => result.current.refreshArtifacts('p1'));
    for (const endpoint of ['files', 'report', 'quality']) await platform.answer(endpoint);
    act(() => void result.current.loadMembers('p1'));
    await platform.answer('members', 2);
    await platform.answer('members', 1);
    expect(result.current.members?.map((member) => member.id)).toEqual(['m2']);
    expect(result.current.membersLoading).toBe(false);
  });

  it.each([
    ['the project changes', (view: { reset: (pid: string) => void }) => view.reset('p2')],
    ['the page goes', (_: unknown, unmount: () => void) => unmount()],
  ])('is cancelled and never shown when %s', async (_, leave) => {
    const platform = heldPlatform();
    const { result, unmount } = renderHook(() => useProjectArtifacts(vi.fn(), vi.fn()));
    act(() => result.current.reset('p1'));
    act(() => result.current.refreshArtifacts('p1'));
    expect(platform.held.map((request) => request.endpoint).sort()).toEqual([
      'files',
      'members',
      'quality',
      'report',
    ]);
    act(() => leave(result.current, unmount));
    expect(platform.held.map((request) => request.signal?.aborted)).toEqual([true, true, true, true]);
    await platform.answer('files');
    expect(result.current.files).toBeNull();
  });
});

describe('a refresh that fails', () => {
  it('keeps what was shown, and says the failure beside it once three loads in a row have failed', async () => {
    vi.useFakeTimers();
    let up = true;
    const member = { id: 'm1', role: '', state: 'idle' as const, persona: '', career: [], tasks_done: 0 };
    vi.mocked(listProjectFiles).mockImplementation(async () =>
      up ? read.files({ files: ['a.ts'] }) : read.files({ ok: false, reason: '暂不可用' }),
    );
    vi.mocked(getProjectReport).mockImplementation(async () => read.report({ ok: up }));
    vi.mocked(getProjectUiQuality).mockImplementation(async () => read.quality({ ok: up }));
    vi.mocked(getProjectMembers).mockImplementation(async () =>
      up
        ? { ok: true as const, project_id: 'p1', count: 1, members: [member] }
        : { ok: false as const, error: 'HTTP 502' },
    );
    const { result } = renderHook(() => useProjectArtifacts(vi.fn(), vi.fn()));
    const shown = () => ({
      files: result.current.files && [result.current.files.files, result.current.files.ok],
      report: result.current.report?.ok,
      quality: result.current.uiQuality?.ok,
      members: result.current.members?.length,
      error: result.current.membersError,
    });
    const kept = { files: [['a.ts'], true], report: true, quality: true, members: 1, error: '' };
    act(() => result.current.reset('p1'));
    act(() => result.current.refreshArtifacts('p1'));
    await act(() => vi.advanceTimersByTimeAsync(0));
    expect(shown()).toEqual(kept);
    up = false;
    act(() => result.current.refreshArtifacts('p1'));
    // the first failure, then the second, sent again after its pause of a second
    await act(() => vi.advanceTimersByTimeAsync(1000));
    expect(shown()).toEqual(kept);
    // the third, after two seconds more
    await act(() => vi.advanceTimersByTimeAsync(2000));
    expect(shown()).toEqual({
      files: [['a.ts'], false],
      report: false,
      quality: false,
      members: 1,
      error: '员工列表加载失败：HTTP 502',
    });
    up = true;
    await act(() => vi.advanceTimersByTimeAsync(4000));
    expect(shown()).toEqual(kept);
  });
});
