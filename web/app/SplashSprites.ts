// The splash particles' glow from sprites instead of a canvas shadow per particle per frame.
// Every particle's glow spot is painted once, in its own colour, into one atlas; each frame only
// scales, fades and places it under the particle's disc.
//
// A canvas shadow is the shape's coverage blurred with a Gaussian of standard deviation blur / 2
// in device pixels (the transform does not touch it). For the splash's small discs that is, very
// nearly, a Gaussian spot whose variance is the blur's plus the disc's (R² / 4) and whose mass is
// the disc's area.

import type { SplashContext, SplashParticle } from './SplashAnimation';

/** The spot's standard deviation in the atlas, in pixels; its cell holds it to 3.2 σ. */
const SPOT_SIGMA = 8;
const SPOT_REACH = 3.2;
const SPOT_CELL = 2 * Math.ceil(SPOT_SIGMA * SPOT_REACH) + 2;
const SPOT_STOPS = 24;
const COLUMNS = 20;

export interface ParticleSprites {
  atlas: ImageBitmap;
  ratio: number;
  /** Each particle's colour at full alpha, for its disc. */
  colours: string[];
}

/** A particle's colour: its hue at 90 % saturation and 68 % lightness. */
const particleColour = (hue: number, alpha = 1) => `hsla(${hue},90%,68%,${alpha})`;

const spotCorner = (u: number) => ({
  sx: (u % COLUMNS) * SPOT_CELL,
  sy: Math.floor(u / COLUMNS) * SPOT_CELL,
});

function paintSpot(ctx: OffscreenCanvasRenderingContext2D, hue: number, u: number) {
  const { sx, sy } = spotCorner(u);
  const [x, y] = [sx + SPOT_CELL / 2, sy + SPOT_CELL / 2];
  const spot = ctx.createRadialGradient(x, y, 0, x, y, SPOT_SIGMA * SPOT_REACH);
  for (let i = 0; i < SPOT_STOPS; i++) {
    const t = i / (SPOT_STOPS - 1);
    spot.addColorStop(
      t,
      particleColour(hue, i === SPOT_STOPS - 1 ? 0 : Math.exp(-((t * SPOT_REACH) ** 2) / 2)),
    );
  }
  ctx.fillStyle = spot;
  ctx.fillRect(sx, sy, SPOT_CELL, SPOT_CELL);
}

/** Paints every particle's glow spot into one image, for pixel `ratio`. */
export function createParticleSprites(particles: SplashParticle[], ratio: number): ParticleSprites {
  const canvas = new OffscreenCanvas(COLUMNS * SPOT_CELL, Math.ceil(particles.length / COLUMNS) * SPOT_CELL);
  const ctx = canvas.getContext('2d')!;
  particles.forEach((particle, u) => paintSpot(ctx, particle.hue, u));
  // Drawn from a bitmap, the atlas is not copied again for every particle of every frame.
  return {
    atlas: canvas.transferToImageBitmap(),
    ratio,
    colours: particles.map((particle) => particleColour(particle.hue)),
  };
}

/**
 * The glow of a disc of `radius` CSS pixels with a shadow blur of `blur` device pixels at pixel
 * `ratio`: the spot's standard deviation in CSS pixels and its strength (its peak) before the
 * shadow colour's and the fill's alpha. Nothing without blur.
 */
export function glowSpot(radius: number, blur: number, ratio: number): { sigma: number; strength: number } {
  if (blur <= 0) return { sigma: 0, strength: 0 };
  const disc = radius * ratio;
  const variance = (blur / 2) ** 2 + disc ** 2 / 4;
  return { sigma: Math.sqrt(variance) / ratio, strength: Math.min(1, disc ** 2 / (2 * variance)) };
}

/**
 * How far, in standard deviations, a spot of peak alpha `peak` reaches before it adds less than
 * half a colour level, which the canvas rounds away: at most the atlas's reach, 0 when nothing.
 */
export function spotReach(peak: number): number {
  const levels = 2 * 255 * peak;
  return levels > 1 ? Math.min(SPOT_REACH, Math.sqrt(2 * Math.log(levels))) : 0;
}

/**
 * Draws particle u centred on (x, y) as a filled circle with a shadow would: its disc of `radius`
 * at `alpha` over its glow for a shadow blur of `blur` device pixels at 0.85 `alpha`. Answers how
 * far from (x, y) it drew, in CSS pixels.
 */
export function drawParticle(
  ctx: SplashContext,
  sprites: ParticleSprites,
  u: number,
  at: { x: number; y: number; radius: number },
  look: { blur: number; alpha: number },
): number {
  const glow = glowSpot(at.radius, look.blur, sprites.ratio);
  const peak = 0.85 * look.alpha * glow.strength;
  const reach = spotReach(peak);
  const drawn = reach * glow.sigma;
  if (reach > 0) {
    const { sx, sy } = spotCorner(u);
    const source = reach * SPOT_SIGMA;
    ctx.globalAlpha = peak;
    ctx.drawImage(
      sprites.atlas,
      sx + SPOT_CELL / 2 - source,
      sy + SPOT_CELL / 2 - source,
      2 * source,
      2 * source,
      at.x - drawn,
      at.y - drawn,
      2 * drawn,
      2 * drawn,
    );
  }
  ctx.globalAlpha = look.alpha;
  ctx.fillStyle = sprites.colours[u];
  ctx.beginPath();
  ctx.arc(at.x, at.y, at.radius, 0, 2 * Math.PI);
  ctx.fill();
  return Math.max(drawn, at.radius);
}
