// Leaving a demand for the clarification workbench: the session id goes where the workbench reads
// it, and the frame is asked to open the workbench.
import { getStorage } from '../../api/tokenStore';
import { GO_STAGE_EVENT } from '../handover/stageRequest';
import { SESSION_ID_KEY } from '../../state/appState';

/** Stores the interview session id for the workbench; a storage error is ignored. */
export function storeInterviewSessionId(sessionId: string): void {
  try {
    getStorage()?.setItem(SESSION_ID_KEY, sessionId);
  } catch {
    // The page goes on without it.
  }
}

export function goToClarifyStage(): void {
  window.dispatchEvent(new CustomEvent(GO_STAGE_EVENT, { detail: { stage: 'clarify' } }));
}
