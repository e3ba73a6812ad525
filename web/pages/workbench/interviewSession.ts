// The interview session every turn, plan and decision of the workbench belongs to.
import { createInterviewSession } from '../../api/interview';
import { readStoredSessionId, storeSessionId } from '../../state/storedSessionId';
import type { ChatMessage } from '../../state/types';

/** The stored session id; an unusable one reads as none, so that the next turn starts a session. */
export const readSessionId = readStoredSessionId;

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
  // Without storage the session serves this call; the next one asks for a new session.
  storeSessionId(session.session_id);
  if (session.reply) addChat('ai', session.reply);
  return session.session_id;
}
