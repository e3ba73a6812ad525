// The splash screen's canvas: particles that gather on a ring, glow, turning rings and a node ring.
import { clearArea, emptyArea, includeInArea, type DrawnArea } from './SplashDrawnArea';
import { createParticleSprites, drawParticle, type ParticleSprites } from './SplashSprites';

export const SPLASH_DURATION_MS = 5000;
/** When the splash moves to phase 1 and to phase 2, in milliseconds after it was shown. */
export const SPLASH_PHASE_TIMES = [1700, 3400] as const;
export const SPLASH_PARTICLE_COUNT = 260;

export interface SplashParticle {
  x: number;
  y: number;
  tx: number;
  ty: number;
  r: number;
  hue: number;
  sp: number;
}

export interface Size {
  width: number;
  height: number;
}

/** The splash draws on the page's own canvas or, from a worker, on the canvas handed to it. */
export type SplashContext = CanvasRenderingContext2D | OffscreenCanvasRenderingContext2D;

/** The window's pixel ratio, at most 2, 1 when unknown. */
export function splashPixelRatio(devicePixelRatio: number | undefined): number {
  return Math.min(devicePixelRatio || 1, 2);
}

const center = ({ width, height }: Size) => ({ cx: width / 2, cy: height / 2 - 30 });

/** Particle u's place on the ring, for the window size when the splash was shown. */
export function ringPlace(u: number, size: Size): { x: number; y: number } {
  const a = (u / SPLASH_PARTICLE_COUNT) * 2 * Math.PI;
  const rho = 130 + 24 * Math.sin(6 * a) + 15 * Math.cos(3 * a);
  const { cx, cy } = center(size);
  return { x: cx + Math.cos(a) * rho * 1.5, y: cy + Math.sin(a) * rho };
}

export function createParticles(size: Size, random: () => number = Math.random): SplashParticle[] {
  return Array.from({ length: SPLASH_PARTICLE_COUNT }, (_, u) => {
    const place = ringPlace(u, size);
    return {
      x: random() * size.width,
      y: random() * size.height,
      tx: place.x,
      ty: place.y,
      r: 0.6 + random() * 1.9,
      hue: 200 + random() * 90,
      sp: 0.018 + random() * 0.026,
    };
  });
}

/** Sizes the canvas's backing store to the window at the pixel ratio and draws in CSS pixels. */
export function fitBackingStore(
  canvas: HTMLCanvasElement | OffscreenCanvas,
  context: SplashContext,
  size: Size,
  ratio: number,
) {
  canvas.width = Math.round(size.width * ratio);
  canvas.height = Math.round(size.height * ratio);
  context.setTransform(ratio, 0, 0, ratio, 0, 0);
}

/** The particles settle during the first 42 % of the splash (2.1 s). */
export const SPLASH_SETTLE_SHARE = 0.42;

/** Animation progress and its ease. */
export function splashProgress(elapsed: number): { m: number; h: number } {
  const m = Math.min(elapsed / SPLASH_DURATION_MS, 1);
  return { m, h: 1 - (1 - Math.min(m / SPLASH_SETTLE_SHARE, 1)) ** 3 };
}

function drawCircle(ctx: SplashContext, x: number, y: number, radius: number) {
  ctx.beginPath();
  ctx.arc(x, y, radius, 0, Math.PI * 2);
}

/** How far from the centre the rings and the node ring reach, their line widths and dots included. */
const DASHED_RING_REACH = 221;
const NODE_RING_REACH = 199;

function drawRings(ctx: SplashContext, cx: number, cy: number, elapsed: number, h: number) {
  const b = (h - 0.35) * 0.6;
  ctx.save();
  ctx.translate(cx, cy);
  ctx.rotate(elapsed * 0.0004);
  ctx.setLineDash([4, 10]);
  ctx.lineWidth = 1.2;
  ctx.strokeStyle = `rgba(123,92,255,${b})`;
  drawCircle(ctx, 0, 0, 220);
  ctx.stroke();
  ctx.restore();

  ctx.save();
  ctx.translate(cx, cy);
  ctx.rotate(-elapsed * 0.0006);
  ctx.lineWidth = 1;
  ctx.strokeStyle = `rgba(34,211,238,${0.8 * b})`;
  drawCircle(ctx, 0, 0, 178);
  ctx.stroke();
  ctx.restore();
}

function drawNodeRing(ctx: SplashContext, cx: number, cy: number, elapsed: number) {
  const alpha = Math.min((elapsed - SPLASH_PHASE_TIMES[0]) / 600, 1) * 0.35;
  const node = (p: number) => {
    const angle = (p / 8) * 2 * Math.PI + elapsed * 0.0002;
    return { x: cx + Math.cos(angle) * 196, y: cy + Math.sin(angle) * 196 };
  };
  for (let p = 0; p < 8; p++) {
    const from = node(p);
    const to = node(p + 1);
    ctx.beginPath();
    ctx.moveTo(from.x, from.y);
    ctx.lineTo(to.x, to.y);
    ctx.lineWidth = 0.8;
    ctx.strokeStyle = `rgba(79,141,255,${alpha})`;
    ctx.stroke();
    drawCircle(ctx, from.x, from.y, 3);
    ctx.fillStyle = `rgba(34,211,238,${2 * alpha})`;
    ctx.fill();
  }
}

/** What the frames draw with: the particles, the images painted once for them, what was drawn. */
export interface SplashScene {
  particles: SplashParticle[];
  sprites?: ParticleSprites;
  /** Where the last frame drew; unknown before the first frame and after the canvas was refitted. */
  drawn?: DrawnArea;
}

/**
 * After the canvas was fitted (which blanks it): paints the particles' images anew when the pixel
 * ratio changed (and the first time), and has the next frame clear the whole canvas.
 */
export function refitScene(scene: SplashScene, ratio: number) {
  if (scene.sprites?.ratio !== ratio) scene.sprites = createParticleSprites(scene.particles, ratio);
  scene.drawn = undefined;
}

/** Moves each particle one step towards its place and draws it, adding where it drew to `area`. */
function drawParticles(
  ctx: SplashContext,
  scene: SplashScene,
  elapsed: number,
  phase: number,
  h: number,
  area: DrawnArea,
) {
  const { sprites } = scene;
  const look = { blur: 14 * h, alpha: 0.3 + 0.6 * h };
  scene.particles.forEach((particle, u) => {
    particle.x += (particle.tx - particle.x) * particle.sp * (0.4 + h);
    particle.y += (particle.ty - particle.y) * particle.sp * (0.4 + h);
    const sway = phase >= 1 ? 3 * Math.sin(elapsed * 0.001 + particle.x * 0.01) : 0;
    const at = { x: particle.x + sway, y: particle.y, radius: particle.r * (0.6 + 0.7 * h) };
    if (sprites) includeInArea(area, at.x, at.y, drawParticle(ctx, sprites, u, at, look));
  });
  ctx.globalAlpha = 1;
}

/**
 * Draws one frame, moving the particles one step towards their places. The backdrop glow is not
 * drawn here: it lies on layers of its own under the canvas (see `glowAlphas`).
 */
export function drawSplashFrame(
  ctx: SplashContext,
  scene: SplashScene,
  elapsed: number,
  phase: number,
  size: Size,
): void {
  const { h } = splashProgress(elapsed);
  const { cx, cy } = center(size);
  clearArea(ctx, scene.drawn, size.width, size.height);
  const area = emptyArea();
  if (h > 0.35) {
    drawRings(ctx, cx, cy, elapsed, h);
    includeInArea(area, cx, cy, DASHED_RING_REACH);
  }
  drawParticles(ctx, scene, elapsed, phase, h, area);
  if (phase >= 1) {
    drawNodeRing(ctx, cx, cy, elapsed);
    includeInArea(area, cx, cy, NODE_RING_REACH);
  }
  scene.drawn = area;
}
