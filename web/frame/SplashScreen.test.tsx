import { act, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { SplashScreen } from './SplashScreen';

/** A 2D context that accepts every drawing call and records setTransform and clearRect. */
function fakeContext() {
  const target: Record<string | symbol, unknown> = {};
  const gradient = { addColorStop: () => undefined };
  const recorded = new Set<string | symbol>(['setTransform', 'clearRect']);
  return new Proxy(target, {
    // Only two calls are recorded: the frames make thousands of others.
    get: (t, name) => (t[name] ??= recorded.has(name) ? vi.fn() : () => gradient),
    set: (t, name, value) => {
      t[name] = value;
      return true;
    },
  }) as unknown as CanvasRenderingContext2D & { setTransform: ReturnType<typeof vi.fn> };
}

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
  let context: ReturnType<typeof fakeContext>;
  beforeEach(() => {
    context = fakeContext();
    vi.spyOn(HTMLCanvasElement.prototype, 'getContext').mockReturnValue(context as never);
    // The images painted once at the start.
    vi.stubGlobal(
      'OffscreenCanvas',
      class {
        getContext = () => fakeContext();
        transferToImageBitmap = () => ({});
      },
    );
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

  it('fades the glow layers in as the splash settles and leaves them alone once settled', () => {
    showSplash();
    const [inner, middle] = document.querySelectorAll<HTMLCanvasElement>('canvas.splash-glow');
    advance(50);
    expect(Number(inner.style.opacity)).toBeCloseTo(0.1, 1);
    expect(Number(middle.style.opacity)).toBeCloseTo(0.05, 1);
    for (let step = 0; step < 30; step++) advance(100); // lets the phase reach the frames
    expect(Number(inner.style.opacity)).toBeCloseTo(0.36);
    expect(Number(middle.style.opacity)).toBeCloseTo(0.24);
    const write = vi.spyOn(inner.style, 'opacity', 'set');
    advance(1000);
    expect(write).not.toHaveBeenCalled();
  });

  it('stops drawing at 5 s', () => {
    const { onDone } = showSplash();
    advance(6000);
    const frames = (context.clearRect as ReturnType<typeof vi.fn>).mock.calls.length;
    advance(1000);
    expect((context.clearRect as ReturnType<typeof vi.fn>).mock.calls.length).toBe(frames);
    expect(onDone).toHaveBeenCalled();
  });
});
