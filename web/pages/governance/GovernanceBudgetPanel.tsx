// Cost and budget: what is used, the cap, whether new work is refused, recent periods, and for
// administrators the cap form.
import type { Budget, BudgetQuotaItem } from '../../api/budget';
import { FIGURE_UNAVAILABLE, LoadFailedLine } from '../../kit/LoadFailedLine';
import { cutText } from '../../lib/cutText';
import { GovernanceCapForm } from './GovernanceCapForm';
import { countText, moneyText } from './GovernanceFormat';
import { GovernancePanel, GovernanceTile, tileRowStyle } from './GovernancePanel';

interface GovernanceBudgetPanelProps {
  budget: Budget | null;
  quota: BudgetQuotaItem[];
  quotaFailed: boolean;
  canSetCap: boolean;
  onBudget: (budget: Budget) => void;
}

const QUOTA_ROWS = 5;

/** The state of the budget: refused, fine, or unknown when the budget could not be had. */
function BudgetState({ budget }: { budget: Budget }) {
  if (budget.blocked) return <span style={{ color: 'var(--danger)' }}>已到顶 · 暂不可用</span>;
  if (!budget.ok) return <>{FIGURE_UNAVAILABLE}</>;
  return <span style={{ color: 'var(--success)' }}>正常可用</span>;
}

/** A budget that could not be had shows dashes, not its fallback's zeros. */
function BudgetFigures({ budget }: { budget: Budget }) {
  const known = (value: number) => (budget.ok ? value : undefined);
  const limit = budget.limit_cost_cny === null ? '未设限' : moneyText(budget.limit_cost_cny);
  return (
    <div style={tileRowStyle}>
      <GovernanceTile label="已用 token">{countText(known(budget.used_tokens))}</GovernanceTile>
      <GovernanceTile label="估算费用">{moneyText(known(budget.used_cost_cny))}</GovernanceTile>
      <GovernanceTile label={`费用上限（${cutText(budget.period)}）`}>
        {budget.ok ? limit : FIGURE_UNAVAILABLE}
      </GovernanceTile>
      <GovernanceTile label="当前状态">
        <BudgetState budget={budget} />
      </GovernanceTile>
    </div>
  );
}

function QuotaRow({ item }: { item: BudgetQuotaItem }) {
  const period = cutText(item.period);
  return (
    <div className="row gap-s" style={{ fontSize: 13 }} data-testid="gov-quota-row">
      <span className="cut" title={item.period}>
        {period}
      </span>
      <span className="dim" style={{ flex: 'none' }}>
        {countText(item.used_tokens)} token · {moneyText(item.used_cost_cny)}
      </span>
      {item.blocked && <span style={{ color: 'var(--danger)', flex: 'none' }}>已到顶</span>}
    </div>
  );
}

export function GovernanceBudgetPanel(props: GovernanceBudgetPanelProps) {
  const { budget, quota, quotaFailed, canSetCap, onBudget } = props;
  return (
    <GovernancePanel
      testId="gov-budget"
      icon="Info"
      title="成本与预算"
      description="用了多少、上限多少、是否已到顶，透明可查。金额为估算值。"
    >
      {budget ? <BudgetFigures budget={budget} /> : <p className="muted">正在读取预算数据…</p>}
      <LoadFailedLine failed={budget?.ok === false} />
      {budget?.reason && (
        <p style={{ color: 'var(--warn)', margin: '0 0 8px', fontSize: 13 }}>{cutText(budget.reason)}</p>
      )}
      {(quota.length > 0 || quotaFailed) && (
        <div data-testid="gov-quota">
          <div className="dim" style={{ fontSize: 12, marginBottom: 4 }}>
            最近周期用量
          </div>
          <LoadFailedLine failed={quotaFailed} />
          {quota.slice(0, QUOTA_ROWS).map((item, index) => (
            <QuotaRow key={`${index}:${item.period}`} item={item} />
          ))}
        </div>
      )}
      {canSetCap && <GovernanceCapForm limitCostCny={budget?.limit_cost_cny} onBudget={onBudget} />}
    </GovernancePanel>
  );
}
