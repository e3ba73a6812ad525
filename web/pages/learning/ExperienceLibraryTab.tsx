// The formal experience library.
import { memo } from 'react';
import type { Experience } from '../../api/memory';
import { figureText } from '../../kit/LoadFailedLine';
import { Icons } from '../../kit/Icons';
import { WindowedList } from '../../kit/WindowedList';
import { keyOfRow, useKeyedRows, type KeyedRow } from './keyedRows';
import { percentText } from './learningText';
import { paragraphText } from './learningFormat';

/** An entry's usual height, and the panel's space between entries. */
const ENTRY_HEIGHT = 153;
const ENTRY_GAP = 12;
const experienceId = (experience: Experience) => experience.id;

const LibraryEntry = memo(function LibraryEntry({ experience }: { experience: Experience }) {
  return (
    <div className="mc-exp wrap-any" data-testid="mc-library-exp">
      <b>{paragraphText(experience.action)}</b>
      <div className="dim">情境：{paragraphText(experience.situation)}</div>
      <div className="dim">结果：{paragraphText(experience.outcome)}</div>
      <div className="mc-exp-badges">
        <span className="badge badge-success">置信 {percentText(experience.confidence)}</span>
      </div>
      <small className="dim">
        尝试 {figureText(experience.attempts)} · 成功 {figureText(experience.ok_count)} · 失败{' '}
        {figureText(experience.fail_count)} · 复用 {figureText(experience.reuse_count)}
      </small>
    </div>
  );
});

const renderEntry = ({ item }: KeyedRow<Experience>) => <LibraryEntry experience={item} />;

export function ExperienceLibraryTab({ experiences }: { experiences: Experience[] }) {
  const rows = useKeyedRows(experiences, experienceId);
  return (
    <section className="mc-panel glass">
      <div className="mc-title">
        <Icons.Book size={16} /> 企业经验库 <span className="dim">· 稳定有效的升格，长期无用的退役</span>
      </div>
      <WindowedList
        items={rows}
        itemKey={keyOfRow}
        rowHeight={ENTRY_HEIGHT}
        gap={ENTRY_GAP}
        renderItem={renderEntry}
      />
      {experiences.length === 0 && <div className="mc-empty">经验库为空</div>}
    </section>
  );
}
