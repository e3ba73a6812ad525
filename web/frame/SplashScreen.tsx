import { useEffect, useRef, type MouseEvent, type RefObject } from 'react';
import {
  SPLASH_DURATION_MS,
  createParticles,
  drawSplashFrame,
  fitCanvas,
  fitSceneSprites,
  splashPixelRatio,
  type Size,
  type SplashScene,
} from './SplashAnimation';
import { Icons, type LogoWeights } from './Icons';
import { useSplashTimeline } from './SplashTimeline';

/** The splash draws the product mark with finer lines than the icon set's. */
const SPLASH_LOGO_WEIGHTS: LogoWeights = { outline: 1.2, fill: 0.18, dot: 2.4, ticks: 1.4 };

const windowSize = (): Size => ({ width: window.innerWidth, height: window.innerHeight });

/** Runs the canvas animation for the splash's lifetime; `phaseRef` follows the splash's phase. */
function useSplashCanvas(canvasRef: RefObject<HTMLCanvasElement>, phaseRef: RefObject<number>) {
  useEffect(() => {
    const canvas = canvasRef.current;
    const context = canvas?.getContext('2d');
    if (!canvas || !context) return;
    const start = performance.now();
    const ratio = () => splashPixelRatio(window.devicePixelRatio);
    const scene: SplashScene = { particles: createParticles(windowSize()) };
    const fit = () => {
      fitCanvas(canvas, context, windowSize(), ratio());
      fitSceneSprites(scene, ratio());
    };
    fit();
    window.addEventListener('resize', fit);

    let frame = 0;
    const draw = (now: number) => {
      const elapsed = now - start;
      drawSplashFrame(context, scene, elapsed, phaseRef.current ?? 0, windowSize());
      frame = elapsed < SPLASH_DURATION_MS ? requestAnimationFrame(draw) : 0;
    };
    frame = requestAnimationFrame(draw);
    return () => {
      cancelAnimationFrame(frame);
      window.removeEventListener('resize', fit);
    };
  }, [canvasRef, phaseRef]);
}

/** The five-second brand screen at every start; a click anywhere or "跳过 →" cuts it short. */
export function SplashScreen({ onDone }: { onDone: () => void }) {
  const { phase, leaving, leave } = useSplashTimeline(onDone);
  const canvasRef = useRef<HTMLCanvasElement>(null);
  const phaseRef = useRef(phase);
  useEffect(() => {
    phaseRef.current = phase;
  }, [phase]);
  useSplashCanvas(canvasRef, phaseRef);

  const skip = (event: MouseEvent) => {
    event.stopPropagation();
    leave();
  };
  const shown = (minPhase: number, className: string) =>
    phase >= minPhase ? `${className} show` : className;

  return (
    <div className={leaving ? 'splash splash-leave' : 'splash'} data-testid="splash" onClick={leave}>
      <canvas className="splash-canvas" ref={canvasRef} />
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
