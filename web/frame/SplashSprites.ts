// The splash particles drawn from sprites instead of a canvas shadow and a path each per frame.
// Every particle's glow spot and disc are painted once, in its own colour, into one atlas; each
// frame only scales, fades and places them.
//
// A canvas shadow is the shape's coverage blurred with a Gaussian of standard deviation blur / 2
// in device pixels (the transform does not touch it). For the splash's small discs that is, very
// nearly, a Gaussian spot whose variance is the blur's plus the disc's (R² / 4) and whose mass is
// the disc's area.

import type { SplashParticle } from './SplashAnimation';

/** The glow spot's standard deviation in the atlas, in pixels; its cell holds it to 3.2 σ. */
const SPOT_SIGMA = 8;
const SPOT_REACH = 3.2;
const SPOT_CELL = 2 * Math.ceil(SPOT_SIGMA * SPOT_REACH) + 2;
const SPOT_STOPS = 24;
/** The disc's radius at full growth: its drawn radius once the particles have settled. */
const FULL_GROWTH = 1.3;
const COLUMNS = 20;

export interface ParticleSprites {
  atlas: HTMLCanvasElement;
  ratio: number;
  /** Each particle's settled disc radius in CSS pixels. */
  settled: number[];
  discCell: number;
  /** Where the discs' cells begin below the glow spots' cells. */
  discBand: number;
}

/** A particle's colour: its hue at 90 % saturation and 68 % lightness. */
const particleColour = (hue: number, alpha = 1) => `hsla(${hue},90%,68%,${alpha})`;

const spotCorner = (u: number) => ({
  sx: (u % COLUMNS) * SPOT_CELL,
  sy: Math.floor(u / COLUMNS) * SPOT_CELL,
});

const discCorner = ({ discCell, discBand }: ParticleSprites, u: number) => ({
  sx: (u % COLUMNS) * discCell,
  sy: discBand + Math.floor(u / COLUMNS) * discCell,
});

function paintSpot(ctx: CanvasRenderingContext2D, hue: number, sx: number, sy: number) {
  const x = sx + SPOT_CELL / 2;
  const y = sy + SPOT_CELL / 2;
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

/** Paints every particle's glow spot and its settled disc at pixel `ratio` into one canvas. */
export function createParticleSprites(particles: SplashParticle[], ratio: number): ParticleSprites | null {
  const settled = particles.map((particle) => particle.r * FULL_GROWTH);
  const discCell = 2 * Math.ceil(Math.max(...settled) * ratio) + 4;
  const rows = Math.ceil(particles.length / COLUMNS);
  const sprites = {
    atlas: document.createElement('canvas'),
    ratio,
    settled,
    discCell,
    discBand: rows * SPOT_CELL,
  };
  sprites.atlas.width = COLUMNS * Math.max(SPOT_CELL, discCell);
  sprites.atlas.height = rows * (SPOT_CELL + discCell);
  const ctx = sprites.atlas.getContext('2d');
  if (!ctx) return null;
  particles.forEach((particle, u) => {
    const spot = spotCorner(u);
    paintSpot(ctx, particle.hue, spot.sx, spot.sy);
    const disc = discCorner(sprites, u);
    ctx.fillStyle = particleColour(particle.hue);
    ctx.beginPath();
    ctx.arc(disc.sx + discCell / 2, disc.sy + discCell / 2, settled[u] * ratio, 0, 2 * Math.PI);
    ctx.fill();
  });
  return sprites;
}

/**
 * The glow of a disc of `radius` CSS pixels with a shadow blur of `blur` device pixels at pixel
 * `ratio`: the spot's drawn size in CSS pixels (its cell scaled) and its strength (the spot's
 * peak) before the shadow colour's and the fill's alpha. Nothing without blur.
 */
export function glowSpot(radius: number, blur: number, ratio: number): { size: number; strength: number } {
  if (blur <= 0) return { size: 0, strength: 0 };
  const disc = radius * ratio;
  const variance = (blur / 2) ** 2 + disc ** 2 / 4;
  return {
    size: (SPOT_CELL * Math.sqrt(variance)) / SPOT_SIGMA / ratio,
    strength: Math.min(1, disc ** 2 / (2 * variance)),
  };
}

/**
 * Draws particle u centred on (x, y) as a path with a shadow would: its disc at `growth` times its
 * settled radius and at `alpha`, over its glow for a shadow blur of `blur` device pixels at 0.85
 * `alpha`.
 */
export function drawParticle(
  ctx: CanvasRenderingContext2D,
  sprites: ParticleSprites,
  u: number,
  at: { x: number; y: number },
  look: { growth: number; blur: number; alpha: number },
) {
  const radius = sprites.settled[u] * look.growth;
  const glow = glowSpot(radius, look.blur, sprites.ratio);
  if (glow.strength > 0) {
    const { sx, sy } = spotCorner(u);
    ctx.globalAlpha = 0.85 * look.alpha * glow.strength;
    ctx.drawImage(
      sprites.atlas,
      sx,
      sy,
      SPOT_CELL,
      SPOT_CELL,
      at.x - glow.size / 2,
      at.y - glow.size / 2,
      glow.size,
      glow.size,
    );
  }
  const { sx, sy } = discCorner(sprites, u);
  const size = (sprites.discCell * look.growth) / FULL_GROWTH / sprites.ratio;
  ctx.globalAlpha = look.alpha;
  ctx.drawImage(
    sprites.atlas,
    sx,
    sy,
    sprites.discCell,
    sprites.discCell,
    at.x - size / 2,
    at.y - size / 2,
    size,
    size,
  );
}
