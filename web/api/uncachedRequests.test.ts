// Every GET to the platform, also one built outside the request helpers, is sent past the browser's
// HTTP cache, and with the signal of the load that asked for it.
import { afterEach, describe, expect, it, vi } from 'vitest';
import { getChangelog } from './changelog';
import { getExecutionArtifact } from './execution';
import { getExecutionRecovery } from './executionRecovery';
import { getFeedback } from './feedback';
import { getInterviewTurns } from './interviewTurns';
import { getProjectMembers } from './projectMembers';
import { fetchApi } from './request';
import { getTaskExecutionSummary } from './tasks';
import { getLlmUsage } from './usage';

afterEach(() => vi.unstubAllGlobals());

describe('platform GETs', () => {
  it.each<[string, (signal: AbortSignal) => Promise<unknown>]>([
    ['through the request helpers', (signal) => fetchApi('/api/v1/vra/me', { signal })],
    ['of the changelog', (signal) => getChangelog({}, signal)],
    ['of a feedback report', (signal) => getFeedback('f1', signal)],
    ['of an interview history', (signal) => getInterviewTurns('s1', signal)],
    ["of a project's members", (signal) => getProjectMembers('p1', signal)],
    ["of a task's execution reference", (signal) => getExecutionArtifact('T1', signal)],
    ["of a project's recovery snapshot", (signal) => getExecutionRecovery('p1', signal)],
    ['of the task summary', (signal) => getTaskExecutionSummary('s1', signal)],
    ['of the token usage', (signal) => getLlmUsage('s1', signal)],
  ])('%s go uncached, with the signal of their load', async (_name, load) => {
    const fetchMock = vi.fn((_url: string, _init?: RequestInit) =>
      Promise.resolve(new Response('{}', { status: 500 })),
    );
    vi.stubGlobal('fetch', fetchMock);
    const { signal } = new AbortController();
    await load(signal).catch(() => undefined);
    expect(fetchMock).toHaveBeenCalled();
    for (const [, init] of fetchMock.mock.calls) {
      expect(init).toMatchObject({ cache: 'no-store' });
      expect(init?.signal).toBe(signal);
    }
  });
});
