import { ACTIVE_DEMAND_KEY, normalizeActiveDemand, saveActiveDemand } from './activeDemand';
import { IMPLEMENT_BRIDGE_KEY, extractDemandTitle } from './implementBridge';
import { readStoredText } from '../../api/storedText';
import { scalarText, isPlainObject } from '../../lib/readers';
import { storedIdOf } from '../../lib/platformId';

export interface ImplementTarget {
  sessionId?: string;
  demandId?: string;
  demandTitle?: string;
}

function parseStoredObject(raw: string | null): Record<string, unknown> {
  if (!raw) return {};
  const parsed: unknown = JSON.parse(raw);
  return isPlainObject(parsed) ? parsed : {};
}

/**
 * Before the implementation page opens: merges the given identity, filled from a pending bridge
 * (left stored for the page to take), into the stored active demand, keeping its project and
 * goal. Unparsable stored text or a failing storage skips the merge silently.
 */
export function recordImplementHandOver(target: ImplementTarget = {}): void {
  try {
    const bridge = parseStoredObject(readStoredText(IMPLEMENT_BRIDGE_KEY));
    const sessionId = storedIdOf(target.sessionId) || storedIdOf(bridge.sessionId);
    const demandId = storedIdOf(target.demandId) || storedIdOf(bridge.demandId);
    const demandTitle =
      scalarText(target.demandTitle) ||
      scalarText(bridge.demandTitle) ||
      extractDemandTitle(scalarText(bridge.goal));
    const stored = parseStoredObject(readStoredText(ACTIVE_DEMAND_KEY));
    saveActiveDemand(
      normalizeActiveDemand({
        demandId: demandId || stored.demandId,
        sessionId: sessionId || stored.sessionId,
        pid: stored.pid,
        goal: stored.goal,
        title: demandTitle || stored.title,
        submittedAt: Date.now(),
      }),
    );
  } catch {
    // The implementation page opens in any case.
  }
}
