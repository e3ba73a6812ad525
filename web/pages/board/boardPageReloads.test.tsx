// The live board page on its own clock, from a platform that delays or stops answering: a reload is
// drawn while an earlier load is slow, and an outage after a good start is said beside what the
// page keeps. How the reloads hold under each distortion is the model's (reloadsUnderDistortion).
import { act, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { subscribeExecutionEvents, type ExecutionStreamOptions } from '../../api/eventStream';
import { RETRY_PAUSE_MAX_MS } from '../../kit/latestReloads';
import { LOAD_FAILED_TEXT } from '../../kit/LoadFailedLine';
import { AppProvider } from '../../state/AppStore';
import { browserModel, type Reply } from './browserModel.testkit';
import { ExecutionVisualizationPage } from './ExecutionVisualizationPage';

vi.mock('../../api/eventStream', () => ({ subscribeExecutionEvents: vi.fn() }));

const ON_TIME_MS = 20;
const SLOW_MS = 1500;
/** How long a drawing may take to show what has answered. */
const DRAW_GAP_MS = 500;
const OUTAGE_MS = 30_000;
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

const stream = () => vi.mocked(subscribeExecutionEvents).mock.calls[0][1] as ExecutionStreamOptions;

/** The newest event of the board's activity on the trail; 0 while it shows none. */
const trailStep = () =>
  Math.max(
    0,
    ...[...document.querySelectorAll<HTMLElement>('.bd-evidence')].map((el) => Number(el.dataset.evidence)),
  );
const taskTitle = () => document.querySelector('.tm-title')?.textContent ?? '';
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

describe('the board page', () => {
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

  it('keeps the trail and the tasks through an outage and says it failed, until the platform answers again', async () => {
    let down = false;
    const platform = livePlatform(
      () => ON_TIME_MS,
      () => down,
    );
    render(
      <AppProvider>
        <ExecutionVisualizationPage onGoStage={() => {}} />
      </AppProvider>,
    );
    const failureLines = () => screen.queryAllByText(LOAD_FAILED_TEXT).length;
    await act(async () => {
      platform.emit();
      await vi.advanceTimersByTimeAsync(DRAW_GAP_MS);
    });
    down = true;
    // one failed reload says nothing
    await act(async () => {
      platform.emit();
      await vi.advanceTimersByTimeAsync(DRAW_GAP_MS);
    });
    expect(failureLines()).toBe(0);
    await act(() => vi.advanceTimersByTimeAsync(OUTAGE_MS));
    expect({ trail: trailStep(), task: taskTitle() }).toEqual({ trail: 1, task: '第 1 步' });
    // the workforce, the assignments, the trail and the task board (the chat is closed, and the
    // decisions show only with a card)
    expect(failureLines()).toBe(4);
    down = false;
    await act(() => vi.advanceTimersByTimeAsync(RETRY_PAUSE_MAX_MS + DRAW_GAP_MS));
    expect({ trail: trailStep(), task: taskTitle(), lines: failureLines() }).toEqual({
      trail: 2,
      task: '第 2 步',
      lines: 0,
    });
  });
});
