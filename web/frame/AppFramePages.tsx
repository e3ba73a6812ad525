import { lazy, Suspense, useEffect, type ComponentType, type ReactNode } from 'react';
import type { FrameCallbacks } from './AppFrameNavigation';
import type { PageKey } from './nav';

/**
 * A page whose code is loaded when it is first shown: the first script holds the frame, not every
 * page. The shell serves each file from its own table, so a page's file costs no network.
 */
function pageOf<M, K extends keyof M>(load: () => Promise<M>, name: K) {
  return lazy(async () => ({ default: (await load())[name] as ComponentType<PagePropsOf<M[K]>> }));
}

type PagePropsOf<C> = C extends ComponentType<infer P> ? P : never;

const loadDemandListPage = () => import('../pages/demands/DemandListPage');
const DemandListPage = pageOf(loadDemandListPage, 'DemandListPage');
const loadFeedbackPage = () => import('../pages/governance/FeedbackPage');
const FeedbackPage = pageOf(loadFeedbackPage, 'FeedbackPage');
const loadChangelogPage = () => import('../pages/governance/ChangelogPage');
const ChangelogPage = pageOf(loadChangelogPage, 'ChangelogPage');
const loadGovernancePage = () => import('../pages/governance/GovernancePage');
const GovernancePage = pageOf(loadGovernancePage, 'GovernancePage');
const loadClarifyWorkbenchPage = () => import('../pages/workbench/ClarifyWorkbenchPage');
const ClarifyWorkbenchPage = pageOf(loadClarifyWorkbenchPage, 'ClarifyWorkbenchPage');
const loadImplementPage = () => import('../pages/implement/ImplementPage');
const ImplementPage = pageOf(loadImplementPage, 'ImplementPage');
const loadExecutionVisualizationPage = () => import('../pages/board/ExecutionVisualizationPage');
const ExecutionVisualizationPage = pageOf(loadExecutionVisualizationPage, 'ExecutionVisualizationPage');
const loadTaskListPage = () => import('../pages/board/TaskListPage');
const TaskListPage = pageOf(loadTaskListPage, 'TaskListPage');
const loadKnowledgeBasePage = () => import('../pages/learning/KnowledgeBasePage');
const KnowledgeBasePage = pageOf(loadKnowledgeBasePage, 'KnowledgeBasePage');
const loadMemoryCenterPage = () => import('../pages/learning/MemoryCenterPage');
const MemoryCenterPage = pageOf(loadMemoryCenterPage, 'MemoryCenterPage');
const loadOrgMetricsPage = () => import('../pages/learning/OrgMetricsPage');
const OrgMetricsPage = pageOf(loadOrgMetricsPage, 'OrgMetricsPage');
const loadLoopNetworkPage = () => import('../pages/learning/LoopNetworkPage');
const LoopNetworkPage = pageOf(loadLoopNetworkPage, 'LoopNetworkPage');
const loadBrainBridgePage = () => import('../pages/learning/BrainBridgePage');
const BrainBridgePage = pageOf(loadBrainBridgePage, 'BrainBridgePage');
const loadTenantAdminPage = () => import('../pages/admin/TenantAdminPage');
const TenantAdminPage = pageOf(loadTenantAdminPage, 'TenantAdminPage');
const loadPlatformAdminPage = () => import('../pages/admin/PlatformAdminPage');
const PlatformAdminPage = pageOf(loadPlatformAdminPage, 'PlatformAdminPage');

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

const PAGE_CODE = [
  loadDemandListPage,
  loadFeedbackPage,
  loadChangelogPage,
  loadGovernancePage,
  loadClarifyWorkbenchPage,
  loadImplementPage,
  loadExecutionVisualizationPage,
  loadTaskListPage,
  loadKnowledgeBasePage,
  loadMemoryCenterPage,
  loadOrgMetricsPage,
  loadLoopNetworkPage,
  loadBrainBridgePage,
  loadTenantAdminPage,
  loadPlatformAdminPage,
];

/**
 * Once the frame stands, the other pages' code is fetched while the page is idle, so that a first
 * visit later does not wait for it. Where the browser cannot tell idle time, each page's code
 * comes at its first visit.
 */
function usePagesFetchedWhenIdle() {
  useEffect(() => {
    if (typeof requestIdleCallback !== 'function') return undefined;
    const handle = requestIdleCallback(() => {
      for (const load of PAGE_CODE) load().catch(() => undefined);
    });
    return () => cancelIdleCallback(handle);
  }, []);
}

export function AppFramePage({ page, callbacks }: { page: PageKey; callbacks: FrameCallbacks }) {
  usePagesFetchedWhenIdle();
  return <Suspense fallback={null}>{PAGES[page]?.(callbacks) ?? null}</Suspense>;
}
