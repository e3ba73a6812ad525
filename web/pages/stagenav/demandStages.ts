/** The three stages a demand moves through, in order. */
export const DEMAND_STAGES = [
  { key: 'clarify', label: '需求澄清' },
  { key: 'implement', label: '实现交付' },
  { key: 'board', label: '实时看板' },
] as const;

export type DemandStageKey = (typeof DEMAND_STAGES)[number]['key'];
