import { progressSuffix } from './updateProgress';
import { shownNotes, shownVersion } from './updateTexts';

interface UpdateBadgeProps {
  version: string;
  notes?: string;
  busy?: boolean;
  progress?: number | null;
  onInstall: () => void;
}

/** The top bar's announcement of a found update; a click installs it. */
export function UpdateBadge({ version, notes = '', busy = false, progress = null, onInstall }: UpdateBadgeProps) {
  return (
    <button
      type="button"
      className="vra-update-badge"
      data-testid="vra-update-badge"
      disabled={busy}
      aria-label={`新版本 v${shownVersion(version)}，点击查看更新内容并安装`}
      onClick={onInstall}
    >
      {busy ? (
        <>
          <span className="spinner vra-update-spinner" />
          {` 更新中${progressSuffix(progress)}`}
        </>
      ) : (
        `🚀 有新版本 v${shownVersion(version)} · 点击更新`
      )}
      {notes && !busy && (
        <span className="vra-update-tooltip" role="tooltip" data-testid="vra-update-tooltip">
          <strong className="vra-update-tooltip-title">本次更新了什么</strong>
          <span className="vra-update-tooltip-notes">{shownNotes(notes)}</span>
          <small className="vra-update-tooltip-hint">点一下就会下载安装，装好自动打开新版，不用你操心</small>
        </span>
      )}
    </button>
  );
}
