// Freezing a finished, high-quality loop into a standard path; a created path is archived with the
// loop once more.
import { useState } from 'react';
import { errorMessage } from '../../api/conventions';
import { freezeStandardPath } from '../../api/standardPaths';
import { buildFreezePayload } from '../../state/memoryPayloads';
import { normalizeTaskKey } from '../../state/taskKey';
import type { ChatMessage } from '../../state/types';
import type { Workflow } from '../../state/workflow';
import { checkFreezeEligibility } from '../../state/workflowMetrics';
import { useSingleFlight } from '../../frame/useSingleFlight';
import { ownEntry } from '../../lib/readers';
import { archiveCurrentLoop, goalOf, taskTextOf } from './AcceptanceLoopArchive';
import type { DecisionCard } from './decisionCard';
import { readSessionId } from './interviewSession';

export const FROZEN_MESSAGE = '已固化为标准路径，下次同类任务将自动推荐';

const REFUSALS: Record<string, string> = {
  quality_gate: '质量未达标',
  injection: '内容未通过安全检测',
};

/** The platform's refusal in words: known codes translated, anything else as it came. */
export function freezeRefusalText(reason: string): string {
  return ownEntry(REFUSALS, reason) ?? (reason || '未知原因');
}

interface FreezeOptions {
  workflow: Workflow;
  chat: readonly ChatMessage[];
  card: DecisionCard;
}

export function useStandardPathFreeze({ workflow, chat, card }: FreezeOptions) {
  const [frozen, setFrozen] = useState(false);
  const [freezing, setFreezing] = useState(false);
  const [freezeMsg, setFreezeMsg] = useState('');
  const gate = checkFreezeEligibility(workflow);

  // One freeze at a time: a double click must not create two paths and archive twice.
  const { run: freeze } = useSingleFlight(async () => {
    if (!gate.eligible || frozen) return;
    const task = taskTextOf(chat, card);
    const payload = buildFreezePayload(workflow, {
      taskKey: normalizeTaskKey(task),
      goal: goalOf(card, task),
      successCriteria: card.success,
      priority: card.priority || 'medium',
      sourceRef: readSessionId() || 'vra-local',
    });
    setFreezing(true);
    try {
      const answer = await freezeStandardPath(payload);
      if (answer.ok) {
        setFrozen(true);
        setFreezeMsg(answer.reason || FROZEN_MESSAGE);
        const pathId = answer.path?.id;
        if (pathId) archiveCurrentLoop({ workflow, chat, card, standardPathId: pathId });
      } else {
        setFreezeMsg(`固化未成功：${freezeRefusalText(answer.reason)}`);
      }
    } catch (error) {
      setFreezeMsg(`固化失败：${errorMessage(error)}`);
    } finally {
      setFreezing(false);
    }
  });

  return { frozen, freezing, freezeMsg, gate, onFreeze: freeze };
}
