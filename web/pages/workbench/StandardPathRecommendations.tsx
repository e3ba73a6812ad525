import type { StandardPathMatch } from '../../api/standardPaths';
import { Icons } from '../../kit/Icons';
import { FIGURE_UNAVAILABLE, figureText } from '../../kit/LoadFailedLine';
import { uniqueKeys } from '../../lib/rowKeys';
import { messageText } from './shortTexts';
import { nameText } from '../../lib/cutText';
import { wholePercentText } from '../../lib/figureText';

export interface StandardPathRecommendationsProps {
  matches: readonly StandardPathMatch[];
  adoptedId: string | null;
  onAdopt: (match: StandardPathMatch) => void;
}

const NO_ID_TITLE = '该路径缺少编号，无法参考';

const rateText = (rate: number | undefined): string =>
  rate === undefined ? FIGURE_UNAVAILABLE : `${wholePercentText(rate)}%`;

// A figure the platform left out is unknown, except the match score, which reads 0 when absent.
const pathFigures = (match: StandardPathMatch): string =>
  `第 ${figureText(match.cycle)} 轮 · 一次通过 ${rateText(match.first_pass_rate)} · 复用 ${figureText(match.avg_reuse)} 次 · 匹配度 ${wholePercentText(match.score ?? 0)}%`;

/** The verified paths matched to the first turn, each offered for reference. */
export function StandardPathRecommendations({
  matches,
  adoptedId,
  onAdopt,
}: StandardPathRecommendationsProps) {
  const keys = uniqueKeys(matches.map((match) => match.id));
  return (
    <section className="wb-pathrec glass" data-testid="standard-path-recommend">
      <div className="pathrec-title">
        <Icons.Spark size={16} /> 命中同类标准路径 <span className="dim">· 已验证路径，一键参考</span>
      </div>
      {matches.map((match, index) => {
        const adopted = match.id !== '' && match.id === adoptedId;
        return (
          <div className="pathrec-row" key={keys[index]}>
            <div className="pathrec-info">
              <b className="wrap-any" title={match.task_key}>
                {nameText(match.task_key)}
              </b>
              <div>{pathFigures(match)}</div>
              <div className="dim wrap-any">目标：{messageText(match.goal)}</div>
            </div>
            <button
              type="button"
              className="btn btn-sm"
              disabled={adopted || !match.id}
              title={match.id ? undefined : NO_ID_TITLE}
              onClick={() => onAdopt(match)}
            >
              {adopted ? '已采用' : '参考此路径'}
            </button>
          </div>
        );
      })}
      <div className="pathrec-hint">仅带入目标与成功标准作为参考，不自动套用方案——关键判断仍由您确认。</div>
    </section>
  );
}
