// Sending one interview turn: the user line, recalled experiences, the first turn's standard-path
// match, the session and the consultant's reply (or the failure line).
import { useCallback, useRef, useState } from 'react';
import { errorMessage } from '../../api/conventions';
import { postInterviewTurn } from '../../api/interview';
import { recallMemory } from '../../api/memory';
import { matchStandardPaths, type StandardPathMatch } from '../../api/standardPaths';
import { normalizeTaskKey } from '../../state/taskKey';
import type { ChatMessage } from '../../state/types';
import { ensureInterviewSession } from './interviewSession';

const RECALL_COUNT = 3;
const MATCH_COUNT = 3;

interface TurnOptions {
  stageIndex: number;
  addChat: (role: ChatMessage['role'], text: string) => void;
  setPathMatches: (matches: StandardPathMatch[]) => void;
}

/** The action texts of the recalled experiences; null when the recall failed. */
async function recallActions(text: string): Promise<string[] | null> {
  try {
    return (await recallMemory(text, RECALL_COUNT)).map((experience) => experience.action);
  } catch {
    return null;
  }
}

export function useInterviewTurn({ stageIndex, addChat, setPathMatches }: TurnOptions) {
  const [input, setInput] = useState('');
  const [busy, setBusy] = useState(false);
  const [turns, setTurns] = useState(0);
  const [recalled, setRecalled] = useState(0);
  // Read and written synchronously, so that two sends in one moment see each other.
  const busyNow = useRef(false);
  const turnsNow = useRef(0);

  const countTurns = useCallback((value: number) => {
    turnsNow.current = value;
    setTurns(value);
  }, []);

  const send = useCallback(async () => {
    const text = input.trim();
    if (!text || busyNow.current) return;
    busyNow.current = true;
    setInput('');
    addChat('user', text);
    setBusy(true);
    const turnsBefore = turnsNow.current;
    countTurns(turnsBefore + 1);
    try {
      const actions = await recallActions(text);
      if (actions) setRecalled((count) => count + actions.length);
      if (turnsBefore === 0 && stageIndex === 0) {
        try {
          setPathMatches(await matchStandardPaths(normalizeTaskKey(text), MATCH_COUNT));
        } catch {
          // The earlier matches stay.
        }
      }
      const sessionId = await ensureInterviewSession(addChat);
      const reply = await postInterviewTurn(sessionId, text, actions ?? []);
      addChat('ai', reply.text);
    } catch (error) {
      addChat('ai', `（对接异常：${errorMessage(error)}）`);
    } finally {
      busyNow.current = false;
      setBusy(false);
    }
  }, [input, stageIndex, addChat, setPathMatches, countTurns]);

  const resetTurns = useCallback(() => countTurns(0), [countTurns]);

  return { input, setInput, busy, turns, recalled, send, resetTurns };
}
