// The interview stage's line about a requirement already handed to the platform's implementation.
import { parseImplementedRecord } from '../handover/implementedRecord';
import { nameText } from './shortTexts';

const PID_SHOWN = 10;
const PATHS_SHOWN = 3;

/** The hint for a session and its stored record; empty without either or for an unreadable record. */
export function implementationHint(sessionId: string | null, recordText: string | null): string {
  if (!sessionId) return '';
  const record = parseImplementedRecord(recordText);
  if (!record) return '';
  const pid = record.pid.slice(0, PID_SHOWN);
  if (!record.implemented) return `该需求已提交云端实现（项目 ${pid}…），可在「需求实现」查看进度与产物。`;
  const count = record.artifacts.length;
  const listed =
    count > 0
      ? `，共 ${count} 个产物：${record.artifacts
          .slice(0, PATHS_SHOWN)
          .map(nameText)
          .join('、')}${count > PATHS_SHOWN ? '…' : ''}`
      : '';
  return `该需求已实现并可查看产物（项目 ${pid}…${listed}），可在「需求实现」查看。`;
}
