import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { UpdateCheckAnswer } from './updateClient';
import { startUpdatePolling } from './updatePolling';

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

const found = (version?: string, notes?: string): UpdateCheckAnswer => ({ available: true, version, notes });

/** A check that answers from the list in turn (the last answer repeats). */
function checks(...answers: (UpdateCheckAnswer | Error)[]) {
  return vi.fn(() => {
    const next = answers.length > 1 ? answers.shift()! : answers[0];
    return next instanceof Error ? Promise.reject(next) : Promise.resolve(next);
  });
}

describe('startUpdatePolling', () => {
  it('checks at 20 s, 300 s and 600 s, reporting each version once', async () => {
    const check = checks(found('0.2.16', 'notes'), found('0.2.16'), found('0.2.17'));
    const onFound = vi.fn();
    startUpdatePolling(check, onFound);

    await vi.advanceTimersByTimeAsync(19_999);
    expect(check).not.toHaveBeenCalled();
    await vi.advanceTimersByTimeAsync(1);
    expect(onFound.mock.calls).toEqual([[{ version: '0.2.16', notes: 'notes' }]]);
    await vi.advanceTimersByTimeAsync(280_000);
    expect(check).toHaveBeenCalledTimes(2);
    expect(onFound).toHaveBeenCalledTimes(1);
    await vi.advanceTimersByTimeAsync(300_000);
    expect(check).toHaveBeenCalledTimes(3);
    expect(onFound.mock.calls[1]).toEqual([{ version: '0.2.17', notes: '' }]);
  });

  it('ignores answers without a version, unavailable ones and failures', async () => {
    const check = checks(found(''), found(undefined), { available: false }, new Error('offline'), found('1.0.0'));
    const onFound = vi.fn();
    startUpdatePolling(check, onFound);
    await vi.advanceTimersByTimeAsync(20_000 + 4 * 300_000);
    expect(check).toHaveBeenCalledTimes(5);
    expect(onFound.mock.calls).toEqual([[{ version: '1.0.0', notes: '' }]]);
  });

  it('drops an answer that arrives after the stop and checks no more', async () => {
    let answer!: (value: UpdateCheckAnswer) => void;
    const check = vi.fn(() => new Promise<UpdateCheckAnswer>((resolve) => (answer = resolve)));
    const onFound = vi.fn();
    const stop = startUpdatePolling(check, onFound);
    await vi.advanceTimersByTimeAsync(20_000);
    stop();
    answer(found('0.2.16'));
    await vi.advanceTimersByTimeAsync(600_000);
    expect(check).toHaveBeenCalledTimes(1);
    expect(onFound).not.toHaveBeenCalled();
  });
});
