// The turns of the demand's clarification chat: role labels and turns appended on the page.
import type { InterviewTurn } from '../../api/interviewTurns';
import { cutText } from '../../lib/cutText';
import { ownEntry } from '../../lib/readers';

const TURN_ROLE_LABELS: Readonly<Record<string, string>> = { user: '我', assistant: '助手' };

/** "我" and "助手"; another role shows as itself (cut for display), an empty one as the assistant. */
export const turnRoleLabel = (role: string): string =>
  ownEntry(TURN_ROLE_LABELS, role) ?? (cutText(role) || TURN_ROLE_LABELS.assistant);

/** A new list with the turn appended after the highest seq (a seq that is no number counts as 0). */
export function appendTurn(turns: readonly InterviewTurn[], role: string, content: string): InterviewTurn[] {
  const highest = turns.reduce((max, t) => Math.max(max, typeof t.seq === 'number' ? t.seq : 0), 0);
  return [...turns, { seq: highest + 1, role, content, state: 'ok' }];
}

export const appendUserTurn = (turns: readonly InterviewTurn[], text: string) =>
  appendTurn(turns, 'user', text);
