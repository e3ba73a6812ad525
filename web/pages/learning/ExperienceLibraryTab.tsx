// The formal experience library.
import type { Experience } from '../../api/memory';
import { Icons } from '../../frame/Icons';
import { percentOf } from './learningFormat';

export function ExperienceLibraryTab({ experiences }: { experiences: Experience[] }) {
  return (
    <section className="mc-panel glass">
      <div className="mc-title">
        <Icons.Book size={16} /> 企业经验库 <span className="dim">· 稳定有效的升格，长期无用的退役</span>
      </div>
      {experiences.map((experience) => (
        <div key={experience.id} className="mc-exp" data-testid="mc-library-exp">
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
      ))}
      {experiences.length === 0 && <div className="mc-empty">经验库为空</div>}
    </section>
  );
}
