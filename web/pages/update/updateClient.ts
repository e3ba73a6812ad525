import { WEB_VERSION } from '../../frame/version';
import { flagOf, optionalTextOf, shapeOf, textOf } from '../../lib/readers';
import { getShellInvoke } from './shellInvoke';

/** The shell's answer to "update_check", or the page's own "nothing available". */
export interface UpdateCheckAnswer {
  available: boolean;
  current?: string;
  version?: string;
  notes?: string;
}

/** The shell's answer to "update_install", or the page's own failure. */
export type UpdateInstallAnswer = { started: true; version: string } | { started: false; error: string };

const ERROR_CUT = 120;

export function getWebVersion(): string {
  return WEB_VERSION;
}

const notAvailable = (): UpdateCheckAnswer => ({ available: false, current: WEB_VERSION });

const CHECK_FIELDS = { available: flagOf, current: optionalTextOf, version: optionalTextOf, notes: optionalTextOf };

/** The shell's check answer read field by field (the version and notes come from the update host). */
function readCheckAnswer(answer: unknown): UpdateCheckAnswer {
  const { available, current, version, notes } = shapeOf(answer, CHECK_FIELDS);
  return { available, ...(current && { current }), ...(version && { version }), ...(notes && { notes }) };
}

/** Never rejects: outside the shell, on an empty answer or any failure, nothing is available. */
export async function checkForUpdate(): Promise<UpdateCheckAnswer> {
  const invoke = getShellInvoke();
  if (!invoke) return notAvailable();
  try {
    const answer = await invoke('update_check');
    return answer === null || answer === undefined ? notAvailable() : readCheckAnswer(answer);
  } catch {
    return notAvailable();
  }
}

/** The shell's install answer: started with its version, or not with its error (empty when none). */
function readInstallAnswer(answer: unknown): UpdateInstallAnswer {
  const { started, version, error } = shapeOf(answer, { started: flagOf, version: textOf, error: textOf });
  return started ? { started, version } : { started, error };
}

function rejectionText(reason: unknown): string {
  const message = (reason as { message?: unknown } | null)?.message;
  const text = typeof message === 'string' && message ? message : String(reason);
  return text.slice(0, ERROR_CUT);
}

/**
 * Checks once more (the shell installs what this check leaves pending), then installs. Never
 * rejects: every failure becomes an answer whose error the frame shows.
 */
export async function installUpdate(): Promise<UpdateInstallAnswer> {
  const invoke = getShellInvoke();
  if (!invoke) return { started: false, error: '当前不在桌面客户端中，请用安装好的桌面端更新' };
  try {
    if (!readCheckAnswer(await invoke('update_check')).available) {
      return { started: false, error: '新版本已不可用或已是最新，请稍后重试' };
    }
    // An empty answer started nothing; the frame then shows its own "not started" note.
    return readInstallAnswer(await invoke('update_install'));
  } catch (reason) {
    return { started: false, error: `更新失败：${rejectionText(reason)}` };
  }
}
