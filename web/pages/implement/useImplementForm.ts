import { useEffect, useRef, useState } from 'react';
import { listWorkspaceEntries } from '../../api/workspace';
import { ACTIVE_DEMAND_KEY } from '../handover/activeDemand';
import { takeImplementBridge } from '../handover/implementBridge';
import { readStoredText } from '../../api/storedText';
import { parseJsonObject, scalarText } from '../../lib/readers';

export interface ImplementForm {
  sessionId: string;
  goal: string;
  demandId: string;
  demandTitle: string;
  maxTasks: number;
  engineHint: string;
}

const WORKSPACE_GOAL_LIMIT = 300;

/**
 * The implementation form, filled once when the page is shown: from the hand-over bridge (taken and
 * removed), then the stored active demand for what is still empty, and, only when the bridge brought
 * neither a session nor a goal, from the newest workspace entry once it arrives.
 */
export function useImplementForm() {
  const [form, setForm] = useState<ImplementForm>({
    sessionId: '',
    goal: '',
    demandId: '',
    demandTitle: '',
    maxTasks: 4,
    engineHint: '',
  });
  const [fromSession, setFromSession] = useState(false);
  const [fromWorkspace, setFromWorkspace] = useState(false);
  const started = useRef(false);

  useEffect(() => {
    // The bridge is consumed once per visit, also when effects run twice in development.
    if (started.current) return;
    started.current = true;
    const bridge = takeImplementBridge();
    const active = parseJsonObject(readStoredText(ACTIVE_DEMAND_KEY) ?? '') ?? {};
    setFromSession(Boolean(bridge.sessionId));
    setForm((current) => ({
      ...current,
      goal: bridge.goal,
      sessionId: bridge.sessionId || scalarText(active.sessionId),
      demandId: bridge.demandId || scalarText(active.demandId),
      demandTitle: bridge.demandTitle || scalarText(active.title),
    }));
    setFromWorkspace(!bridge.sessionId && !bridge.goal);
  }, []);

  useEffect(() => {
    if (!fromWorkspace) return;
    // Cancelled when the page goes; its answer then fills nothing.
    const leaving = new AbortController();
    void listWorkspaceEntries(5, leaving.signal).then(([newest]) => {
      if (leaving.signal.aborted || !newest?.session_id) return;
      setForm((current) => ({
        ...current,
        sessionId: newest.session_id,
        goal: newest.goal.slice(0, WORKSPACE_GOAL_LIMIT),
      }));
    });
    return () => leaving.abort();
  }, [fromWorkspace]);

  const update = (fields: Partial<ImplementForm>) => setForm((current) => ({ ...current, ...fields }));
  return { form, update, fromSession };
}
