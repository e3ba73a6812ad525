// The governance page under answers that are not what they should be, through its real requests
// against a fake platform: what failed says so, no figure of a failed load reads as fine, long texts
// are cut.
import { render, screen, within } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { fakePlatform } from '../../api/fakePlatform';
import { useApp } from '../../state/AppStore';
import { GovernancePage } from './GovernancePage';

vi.mock('../../state/AppStore', () => ({ useApp: vi.fn() }));

const LONG = '长'.repeat(100_000);
/** What a cut text may hold at most: the display limit and its ellipsis. */
const CUT_LENGTH = 2001;
const REFUSED = { status: 500, body: { error: 'Internal Server Error' } };

beforeEach(() => {
  vi.mocked(useApp).mockReturnValue({ user: { role: 'tenant_admin' } } as ReturnType<typeof useApp>);
});

const tileValue = (panel: HTMLElement, label: string) =>
  within(panel).getByText(label).nextElementSibling?.textContent;

describe('the governance page', () => {
  it('shows dashes, not zeros and "正常可用", for a budget and loop figures that could not be had', async () => {
    fakePlatform(REFUSED, REFUSED, REFUSED, REFUSED, REFUSED, REFUSED);
    render(<GovernancePage />);
    await screen.findByText('Loop 指标暂不可用');
    const budget = screen.getByTestId('gov-budget');
    expect(within(budget).queryByText('正常可用')).toBeNull();
    expect(within(budget).getByText('预算数据暂不可用')).toBeInTheDocument();
    expect(
      ['已用 token', '估算费用', '费用上限（本周期）', '当前状态'].map((l) => tileValue(budget, l)),
    ).toEqual(['—', '—', '—', '—']);
    const loop = screen.getByTestId('gov-loop');
    expect(['一次通过率', '平均轮次', '资产复用次数'].map((l) => tileValue(loop, l))).toEqual([
      '—',
      '—',
      '—',
    ]);
  });

  it('still says a refused budget is at its cap when the answer also says it failed', async () => {
    fakePlatform({ status: 200, body: { ok: false, blocked: true, reason: '超额' } });
    render(<GovernancePage />);
    expect(await screen.findByText('已到顶 · 暂不可用')).toBeInTheDocument();
  });

  it('cuts long platform texts once, keeping the whole in the tooltip', async () => {
    fakePlatform(
      { status: 200, body: { ok: true, reason: LONG, period: LONG } },
      { status: 200, body: { items: [{ period: LONG, used_tokens: 1 }] } },
    );
    render(<GovernancePage />);
    const row = await screen.findByTestId('gov-quota-row');
    expect(within(row).getByTitle(LONG).textContent!.length).toBeLessThanOrEqual(CUT_LENGTH);
    const budget = screen.getByTestId('gov-budget');
    expect(budget.textContent!.length).toBeLessThan(4 * CUT_LENGTH);
  });
});
