import { describe, expect, it } from 'vitest';
import { createParticles, drawSplashFrame, type SplashScene } from './SplashAnimation';

interface Box {
  left: number;
  top: number;
  right: number;
  bottom: number;
}

/** A 2D context that notes the boxes of what it draws and the rectangles it clears. */
function recordingContext() {
  const drawn: Box[] = [];
  const cleared: Box[] = [];
  let offset = { x: 0, y: 0 };
  const box = (x: number, y: number, w: number, h: number) => ({
    left: x,
    top: y,
    right: x + w,
    bottom: y + h,
  });
  const ctx = {
    clearRect: (x: number, y: number, w: number, h: number) => cleared.push(box(x, y, w, h)),
    arc: (x: number, y: number, r: number) =>
      drawn.push(box(offset.x + x - r, offset.y + y - r, 2 * r, 2 * r)),
    drawImage: (...args: number[]) => drawn.push(box(args[5], args[6], args[7], args[8])),
    moveTo: (x: number, y: number) => drawn.push(box(x, y, 0, 0)),
    lineTo: (x: number, y: number) => drawn.push(box(x, y, 0, 0)),
    translate: (x: number, y: number) => (offset = { x, y }),
    restore: () => (offset = { x: 0, y: 0 }),
  };
  const context = new Proxy(ctx as Record<string, unknown>, {
    get: (target, name) => target[name as string] ?? (() => undefined),
    set: () => true,
  }) as unknown as CanvasRenderingContext2D;
  return { context, drawn, cleared };
}

const inside = (inner: Box, outer: Box) =>
  inner.left >= outer.left &&
  inner.top >= outer.top &&
  inner.right <= outer.right &&
  inner.bottom <= outer.bottom;

describe('splash frames clear what the frame before drew', () => {
  const size = { width: 1360, height: 860 };

  it.each([
    ['while the particles fly in', 400, 0],
    ['once they have gathered, with the rings', 3000, 1],
  ])('%s', (_name, elapsed, phase) => {
    const particles = createParticles(size);
    if (phase) particles.forEach((particle) => Object.assign(particle, { x: particle.tx, y: particle.ty }));
    const sprites = { atlas: {} as ImageBitmap, ratio: 1, colours: particles.map(() => 'red') };
    const scene: SplashScene = { particles, sprites };
    const first = recordingContext();
    drawSplashFrame(first.context, scene, elapsed, phase, size);
    expect(first.cleared).toEqual([{ left: 0, top: 0, right: size.width, bottom: size.height }]);

    const second = recordingContext();
    drawSplashFrame(second.context, scene, elapsed + 16, phase, size);
    expect(second.cleared).toHaveLength(1);
    const missed = first.drawn.filter((shape) => !inside(shape, second.cleared[0]));
    expect(missed).toEqual([]);
    if (elapsed >= 3000)
      expect(second.cleared[0].right - second.cleared[0].left).toBeLessThan(size.width / 2);
  });
});
