import { describe, expect, it } from 'vitest';
import { splashProgress } from './SplashAnimation';
import { GLOW_SETTLE_MS, glowAlphas, glowKeyframes } from './SplashBackdrop';

/** The opacity the compositor shows `t` ms into the fade: straight between keyframes. */
function playedOpacity(frames: Keyframe[], t: number): number {
  const offset = t / GLOW_SETTLE_MS;
  const next = frames.findIndex((frame) => frame.offset! > offset);
  if (next === -1) return frames.at(-1)!.opacity as number;
  const [a, b] = [frames[next - 1], frames[next]];
  const share = (offset - a.offset!) / (b.offset! - a.offset!);
  return (a.opacity as number) + share * ((b.opacity as number) - (a.opacity as number));
}

describe('splash glow fade', () => {
  it.each(['inner', 'middle'] as const)(
    'plays the %s stop alpha of every frame within a tenth of a colour level, phase step included',
    (stop) => {
      const frames = glowKeyframes(stop);
      for (const t of [0, 25, 525, 1025, 1399, 1699, 1700, 1725, 2075, 2100, 4000]) {
        const exact = glowAlphas(splashProgress(t).h, t >= 1700 ? 1 : 0)[stop];
        expect(Math.abs(playedOpacity(frames, t) - exact)).toBeLessThan(0.1 / 255);
      }
    },
  );
});
