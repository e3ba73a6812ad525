// The organisation's learning curve: first-pass rate as archived loops accumulate, with its summary.
import { useId } from 'react';
import type { LoopCurve } from '../../api/loops';
import { Icons } from '../../kit/Icons';
import { figureText, LoadFailedLine } from '../../kit/LoadFailedLine';
import { cutText } from '../../lib/cutText';
import { uniqueKeys } from '../../lib/rowKeys';
import { countOf } from '../../lib/readers';
import {
  CURVE_HEIGHT,
  CURVE_PADDING,
  CURVE_WIDTH,
  curveCoordinates,
  curvePoints,
  describeImprovement,
  rateColor,
} from './loopGeometry';
import { percentText } from './learningText';
import { OneLine } from '../../kit/OneLine';
import { LABEL_LIMIT } from './learningFormat';
import { PanelTitle } from './PanelTitle';

const TONE_COLOR = { up: 'var(--success)', down: 'var(--danger)', flat: 'var(--text-2)' };
const GRID_LINES = [CURVE_PADDING, CURVE_HEIGHT / 2, CURVE_HEIGHT - CURVE_PADDING];

export function LoopCurvePanel({ curve, failed }: { curve: LoopCurve | null; failed: boolean }) {
  const points = curve?.points ?? [];
  return (
    <section className="ln-panel glass" data-testid="ln-curve">
      <PanelTitle
        className="ln-title"
        icon="Target"
        size={17}
        text="组织学习曲线"
        note="一次通过率随完工 Loop 累积而抬升 · 尺子量组织级结果（P3）"
      />
      {points.length === 0 ? (
        <>
          <LoadFailedLine failed={failed} />
          <div className="ln-empty muted">
            <Icons.Info size={18} />
            还没有完工的 Loop，完成一个项目并归档后即可看到组织学习曲线
          </div>
        </>
      ) : (
        <div className="ln-curve-wrap">
          <CurveDrawing points={points} />
          <CurveSummary summary={curve?.summary} />
        </div>
      )}
    </section>
  );
}

function CurveDrawing({ points }: { points: LoopCurve['points'] }) {
  const gradient = `ln-curve-grad-${useId().replace(/:/g, '')}`;
  const coordinates = curveCoordinates(points);
  const keys = uniqueKeys(points.map((point) => point.seq));
  return (
    <div className="ln-curve">
      <svg
        viewBox={`0 0 ${CURVE_WIDTH} ${CURVE_HEIGHT}`}
        preserveAspectRatio="none"
        role="img"
        aria-label="组织学习曲线"
      >
        <defs>
          {/* Spread over the drawing's width, not the line's box: a flat line has a box without
              height, in which a box-relative gradient paints nothing. */}
          <linearGradient id={gradient} gradientUnits="userSpaceOnUse" x1="0" y1="0" x2={CURVE_WIDTH} y2="0">
            <stop offset="0" stopColor="#4F8DFF" />
            <stop offset="0.55" stopColor="#7B5CFF" />
            <stop offset="1" stopColor="#2DD4A7" />
          </linearGradient>
        </defs>
        {GRID_LINES.map((y) => (
          <line
            key={y}
            x1={CURVE_PADDING}
            x2={CURVE_WIDTH - CURVE_PADDING}
            y1={y}
            y2={y}
            stroke="var(--panel-border)"
            strokeWidth={1}
          />
        ))}
        <polyline
          points={curvePoints(points)}
          fill="none"
          stroke={`url(#${gradient})`}
          strokeWidth={2.6}
          strokeLinejoin="round"
          strokeLinecap="round"
        />
        {points.map((point, i) => (
          <circle
            key={keys[i]}
            data-testid="ln-curve-point"
            cx={coordinates[i].x}
            cy={coordinates[i].y}
            r={3.6}
            fill="#0B1020"
            stroke={rateColor(point.avg_first_pass)}
            strokeWidth={2}
          >
            <title>
              {`${cutText(point.label)} · 累计 ${figureText(point.total_loops)} 条 · 一次通过率 ${percentText(point.avg_first_pass)} · 闭环率 ${percentText(point.avg_closure)}`}
            </title>
          </circle>
        ))}
      </svg>
      <div className="ln-axis">
        <span>0%</span>
        <span>完工序列 →</span>
        <span>100%</span>
      </div>
      <div className="ln-axis">
        <OneLine limit={LABEL_LIMIT} text={points[0].label} />
        <OneLine limit={LABEL_LIMIT} text={points[points.length - 1].label} />
      </div>
    </div>
  );
}

function CurveSummary({ summary }: { summary: LoopCurve['summary'] | undefined }) {
  const improvement = describeImprovement(summary?.improvement);
  return (
    <div className="ln-summary" data-testid="ln-summary">
      <div className="ln-figure">
        <b>{countOf(summary?.total_loops)}</b>
        <span>累计 Loop 数</span>
      </div>
      <div className="ln-figure">
        <b>{percentText(summary?.avg_first_pass)}</b>
        <span>平均一次通过率</span>
      </div>
      <div className="ln-figure">
        <b>{percentText(summary?.avg_closure)}</b>
        <span>平均闭环率</span>
      </div>
      <div className="ln-figure">
        <b style={{ color: TONE_COLOR[improvement.tone] }}>{improvement.text}</b>
        <span>最近 vs 最初</span>
      </div>
    </div>
  );
}
