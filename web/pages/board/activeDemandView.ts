// The stored hand-over records as the visualization page reads them.
import { storedIdOf } from '../../lib/platformId';
import { literalText, parseJsonObject } from '../../lib/readers';

export interface ActiveDemandView {
  demandId: string;
  sessionId: string;
  pid: string;
  title: string;
}

/** The active demand from its record and its title and pid side keys; none when all is empty. */
export function parseActiveDemand(
  raw: string | null | undefined,
  titleText?: string | null,
  pidText?: string | null,
): ActiveDemandView | null {
  const record = (raw && parseJsonObject(raw)) || {};
  const demand = {
    demandId: storedIdOf(record.demandId),
    sessionId: storedIdOf(record.sessionId),
    pid: storedIdOf(record.pid) || storedIdOf(pidText),
    title: literalText(record.title).trim() || literalText(titleText).trim(),
  };
  return demand.pid || demand.title || demand.demandId || demand.sessionId ? demand : null;
}

/** The project id of an implemented record: a JSON object's `pid`, else the whole text; trimmed. */
export function readImplementedPid(raw: string | null | undefined): string | null {
  if (!raw) return null;
  const record = parseJsonObject(raw);
  return storedIdOf(record ? record.pid : raw) || null;
}
