import { WEB_VERSION } from '../../frame/version';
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

/** Never rejects: outside the shell, on an empty answer or any failure, nothing is available. */
export async function checkForUpdate(): Promise<UpdateCheckAnswer> {
  const invoke = getShellInvoke();
  if (!invoke) return notAvailable();
  try {
    return ((await invoke('update_check')) as UpdateCheckAnswer | null | undefined) ?? notAvailable();
  } catch {
    return notAvailable();
  }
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
    const check = (await invoke('update_check')) as UpdateCheckAnswer | null | undefined;
    if (check?.available !== true) return { started: false, error: '新版本已不可用或已是最新，请稍后重试' };
    // An empty answer started nothing; the frame then shows its own "not started" note.
    return ((await invoke('update_install')) as UpdateInstallAnswer | null) ?? { started: false, error: '' };
  } catch (reason) {
    return { started: false, error: `更新失败：${rejectionText(reason)}` };
  }
}
