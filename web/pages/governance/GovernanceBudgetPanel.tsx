// Cost and budget: what is used, the cap, whether new work is refused, recent periods, and for
// administrators the cap form.
import type { Budget, BudgetQuotaItem } from '../../api/budget';
import { GovernanceCapForm } from './GovernanceCapForm';
import { countText, moneyText } from './GovernanceFormat';
import { GovernancePanel, GovernanceTile, tileRowStyle } from './GovernancePanel';

interface GovernanceBudgetPanelProps {
  budget: Budget | null;
  quota: BudgetQuotaItem[];
  canSetCap: boolean;
  onBudget: (budget: Budget) => void;
}

const QUOTA_ROWS = 5;

function BudgetFigures({ budget }: { budget: Budget }) {
  return (
    <div style={tileRowStyle}>
      <GovernanceTile label="已用 token">{countText(budget.used_tokens)}</GovernanceTile>
      <GovernanceTile label="估算费用">{moneyText(budget.used_cost_cny)}</GovernanceTile>
      <GovernanceTile label={`费用上限（${budget.period}）`}>
        {budget.limit_cost_cny === null ? '未设限' : moneyText(budget.limit_cost_cny)}
      </GovernanceTile>
      <GovernanceTile label="当前状态">
        {budget.blocked ? (
          <span style={{ color: 'var(--danger)' }}>已到顶 · 暂不可用</span>
        ) : (
          <span style={{ color: 'var(--success)' }}>正常可用</span>
        )}
      </GovernanceTile>
    </div>
  );
}

export function GovernanceBudgetPanel({ budget, quota, canSetCap, onBudget }: GovernanceBudgetPanelProps) {
  return (
    <GovernancePanel
      testId="gov-budget"
      icon="Info"
      title="成本与预算"
      description="用了多少、上限多少、是否已到顶，透明可查。金额为估算值。"
    >
      {budget ? <BudgetFigures budget={budget} /> : <p className="muted">正在读取预算数据…</p>}
      {budget?.reason && (
        <p style={{ color: 'var(--warn)', margin: '0 0 8px', fontSize: 13 }}>{budget.reason}</p>
      )}
      {quota.length > 0 && (
        <div data-testid="gov-quota">
          <div className="dim" style={{ fontSize: 12, marginBottom: 4 }}>
            最近周期用量
          </div>
          {quota.slice(0, QUOTA_ROWS).map((item, index) => (
            <div
              key={`${index}:${item.period}`}
              className="row gap-s"
              style={{ fontSize: 13 }}
              data-testid="gov-quota-row"
            >
              <span>{item.period}</span>
              <span className="dim">
                {countText(item.used_tokens)} token · {moneyText(item.used_cost_cny)}
              </span>
              {item.blocked && <span style={{ color: 'var(--danger)' }}>已到顶</span>}
            </div>
          ))}
        </div>
      )}
      {canSetCap && <GovernanceCapForm limitCostCny={budget?.limit_cost_cny} onBudget={onBudget} />}
    </GovernancePanel>
  );
}
