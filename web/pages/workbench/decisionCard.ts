// The value judgement made before a plan is generated, and the texts derived from it.

export type Priority = 'high' | 'medium' | 'low' | '';

export interface DecisionCard {
  priority: Priority | string;
  goal: string;
  success: string;
}

export const EMPTY_DECISION_CARD: DecisionCard = { priority: '', goal: '', success: '' };

export const PRIORITY_OPTIONS = [
  { key: 'high', label: '高优先' },
  { key: 'medium', label: '中优先' },
  { key: 'low', label: '低优先' },
] as const;

const hasText = (text: string) => text.trim() !== '';

/** Ready for a plan once both the goal and the success criteria hold a non-blank character. */
export const isCardReady = (card: DecisionCard): boolean => hasText(card.goal) && hasText(card.success);

export const CITATION_EXCERPT_LENGTH = 120;

/** The success text with a cited outside source appended on a line of its own. */
export function appendCitation(success: string, url: string, excerpt: string): string {
  const line = `外部参考（人审确认，来源 ${url}）：${excerpt.slice(0, CITATION_EXCERPT_LENGTH)}`;
  return success ? `${success}\n${line}` : line;
}
