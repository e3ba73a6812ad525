import type { GoalPreview } from '../../api/zaqProject';
import { FIGURE_UNAVAILABLE } from '../../frame/LoadFailedLine';
import { cutText } from '../../lib/cutText';
import { uniqueKeys } from '../../lib/rowKeys';
import { fileActionLabel } from './widgetLabels';
import { dimStyle, headingStyle } from './widgetStyles';

/** A figure of the estimate; one the platform did not send is shown as unavailable, not as 0. */
const figure = (value: number | undefined) => value ?? FIGURE_UNAVAILABLE;

/** The files a blueprint expects to write and its token estimate; nothing when it has neither. */
export function PlannedFilesPanel({ preview }: { preview: Pick<GoalPreview, 'files' | 'token_budget'> }) {
  const { files, token_budget: budget } = preview;
  if (files.length === 0 && !budget) return null;
  const keys = uniqueKeys(files.map((file) => file.path));
  return (
    <div data-testid="planned-files" style={{ fontSize: 13 }}>
      {files.length > 0 && (
        <>
          <div style={headingStyle}>
            预计生成文件 <span style={dimStyle}>（预计，非实际生成）</span>
          </div>
          <ul style={{ margin: '0 0 8px', paddingLeft: 18 }}>
            {files.map((file, index) => (
              <li key={keys[index]}>
                <code className="wrap-any">{cutText(file.path)}</code> · {fileActionLabel(file.action)}
                {file.reason && <span style={dimStyle}> — {file.reason}</span>}
              </li>
            ))}
          </ul>
        </>
      )}
      {budget && (
        <>
          <div style={headingStyle}>
            预计 token 预算 <span style={dimStyle}>（估算，以实际账本为准）</span>
          </div>
          <div>
            预计 <b>{figure(budget.estimated_tokens)}</b> / 上限 <b>{figure(budget.max_tokens)}</b> tokens
            {budget.note && <span style={dimStyle}> · {budget.note}</span>}
          </div>
        </>
      )}
    </div>
  );
}
