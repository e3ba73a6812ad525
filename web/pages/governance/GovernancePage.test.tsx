import { act, fireEvent, render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { getBudget, getBudgetQuota, updateBudget, type Budget } from '../../api/budget';
import * as governance from '../../api/governance';
import { APP_STATE_KEY } from '../../state/appState';
import { AppProvider } from '../../state/AppStore';
import { GovernancePage } from './GovernancePage';

vi.mock('../../api/budget', async (importOriginal) => ({
  ...(await importOriginal<typeof import('../../api/budget')>()),
  getBudget: vi.fn(),
  getBudgetQuota: vi.fn(),
  updateBudget: vi.fn(),
}));
vi.mock('../../api/governance', () => ({
  getSandboxTiers: vi.fn(),
  getReleaseGateReport: vi.fn(),
  getLoopMetrics: vi.fn(),
  getLoopMetricsComparison: vi.fn(),
}));

const user = userEvent.setup({ delay: null });
const budget = (fields: Partial<Budget> = {}): Budget => ({
  ok: true,
  used_tokens: 1234567,
  used_cost_cny: 0.5,
  limit_tokens: null,
  limit_cost_cny: null,
  blocked: false,
  reason: '',
  period: '2026-W10',
  ...fields,
});
const quotaItem = (period: string) => ({ period, used_tokens: 100, used_cost_cny: 0.1, blocked: false });

beforeEach(() => {
  vi.resetAllMocks();
  vi.mocked(getBudget).mockResolvedValue(budget());
  vi.mocked(getBudgetQuota).mockResolvedValue({ ok: true, items: [] });
  vi.mocked(governance.getSandboxTiers).mockResolvedValue({ ok: true, tiers: [], note: '' });
  vi.mocked(governance.getReleaseGateReport).mockResolvedValue({
    ok: true,
    has_records: true,
    total: 3,
    passed: 2,
    failed: 1,
    pass_rate: 0.67,
    recent: [{ time: '09:00', pass: false, reason: '单元测试未通过' }],
    note: '',
  });
  vi.mocked(governance.getLoopMetrics).mockResolvedValue({
    ok: true,
    first_pass_rate: 0.5,
    avg_cycles: 1.5,
    asset_reuse: 11,
    trend: 'declining',
    verdict: '',
    honest_note: '',
    window: '',
  });
  vi.mocked(governance.getLoopMetricsComparison).mockResolvedValue({
    ok: true,
    current: { first_pass_rate: 0.5, avg_cycles: 1.5 },
    previous: { first_pass_rate: 0.25, avg_cycles: 2 },
    trend: 'improving',
  });
  vi.mocked(updateBudget).mockResolvedValue({ ok: true, reason: '' });
});

function renderPage(role = 'member') {
  localStorage.setItem(
    APP_STATE_KEY,
    JSON.stringify({
      user: {
        phone: '13900000001',
        enterprise: { id: 'ent-a', name: '甲', short: '甲', industry: '', size: '' },
        department: '',
        name: '林晓',
        role,
      },
      wf: { stageIndex: 0, cycle: 1, reviews: [] },
      chat: [],
    }),
  );
  return render(
    <AppProvider>
      <GovernancePage />
    </AppProvider>,
  );
}
const loaded = () => screen.findByText(/对比上一轮/);
const capField = () => screen.getByLabelText('费用上限（元）');
const save = () => user.click(screen.getByRole('button', { name: '保存上限' }));

describe('showing the figures', () => {
  it('shows the budget, the gate and the loop with the comparison trend first', async () => {
    renderPage();
    await loaded();
    const panel = screen.getByTestId('gov-budget');
    for (const text of ['1,234,567', '¥0.5000', '费用上限（2026-W10）', '未设限', '正常可用']) {
      expect(within(panel).getByText(text)).toBeInTheDocument();
    }
    expect(screen.getByTestId('gov-trend')).toHaveTextContent('趋势：持续变好');
    expect(screen.getByText('对比上一轮：一次通过率 25% → 50%， 平均轮次 2 → 1.5。')).toBeInTheDocument();
    expect(within(screen.getByTestId('gov-gate')).getByText('67%')).toBeInTheDocument();
    expect(screen.getByText('档位说明暂不可用。')).toBeInTheDocument();
  });

  it('shows at most five quota rows, a blocked budget and its reason', async () => {
    vi.mocked(getBudget).mockResolvedValue(
      budget({ blocked: true, reason: '本周期已达上限', limit_cost_cny: 2 }),
    );
    vi.mocked(getBudgetQuota).mockResolvedValue({
      ok: true,
      items: ['W1', 'W2', 'W3', 'W4', 'W5', 'W6', 'W7'].map(quotaItem),
    });
    renderPage();
    await loaded();
    expect(screen.getAllByTestId('gov-quota-row')).toHaveLength(5);
    expect(screen.getByText('已到顶 · 暂不可用')).toBeInTheDocument();
    expect(screen.getByText('本周期已达上限')).toBeInTheDocument();
    expect(screen.getByText('¥2.0000')).toBeInTheDocument();
  });

  it.each([
    [{ has_records: true, total: 0 }, '尚无记录（本次运行还没有发布检查）。'],
    [{ has_records: false, total: 4 }, '尚无记录（本次运行还没有发布检查）。'],
  ])('a gate report %j reads %j', async (fields, text) => {
    vi.mocked(governance.getReleaseGateReport).mockResolvedValue({
      ok: true,
      passed: 0,
      failed: 0,
      pass_rate: null,
      recent: [],
      note: '统计只记在本次运行里',
      ...fields,
    });
    renderPage();
    await loaded();
    expect(screen.getByText(text)).toBeInTheDocument();
    expect(screen.getByText('统计只记在本次运行里')).toBeInTheDocument();
  });

  it('shows gate counts the platform left out as unknown, not as 0', async () => {
    vi.mocked(governance.getReleaseGateReport).mockResolvedValue({
      ok: true,
      has_records: true,
      total: 3,
      pass_rate: null,
      recent: [],
      note: '',
    });
    renderPage();
    await loaded();
    const gate = screen.getByTestId('gov-gate');
    expect(within(gate).getByText('通过 —')).toBeInTheDocument();
    expect(within(gate).getByText('未过 —')).toBeInTheDocument();
  });

  // A failed load says so in its panel with the shared line, never with its empty state or zeros.
  it.each([
    [
      'gov-budget',
      () => vi.mocked(getBudget).mockResolvedValue(budget({ ok: false, reason: '' })),
      '正常可用',
    ],
    ['gov-budget', () => vi.mocked(getBudgetQuota).mockResolvedValue({ ok: false, items: [] }), null],
    [
      'gov-sandbox',
      () => vi.mocked(governance.getSandboxTiers).mockResolvedValue({ ok: false, tiers: [], note: '' }),
      '档位说明暂不可用。',
    ],
    [
      'gov-gate',
      // the report on show elsewhere, failed and without records
      async () => {
        const report = await governance.getReleaseGateReport();
        vi.mocked(governance.getReleaseGateReport).mockResolvedValue({ ...report, ok: false, total: 0 });
      },
      '尚无记录（本次运行还没有发布检查）。',
    ],
    [
      'gov-loop',
      () =>
        vi.mocked(governance.getLoopMetrics).mockResolvedValue({
          ok: false,
          trend: '',
          verdict: '',
          honest_note: '',
          window: '',
        }),
      '50%',
    ],
  ])('says in %s that its load failed', async (panel, fail, notShown) => {
    await fail();
    renderPage();
    await loaded();
    const shown = screen.getByTestId(panel);
    expect(within(shown).getByRole('alert')).toHaveTextContent('加载失败，请稍后重试');
    if (notShown) expect(within(shown).queryByText(notShown)).toBeNull();
  });

  it('compares nothing when the comparison failed to load', async () => {
    vi.mocked(governance.getLoopMetricsComparison).mockResolvedValue({
      ok: false,
      current: { first_pass_rate: 0.5, avg_cycles: 1.5 },
      previous: { first_pass_rate: 0.25, avg_cycles: 2 },
      trend: 'improving',
    });
    renderPage();
    expect(await screen.findByTestId('gov-trend')).toHaveTextContent('趋势：有所回落');
    expect(screen.queryByText(/对比上一轮/)).toBeNull();
  });

  it('reads "暂无趋势" when neither trend is given', async () => {
    vi.mocked(governance.getLoopMetrics).mockResolvedValue({
      ...(await governance.getLoopMetrics()),
      trend: '',
    });
    vi.mocked(governance.getLoopMetricsComparison).mockResolvedValue({
      ok: false,
      current: null,
      previous: null,
      trend: '',
    });
    renderPage();
    expect(await screen.findByTestId('gov-trend')).toHaveTextContent('趋势：暂无趋势');
  });
});

describe('loading', () => {
  it('asks one after the other and drops what arrives after the page has gone', async () => {
    let answerBudget: (value: Budget) => void = () => {};
    vi.mocked(getBudget).mockReturnValue(new Promise((resolve) => (answerBudget = resolve)));
    const view = renderPage();
    expect(screen.getByText('正在读取预算数据…')).toBeInTheDocument();
    expect(screen.getByText('尚无记录，正在读取…。')).toBeInTheDocument();
    expect(getBudgetQuota).not.toHaveBeenCalled();
    view.unmount();
    await act(async () => answerBudget(budget()));
    expect(getBudgetQuota).not.toHaveBeenCalled();
  });
});

describe('the cost cap', () => {
  it.each([
    ['member', 0],
    ['tenant_admin', 1],
    ['platform_admin', 1],
  ])('a %s sees %j cap forms', async (role, forms) => {
    renderPage(role);
    await loaded();
    expect(screen.queryAllByTestId('gov-cap')).toHaveLength(forms);
  });

  it.each(['1.5', '-3'])('refuses %j without a request', async (typed) => {
    renderPage('tenant_admin');
    await loaded();
    await user.type(capField(), typed);
    await save();
    expect(screen.getByText('请输入整数，或留空表示不设上限')).toBeInTheDocument();
    expect(updateBudget).not.toHaveBeenCalled();
  });

  it('refuses what the field cannot read as a number instead of removing the cap', async () => {
    renderPage('tenant_admin');
    await loaded();
    const field = capField();
    await user.type(field, '1');
    Object.defineProperty(field, 'validity', { value: { badInput: true } });
    fireEvent.change(field, { target: { value: '' } });
    await save();
    expect(screen.getByText('请输入整数，或留空表示不设上限')).toBeInTheDocument();
    expect(updateBudget).not.toHaveBeenCalled();
  });

  it.each([
    ['', null],
    ['500000', 500000],
  ])('saves %j as %j and shows the budget read again', async (typed, sent) => {
    vi.mocked(getBudget)
      .mockResolvedValueOnce(budget({ limit_cost_cny: 3 }))
      .mockResolvedValueOnce(budget({ limit_cost_cny: 2 }));
    renderPage('platform_admin');
    await loaded();
    expect(capField()).toHaveAttribute('placeholder', '3（当前上限）');
    if (typed) await user.type(capField(), typed);
    await save();
    expect(updateBudget).toHaveBeenCalledWith({ limit_tokens: sent });
    expect(await screen.findByText('上限已保存')).toHaveStyle({ color: 'var(--success)' });
    expect(await screen.findByText('¥2.0000')).toBeInTheDocument();
    expect(capField()).toHaveValue(typed ? Number(typed) : null);
  });

  it.each([
    [{ ok: false, reason: '只有企业管理员能设置上限' }, '保存失败：只有企业管理员能设置上限'],
    [{ ok: false, reason: '' }, '保存失败：请稍后重试'],
  ])('reports a refusal %j as %j', async (answer, text) => {
    vi.mocked(updateBudget).mockResolvedValue(answer);
    renderPage('tenant_admin');
    await loaded();
    await save();
    expect(await screen.findByText(text)).toHaveStyle({ color: 'var(--danger)' });
    expect(getBudget).toHaveBeenCalledTimes(1);
  });

  it('sends one save while one is under way', async () => {
    let answer: (value: { ok: boolean; reason: string }) => void = () => {};
    vi.mocked(updateBudget).mockReturnValue(new Promise((resolve) => (answer = resolve)));
    renderPage('tenant_admin');
    await loaded();
    await save();
    const busy = screen.getByRole('button', { name: '保存中…' });
    expect(busy).toBeDisabled();
    fireEvent.click(busy);
    expect(updateBudget).toHaveBeenCalledTimes(1);
    await act(async () => answer({ ok: true, reason: '' }));
    expect(await screen.findByRole('button', { name: '保存上限' })).toBeEnabled();
  });
});
