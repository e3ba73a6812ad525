import { getStorage } from '../../api/tokenStore';
import { writeStoredText } from '../../api/storedText';
import { scalarText, parseJsonObject } from '../../lib/readers';
import { storedIdOf } from '../../lib/platformId';

/** A requirement to implement next, written by the workbench or a demand, consumed once. */
export interface ImplementBridge {
  sessionId: string;
  goal: string;
  demandId?: string;
  demandTitle?: string;
  /** Milliseconds since the epoch; nobody reads it, so a bridge never expires. */
  at: number;
}

export type ImplementBridgeFields = Required<Omit<ImplementBridge, 'at'>>;

export const IMPLEMENT_BRIDGE_KEY = 'kvq_implement_bridge';

/** The phrase a demand's hand-over appends to its title to form the goal. */
export const DEMAND_GOAL_SUFFIX = '（讨论已对齐，按此目标实现）';

const EMPTY_BRIDGE: ImplementBridgeFields = { sessionId: '', goal: '', demandId: '', demandTitle: '' };

/** The demand title at the start of a goal that carries the demand suffix on its first line. */
export function extractDemandTitle(goal: string | null | undefined): string {
  const text = goal ?? '';
  const at = text.indexOf(DEMAND_GOAL_SUFFIX);
  if (at < 0) return '';
  const before = text.slice(0, at);
  return /[\r\n]/.test(before) ? '' : before.trim();
}

export function parseImplementBridge(raw: string | null | undefined): ImplementBridgeFields {
  const stored = raw ? parseJsonObject(raw) : null;
  if (!stored) return { ...EMPTY_BRIDGE };
  const goal = scalarText(stored.goal);
  return {
    sessionId: storedIdOf(stored.sessionId),
    goal,
    demandId: storedIdOf(stored.demandId),
    demandTitle: scalarText(stored.demandTitle) || extractDemandTitle(goal),
  };
}

/** Removes the stored bridge before parsing it, so that even an unparsable one is used once. */
export function takeImplementBridge(): ImplementBridgeFields {
  try {
    const storage = getStorage();
    const raw = storage?.getItem(IMPLEMENT_BRIDGE_KEY) ?? null;
    if (raw === null || !storage) return { ...EMPTY_BRIDGE };
    storage.removeItem(IMPLEMENT_BRIDGE_KEY);
    return parseImplementBridge(raw);
  } catch {
    return { ...EMPTY_BRIDGE };
  }
}

/** Stores a bridge stamped with the current time, replacing an unconsumed older one. */
export function saveImplementBridge(bridge: Omit<ImplementBridge, 'at'>): void {
  try {
    writeStoredText(IMPLEMENT_BRIDGE_KEY, JSON.stringify({ ...bridge, at: Date.now() }));
  } catch {
    // A lost hand-over record is not reported.
  }
}
