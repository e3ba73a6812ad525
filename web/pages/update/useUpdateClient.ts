import { useCallback, useEffect, useRef, useState } from 'react';
import { isDesktopShell } from './shellInvoke';
import { checkForUpdate, installUpdate } from './updateClient';
import { startUpdatePolling, type FoundUpdate } from './updatePolling';
import { boundProgress } from './updateProgress';

export const UPDATE_PROGRESS_EVENT = 'update://progress';

/** Registers the progress listener through the lazily loaded event chunk; answers its undo. */
function listenForProgress(onPercent: (percent: number) => void): () => void {
  let active = true;
  let unlisten: (() => void) | undefined;
  import('../../desktop/event')
    .then(({ listen }) =>
      listen<{ percent?: number } | null>(UPDATE_PROGRESS_EVENT, (event) => {
        if (active) onPercent(boundProgress(Number(event.payload?.percent ?? 0) || 0));
      }),
    )
    .then((stop) => {
      if (active) unlisten = stop;
      else stop();
    })
    .catch(() => {
      // Without the listener the update shows no progress.
    });
  return () => {
    active = false;
    unlisten?.();
  };
}

/**
 * The frame's update state inside the desktop shell: polling and the progress listener for the
 * frame's lifetime, the found update, and the install action with its busy flag, progress and note.
 * In a plain browser nothing runs and nothing is ever found.
 */
export function useUpdateClient() {
  const [found, setFound] = useState<FoundUpdate | null>(null);
  const [busy, setBusy] = useState(false);
  const [progress, setProgress] = useState<number | null>(null);
  const [note, setNote] = useState('');
  const busyRef = useRef(false);
  const mounted = useRef(true);

  useEffect(() => {
    mounted.current = true;
    const stops = isDesktopShell()
      ? [startUpdatePolling(checkForUpdate, setFound), listenForProgress(setProgress)]
      : [];
    return () => {
      mounted.current = false;
      stops.forEach((stop) => stop());
    };
  }, []);

  const install = useCallback(async () => {
    if (busyRef.current) return;
    busyRef.current = true;
    setBusy(true);
    setProgress(0);
    setNote('');
    const answer = await installUpdate();
    if (!mounted.current) return;
    if (answer.started) {
      // The shell ends the process once the installer starts.
      setNote('下载安装已启动，完成后将自动打开新版本');
      return;
    }
    busyRef.current = false;
    setBusy(false);
    setNote(answer.error || '更新未能启动，请稍后重试');
  }, []);

  const dismiss = useCallback(() => setFound(null), []);

  return { found, busy, progress, note, install, dismiss };
}
