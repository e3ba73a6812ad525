// Test helpers: an app store seeded with a workflow and chat, and a probe that shows the workflow.
import { APP_STATE_KEY, GREETING } from '../../state/appState';
import { useApp } from '../../state/AppStore';
import type { ChatMessage } from '../../state/types';
import type { Workflow } from '../../state/workflow';
import { SESSION_ID_KEY } from '../../state/appState';

export const userLine = (text: string): ChatMessage => ({
  id: `u-${text}`,
  role: 'user',
  text,
  time: '09:31',
});

/** Stores the state the next AppProvider starts from, and the interview session id. */
export function seedStore(wf: Workflow, chat: ChatMessage[] = [GREETING], sessionId = 'iv-1'): void {
  localStorage.setItem(APP_STATE_KEY, JSON.stringify({ user: null, wf, chat }));
  if (sessionId) localStorage.setItem(SESSION_ID_KEY, sessionId);
}

/** The store's workflow as JSON, for the tests to read. */
export function WorkflowProbe() {
  const { wf } = useApp();
  return <output data-testid="workflow">{JSON.stringify(wf)}</output>;
}

export const probedWorkflow = (element: HTMLElement): Workflow => JSON.parse(element.textContent ?? '{}');
