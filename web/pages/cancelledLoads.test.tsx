// Leaving a page cancels every request its loads have under way, and so does a newer load for the
// one it replaces: a platform that never answers keeps no request open behind a page that has gone.
// A cancelled load shows nothing, not even its failure.
import { act, render, screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import type { ReactElement } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { TenantAdminPage } from './admin/TenantAdminPage';
import { DemandClarifyChat } from './demands/DemandClarifyChat';
import { DemandDetailPage } from './demands/DemandDetailPage';
import { DemandListPage } from './demands/DemandListPage';
import { ChangelogPage } from './governance/ChangelogPage';
import { FeedbackPage } from './governance/FeedbackPage';
import { GovernancePage } from './governance/GovernancePage';
import { AuditPanel } from './implement/AuditPanel';
import { ImplementPage } from './implement/ImplementPage';
import { BrainBridgePage } from './learning/BrainBridgePage';
import { KnowledgeBasePage } from './learning/KnowledgeBasePage';
import { LoopNetworkPage } from './learning/LoopNetworkPage';
import { MemoryCenterPage } from './learning/MemoryCenterPage';
import { OrgMetricsPage } from './learning/OrgMetricsPage';
import { renderWithAppStore, TEST_USER } from './learning/withAppStore';
import { EnterprisePicker } from './signin/EnterprisePicker';
import { ExternalIntelCard } from './workbench/ExternalIntelCard';

afterEach(() => vi.unstubAllGlobals());

/**
 * A platform that never answers; a request cancelled fails as the browser fails it. Answers the
 * signals of the requests in the order they were sent.
 */
function hangingPlatform() {
  const signals: (AbortSignal | null | undefined)[] = [];
  vi.stubGlobal(
    'fetch',
    vi.fn((_url: string, init?: RequestInit) => {
      signals.push(init?.signal);
      return new Promise<Response>((_answer, fail) =>
        init?.signal?.addEventListener('abort', () => fail(new DOMException('aborted', 'AbortError'))),
      );
    }),
  );
  return signals;
}

const aborted = (signals: (AbortSignal | null | undefined)[]) => signals.map((signal) => signal?.aborted);
/** Lets the cancelled requests' failures reach the page. */
const settle = () => act(() => new Promise((done) => setTimeout(done, 0)));

const none = () => undefined;
const openAudit = () => userEvent.click(screen.getByRole('button', { name: '查看审计日志' }));

describe('leaving a page', () => {
  it.each<[string, ReactElement, (() => Promise<void>)?]>([
    ['the enterprise administration', <TenantAdminPage />],
    ['the changelog', <ChangelogPage />],
    ['the feedback reports', <FeedbackPage />],
    ['the governance figures', <GovernancePage />],
    ['the demand list', <DemandListPage onGoImplement={none} />],
    ['a demand', <DemandDetailPage id="d1" onBack={none} onGoImplement={none} />],
    ["a demand's clarification chat", <DemandClarifyChat sessionId="s1" canSend />],
    ['the audit trail', <AuditPanel />, openAudit],
    ['the implementation form', <ImplementPage onGoVisual={none} onGoStage={none} />],
    ['the knowledge base', <KnowledgeBasePage />],
    ['the enterprise memory', <MemoryCenterPage />],
    ['the brain bridge', <BrainBridgePage />],
    ['the loop network', <LoopNetworkPage />],
    ['the organisation metrics', <OrgMetricsPage />],
    ['the enterprise search', <EnterprisePicker value={null} onChange={none} />],
    ['the external intelligence card', <ExternalIntelCard onCite={none} />],
  ])('%s cancels the requests of its loads', async (_name, page, start) => {
    const signals = hangingPlatform();
    const { unmount } = renderWithAppStore(page, { user: { ...TEST_USER, role: 'tenant_admin' } });
    await start?.();
    await waitFor(() => expect(signals.length).toBeGreaterThan(0));
    expect(aborted(signals)).toEqual(signals.map(() => false));
    unmount();
    expect(aborted(signals)).toEqual(signals.map(() => true));
  });
});

describe('a load a newer one replaces', () => {
  it("is cancelled in a demand's clarification chat opened on another session, and says nothing", async () => {
    const signals = hangingPlatform();
    const { rerender } = render(<DemandClarifyChat sessionId="s1" canSend />);
    rerender(<DemandClarifyChat sessionId="s2" canSend />);
    await settle();
    expect(aborted(signals)).toEqual([true, false]);
    expect(screen.queryByRole('alert')).toBeNull();
    expect(screen.getByText('正在加载历史…')).toBeInTheDocument();
  });

  it('is cancelled in the audit trail opened again, and says nothing', async () => {
    const signals = hangingPlatform();
    render(<AuditPanel />);
    await openAudit();
    await userEvent.click(screen.getByRole('button', { name: '收起审计日志' }));
    await openAudit();
    await settle();
    expect(aborted(signals)).toEqual([true, false]);
    expect(screen.queryByRole('alert')).toBeNull();
  });
});
