import { act, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import {
  getOrgMaturity,
  getOrgMetrics,
  getOrgPublicMirror,
  sendFeedbackTelemetry,
  type OrgMetrics,
  type OrgPublicMirror,
  type TelemetryReceipt,
} from '../../api/orgMetrics';
import { workflowOf } from '../../state/workflowFixture';
import { OrgMetricsPage } from './OrgMetricsPage';
import { renderWithAppStore } from './withAppStore';

vi.mock('../../api/orgMetrics', () => ({
  getOrgMetrics: vi.fn(),
  getOrgMaturity: vi.fn(),
  getOrgPublicMirror: vi.fn(),
  sendFeedbackTelemetry: vi.fn(),
}));

const user = userEvent.setup({ delay: null });

const METRICS: OrgMetrics = {
  org_iq: 130,
  avg_confidence: 0.7,
  total_reuse: 39,
  visibility: { l1: 3, l2: 1, l3: 0 },
  verdict: '经验稳步沉淀',
  experiences: 24,
  candidates_pending: 3,
  standard_paths: 4,
  standard_path_reuse: 11,
  standard_path_avg_quality: 0.82,
  loop_closure_rate: 0.6,
};

const MIRROR: OrgPublicMirror = {
  invalid_growth: false,
  daa_scopes: { agents: 18, seats: 42, executors: undefined },
  org_skills: 9,
  org_skills_reused: 5,
  weekly_valid_tasks: 27,
  loop_closure_rate: 0.55,
  estimate: true,
  redacted: false,
  generated_at: '2026-03-07 09:00',
  honesty: '估算口径，仅供参考。',
};

const receipt = (id: string): TelemetryReceipt => ({
  ok: true,
  experience_id: id,
  sent: { window: '7d' },
  reason: '',
});

beforeEach(() => {
  vi.resetAllMocks();
  vi.mocked(getOrgMetrics).mockResolvedValue(METRICS);
  vi.mocked(getOrgMaturity).mockResolvedValue({ level: 'L2', label: '可复用', next_hint: '再固化 2 条' });
  vi.mocked(getOrgPublicMirror).mockResolvedValue(MIRROR);
  vi.mocked(sendFeedbackTelemetry).mockResolvedValue(receipt('7'));
});

const mirrorLabels = () =>
  screen.getAllByTestId('od-mirror-stat').map((stat) => stat.querySelector('span')!.textContent);

describe('loading the dashboard', () => {
  it('shows the clamped IQ with its maturity, figures, visibility shares, paths and mirror', async () => {
    renderWithAppStore(<OrgMetricsPage />);
    expect(screen.getByText('星河科技')).toBeInTheDocument();
    expect(await screen.findByText('智能组织 L2 · 可复用')).toBeInTheDocument();
    const iq = screen.getByTestId('od-iq');
    expect(within(iq).getByTestId('od-iq-value')).toHaveTextContent('100/100');
    expect(within(iq).getByRole('progressbar')).toHaveAttribute('aria-valuenow', '100');
    expect(iq).toHaveTextContent('置信度贡献 35/50 + 复用贡献 19.5/50');
    expect(within(iq).getByText('待审候选').previousSibling).toHaveTextContent('3');
    expect(screen.getByTestId('od-level-l1')).toHaveTextContent('已沉淀 3 条 · 占比 75%');
    expect(screen.getByTestId('od-level-l2')).toHaveTextContent('已沉淀 1 条 · 占比 25%');
    expect(screen.getByTestId('od-level-l3')).toHaveTextContent('已沉淀 0 条 · 占比 0%');
    expect(screen.getByTestId('od-paths')).toHaveTextContent('已固化 4 条标准路径，累计复用 11 次。');
    expect(screen.getByText('平均质量 82%')).toBeInTheDocument();
    await screen.findByText('生成于 2026-03-07 09:00');
    expect(mirrorLabels()).toEqual([
      'DAA · Agents',
      'DAA · Seats',
      '组织技能',
      '技能被复用',
      '本周有效任务',
      'Loop 闭环率',
    ]);
    expect(screen.getByText('估算口径')).toBeInTheDocument();
    expect(screen.queryByText('已脱敏')).toBeNull();
    expect(screen.queryByText(/虚荣指标/)).toBeNull();
  });

  it('keeps the other sections when the metrics fail, and shows no figure of them', async () => {
    let failMetrics!: (error: Error) => void;
    vi.mocked(getOrgMetrics).mockReturnValue(new Promise((_resolve, reject) => (failMetrics = reject)));
    renderWithAppStore(<OrgMetricsPage />);
    expect(screen.getByTestId('od-iq-value')).toHaveTextContent('—/100');
    expect(screen.getByText('正在加载组织度量…')).toBeInTheDocument();
    expect(screen.getByText('正在加载主脑镜像…')).toBeInTheDocument();
    await act(async () => failMetrics(new Error('HTTP 500')));
    expect(await screen.findByText('本企业组织度量暂不可用')).toBeInTheDocument();
    expect(screen.getByTestId('od-iq-value')).toHaveTextContent('—/100');
    expect(screen.queryByText(/智能组织/)).toBeNull();
    expect(screen.getByTestId('od-level-l1')).toHaveTextContent('已沉淀 — 条 · 占比 —');
    expect(within(screen.getByTestId('od-level-l1')).getByRole('progressbar')).not.toHaveAttribute(
      'aria-valuenow',
    );
    expect(screen.getByTestId('od-paths')).toHaveTextContent('已固化 — 条标准路径，累计复用 — 次。');
    expect(screen.getByText('平均质量 —')).toBeInTheDocument();
    expect(mirrorLabels()).toHaveLength(6);
  });

  it('shows figures the metrics left out as "—", and cuts a long maturity label on its line', async () => {
    vi.mocked(getOrgMetrics).mockResolvedValue({
      ...METRICS,
      org_iq: undefined,
      candidates_pending: undefined,
      standard_paths: undefined,
      visibility: { l1: 3, l2: 1, l3: undefined },
    });
    vi.mocked(getOrgMaturity).mockResolvedValue({ level: 'L2', label: '长'.repeat(100_000), next_hint: '' });
    renderWithAppStore(<OrgMetricsPage />);
    await screen.findByText('经验稳步沉淀');
    expect(screen.getByTestId('od-iq-value')).toHaveTextContent('—/100');
    expect(within(screen.getByTestId('od-iq')).getByRole('progressbar')).not.toHaveAttribute('aria-valuenow');
    expect(within(screen.getByTestId('od-iq')).getByText('待审候选').previousSibling).toHaveTextContent('—');
    expect(screen.getByTestId('od-paths')).toHaveTextContent('已固化 — 条标准路径，累计复用 11 次。');
    expect(screen.getByTestId('od-level-l1')).toHaveTextContent('已沉淀 3 条 · 占比 —');
    expect(screen.getByTestId('od-level-l3')).toHaveTextContent('已沉淀 — 条 · 占比 —');
    const pill = screen.getByText(/^智能组织 L2 · 长+…$/);
    expect(pill.textContent!.length).toBeLessThan(100);
    expect(pill).toHaveClass('cut');
    expect(pill.getAttribute('title')).toHaveLength(2001);
  });

  it('shows the mirror warning and the executors when given, and says when the mirror failed', async () => {
    vi.mocked(getOrgPublicMirror).mockResolvedValueOnce({
      ...MIRROR,
      invalid_growth: true,
      redacted: true,
      daa_scopes: { agents: 1, seats: 2, executors: 3 },
    });
    const { unmount } = renderWithAppStore(<OrgMetricsPage />);
    expect(await screen.findByText(/DAA 上涨但 Loop 闭环为 0——虚荣指标，需警惕/)).toBeInTheDocument();
    expect(mirrorLabels()).toContain('DAA · Executors');
    expect(screen.getByText('已脱敏')).toBeInTheDocument();
    unmount();

    vi.mocked(getOrgPublicMirror).mockResolvedValueOnce(null);
    renderWithAppStore(<OrgMetricsPage />);
    expect(await screen.findByText('主脑镜像暂不可用')).toBeInTheDocument();
  });
});

describe('the local workflow trend', () => {
  it('compares this round with the last and calls it converging', async () => {
    const wf = workflowOf(2, 2, [
      ['requirement', 'accept', 1],
      ['solution', 'reject', 1],
      ['requirement', 'accept', 2],
      ['solution', 'accept', 2],
    ]);
    renderWithAppStore(<OrgMetricsPage />, { wf });
    const trend = screen.getByTestId('od-trend');
    const [, previous, current] = within(trend).getAllByRole('row');
    expect(previous).toHaveTextContent('上轮 第 1 轮50% (1/2)1 次有返工');
    expect(current).toHaveTextContent('本轮 第 2 轮100% (2/2)0 次零返工');
    expect(within(trend).getByTestId('od-trend-delta')).toHaveTextContent(
      '↑ 一次通过率 +50pt↓ 驳回 -1本轮收敛：质量更稳、返工更少',
    );
    expect(trend).toHaveTextContent('第 2 轮一次通过率 75%');
    await screen.findByText('生成于 2026-03-07 09:00');
  });

  it('reads not converging when rejects grow', async () => {
    const wf = workflowOf(1, 2, [
      ['requirement', 'accept', 1],
      ['requirement', 'reject', 2],
    ]);
    renderWithAppStore(<OrgMetricsPage />, { wf });
    expect(screen.getByTestId('od-trend-delta')).toHaveTextContent(
      '↓ 一次通过率 -100pt↑ 驳回 +1本轮未收敛，建议回看审核意见',
    );
    await screen.findByText('生成于 2026-03-07 09:00');
  });

  it('has no comparison with a single round', async () => {
    renderWithAppStore(<OrgMetricsPage />, { wf: workflowOf(2, 1, [['requirement', 'accept']]) });
    expect(screen.getByText('尚无上轮对比，完成一次驳回回炉后可看趋势')).toBeInTheDocument();
    await screen.findByText('生成于 2026-03-07 09:00');
  });
});

describe('sending telemetry', () => {
  it('sends once on a double click and shows the receipt', async () => {
    let answer!: (receipt: TelemetryReceipt) => void;
    vi.mocked(sendFeedbackTelemetry).mockReturnValue(new Promise((resolve) => (answer = resolve)));
    renderWithAppStore(<OrgMetricsPage />, { wf: workflowOf(2, 1, [['requirement', 'accept']]) });
    await screen.findByText('智能组织 L2 · 可复用');
    await user.dblClick(screen.getByRole('button', { name: '回传脱敏遥测' }));
    expect(screen.getByRole('button', { name: '回传中…' })).toBeDisabled();
    await act(async () => answer(receipt('9')));
    expect(screen.getByRole('status')).toHaveTextContent('已回传主脑经验库（id #9）· 窗口 7d');
    expect(screen.getByRole('status')).toHaveClass('od-fb-result', 'ok');
    expect(sendFeedbackTelemetry).toHaveBeenCalledTimes(1);
    expect(sendFeedbackTelemetry).toHaveBeenCalledWith({
      org_iq: 100,
      loop_improvement: 0,
      adoption_rate: 0.6,
      experiences: 24,
      standard_paths: 4,
      total_reuse: 39,
      loop_count: 1,
      window: '7d',
    });
  });

  it('sends no metric figures without metrics and shows a thrown failure as network_error', async () => {
    vi.mocked(getOrgMetrics).mockRejectedValue(new Error('HTTP 500'));
    vi.mocked(sendFeedbackTelemetry).mockRejectedValue(new Error('HTTP 502'));
    renderWithAppStore(<OrgMetricsPage />);
    await screen.findByText('本企业组织度量暂不可用');
    await user.click(screen.getByRole('button', { name: '回传脱敏遥测' }));
    expect(await screen.findByRole('status')).toHaveTextContent('未回传：network_error');
    expect(screen.getByRole('status')).toHaveClass('warn');
    expect(screen.getByRole('button', { name: '回传脱敏遥测' })).toBeEnabled();
    expect(JSON.stringify(vi.mocked(sendFeedbackTelemetry).mock.calls[0][0])).toBe(
      '{"loop_improvement":0,"loop_count":0,"window":"7d"}',
    );
  });
});
