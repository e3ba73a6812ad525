import { Suspense, useEffect, type ReactNode } from 'react';
import type { FrameCallbacks } from './AppFrameNavigation';
import type { PageKey } from './nav';
import { fetchEveryPageCode, pageOf } from './pageOf';

const DemandListPage = pageOf(() => import('../pages/demands/DemandListPage').then((m) => m.DemandListPage));
const FeedbackPage = pageOf(() => import('../pages/governance/FeedbackPage').then((m) => m.FeedbackPage));
const ChangelogPage = pageOf(() => import('../pages/governance/ChangelogPage').then((m) => m.ChangelogPage));
const GovernancePage = pageOf(() =>
  import('../pages/governance/GovernancePage').then((m) => m.GovernancePage),
);
const ClarifyWorkbenchPage = pageOf(() =>
  import('../pages/workbench/ClarifyWorkbenchPage').then((m) => m.ClarifyWorkbenchPage),
);
const ImplementPage = pageOf(() => import('../pages/implement/ImplementPage').then((m) => m.ImplementPage));
const ExecutionVisualizationPage = pageOf(() =>
  import('../pages/board/ExecutionVisualizationPage').then((m) => m.ExecutionVisualizationPage),
);
const TaskListPage = pageOf(() => import('../pages/board/TaskListPage').then((m) => m.TaskListPage));
const KnowledgeBasePage = pageOf(() =>
  import('../pages/learning/KnowledgeBasePage').then((m) => m.KnowledgeBasePage),
);
const MemoryCenterPage = pageOf(() =>
  import('../pages/learning/MemoryCenterPage').then((m) => m.MemoryCenterPage),
);
const OrgMetricsPage = pageOf(() => import('../pages/learning/OrgMetricsPage').then((m) => m.OrgMetricsPage));
const LoopNetworkPage = pageOf(() =>
  import('../pages/learning/LoopNetworkPage').then((m) => m.LoopNetworkPage),
);
const BrainBridgePage = pageOf(() =>
  import('../pages/learning/BrainBridgePage').then((m) => m.BrainBridgePage),
);
const TenantAdminPage = pageOf(() => import('../pages/admin/TenantAdminPage').then((m) => m.TenantAdminPage));
const PlatformAdminPage = pageOf(() =>
  import('../pages/admin/PlatformAdminPage').then((m) => m.PlatformAdminPage),
);

/**
 * The page of each key, with the callbacks that page takes. A key without a page yet leaves the
 * content area empty.
 */
const PAGES: Partial<Record<PageKey, (callbacks: FrameCallbacks) => ReactNode>> = {
  demands: ({ onGoImplement }) => <DemandListPage onGoImplement={onGoImplement} />,
  feedback: () => <FeedbackPage />,
  changelog: () => <ChangelogPage />,
  flow: (callbacks) => <ClarifyWorkbenchPage {...callbacks} />,
  implement: ({ onGoVisual, onGoStage }) => <ImplementPage onGoVisual={onGoVisual} onGoStage={onGoStage} />,
  visual: ({ onGoStage }) => <ExecutionVisualizationPage onGoStage={onGoStage} />,
  tasks: () => <TaskListPage />,
  knowledge: () => <KnowledgeBasePage />,
  memory: () => <MemoryCenterPage />,
  metrics: () => <OrgMetricsPage />,
  loops: () => <LoopNetworkPage />,
  brain: () => <BrainBridgePage />,
  governance: () => <GovernancePage />,
  'tenant-admin': () => <TenantAdminPage />,
  'platform-admin': () => <PlatformAdminPage />,
};

/**
 * Once the frame stands, the other pages' code is fetched while the page is idle, so that a first
 * visit later does not wait for it. Where the browser cannot tell idle time, each page's code
 * comes at its first visit.
 */
function usePagesFetchedWhenIdle() {
  useEffect(() => {
    if (typeof requestIdleCallback !== 'function') return undefined;
    const handle = requestIdleCallback(fetchEveryPageCode);
    return () => cancelIdleCallback(handle);
  }, []);
}

export function AppFramePage({ page, callbacks }: { page: PageKey; callbacks: FrameCallbacks }) {
  usePagesFetchedWhenIdle();
  return <Suspense fallback={null}>{PAGES[page]?.(callbacks) ?? null}</Suspense>;
}
