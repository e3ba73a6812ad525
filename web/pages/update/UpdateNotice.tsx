import { ProgressBar } from '../../kit/ProgressBar';
import { MANUAL_DOWNLOAD_URL } from './updateHost';
import { boundProgress, progressSuffix } from './updateProgress';
import { shownNotes, shownVersion } from './updateTexts';

interface UpdateNoticeProps {
  version: string;
  notes?: string;
  busy?: boolean;
  progress?: number | null;
  note?: string;
  onInstall: () => void;
  onClose: () => void;
}

/** The panel under the top bar with the new version's notes, the install action and its progress. */
export function UpdateNotice({
  version,
  notes = '',
  busy = false,
  progress = null,
  note = '',
  onInstall,
  onClose,
}: UpdateNoticeProps) {
  const percent = progress === null ? null : boundProgress(progress);
  return (
    <div className="update-notice glass" role="status" data-testid="update-notice">
      <span className="update-notice-icon" aria-hidden="true">
        N
      </span>
      <div className="update-notice-body">
        <div className="update-notice-title">
          <strong>发现新版本 v{shownVersion(version)}</strong>
          <button
            type="button"
            className="update-notice-close"
            data-testid="update-notice-close"
            aria-label="关闭更新提示"
            onClick={onClose}
          >
            ×
          </button>
        </div>
        {notes && <div className="update-notice-notes">{shownNotes(notes)}</div>}
        {note && <div className="update-notice-note">{shownNotes(note)}</div>}
        {busy && percent !== null && (
          <ProgressBar className="update-notice-progress" progress={percent} />
        )}
      </div>
      <div className="update-notice-actions">
        <button
          type="button"
          className="btn update-notice-install"
          data-testid="update-notice-install"
          disabled={busy}
          onClick={onInstall}
        >
          {busy ? `正在更新${progressSuffix(progress)}` : '立即更新'}
        </button>
        <a
          className="dim update-notice-download"
          data-testid="update-manual-download"
          href={MANUAL_DOWNLOAD_URL}
          target="_blank"
          rel="noreferrer"
        >
          手动下载安装包
        </a>
      </div>
    </div>
  );
}
