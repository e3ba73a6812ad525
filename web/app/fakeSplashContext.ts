// Test helper: stand-ins for the 2D contexts and images the splash draws with.
import { vi } from 'vitest';

/** A 2D context that accepts every drawing call and records setTransform, clearRect and moveTo. */
export function fakeSplashContext() {
  const target: Record<string | symbol, unknown> = {};
  const gradient = { addColorStop: () => undefined };
  const recorded = new Set<string | symbol>(['setTransform', 'clearRect', 'moveTo']);
  return new Proxy(target, {
    // Only these calls are recorded: the frames make thousands of others.
    get: (t, name) => (t[name] ??= recorded.has(name) ? vi.fn() : () => gradient),
    set: (t, name, value) => {
      t[name] = value;
      return true;
    },
  }) as unknown as CanvasRenderingContext2D & {
    setTransform: ReturnType<typeof vi.fn>;
    clearRect: ReturnType<typeof vi.fn>;
    moveTo: ReturnType<typeof vi.fn>;
  };
}

/** Lets the particles' glow images be painted once at the start. */
export function stubOffscreenCanvas() {
  vi.stubGlobal(
    'OffscreenCanvas',
    class {
      getContext = () => fakeSplashContext();
      transferToImageBitmap = () => ({});
    },
  );
}
