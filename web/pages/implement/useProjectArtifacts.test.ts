import { act, renderHook } from '@testing-library/react';
import { afterEach, expect, it, vi } from 'vitest';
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
