import { useEffect, useMemo, useRef, type MouseEvent, type RefObject } from 'react';
import { createParticles, splashPixelRatio, type Size } from './SplashAnimation';
import { Icons, type LogoWeights } from '../kit/Icons';
import { fadeInGlow, paintGlowLayer } from './SplashBackdrop';
import { startSplashDrawing } from './SplashDrawing';
import type { SplashPainter } from './SplashPainter';
import { useSplashTimeline } from './SplashTimeline';

/** The splash draws the product mark with finer lines than the icon set's. */
const SPLASH_LOGO_WEIGHTS: LogoWeights = { outline: 1.2, fill: 0.18, dot: 2.4, ticks: 1.4 };

const windowSize = (): Size => ({ width: window.innerWidth, height: window.innerHeight });
const pixelRatio = () => splashPixelRatio(window.devicePixelRatio);

interface SplashLayers {
  /** Holds the particles' canvas, which each run of the animation makes afresh: a canvas handed
   *  over to a worker cannot be handed over again (as React's strict mode would ask). */
  canvasHost: RefObject<HTMLDivElement>;
  /** The glow's two layers: only its centre stop and only its middle stop, at full alpha. */
  glowInner: RefObject<HTMLCanvasElement>;
  glowMiddle: RefObject<HTMLCanvasElement>;
}

/** Runs the splash's animation for its lifetime; `phase` is the splash's phase. */
function useSplashAnimation({ canvasHost, glowInner, glowMiddle }: SplashLayers, phase: number) {
  const painter = useRef<SplashPainter | null>(null);
  useEffect(() => {
    const host = canvasHost.current;
    if (!host) return;
    const canvas = document.createElement('canvas');
    canvas.className = 'splash-canvas';
    host.replaceChildren(canvas);
    const showDisplaySize = (size: Size) => {
      canvas.style.width = `${size.width}px`;
      canvas.style.height = `${size.height}px`;
    };
    let glowRatio = 0;
    const paintGlow = (ratio: number) => {
      if (glowRatio === ratio) return;
      glowRatio = ratio;
      if (glowInner.current) paintGlowLayer(glowInner.current, ratio, 1, 0);
      if (glowMiddle.current) paintGlowLayer(glowMiddle.current, ratio, 0, 1);
    };

    const size = windowSize();
    showDisplaySize(size);
    paintGlow(pixelRatio());
    const fades = [glowInner.current, glowMiddle.current].map(
      (layer, i) => layer && fadeInGlow(layer, i === 0 ? 'inner' : 'middle'),
    );
    const drawing = startSplashDrawing(canvas, {
      particles: createParticles(size),
      shownAt: performance.timeOrigin + performance.now(),
      size,
      ratio: pixelRatio(),
    });
    painter.current = drawing;
    const fit = () => {
      showDisplaySize(windowSize());
      drawing?.resize(windowSize(), pixelRatio());
      paintGlow(pixelRatio());
    };
    window.addEventListener('resize', fit);
    return () => {
      drawing?.stop();
      painter.current = null;
      fades.forEach((stopFade) => stopFade?.());
      window.removeEventListener('resize', fit);
      canvas.remove();
    };
  }, [canvasHost, glowInner, glowMiddle]);

  useEffect(() => painter.current?.setPhase(phase), [phase]);
}

/** The five-second brand screen at every start; a click anywhere or "跳过 →" cuts it short. */
export function SplashScreen({ onDone }: { onDone: () => void }) {
  const { phase, leaving, leave } = useSplashTimeline(onDone);
  const canvasHost = useRef<HTMLDivElement>(null);
  const glowInner = useRef<HTMLCanvasElement>(null);
  const glowMiddle = useRef<HTMLCanvasElement>(null);
  const layers = useMemo(() => ({ canvasHost, glowInner, glowMiddle }), []);
  useSplashAnimation(layers, phase);

  const skip = (event: MouseEvent) => {
    event.stopPropagation();
    leave();
  };
  const shown = (minPhase: number, className: string) =>
    phase >= minPhase ? `${className} show` : className;

  return (
    <div className={leaving ? 'splash splash-leave' : 'splash'} data-testid="splash" onClick={leave}>
      <canvas className="splash-glow" ref={glowInner} />
      <canvas className="splash-glow" ref={glowMiddle} />
      <div className="splash-canvas-host" ref={canvasHost} />
      <div className="splash-content">
        <Icons.Logo
          size={64}
          weights={SPLASH_LOGO_WEIGHTS}
          className={phase >= 1 ? 'splash-logo shrink' : 'splash-logo'}
          aria-hidden="true"
        />
        <div className={shown(1, 'splash-hero')}>
          <div className="splash-hero-cn">智能组织</div>
          <div className="splash-hero-en">SMART ORGANIZATION</div>
        </div>
        <div className={shown(2, 'splash-title')}>
          澄枢 <span className="grad-text">·</span> 协同经营版
        </div>
        <div className={shown(2, 'splash-slogan')}>让每一个需求被听懂、被执行、被沉淀</div>
        <div className="splash-bar">
          <div />
        </div>
      </div>
      <button type="button" className="splash-skip" onClick={skip}>
        跳过 →
      </button>
    </div>
  );
}
