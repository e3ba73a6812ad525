// The interview session id kept in local storage: written by the workbench and the demand detail,
// read by the workbench and the visualization pages. It is read by the platform's id rule, so a
// value that cannot name a session (an earlier client stored "[object Object]") is never sent.
import { readStoredText, writeStoredText } from '../api/storedText';
import { getStorage } from '../api/tokenStore';
import { idOf } from '../lib/platformId';
import { SESSION_ID_KEY } from './appState';

/** The stored session id; none (the empty text) when nothing is stored or it reads as no id. */
export const readStoredSessionId = (): string => idOf(readStoredText(SESSION_ID_KEY));

/** Stores the session id; without storage the caller goes on with the id it holds. */
export function storeSessionId(sessionId: string): void {
  try {
    writeStoredText(SESSION_ID_KEY, sessionId);
  } catch {
    // The next reader finds none and starts or asks for a session of its own.
  }
}

/** Removes a stored session id that reads as no id, at start, as an unreadable stored user is. */
export function dropUnreadableSessionId(): void {
  const stored = readStoredText(SESSION_ID_KEY);
  if (stored === null || idOf(stored)) return;
  try {
    getStorage()?.removeItem(SESSION_ID_KEY);
  } catch {
    // Reading it still gives none.
  }
}
