// The page side of the shell's events: listen for a named event the shell emits. Loaded lazily,
// and only inside the desktop shell; the web build emits it as its own chunk (assets/event-*.js).
import type { ShellInternals } from './internals';

/** One event as a listener receives it. */
export interface ShellEvent<T> {
  event: string;
  /** The listener's id. */
  id: number;
  payload: T;
}

/** Stops the forwarding of the event to the handler. */
export type UnlistenFn = () => void;

function shellInternals(): ShellInternals {
  const internals = window.__SHELL_INTERNALS__;
  if (
    typeof internals?.invoke !== 'function' ||
    typeof internals.transformCallback !== 'function' ||
    typeof internals.unregisterCallback !== 'function'
  ) {
    throw new Error('not running inside the desktop shell');
  }
  return internals as ShellInternals;
}

/**
 * Asks the shell to forward `event` to `handler`. Resolves to the function that stops it, or
 * rejects with the shell's refusal text.
 */
export async function listen<T>(event: string, handler: (event: ShellEvent<T>) => void): Promise<UnlistenFn> {
  const internals = shellInternals();
  const callback = internals.transformCallback((data) => handler(data as ShellEvent<T>));
  let eventId: unknown;
  try {
    eventId = await internals.invoke('plugin:event|listen', { event, handler: callback });
  } catch (refusal) {
    internals.unregisterCallback(callback);
    throw refusal;
  }
  return () => {
    internals.unregisterCallback(callback);
    internals.invoke('plugin:event|unlisten', { event, eventId }).catch(() => undefined);
  };
}

/** The events the shell's windows send by themselves. */
export const WINDOW_EVENTS = {
  /** The window's size changed: {width, height} in logical pixels. */
  RESIZED: 'window://resized',
} as const;
