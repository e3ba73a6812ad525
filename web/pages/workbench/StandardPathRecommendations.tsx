import type { StandardPathMatch } from '../../api/standardPaths';
import { figure } from '../../api/executionFigures';
import { Icons } from '../../frame/Icons';

export interface StandardPathRecommendationsProps {
  matches: readonly StandardPathMatch[];
  adoptedId: string | null;
  onAdopt: (match: StandardPathMatch) => void;
}

/** A 0..1 rate as a whole percentage figure. */
const wholePercent = (rate: unknown): string => (figure(rate) * 100).toFixed(0);

const pathFigures = (match: StandardPathMatch): string =>
  `第 ${figure(match.cycle)} 轮 · 一次通过 ${wholePercent(match.first_pass_rate)}% · 复用 ${figure(match.avg_reuse)} 次 · 匹配度 ${wholePercent(match.score)}%`;

/** The verified paths matched to the first turn, each offered for reference. */
export function StandardPathRecommendations({
  matches,
  adoptedId,
  onAdopt,
}: StandardPathRecommendationsProps) {
  return (
    <section className="wb-pathrec glass" data-testid="standard-path-recommend">
      <div className="pathrec-title">
        <Icons.Spark size={16} /> 命中同类标准路径 <span className="dim">· 已验证路径，一键参考</span>
      </div>
      {matches.map((match) => {
        const adopted = adoptedId !== null && match.id === adoptedId;
        return (
          <div className="pathrec-row" key={match.id}>
            <div className="pathrec-info">
              <b>{match.task_key}</b>
              <div>{pathFigures(match)}</div>
              <div className="dim">目标：{match.goal}</div>
            </div>
            <button type="button" className="btn btn-sm" disabled={adopted} onClick={() => onAdopt(match)}>
              {adopted ? '已采用' : '参考此路径'}
            </button>
          </div>
        );
      })}
      <div className="pathrec-hint">仅带入目标与成功标准作为参考，不自动套用方案——关键判断仍由您确认。</div>
    </section>
  );
}
