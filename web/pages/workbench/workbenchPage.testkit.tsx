// Test helper: the workbench page in the app store against a routed test platform.
import { render } from '@testing-library/react';
import { vi } from 'vitest';
import { AppProvider } from '../../state/AppStore';
import { ClarifyWorkbenchPage } from './ClarifyWorkbenchPage';
import { routePlatform, type RouteAnswer } from './workbenchPlatform.testkit';

/** Shows the page; the frame's callbacks are spies. `mutation` bends every answer (chaos mode). */
export function showWorkbenchPage(routes: Record<string, RouteAnswer>, mutation: string | null = null) {
  const platform = routePlatform(routes, mutation);
  const callbacks = { onGoVisual: vi.fn(), onGoImplement: vi.fn(), onGoStage: vi.fn() };
  render(
    <AppProvider>
      <ClarifyWorkbenchPage {...callbacks} />
    </AppProvider>,
  );
  return { ...platform, ...callbacks };
}
