// The interview session every turn, plan and decision of the workbench belongs to.
import { createInterviewSession } from '../../api/interview';
import { SESSION_ID_KEY } from '../../state/appState';
import type { ChatMessage } from '../../state/types';
import { readStoredText, writeStoredText } from '../../api/storedText';

/** What an earlier client stored for a session id that was an object: no platform session has it. */
const OBJECT_TEXT = '[object Object]';

/** The stored session id; an unusable one reads as none, so that the next turn starts a session. */
export function readSessionId(): string {
  const stored = readStoredText(SESSION_ID_KEY) ?? '';
  return stored === OBJECT_TEXT ? '' : stored;
}

/**
 * The stored session id, else a new session from the platform (stored, with its opening line
 * appended to the chat). Raises what the session creation raises.
 */
export async function ensureInterviewSession(
  addChat: (role: ChatMessage['role'], text: string) => void,
): Promise<string> {
  const stored = readSessionId();
  if (stored) return stored;
  const session = await createInterviewSession();
  try {
    writeStoredText(SESSION_ID_KEY, session.session_id);
  } catch {
    // Without storage the session serves this call; the next one asks for a new session.
  }
  if (session.reply) addChat('ai', session.reply);
  return session.session_id;
}
