import { extractDemandTitle } from '../handover/implementBridge';

/** The title a requirement is shown and stored under: the demand's, else one derived from the goal. */
export function requirementTitle(demandTitle: string, goal: string): string {
  return demandTitle || extractDemandTitle(goal) || goal.trim().slice(0, 40);
}
