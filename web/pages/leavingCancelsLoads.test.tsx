// Leaving a page cancels every request its loads have under way: a platform that never answers keeps
// no request open behind a page that has gone.
import { screen, waitFor } from '@testing-library/react';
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
import { BrainBridgePage } from './learning/BrainBridgePage';
import { KnowledgeBasePage } from './learning/KnowledgeBasePage';
import { LoopNetworkPage } from './learning/LoopNetworkPage';
import { MemoryCenterPage } from './learning/MemoryCenterPage';
import { OrgMetricsPage } from './learning/OrgMetricsPage';
import { renderWithAppStore, TEST_USER } from './learning/withAppStore';
import { EnterprisePicker } from './signin/EnterprisePicker';
import { ExternalIntelCard } from './workbench/ExternalIntelCard';

afterEach(() => vi.unstubAllGlobals());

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
    ['the knowledge base', <KnowledgeBasePage />],
    ['the enterprise memory', <MemoryCenterPage />],
    ['the brain bridge', <BrainBridgePage />],
    ['the loop network', <LoopNetworkPage />],
    ['the organisation metrics', <OrgMetricsPage />],
    ['the enterprise search', <EnterprisePicker value={null} onChange={none} />],
    ['the external intelligence card', <ExternalIntelCard onCite={none} />],
  ])('%s cancels the requests of its loads', async (_name, page, start) => {
    const signals: (AbortSignal | null | undefined)[] = [];
    vi.stubGlobal(
      'fetch',
      vi.fn((_url: string, init?: RequestInit) => {
        signals.push(init?.signal);
        return new Promise<Response>(() => {});
      }),
    );
    const { unmount } = renderWithAppStore(page, { user: { ...TEST_USER, role: 'tenant_admin' } });
    await start?.();
    await waitFor(() => expect(signals.length).toBeGreaterThan(0));
    expect(signals.map((signal) => signal?.aborted)).toEqual(signals.map(() => false));
    unmount();
    expect(signals.map((signal) => signal?.aborted)).toEqual(signals.map(() => true));
  });
});
