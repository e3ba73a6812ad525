// The live board through a burst of events from a platform that drops, delays or fails answers, on
// the page's own clock: the trail keeps drawing newer board answers, and never steps back.
import { act, render } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { subscribeExecutionEvents, type ExecutionStreamOptions } from '../../api/eventStream';
import { AppProvider } from '../../state/AppStore';
import { browserModel, type Reply } from './browserModel.testkit';
import { ExecutionVisualizationPage } from './ExecutionVisualizationPage';
import { seededRandom } from '../../../stub-platform/seededRandom.mjs';

vi.mock('../../api/eventStream', () => ({ subscribeExecutionEvents: vi.fn() }));

const EVENTS_PER_SECOND = 20;
const BURST_MS = 9000;
const EVENT_GAP_MS = 1000 / EVENTS_PER_SECOND;
const ON_TIME_MS = 20;
const SLOW_MS = 1500;
/** The longest the trail may go without drawing a newer board answer during the burst. */
const DRAW_GAP_MS = 500;
const T0 = 1_772_848_860;

/**
 * A platform that records each event before streaming it: its activity lists every event so far
 * (the last 200) with the event's number as evidence, its tasks say how many events there were.
 */
function livePlatform(answerAfter: (path: string, nth: number) => number, fails = (_nth: number) => false) {
  let events = 0;
  const reply = (path: string, nth: number): Reply => {
    if (fails(nth)) return { status: 500, body: 'busy' };
    const from = Math.max(1, events - 199);
    const numbers = Array.from({ length: events - from + 1 }, (_, i) => from + i);
    if (path.endsWith('/activity')) {
      const items = numbers.map((n) => ({
        ts: T0 + n,
        action: 'task.progress',
        actor: '执行 Agent',
        evidence_id: n,
      }));
      return { status: 200, body: JSON.stringify({ items }) };
    }
    if (path.endsWith('/executions')) {
      const items = [{ task_key: 'T1', title: `第 ${events} 步`, status: 'doing', progress: 1 }];
      return { status: 200, body: JSON.stringify({ ok: true, items }) };
    }
    return { status: 200, body: '{"items":[]}' };
  };
  vi.stubGlobal('fetch', browserModel(answerAfter, reply));
  return {
    /** The next event, recorded and then streamed. */
    emit() {
      events += 1;
      stream().onEvent({ seq: events, action: 'task.progress', actor: '执行 Agent', timestamp: T0 + events });
    },
  };
}

/** The board's lists other than the activity answer `ms` late, every other request on time. */
const otherListsAfter = (ms: number) => (path: string) =>
  path.includes('/board/') && !path.endsWith('/activity') ? ms : ON_TIME_MS;

const stream = () => vi.mocked(subscribeExecutionEvents).mock.calls[0][1] as ExecutionStreamOptions;

/** The newest event of the board's activity on the trail; 0 while it shows none. */
const trailStep = () =>
  Math.max(
    0,
    ...[...document.querySelectorAll<HTMLElement>('.bd-evidence')].map((el) => Number(el.dataset.evidence)),
  );
const taskTitle = () => document.querySelector('.tm-title')?.textContent ?? '';
const taskBoardFailed = () =>
  document.querySelector('.task-columns')?.previousElementSibling?.textContent ?? '';

/** Streams the burst; answers the trail's steps as drawn after each event, with the time drawn. */
async function burst(platform: ReturnType<typeof livePlatform>) {
  render(
    <AppProvider>
      <ExecutionVisualizationPage onGoStage={() => {}} />
    </AppProvider>,
  );
  const draws: { at: number; step: number }[] = [];
  for (let at = 0; at < BURST_MS; at += EVENT_GAP_MS) {
    await act(async () => {
      platform.emit();
      await vi.advanceTimersByTimeAsync(EVENT_GAP_MS);
    });
    const step = trailStep();
    if (step !== (draws.at(-1)?.step ?? 0)) draws.push({ at: at + EVENT_GAP_MS, step });
  }
  return draws;
}

const longestWait = (draws: { at: number }[]) =>
  Math.max(...draws.slice(1).map((draw, i) => draw.at - draws[i].at), BURST_MS - draws.at(-1)!.at);

beforeEach(() => {
  vi.useFakeTimers();
  vi.mocked(subscribeExecutionEvents).mockReset();
  vi.mocked(subscribeExecutionEvents).mockReturnValue(() => {});
  localStorage.setItem('kvq_session_id', 's1');
  localStorage.setItem('kvq_implemented_s1', 'zaq-1');
});
afterEach(async () => {
  // the board's drawing waits for a frame: the next test's page must not find one still due
  await act(() => vi.runOnlyPendingTimersAsync());
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

describe('the board through a burst of 20 events a second', () => {
  it.each([
    [
      'every 10th activity request never answers',
      (path: string, nth: number) => (path.endsWith('/activity') && nth % 10 === 0 ? Infinity : ON_TIME_MS),
    ],
    ['the other board lists answer a second late', otherListsAfter(1000)],
    ['the other board lists never answer', otherListsAfter(Infinity)],
  ])('draws a newer board answer at least every half second when %s', async (_, answerAfter) => {
    const draws = await burst(livePlatform(answerAfter));
    expect(draws[0].at).toBeLessThanOrEqual(DRAW_GAP_MS);
    expect(longestWait(draws)).toBeLessThanOrEqual(DRAW_GAP_MS);
  });

  it('draws a reload at once while the activity of an earlier load is slow to answer', async () => {
    const platform = livePlatform((path, nth) =>
      path.endsWith('/activity') && nth === 1 ? SLOW_MS : ON_TIME_MS,
    );
    render(
      <AppProvider>
        <ExecutionVisualizationPage onGoStage={() => {}} />
      </AppProvider>,
    );
    await act(async () => {
      platform.emit();
      await vi.advanceTimersByTimeAsync(DRAW_GAP_MS);
    });
    expect(trailStep()).toBe(1);
  });

  it('never steps back to an older trail or task list when 30 % of the answers fail', async () => {
    const random = seededRandom(46);
    const platform = livePlatform(
      () => random() * 200,
      () => random() < 0.3,
    );
    const draws = await burst(platform);
    const backwards = draws.filter((draw, i) => i > 0 && draw.step < draws[i - 1].step);
    expect(backwards).toEqual([]);
    await act(() => vi.advanceTimersByTimeAsync(6000));
    expect(taskBoardFailed()).not.toContain('加载失败');
    expect(taskTitle()).toMatch(/^第 \d+ 步$/);
  });
});
