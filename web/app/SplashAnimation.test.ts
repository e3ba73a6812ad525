import { describe, expect, it } from 'vitest';
import { createParticles, ringPlace, splashPixelRatio, splashProgress } from './SplashAnimation';

describe('splash animation', () => {
  it('places particles on the ring around the centre for the start size', () => {
    const size = { width: 1000, height: 800 };
    const first = ringPlace(0, size);
    expect(first.x).toBeCloseTo(500 + 145 * 1.5);
    expect(first.y).toBeCloseTo(370);
    const quarter = ringPlace(65, size); // a = π/2: ρ = 130 + 24 sin(3π) + 15 cos(3π/2) = 130
    expect(quarter.x).toBeCloseTo(500);
    expect(quarter.y).toBeCloseTo(370 + 130);
  });

  it('creates 260 particles within their ranges', () => {
    const low = createParticles({ width: 100, height: 50 }, () => 0);
    const high = createParticles({ width: 100, height: 50 }, () => 0.999999);
    expect(low).toHaveLength(260);
    expect(low[0]).toMatchObject({ x: 0, y: 0, r: 0.6, hue: 200, sp: 0.018 });
    expect(high[0].r).toBeCloseTo(2.5);
    expect(high[0].hue).toBeCloseTo(290);
    expect(high[0].sp).toBeCloseTo(0.044);
    expect(high[0].x).toBeLessThan(100);
  });

  it.each([
    [undefined, 1],
    [0, 1],
    [1.5, 1.5],
    [3, 2],
  ])('uses pixel ratio %s as %s', (ratio, used) => {
    expect(splashPixelRatio(ratio)).toBe(used);
  });

  it('eases in over the first 2.1 s and ends at 5 s', () => {
    expect(splashProgress(0)).toEqual({ m: 0, h: 0 });
    expect(splashProgress(1050).h).toBeCloseTo(1 - 0.5 ** 3);
    expect(splashProgress(2100).h).toBe(1);
    expect(splashProgress(9000)).toEqual({ m: 1, h: 1 });
  });
});
