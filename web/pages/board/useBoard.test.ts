import { act, renderHook } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { EMPTY_BOARD, type BoardData } from '../../api/board';
import { RETRY_PAUSE_MS } from '../../kit/latestReloads';
import { DRAW_INTERVAL_MS } from './nextDraw';
import { BOARD_POLL_INTERVAL_MS, useBoard } from './useBoard';

/**
 * A platform whose answers the test releases one load at a time; the activity and the agents each
 * name the load of their list (counted from 1) that answered them.
 */
function heldPlatform() {
  const held: { url: string; load: number; release: () => void }[] = [];
  const loads = new Map<string, number>();
  const fetchMock = vi.fn(
    (url: string, _init?: RequestInit) =>
      new Promise<Response>((resolve) => {
        const list = url.split('?')[0];
        const load = (loads.get(list) ?? 0) + 1;
        loads.set(list, load);
        const named = url.includes('/agents?') || url.includes('/activity?');
        const items = named ? [{ name: `load ${load}`, action: `load ${load}` }] : [];
        const release = () => resolve(new Response(JSON.stringify({ items }), { status: 200 }));
        held.push({ url, load, release });
      }),
  );
  vi.stubGlobal('fetch', fetchMock);
  /** Answers the requests of the n-th load of each list. */
  const answerLoad = async (load: number) => {
    await act(async () => {
      held.filter((request) => request.load === load).forEach((request) => request.release());
      // answers are drawn at the next frame
      await vi.advanceTimersByTimeAsync(FRAME_MS);
    });
  };
  return { fetchMock, held, answerLoad };
}

const FRAME_MS = 16;
const agentName = ({ board }: { board: BoardData }) => board.agents[0]?.name;
const activityName = ({ board }: { board: BoardData }) => board.activity[0]?.action;

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

describe('useBoard', () => {
  it('asks nothing without a project and shows the empty board', async () => {
    const { fetchMock } = heldPlatform();
    const { result } = renderHook(() => useBoard(''));
    await act(() => vi.advanceTimersByTimeAsync(20_000));
    expect(result.current.board).toEqual(EMPTY_BOARD);
    expect(fetchMock).not.toHaveBeenCalled();
  });

  it('keeps what it shows when a reload changes nothing, and each list whose content is unchanged', async () => {
    const platform = heldPlatform();
    let renders = 0;
    const { result } = renderHook(() => {
      renders += 1;
      return useBoard('p');
    });
    await platform.answerLoad(1);
    const first = result.current.board;
    await act(() => vi.advanceTimersByTimeAsync(BOARD_POLL_INTERVAL_MS));
    await platform.answerLoad(2);
    // Only the activity and the agents differ between the two loads.
    expect(agentName(result.current)).toBe('load 2');
    expect(result.current.board.assignments).toBe(first.assignments);
    expect(result.current.board.agents).not.toBe(first.agents);

    vi.stubGlobal(
      'fetch',
      vi.fn(async (url: string) => {
        const named = url.includes('/agents?') || url.includes('/activity?');
        const items = named ? [{ name: 'load 2', action: 'load 2' }] : [];
        return new Response(JSON.stringify({ items }), { status: 200 });
      }),
    );
    const shown = result.current.board;
    const rendersBefore = renders;
    await act(() => vi.advanceTimersByTimeAsync(BOARD_POLL_INTERVAL_MS + FRAME_MS));
    expect(result.current.board).toBe(shown);
    expect(renders).toBe(rendersBefore);
  });

  it('cancels the requests under way when the page goes, never for a newer load', async () => {
    const platform = heldPlatform();
    const { result, unmount } = renderHook(() => useBoard('p'));
    const aborted = () => platform.fetchMock.mock.calls.map(([, init]) => init!.signal!.aborted);
    act(() => result.current.reloadBoard());
    const underWay = aborted();
    expect(underWay).toHaveLength(6);
    expect(underWay).not.toContain(true);
    unmount();
    expect(aborted()).toEqual(underWay.map(() => true));
  });

  it('loads the five lists at once, in order, and again every 5000 ms', async () => {
    const platform = heldPlatform();
    const { result } = renderHook(() => useBoard('p 1'));
    expect(platform.held.map((r) => r.url.split('?')[0].split('/').pop())).toEqual([
      'activity',
      'agents',
      'assignments',
      'messages',
      'decisions',
    ]);
    await platform.answerLoad(1);
    expect(agentName(result.current)).toBe('load 1');
    await act(() => vi.advanceTimersByTimeAsync(BOARD_POLL_INTERVAL_MS - FRAME_MS - 1));
    expect(platform.held).toHaveLength(5);
    await act(() => vi.advanceTimersByTimeAsync(1));
    expect(platform.held).toHaveLength(10);
    await platform.answerLoad(2);
    expect(agentName(result.current)).toBe('load 2');
  });

  it('keeps the newer lists when an older load answers late', async () => {
    const platform = heldPlatform();
    const { result } = renderHook(() => useBoard('p1'));
    await act(() => vi.advanceTimersByTimeAsync(BOARD_POLL_INTERVAL_MS));
    await platform.answerLoad(2);
    await platform.answerLoad(1);
    expect(activityName(result.current)).toBe('load 2');
  });

  it('reloads at once when asked and restarts the cadence; an answer shows unless a newer one is shown', async () => {
    const platform = heldPlatform();
    const { result } = renderHook(() => useBoard('p1'));
    await platform.answerLoad(1);
    await act(() => vi.advanceTimersByTimeAsync(3000));
    act(() => result.current.reloadBoard());
    act(() => result.current.reloadBoard());
    // Both activity loads are sent at once; the other lists' second load waits for their first.
    expect(platform.held).toHaveLength(11);
    await platform.answerLoad(2);
    expect([activityName(result.current), agentName(result.current)]).toEqual(['load 2', 'load 2']);
    expect(platform.held).toHaveLength(15);
    await platform.answerLoad(3);
    // drawn no sooner than an interval after the answer before
    await act(() => vi.advanceTimersByTimeAsync(DRAW_INTERVAL_MS));
    expect([activityName(result.current), agentName(result.current)]).toEqual(['load 3', 'load 3']);
    await act(() =>
      vi.advanceTimersByTimeAsync(BOARD_POLL_INTERVAL_MS - 2 * FRAME_MS - DRAW_INTERVAL_MS - 1),
    );
    expect(platform.held).toHaveLength(15);
    await act(() => vi.advanceTimersByTimeAsync(1));
    expect(platform.held).toHaveLength(20);
  });

  it('says a list failed until it answers, then only once its loads have failed three times in a row', async () => {
    // activity: every load fails but the second
    let load = 0;
    vi.stubGlobal(
      'fetch',
      vi.fn(async (url: string) => {
        if (!url.includes('/activity?')) return new Response('{"items":[]}', { status: 200 });
        load += 1;
        if (load !== 2) return new Response('busy', { status: 500 });
        return new Response(JSON.stringify({ items: [{ action: 'load 2' }] }), { status: 200 });
      }),
    );
    const { result } = renderHook(() => useBoard('p1'));
    const activity = () => ({
      actions: result.current.board.activity.map((item) => item.action),
      failed: result.current.board.failed,
    });
    /** The board as drawn just after `ms` from the start. */
    let now = 0;
    const at = async (ms: number) => {
      await act(() => vi.advanceTimersByTimeAsync(ms + DRAW_INTERVAL_MS + FRAME_MS - now));
      now = ms + DRAW_INTERVAL_MS + FRAME_MS;
      return activity();
    };
    expect(await at(0)).toEqual({ actions: [], failed: ['activity'] });
    // sent again after a pause
    expect(await at(RETRY_PAUSE_MS)).toEqual({ actions: ['load 2'], failed: [] });
    // the cadence's load fails once, then the two sent again after their pauses
    expect(await at(BOARD_POLL_INTERVAL_MS)).toEqual({ actions: ['load 2'], failed: [] });
    expect(await at(BOARD_POLL_INTERVAL_MS + 3 * RETRY_PAUSE_MS)).toEqual({
      actions: ['load 2'],
      failed: ['activity'],
    });
    expect(load).toBe(5);
  });

  it("never shows the lists of the project before beside the new project's", async () => {
    const platform = heldPlatform();
    const { result, rerender } = renderHook(({ pid }) => useBoard(pid), { initialProps: { pid: 'p1' } });
    await platform.answerLoad(1);
    rerender({ pid: 'p2' });
    await act(async () => {
      platform.held.find(({ url }) => url.includes('/activity?pid=p2'))!.release();
      await vi.advanceTimersByTimeAsync(DRAW_INTERVAL_MS + FRAME_MS);
    });
    expect(activityName(result.current)).toBe('load 2');
    expect(result.current.board.agents).toEqual([]);
  });

  it('stops when the page goes away and empties the board when the project goes', async () => {
    const platform = heldPlatform();
    const { result, rerender, unmount } = renderHook(({ pid }) => useBoard(pid), {
      initialProps: { pid: 'p1' },
    });
    await platform.answerLoad(1);
    rerender({ pid: '' });
    await act(() => vi.advanceTimersByTimeAsync(DRAW_INTERVAL_MS + FRAME_MS));
    expect(result.current.board).toEqual(EMPTY_BOARD);
    unmount();
    await act(() => vi.advanceTimersByTimeAsync(20_000));
    expect(platform.held).toHaveLength(5);
  });
});
