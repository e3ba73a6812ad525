import type { ReactNode } from 'react';
import { PlatformAdminPage } from '../pages/admin/PlatformAdminPage';
import { TenantAdminPage } from '../pages/admin/TenantAdminPage';
import { ExecutionVisualizationPage } from '../pages/board/ExecutionVisualizationPage';
import { TaskListPage } from '../pages/board/TaskListPage';
import { DemandListPage } from '../pages/demands/DemandListPage';
import { ChangelogPage } from '../pages/governance/ChangelogPage';
import { FeedbackPage } from '../pages/governance/FeedbackPage';
import { GovernancePage } from '../pages/governance/GovernancePage';
import { ImplementPage } from '../pages/implement/ImplementPage';
import { BrainBridgePage } from '../pages/learning/BrainBridgePage';
import { KnowledgeBasePage } from '../pages/learning/KnowledgeBasePage';
import { LoopNetworkPage } from '../pages/learning/LoopNetworkPage';
import { MemoryCenterPage } from '../pages/learning/MemoryCenterPage';
import { OrgMetricsPage } from '../pages/learning/OrgMetricsPage';
import { ClarifyWorkbenchPage } from '../pages/workbench/ClarifyWorkbenchPage';
import type { FrameCallbacks } from './AppFrameNavigation';
import type { PageKey } from './nav';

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

export function AppFramePage({ page, callbacks }: { page: PageKey; callbacks: FrameCallbacks }) {
  return <>{PAGES[page]?.(callbacks) ?? null}</>;
}
