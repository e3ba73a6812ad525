import { writeStoredText } from '../../api/storedText';
import { storedIdOf } from '../../lib/platformId';
import { scalarText } from '../../lib/readers';

/** The requirement now being executed, shared by the frame, the implementation and the board. */
export interface ActiveDemand {
  demandId: string;
  sessionId: string;
  /** Execution project id; empty before any submission. */
  pid: string;
  goal: string;
  title: string;
  /** Milliseconds since the epoch of the last save. */
  submittedAt: number;
}

export const ACTIVE_DEMAND_KEY = 'kvq_active_demand';
export const ACTIVE_DEMAND_TITLE_KEY = 'kvq_active_demand_title';
export const ACTIVE_PID_KEY = 'kvq_active_pid';

export function normalizeActiveDemand(record: Record<string, unknown>): ActiveDemand {
  const at = record.submittedAt;
  return {
    demandId: storedIdOf(record.demandId),
    sessionId: storedIdOf(record.sessionId),
    pid: storedIdOf(record.pid),
    goal: scalarText(record.goal),
    title: scalarText(record.title),
    submittedAt: typeof at === 'number' && !Number.isNaN(at) ? at : Date.now(),
  };
}

/**
 * Writes the record, then the title and the pid on their side keys when they are not empty (an
 * empty one leaves the earlier side value in place). A storage failure stops the writes silently.
 */
export function saveActiveDemand(demand: ActiveDemand): void {
  try {
    writeStoredText(ACTIVE_DEMAND_KEY, JSON.stringify(demand));
    if (demand.title) writeStoredText(ACTIVE_DEMAND_TITLE_KEY, demand.title);
    if (demand.pid) writeStoredText(ACTIVE_PID_KEY, demand.pid);
  } catch {
    // A lost hand-over record is not reported.
  }
}
