// Leaving a demand for the clarification workbench: the frame is asked to open the workbench, which
// reads the session id the demand page stored.
import { GO_STAGE_EVENT } from '../handover/stageRequest';

export function goToClarifyStage(): void {
  window.dispatchEvent(new CustomEvent(GO_STAGE_EVENT, { detail: { stage: 'clarify' } }));
}
