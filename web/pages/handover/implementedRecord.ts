import { scalarText, isPlainObject } from '../../lib/readers';
import { storedIdOf } from '../../lib/platformId';

// The execution project that implements an interview session: first the bare project id
// (submitted), later a JSON object with the accepted files (implemented).

export const IMPLEMENTED_KEY_PREFIX = 'kvq_implemented_';

export interface ImplementedRecord {
  pid: string;
  implemented: boolean;
  artifacts: string[];
  acceptedAt?: number;
}

/** The storage key of a session's record; empty when there is no session to key it by. */
export function implementedRecordKey(sessionId: string): string {
  const id = sessionId.trim();
  return id ? IMPLEMENTED_KEY_PREFIX + id : '';
}

export function buildImplementedRecord(pid: string, paths: string[], time = Date.now()): string {
  return JSON.stringify({
    pid,
    status: 'implemented',
    artifacts: paths.filter((path) => path).map((path) => ({ path })),
    acceptedAt: time,
  });
}

function artifactPath(entry: unknown): string {
  if (typeof entry === 'string') return entry;
  return isPlainObject(entry) ? scalarText(entry.path) : '';
}

export function parseImplementedRecord(raw: string | null | undefined): ImplementedRecord | null {
  if (!raw) return null;
  let parsed: unknown;
  try {
    parsed = JSON.parse(raw);
  } catch {
    parsed = undefined;
  }
  if (!isPlainObject(parsed)) {
    const bare = storedIdOf(raw);
    return bare ? { pid: bare, implemented: false, artifacts: [] } : null;
  }
  const pid = storedIdOf(parsed.pid);
  if (!pid) return null;
  const record: ImplementedRecord = {
    pid,
    implemented: parsed.status === 'implemented',
    artifacts: Array.isArray(parsed.artifacts) ? parsed.artifacts.map(artifactPath).filter(Boolean) : [],
  };
  if (typeof parsed.acceptedAt === 'number') record.acceptedAt = parsed.acceptedAt;
  return record;
}
