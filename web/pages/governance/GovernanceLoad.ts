// The governance page's data: six reads, strictly one after the other, each shown as it arrives.
// Answers that arrive after the page has gone are dropped; nothing refreshes or polls.
import { useEffect, useState } from 'react';
import { getBudget, getBudgetQuota, type Budget, type BudgetQuotaItem } from '../../api/budget';
import {
  getLoopMetrics,
  getLoopMetricsComparison,
  getReleaseGateReport,
  getSandboxTiers,
  type LoopMetrics,
  type LoopMetricsComparison,
  type ReleaseGateReport,
  type SandboxTier,
} from '../../api/governance';

export interface GovernanceData {
  budget: Budget | null;
  quota: BudgetQuotaItem[];
  /** The quota's load failed: its empty list is no answer, not an absence of periods. */
  quotaFailed: boolean;
  tiers: SandboxTier[];
  tiersFailed: boolean;
  gate: ReleaseGateReport | null;
  loop: LoopMetrics | null;
  comparison: LoopMetricsComparison | null;
  loading: boolean;
}

/** The reads in their order, each giving what it fills in. */
const READS: (() => Promise<Partial<GovernanceData>>)[] = [
  async () => ({ budget: await getBudget() }),
  async () => {
    const { ok, items } = await getBudgetQuota();
    return { quota: items, quotaFailed: !ok };
  },
  async () => {
    const { ok, tiers } = await getSandboxTiers();
    return { tiers, tiersFailed: !ok };
  },
  async () => ({ gate: await getReleaseGateReport() }),
  async () => ({ loop: await getLoopMetrics() }),
  async () => ({ comparison: await getLoopMetricsComparison(), loading: false }),
];

const START: GovernanceData = {
  budget: null,
  quota: [],
  quotaFailed: false,
  tiers: [],
  tiersFailed: false,
  gate: null,
  loop: null,
  comparison: null,
  loading: true,
};

export function useGovernanceData() {
  const [data, setData] = useState(START);

  useEffect(() => {
    let live = true;
    void (async () => {
      for (const read of READS) {
        const answer = await read();
        if (!live) return;
        setData((was) => ({ ...was, ...answer }));
      }
    })();
    return () => {
      live = false;
    };
  }, []);

  /** Replaces the budget on show (after the cap changed). */
  const setBudget = (budget: Budget) => setData((was) => ({ ...was, budget }));
  return { ...data, setBudget };
}
