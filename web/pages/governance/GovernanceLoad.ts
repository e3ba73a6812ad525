// The governance page's data: six reads, strictly one after the other, each shown as it arrives.
// Leaving the page cancels the read under way and the rest are not sent; nothing refreshes or polls.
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
const READS: ((signal: AbortSignal) => Promise<Partial<GovernanceData>>)[] = [
  async (signal) => ({ budget: await getBudget(signal) }),
  async (signal) => {
    const { ok, items } = await getBudgetQuota(signal);
    return { quota: items, quotaFailed: !ok };
  },
  async (signal) => {
    const { ok, tiers } = await getSandboxTiers(signal);
    return { tiers, tiersFailed: !ok };
  },
  async (signal) => ({ gate: await getReleaseGateReport(signal) }),
  async (signal) => ({ loop: await getLoopMetrics(signal) }),
  async (signal) => ({ comparison: await getLoopMetricsComparison(signal), loading: false }),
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
    const leaving = new AbortController();
    void (async () => {
      for (const read of READS) {
        const answer = await read(leaving.signal);
        if (leaving.signal.aborted) return;
        setData((was) => ({ ...was, ...answer }));
      }
    })();
    return () => leaving.abort();
  }, []);

  /** Replaces the budget on show (after the cap changed). */
  const setBudget = (budget: Budget) => setData((was) => ({ ...was, budget }));
  return { ...data, setBudget };
}
