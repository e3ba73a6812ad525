import { act, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { fakeSplashContext, stubOffscreenCanvas } from './fakeSplashContext';
import { GLOW_SETTLE_MS, glowKeyframes } from './SplashBackdrop';
import { SplashScreen } from './SplashScreen';

beforeEach(() => {
  vi.useFakeTimers();
  // Leaving does not depend on drawing; the canvas tests install a context of their own.
  vi.spyOn(HTMLCanvasElement.prototype, 'getContext').mockReturnValue(null);
});
afterEach(() => vi.useRealTimers());

const advance = (ms: number) => act(() => vi.advanceTimersByTime(ms));

function showSplash() {
  const onDone = vi.fn();
  render(<SplashScreen onDone={onDone} />);
  return {
    onDone,
    splash: screen.getByTestId('splash'),
    skip: screen.getByRole('button', { name: '跳过 →' }),
  };
}

describe('SplashScreen leaving', () => {
  it.each([
    ['a click on the splash at 1 s', 1420, 1000, ['splash']],
    ['two skips and a click at 1 s', 1420, 1000, ['skip', 'skip', 'splash']],
    ['a click at 4.8 s', 5220, 4800, ['splash']],
    ['no click', 5420, 0, []],
  ])('%s: onDone once, at %s ms', (_name, doneAt, clickAt, targets) => {
    const { onDone, splash, skip } = showSplash();
    advance(clickAt);
    for (const target of targets) fireEvent.click(target === 'skip' ? skip : splash);
    advance(doneAt - clickAt - 1);
    expect(onDone).not.toHaveBeenCalled();
    advance(1);
    expect(onDone).toHaveBeenCalledTimes(1);
    advance(10_000);
    expect(onDone).toHaveBeenCalledTimes(1);
  });

  it('fades out at once and shows no hero, title or slogan when left at 1 s', () => {
    const { splash } = showSplash();
    advance(1000);
    fireEvent.click(splash);
    expect(splash).toHaveClass('splash', 'splash-leave');
    for (const name of ['.splash-hero', '.splash-title', '.splash-slogan']) {
      expect(splash.querySelector(name)).not.toHaveClass('show');
    }
  });

  it('shows the hero from 1.7 s and the title and slogan from 3.4 s', () => {
    const { splash } = showSplash();
    advance(1700);
    expect(splash.querySelector('.splash-hero')).toHaveClass('show');
    expect(splash.querySelector('.splash-logo')).toHaveClass('shrink');
    expect(splash.querySelector('.splash-title')).not.toHaveClass('show');
    advance(1700);
    expect(splash.querySelector('.splash-title')).toHaveClass('show');
    expect(splash.querySelector('.splash-slogan')).toHaveClass('show');
  });
});

describe('SplashScreen logo', () => {
  it("draws the product mark with its own finer lines, not the icon set's", () => {
    const { splash } = showSplash();
    const logo = splash.querySelector('svg.splash-logo')!;
    const [fill, outline, ticks] = logo.querySelectorAll('path');
    expect(logo).toHaveAttribute('width', '64');
    expect(fill).toHaveAttribute('fill-opacity', '0.18');
    expect(outline).toHaveAttribute('stroke-width', '1.2');
    expect(logo.querySelector('circle')).toHaveAttribute('r', '2.4');
    expect(ticks).toHaveAttribute('stroke-width', '1.4');
  });
});

describe('SplashScreen canvas', () => {
  let context: ReturnType<typeof fakeSplashContext>;
  beforeEach(() => {
    context = fakeSplashContext();
    vi.spyOn(HTMLCanvasElement.prototype, 'getContext').mockReturnValue(context as never);
    stubOffscreenCanvas();
  });

  it('draws at most at ratio 2 and refits to the window on resize', () => {
    vi.stubGlobal('devicePixelRatio', 3);
    vi.stubGlobal('innerWidth', 800);
    vi.stubGlobal('innerHeight', 600);
    showSplash();
    const canvas = document.querySelector<HTMLCanvasElement>('canvas.splash-canvas')!;
    expect([canvas.width, canvas.height, canvas.style.width]).toEqual([1600, 1200, '800px']);
    expect(context.setTransform).toHaveBeenLastCalledWith(2, 0, 0, 2, 0, 0);

    vi.stubGlobal('innerWidth', 1000);
    act(() => window.dispatchEvent(new Event('resize')));
    expect([canvas.width, canvas.height, canvas.style.width]).toEqual([2000, 1200, '1000px']);
  });

  it('has the compositor fade the glow layers in over the settling and stops that with the splash', () => {
    const fades = [{ cancel: vi.fn() }, { cancel: vi.fn() }];
    const animate = vi.fn().mockReturnValueOnce(fades[0]).mockReturnValueOnce(fades[1]);
    HTMLElement.prototype.animate = animate;
    try {
      const { unmount } = render(<SplashScreen onDone={() => undefined} />);
      const [inner, middle] = document.querySelectorAll<HTMLCanvasElement>('canvas.splash-glow');
      expect(animate.mock.contexts).toEqual([inner, middle]);
      expect(animate.mock.calls).toEqual([
        [glowKeyframes('inner'), GLOW_SETTLE_MS],
        [glowKeyframes('middle'), GLOW_SETTLE_MS],
      ]);
      // What stays once the fade is over.
      expect(Number(inner.style.opacity)).toBeCloseTo(0.36);
      expect(Number(middle.style.opacity)).toBeCloseTo(0.24);
      unmount();
      for (const fade of fades) expect(fade.cancel).toHaveBeenCalled();
    } finally {
      delete (HTMLElement.prototype as Partial<HTMLElement>).animate;
    }
  });

  it('stops drawing at 5 s', () => {
    const { onDone } = showSplash();
    advance(6000);
    const frames = context.clearRect.mock.calls.length;
    expect(frames).toBeGreaterThan(0);
    advance(1000);
    expect(context.clearRect.mock.calls.length).toBe(frames);
    expect(onDone).toHaveBeenCalled();
  });
});
