// Adopting a recommended standard path: its goal and success criteria fill the empty fields of the
// decision card, its id is kept for the loop archive and its reuse is counted on the platform.
import { useCallback, useState, type Dispatch, type SetStateAction } from 'react';
import { recordStandardPathUse, type StandardPathMatch } from '../../api/standardPaths';
import { writeStoredText } from '../../api/storedText';
import { PRIORITY_OPTIONS, type DecisionCard } from './decisionCard';

/** The id of the adopted path, read by the loop archive. */
export const ADOPTED_PATH_KEY = 'kvq_adopted_sp';

const isPriority = (value: string): boolean => PRIORITY_OPTIONS.some((option) => option.key === value);

/** Filled fields stay; empty ones take the path's; the path's priority wins when it is one the card offers. */
export function adoptIntoCard<C extends DecisionCard>(card: C, match: StandardPathMatch): C {
  return {
    ...card,
    goal: card.goal || match.goal,
    success: card.success || match.success_criteria,
    priority: isPriority(match.priority) ? match.priority : card.priority,
  };
}

interface AdoptionOptions<C extends DecisionCard> {
  setCard: Dispatch<SetStateAction<C>>;
  showToast: (text: string) => void;
}

export function useStandardPathAdoption<C extends DecisionCard>({ setCard, showToast }: AdoptionOptions<C>) {
  const [adoptedId, setAdoptedId] = useState<string | null>(null);

  const adopt = useCallback(
    (match: StandardPathMatch) => {
      // A path without an id can be neither archived nor counted; its row offers no adoption.
      if (!match.id) return;
      setCard((card) => adoptIntoCard(card, match));
      setAdoptedId(match.id);
      try {
        writeStoredText(ADOPTED_PATH_KEY, match.id);
      } catch {
        // The adoption stands on the page; only the archive misses the path.
      }
      recordStandardPathUse(match.id).catch(() => undefined);
      showToast(`已参考标准路径「${match.task_key}」填写决策卡（复用 +1）`);
    },
    [setCard, showToast],
  );

  const clearAdoption = useCallback(() => setAdoptedId(null), []);

  return { adoptedId, adopt, clearAdoption };
}
