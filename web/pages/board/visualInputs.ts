// What the visualization page reads from the hand-over records when it opens.
import { ACTIVE_DEMAND_KEY, ACTIVE_DEMAND_TITLE_KEY, ACTIVE_PID_KEY } from '../handover/activeDemand';
import { IMPLEMENTED_KEY_PREFIX } from '../handover/implementedRecord';
import { readStoredText } from '../../api/storedText';
import { readStoredSessionId } from '../../state/storedSessionId';
import { parseActiveDemand, readImplementedPid, type ActiveDemandView } from './activeDemandView';

export interface VisualInputs {
  sessionId: string;
  /** The execution project of the session; empty when none is stored. */
  pid: string;
  activeDemand: ActiveDemandView | null;
}

/** The stored session id; one that reads as no id is none, and no session is asked for. */
export const readSessionId = readStoredSessionId;

export function readVisualInputs(): VisualInputs {
  const sessionId = readSessionId();
  return {
    sessionId,
    // Without a session the bare prefix is the key, as the implementation page writes it.
    pid: readImplementedPid(readStoredText(IMPLEMENTED_KEY_PREFIX + sessionId)) ?? '',
    activeDemand: parseActiveDemand(
      readStoredText(ACTIVE_DEMAND_KEY),
      readStoredText(ACTIVE_DEMAND_TITLE_KEY),
      readStoredText(ACTIVE_PID_KEY),
    ),
  };
}
