import { act, renderHook } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { ACTIVE_DEMAND_KEY } from '../pages/handover/activeDemand';
import { IMPLEMENT_BRIDGE_KEY } from '../pages/handover/implementBridge';
import { GO_STAGE_EVENT } from '../pages/handover/stageRequest';
import { useFrameNavigation } from './AppFrameNavigation';
import type { PageKey } from './nav';

function renderNavigation(role = 'member', start: PageKey = 'demands') {
  const hook = renderHook(({ role }) => useFrameNavigation(role), { initialProps: { role } });
  if (start !== 'demands') act(() => hook.result.current.setPage(start));
  return hook;
}

describe('useFrameNavigation', () => {
  it.each([
    ['the text board', 'board', 'visual'],
    ['{stage: board}', { stage: 'board' }, 'visual'],
    ['{stage: clarify}', { stage: 'clarify' }, 'flow'],
    ['the text implement', 'implement', 'implement'],
    ['{stage: visual}', { stage: 'visual' }, 'knowledge'],
    ['no detail', undefined, 'knowledge'],
    ['{stage: 3}', { stage: 3 }, 'knowledge'],
  ])('"kvq:go-stage" with %s leads to %s', (_name, detail, page) => {
    const { result } = renderNavigation('member', 'knowledge');
    act(() => {
      window.dispatchEvent(new CustomEvent(GO_STAGE_EVENT, { detail }));
    });
    expect(result.current.page).toBe(page);
  });

  it.each([
    ['clarify', 'flow'],
    ['implement', 'implement'],
    ['board', 'visual'],
    ['anything', 'visual'],
  ])('onGoStage(%s) opens %s', (stage, page) => {
    const { result } = renderNavigation();
    act(() => result.current.callbacks.onGoStage(stage));
    expect(result.current.page).toBe(page);
  });

  it('keeps the callbacks for the frame lifetime', () => {
    const { result, rerender } = renderNavigation('tenant_admin');
    const first = result.current.callbacks;
    act(() => result.current.callbacks.onGoVisual());
    rerender({ role: 'platform_admin' });
    expect(result.current.callbacks).toBe(first);
  });

  it('moves to demands when the role drops below the page shown', () => {
    const { result, rerender } = renderNavigation('platform_admin', 'platform-admin');
    expect(result.current.page).toBe('platform-admin');
    rerender({ role: 'tenant_admin' });
    expect(result.current.page).toBe('demands');
  });

  it('onGoImplement records the hand-over and opens implement, even over broken records', () => {
    const { result } = renderNavigation();
    localStorage.setItem(
      IMPLEMENT_BRIDGE_KEY,
      JSON.stringify({ sessionId: 's1', demandId: 'd1', demandTitle: 't1' }),
    );
    act(() => result.current.callbacks.onGoImplement());
    expect(result.current.page).toBe('implement');
    expect(JSON.parse(localStorage.getItem(ACTIVE_DEMAND_KEY)!)).toMatchObject({
      sessionId: 's1',
      demandId: 'd1',
      title: 't1',
    });

    act(() => result.current.setPage('demands'));
    localStorage.setItem(ACTIVE_DEMAND_KEY, '{broken');
    act(() => result.current.callbacks.onGoImplement({ demandId: 'd2' }));
    expect(result.current.page).toBe('implement');
  });
});
