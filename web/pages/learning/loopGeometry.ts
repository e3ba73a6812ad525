// Drawing geometry, colours and texts of the loop network page; all figures come from the platform.
import type { LoopCurve } from '../../api/loops';
import { roundTo } from '../../state/workflowMetrics';
import { clamp, figureOr0 } from './learningText';

export const CURVE_WIDTH = 560;
export const CURVE_HEIGHT = 180;
export const CURVE_PADDING = 16;
export const NETWORK_CENTRE = 200;
export const NETWORK_RADIUS = 140;

export type Point = { x: number; y: number };
type CurvePoint = Pick<LoopCurve['points'][number], 'avg_first_pass'>;

/** Green from 80 %, amber from 50 %, red below (also without a rate). */
export function rateColor(value: number | undefined): string {
  const rate = figureOr0(value);
  if (rate >= 0.8) return '#2DD4A7';
  if (rate >= 0.5) return '#F5A524';
  return '#F87171';
}

/** Where each curve point sits: evenly along the width, higher for a better first-pass rate. */
export function curveCoordinates(points: readonly CurvePoint[]): Point[] {
  const innerWidth = CURVE_WIDTH - 2 * CURVE_PADDING;
  const innerHeight = CURVE_HEIGHT - 2 * CURVE_PADDING;
  const n = points.length;
  return points.map((point, i) => {
    const x = n === 1 ? CURVE_WIDTH / 2 : CURVE_PADDING + (i / (n - 1)) * innerWidth;
    const rate = clamp(figureOr0(point.avg_first_pass), 0, 1);
    const y = CURVE_HEIGHT - CURVE_PADDING - rate * innerHeight;
    return { x: roundTo(x, 1), y: roundTo(y, 1) };
  });
}

/** The polyline's points text: "x,y" pairs joined by blanks; empty without points. */
export const curvePoints = (points: readonly CurvePoint[]): string =>
  curveCoordinates(points)
    .map(({ x, y }) => `${x},${y}`)
    .join(' ');

export type Tone = 'up' | 'down' | 'flat';

/** The latest against the first point of the curve, in points. */
export function describeImprovement(improvement: number | undefined): { text: string; tone: Tone } {
  const value = figureOr0(improvement);
  const points = Math.round(value * 100);
  if (value > 0.005) return { text: `↑ +${points}pt`, tone: 'up' };
  if (value < -0.005) return { text: `↓ ${points}pt`, tone: 'down' };
  return { text: '持平', tone: 'flat' };
}

/** `count` positions on a circle, the first at the top and the others clockwise. */
export function layoutCircle(count: number): Point[] {
  if (count <= 0) return [];
  if (count === 1) return [{ x: NETWORK_CENTRE, y: NETWORK_CENTRE }];
  return Array.from({ length: count }, (_, a) => {
    const angle = -Math.PI / 2 + (a * 2 * Math.PI) / count;
    return {
      x: roundTo(NETWORK_CENTRE + NETWORK_RADIUS * Math.cos(angle), 1),
      y: roundTo(NETWORK_CENTRE + NETWORK_RADIUS * Math.sin(angle), 1),
    };
  });
}
