// Governance and growth: what the AI work costs, what each sandbox tier may do, how the release gate
// went, and whether the organisation gets better with use. Administrators can set the cost cap.
import { Icons } from '../../kit/Icons';
import { useApp } from '../../state/AppStore';
import { GovernanceBudgetPanel } from './GovernanceBudgetPanel';
import { GovernanceGatePanel } from './GovernanceGatePanel';
import { useGovernanceData } from './GovernanceLoad';
import { GovernanceLoopPanel } from './GovernanceLoopPanel';
import { GovernanceSandboxPanel } from './GovernanceSandboxPanel';

const CAP_ROLES = ['tenant_admin', 'platform_admin'];

export function GovernancePage() {
  const { user } = useApp();
  const data = useGovernanceData();
  return (
    <div className="governance-panel">
      <h2 style={{ display: 'flex', alignItems: 'center', gap: 10, margin: '0 0 4px' }}>
        <Icons.Lock size={22} /> 治理与成长
      </h2>
      <p className="dim" style={{ margin: '0 0 16px' }}>
        花多少钱、能碰哪些文件、发布前过了哪些关、组织是否越用越顺——一页看清。
      </p>
      <GovernanceBudgetPanel
        budget={data.budget}
        quota={data.quota}
        quotaFailed={data.quotaFailed}
        canSetCap={CAP_ROLES.includes(String(user?.role ?? ''))}
        onBudget={data.setBudget}
      />
      <GovernanceSandboxPanel tiers={data.tiers} failed={data.tiersFailed} loading={data.loading} />
      <GovernanceGatePanel gate={data.gate} loading={data.loading} />
      <GovernanceLoopPanel loop={data.loop} comparison={data.comparison} />
    </div>
  );
}
