// Workflows for the metric and payload tests: reviews written as [stage, decision, cycle, comment].
import type { Workflow } from './workflow';

export type ReviewRow = [stage: string, decision: string, cycle?: number, comment?: string];

export function workflowOf(stageIndex: number, cycle: number, rows: ReviewRow[] = []): Workflow {
  return {
    stageIndex,
    cycle,
    reviews: rows.map(([stage, decision, reviewCycle = cycle, comment = ''], i) => ({
      id: `rv-${i}`,
      cycle: reviewCycle,
      stage,
      decision,
      comment,
      time: '09:00',
    })),
  };
}
