import { useEffect, useMemo, useRef, type MouseEvent, type RefObject } from 'react';
import {
  SPLASH_DURATION_MS,
  createParticles,
  drawSplashFrame,
  fitCanvas,
  refitScene,
  splashPixelRatio,
  splashProgress,
  type Size,
  type SplashScene,
} from './SplashAnimation';
import { Icons, type LogoWeights } from './Icons';
import { glowAlphas, paintGlowLayer } from './SplashBackdrop';
import { useSplashTimeline } from './SplashTimeline';

/** The splash draws the product mark with finer lines than the icon set's. */
const SPLASH_LOGO_WEIGHTS: LogoWeights = { outline: 1.2, fill: 0.18, dot: 2.4, ticks: 1.4 };

const windowSize = (): Size => ({ width: window.innerWidth, height: window.innerHeight });

interface SplashCanvases {
  canvas: RefObject<HTMLCanvasElement>;
  /** The glow's two layers: only its centre stop and only its middle stop, at full alpha. */
  glowInner: RefObject<HTMLCanvasElement>;
  glowMiddle: RefObject<HTMLCanvasElement>;
}

/** The glow layers' opacities, written only when they change (every frame only while settling). */
function glowFader({ glowInner, glowMiddle }: SplashCanvases) {
  let shown = '';
  return (h: number, phase: number) => {
    const { inner, middle } = glowAlphas(h, phase);
    if (`${inner} ${middle}` === shown || !glowInner.current || !glowMiddle.current) return;
    shown = `${inner} ${middle}`;
    glowInner.current.style.opacity = String(inner);
    glowMiddle.current.style.opacity = String(middle);
  };
}

/** Runs the canvas animation for the splash's lifetime; `phaseRef` follows the splash's phase. */
function useSplashCanvas(canvases: SplashCanvases, phaseRef: RefObject<number>) {
  useEffect(() => {
    const canvas = canvases.canvas.current;
    const context = canvas?.getContext('2d');
    if (!canvas || !context) return;
    const start = performance.now();
    const ratio = () => splashPixelRatio(window.devicePixelRatio);
    const scene: SplashScene = { particles: createParticles(windowSize()) };
    let glowRatio = 0;
    const fit = () => {
      fitCanvas(canvas, context, windowSize(), ratio());
      refitScene(scene, ratio());
      if (glowRatio === ratio()) return;
      glowRatio = ratio();
      if (canvases.glowInner.current) paintGlowLayer(canvases.glowInner.current, glowRatio, 1, 0);
      if (canvases.glowMiddle.current) paintGlowLayer(canvases.glowMiddle.current, glowRatio, 0, 1);
    };
    fit();
    window.addEventListener('resize', fit);
    const fadeGlow = glowFader(canvases);

    let frame = 0;
    const draw = (now: number) => {
      const elapsed = now - start;
      const phase = phaseRef.current ?? 0;
      fadeGlow(splashProgress(elapsed).h, phase);
      drawSplashFrame(context, scene, elapsed, phase, windowSize());
      frame = elapsed < SPLASH_DURATION_MS ? requestAnimationFrame(draw) : 0;
    };
    frame = requestAnimationFrame(draw);
    return () => {
      cancelAnimationFrame(frame);
      window.removeEventListener('resize', fit);
    };
  }, [canvases, phaseRef]);
}

/** The five-second brand screen at every start; a click anywhere or "跳过 →" cuts it short. */
export function SplashScreen({ onDone }: { onDone: () => void }) {
  const { phase, leaving, leave } = useSplashTimeline(onDone);
  const canvas = useRef<HTMLCanvasElement>(null);
  const glowInner = useRef<HTMLCanvasElement>(null);
  const glowMiddle = useRef<HTMLCanvasElement>(null);
  const canvases = useMemo(() => ({ canvas, glowInner, glowMiddle }), []);
  const phaseRef = useRef(phase);
  useEffect(() => {
    phaseRef.current = phase;
  }, [phase]);
  useSplashCanvas(canvases, phaseRef);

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
      <canvas className="splash-canvas" ref={canvas} />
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
