import { describe, expect, it } from 'vitest';
import { glowSpot, spotReach } from './SplashSprites';

describe('splash particle glow', () => {
  it('adds nothing where the canvas shadow it replaces adds nothing', () => {
    expect(glowSpot(2, 0, 1).strength).toBe(0);
    expect(spotReach(0.9 / 510)).toBe(0);
    expect(spotReach(1)).toBe(3.2);
  });

  it('spreads as the blur in device pixels and the disc together, whatever the pixel ratio', () => {
    expect(glowSpot(2, 14, 1).sigma).toBeCloseTo(Math.sqrt(49 + 1));
    // At ratio 2 the disc is 4 device pixels wide in radius; the blur stays 14 device pixels.
    expect(glowSpot(2, 14, 2).sigma).toBeCloseTo(Math.sqrt(49 + 4) / 2);
    expect(glowSpot(2, 14, 1).strength).toBeCloseTo(4 / (2 * 50));
  });
});
