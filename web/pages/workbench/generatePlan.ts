// The plan hand-off: the platform generates the stage documents, the workflow moves to its first
// review gate and the requirement goes to the implementation page.
import { errorMessage } from '../../api/conventions';
import { generateInterviewArtifacts } from '../../api/interview';
import { addWorkspaceEntry } from '../../api/workspace';
import type { DispatchResult } from '../../state/AppStore';
import type { ChatMessage } from '../../state/types';
import { saveImplementBridge } from '../handover/implementBridge';
import { ensureInterviewSession } from './interviewSession';

export const GOAL_LENGTH = 300;

export interface PlanContext {
  chat: ChatMessage[];
  addChat: (role: ChatMessage['role'], text: string) => void;
  dispatch: (type: string) => DispatchResult;
  showToast: (text: string) => void;
  onGoImplement: () => void;
}

/** The text of the earliest user line of the chat, or the empty text. */
export const firstUserLine = (chat: readonly ChatMessage[]): string =>
  chat.find((line) => line.role === 'user')?.text ?? '';

export async function generatePlan({ chat, addChat, dispatch, showToast, onGoImplement }: PlanContext) {
  // The id the documents were generated for; asked again it would only come back from storage.
  let sessionId: string;
  try {
    sessionId = await ensureInterviewSession(addChat);
    const generated = await generateInterviewArtifacts(sessionId);
    if (!generated.ok) {
      showToast('方案生成失败，请稍后重试（当前阶段未推进）');
      return;
    }
  } catch (error) {
    showToast(`方案生成失败：${errorMessage(error)}（当前阶段未推进）`);
    return;
  }
  const result = dispatch('INTERVIEW_DONE');
  if (!result.accepted) {
    showToast(result.reason);
    return;
  }
  const goal = firstUserLine(chat).slice(0, GOAL_LENGTH);
  saveImplementBridge({ sessionId, goal });
  addWorkspaceEntry(sessionId, goal).catch(() => undefined);
  showToast('方案已生成，已带入「需求实现」——确认蓝图后即可开工');
  onGoImplement();
}
