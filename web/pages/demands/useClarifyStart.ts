// Starting the demand's clarification: a new interview session linked to the demand, by the button
// or once per mounting on its own for a demand that was just created without a session.
import { useEffect, useRef, useState } from 'react';
import type { Demand } from '../../api/demandRecords';
import { linkDemandSession } from '../../api/demands';
import { createInterviewSession } from '../../api/interview';
import { useSingleFlight } from '../../kit/useSingleFlight';
import { cutText } from '../../lib/cutText';
import { textOf } from '../../lib/readers';
import { goToClarifyStage } from './clarifyStage';
import { storeSessionId } from '../../state/storedSessionId';

interface ClarifyStartOptions {
  id: string;
  demand: Demand | null;
  loading: boolean;
  canEdit: boolean;
  autoClarify: boolean;
  reloadDemand: () => Promise<void>;
}

const failureMessage = (error: unknown) => cutText((error instanceof Error && error.message) || '请稍后重试');

export function useClarifyStart({
  id,
  demand,
  loading,
  canEdit,
  autoClarify,
  reloadDemand,
}: ClarifyStartOptions) {
  const [clarifyMsg, setClarifyMsg] = useState('');
  const autoStarted = useRef(false);

  const start = useSingleFlight(async () => {
    setClarifyMsg('');
    if (!canEdit) {
      setClarifyMsg('访谈失败：只有负责人或可编辑成员可以从本需求发起访谈');
      return;
    }
    try {
      const session = await createInterviewSession();
      const sessionId = textOf(session.session_id).trim();
      if (!sessionId) throw new Error('访谈会话创建失败');
      const linked = await linkDemandSession(id, sessionId);
      if (linked.ok !== true) throw new Error('访谈会话关联到需求失败，请稍后重试');
      storeSessionId(sessionId);
      setClarifyMsg('访谈已关联本需求，已在本页进入需求澄清');
      await reloadDemand();
    } catch (error) {
      setClarifyMsg(`访谈失败：${failureMessage(error)}`);
    }
  });

  const { run } = start;
  useEffect(() => {
    if (!autoClarify || autoStarted.current || loading || !demand || demand.session_id || !canEdit) return;
    autoStarted.current = true;
    void run();
  }, [autoClarify, loading, demand, canEdit, run]);

  const continueInWorkbench = () => {
    const sessionId = (demand?.session_id ?? '').trim();
    if (!sessionId) {
      setClarifyMsg('访谈失败：本需求尚未关联访谈会话');
      return;
    }
    setClarifyMsg('');
    storeSessionId(sessionId);
    goToClarifyStage();
  };

  return { clarifyMsg, clarifyBusy: start.busy, startClarify: () => void run(), continueInWorkbench };
}
