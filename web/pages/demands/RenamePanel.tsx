import { useSingleFlight } from '../../kit/useSingleFlight';
import { renameDemand } from '../../api/demands';
import { MessageLine } from '../../kit/MessageLine';
import { DemandPanel } from './DemandPanel';
import { useState } from 'react';
import { cutText } from '../../lib/cutText';

interface RenamePanelProps {
  demandId: string;
  /** The title as shown, "未命名需求" for a demand without one: only the field's placeholder. */
  currentTitle: string;
  /**
   * The platform's title as last loaded, whole and empty when there is none: the field starts from
   * it at every load and edits all of it.
   */
  loadedTitle: { title: string };
  reloadDemand: () => Promise<void>;
}

/**
 * Retitling, for those who may edit; an empty title restores the default name, and a title left as
 * it was loaded sends nothing. The field's text is kept here, so that a keystroke draws this panel
 * and not the whole detail.
 */
export function RenamePanel({ demandId, currentTitle, loadedTitle, reloadDemand }: RenamePanelProps) {
  const [renameMsg, setRenameMsg] = useState('');
  const [value, setValue] = useState(loadedTitle.title);
  const [startedFrom, setStartedFrom] = useState(loadedTitle);
  if (startedFrom !== loadedTitle) {
    setStartedFrom(loadedTitle);
    setValue(loadedTitle.title);
  }
  const rename = useSingleFlight(async () => {
    setRenameMsg('');
    if (value.trim() === loadedTitle.title.trim()) return;
    const answer = await renameDemand(demandId, value).catch(() => ({ ok: false }));
    if (answer.ok !== true) {
      setRenameMsg('改名失败，请稍后重试');
      return;
    }
    setRenameMsg('改名成功');
    await reloadDemand();
  });

  return (
    <DemandPanel
      testId="demand-rename"
      icon="Doc"
      heading="改名"
      hint="给需求起个一眼能懂的名字；留空会恢复默认名。"
    >
      <div className="row gap-s">
        <input
          className="input"
          aria-label="需求新标题"
          placeholder={cutText(currentTitle)}
          style={{ maxWidth: 360 }}
          value={value}
          onChange={(event) => setValue(event.target.value)}
        />
        <button type="button" className="btn btn-sm" onClick={() => void rename.run()} disabled={rename.busy}>
          改名
        </button>
      </div>
      <MessageLine text={renameMsg} failureWord="改名失败" />
    </DemandPanel>
  );
}
