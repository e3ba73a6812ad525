// The formal experience library.
import { memo } from 'react';
import type { Experience } from '../../api/memory';
import { Icons } from '../../frame/Icons';
import { WindowedList } from '../../frame/WindowedList';
import { percentOf } from './learningFormat';

/** An entry's usual height, and the panel's space between entries. */
const ENTRY_HEIGHT = 153;
const ENTRY_GAP = 12;
const experienceKey = (experience: Experience) => experience.id;

const LibraryEntry = memo(function LibraryEntry({ experience }: { experience: Experience }) {
  return (
    <div className="mc-exp" data-testid="mc-library-exp">
      <b>{experience.action}</b>
      <div className="dim">情境：{experience.situation}</div>
      <div className="dim">结果：{experience.outcome}</div>
      <div className="mc-exp-badges">
        <span className="badge badge-success">置信 {percentOf(experience.confidence)}%</span>
      </div>
      <small className="dim">
        尝试 {experience.attempts} · 成功 {experience.ok_count} · 失败 {experience.fail_count} · 复用{' '}
        {experience.reuse_count}
      </small>
    </div>
  );
});

const renderEntry = (experience: Experience) => <LibraryEntry experience={experience} />;

export function ExperienceLibraryTab({ experiences }: { experiences: Experience[] }) {
  return (
    <section className="mc-panel glass">
      <div className="mc-title">
        <Icons.Book size={16} /> 企业经验库 <span className="dim">· 稳定有效的升格，长期无用的退役</span>
      </div>
      <WindowedList
        items={experiences}
        itemKey={experienceKey}
        rowHeight={ENTRY_HEIGHT}
        gap={ENTRY_GAP}
        renderItem={renderEntry}
      />
      {experiences.length === 0 && <div className="mc-empty">经验库为空</div>}
    </section>
  );
}
