import { describe, expect, it } from 'vitest';
import { curvePoints, describeImprovement, layoutCircle, rateColor } from './loopGeometry';

const point = (avg_first_pass: number, seq = avg_first_pass) => ({
  seq,
  label: `P${seq}`,
  total_loops: 1,
  avg_first_pass,
  avg_closure: 1,
});

describe('curve points', () => {
  it.each([
    ['no points', [], ''],
    ['one point', [point(0.5)], '280,90'],
    ['rates 0 and 1', [point(0), point(1)], '16,164 544,16'],
    ['a rate above 1 at the top line', [point(1.4), point(-0.2)], '16,16 544,164'],
    [
      'three points rounded to 1 decimal',
      [point(0.333, 1), point(0.5, 2), point(0.9, 3)],
      '16,114.7 280,90 544,30.8',
    ],
  ])('%s', (_case, points, text) => {
    expect(curvePoints(points)).toBe(text);
  });
});

describe('improvement', () => {
  it.each([
    [0.004, '持平', 'flat'],
    [0.006, '↑ +1pt', 'up'],
    [-0.2, '↓ -20pt', 'down'],
    [undefined, '持平', 'flat'],
  ])('%s reads %s', (improvement, text, tone) => {
    expect(describeImprovement(improvement)).toEqual({ text, tone });
  });
});

describe('rate colours', () => {
  it.each([
    [0.8, '#2DD4A7'],
    [1, '#2DD4A7'],
    [0.5, '#F5A524'],
    [0.499, '#F87171'],
  ])('%d is %s', (rate, color) => {
    expect(rateColor(rate)).toBe(color);
  });
});

describe('circle layout', () => {
  it.each([
    [0, []],
    [1, [{ x: 200, y: 200 }]],
    [
      4,
      [
        { x: 200, y: 60 },
        { x: 340, y: 200 },
        { x: 200, y: 340 },
        { x: 60, y: 200 },
      ],
    ],
    [
      3,
      [
        { x: 200, y: 60 },
        { x: 321.2, y: 270 },
        { x: 78.8, y: 270 },
      ],
    ],
  ])('%i nodes', (count, positions) => {
    expect(layoutCircle(count)).toEqual(positions);
  });
});
