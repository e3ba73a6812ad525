// The memory entry an approved gate proposes to the organisation's memory.
import { proposeMemory, type MemoryProposal } from '../../api/memory';
import type { ChatMessage } from '../../state/types';
import { firstUserLine } from './generatePlan';
import { readSessionId } from './interviewSession';

const QUOTE_CUT = 60;
const SESSION_CUT = 24;

export function buildStageMemoryProposal(
  label: string,
  comment: string,
  taskLine: string,
  sessionId: string,
): MemoryProposal {
  return {
    situation: `${label}阶段：${taskLine.slice(0, QUOTE_CUT)}`,
    action: `按需求流程完成${label}，审核意见：${comment.slice(0, QUOTE_CUT)}`,
    outcome: '该阶段人工审核通过',
    outcome_ok: true,
    source_ref: `interview:${sessionId ? sessionId.slice(0, SESSION_CUT) : 'unknown'}`,
  };
}

/** Proposes the approved stage to the organisation's memory without waiting; needs a user line. */
export function proposeStageMemory(label: string, comment: string, chat: readonly ChatMessage[]): void {
  if (!chat.some((line) => line.role === 'user')) return;
  const proposal = buildStageMemoryProposal(label, comment, firstUserLine(chat), readSessionId());
  proposeMemory(proposal).catch(() => undefined);
}
