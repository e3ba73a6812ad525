// The loop archive: the reference that names one loop across its archives, and the archive request
// sent after the final acceptance and again after the loop is frozen as a standard path.
import { archiveLoop } from '../../api/loops';
import { getStorage } from '../../api/tokenStore';
import { buildLoopArchivePayload } from '../../state/memoryPayloads';
import { normalizeTaskKey } from '../../state/taskKey';
import type { ChatMessage } from '../../state/types';
import type { Workflow } from '../../state/workflow';
import { countDecisions } from '../../state/workflowMetrics';
import { numericOf } from '../../lib/readers';
import { readStoredText, writeStoredText } from '../../api/storedText';
import type { DecisionCard } from './decisionCard';
import { firstUserLine } from './generatePlan';
import { readSessionId } from './interviewSession';
import { ADOPTED_PATH_KEY } from './StandardPathAdoption';

export const ARCHIVE_REF_KEY = 'kvq_archive_ref';

const UNNAMED_TASK = '未命名任务';
const GOAL_CUT = 60;

/** What the loop was about: the first user line, else the card's goal, else a placeholder. */
export const taskTextOf = (chat: readonly ChatMessage[], card: DecisionCard): string =>
  firstUserLine(chat) || card.goal || UNNAMED_TASK;

/** The card's goal, else the start of the task text. */
export const goalOf = (card: DecisionCard, taskText: string): string =>
  card.goal || taskText.slice(0, GOAL_CUT);

/** The stored loop reference, else a new one (session id or "vra-local", a dash, the time in base 36). */
export function getArchiveRef(now = Date.now()): string {
  const stored = readStoredText(ARCHIVE_REF_KEY);
  if (stored) return stored;
  const ref = `${readSessionId() || 'vra-local'}-${now.toString(36)}`;
  try {
    writeStoredText(ARCHIVE_REF_KEY, ref);
  } catch {
    // This archive carries the reference; a later one makes its own.
  }
  return ref;
}

/**
 * The adopted path id as a number; none for a missing, zero or non-numeric value. An id of more
 * digits than a number holds exactly is sent as its text, so that it names the same path.
 */
function adoptedPathId(): number | string | null {
  const stored = (readStoredText(ADOPTED_PATH_KEY) ?? '').trim();
  const id = numericOf(stored);
  if (id === undefined || id === 0) return null;
  return Number.isSafeInteger(id) || !/^\d+$/.test(stored) ? id : stored;
}

interface ArchiveRequest {
  workflow: Workflow;
  chat: readonly ChatMessage[];
  card: DecisionCard;
  /** The path a freeze just created; without it the adopted path, if any. */
  standardPathId?: string | null;
}

/** The archive request still unanswered, which the next one waits for; null when none is. */
let unanswered: Promise<unknown> | null = null;

/**
 * Sends `payload` once the archive before it has been answered, so that the platform gets a loop's
 * archives in the order they were made (the acceptance's before the freeze's, whatever the network
 * does). A failure changes nothing on the page and holds up no later archive.
 */
function sendInTurn(payload: Parameters<typeof archiveLoop>[0]): void {
  const sent = (unanswered ? unanswered.then(() => archiveLoop(payload)) : archiveLoop(payload)).catch(
    () => undefined,
  );
  unanswered = sent;
  void sent.then(() => {
    if (unanswered === sent) unanswered = null;
  });
}

/** Sends the archive without waiting (after the one before it, if that is unanswered). */
export function archiveCurrentLoop({ workflow, chat, card, standardPathId }: ArchiveRequest): void {
  const task = taskTextOf(chat, card);
  const payload = buildLoopArchivePayload(workflow, {
    taskKey: normalizeTaskKey(task),
    goal: goalOf(card, task),
    sourceRef: getArchiveRef(),
    priority: card.priority || 'medium',
    standardPathId: standardPathId || adoptedPathId(),
    experienceCount: countDecisions(workflow.reviews).accepts,
  });
  sendInTurn(payload);
}

/** Forgets the loop: the next archive starts a new reference and no path is adopted. */
export function forgetLoop(): void {
  for (const key of [ARCHIVE_REF_KEY, ADOPTED_PATH_KEY]) {
    try {
      getStorage()?.removeItem(key);
    } catch {
      // Nothing to forget.
    }
  }
}
